// A thread with a message queue, handing each message to its handlers in order.
#ifndef _LOOPER_H
#define _LOOPER_H

#include <Handler.h>
#include <OS.h>

#include <memory>

class BMessageQueue;

#define B_LOOPER_PORT_DEFAULT_CAPACITY 200

// A new looper is locked by the thread that constructs it, and is its own first handler.
// Run() releases that lock when the thread that calls it holds it.
class BLooper : public BHandler {
public:
	BLooper(const char* name = NULL, int32 priority = B_NORMAL_PRIORITY,
		int32 portCapacity = B_LOOPER_PORT_DEFAULT_CAPACITY);
	BLooper(BMessage* data);
	virtual ~BLooper();

	static BArchivable* Instantiate(BMessage* data);
	virtual status_t Archive(BMessage* data, bool deep = true) const;

	// Posting: the looper takes a copy of the message. Without a handler argument the
	// looper itself is the target; a NULL handler means the preferred handler. A handler
	// of another looper gives B_MISMATCHED_VALUES. Replies go to replyTo, or be_app.
	status_t PostMessage(uint32 command);
	status_t PostMessage(BMessage* message);
	status_t PostMessage(uint32 command, BHandler* handler, BHandler* replyTo = NULL);
	status_t PostMessage(BMessage* message, BHandler* handler, BHandler* replyTo = NULL);

	// The default hands B_QUIT_REQUESTED for the looper itself to QuitRequested() (a
	// waiting sender gets a B_REPLY with the bool "result") and calls Quit() when that
	// agrees; every other message goes to handler->MessageReceived().
	virtual void DispatchMessage(BMessage* message, BHandler* handler);
	virtual void MessageReceived(BMessage* message);
	// The message being handled. The looper deletes it afterwards unless it is detached.
	BMessage* CurrentMessage() const;
	BMessage* DetachCurrentMessage();
	BMessageQueue* MessageQueue() const;
	bool IsMessageWaiting() const;

	// The caller holds the lock. A handler belongs to one looper at a time.
	void AddHandler(BHandler* handler);
	bool RemoveHandler(BHandler* handler);
	int32 CountHandlers() const;
	BHandler* HandlerAt(int32 index) const;
	int32 IndexOf(BHandler* handler) const;

	// NULL unless set; messages for the preferred handler then go to the looper itself.
	BHandler* PreferredHandler() const;
	void SetPreferredHandler(BHandler* handler);

	// Starts the looper's thread. Quit ends it and deletes the looper; from another
	// thread the caller must hold the lock, and Quit waits for the thread to end.
	// A looper that was never run is deleted at once. Called from the looper's own
	// thread, the looper ends after the current message.
	virtual thread_id Run();
	virtual void Quit();
	// The default agrees.
	virtual bool QuitRequested();

	// Re-entrant, from any thread. Lock on a looper that has been deleted fails; Lock on
	// a looper that is deleted while the caller waits fails too.
	bool Lock();
	void Unlock();
	// Whether the calling thread holds the lock.
	bool IsLocked() const;
	status_t LockWithTimeout(bigtime_t timeout);
	thread_id Thread() const;
	team_id Team() const;
	static BLooper* LooperForThread(thread_id thread);
	thread_id LockingThread() const;
	int32 CountLocks() const;

	// Common filters see every message before the target handler's own filters.
	virtual void AddCommonFilter(BMessageFilter* filter);
	virtual bool RemoveCommonFilter(BMessageFilter* filter);
	virtual void SetCommonFilterList(BList* filters);
	BList* CommonFilterList() const;

protected:
	// Chooses the handler of a message that arrived for target (null: the preferred
	// handler). Windows override it to find the view under the pointer or in focus.
	// Returning NULL drops the message. The default returns target, or the preferred
	// handler, or the looper itself.
	virtual BHandler* _DetermineTarget(BMessage* message, BHandler* target);
	// Called in the looper's thread after each message has been handled, with the
	// looper locked; windows redraw what was invalidated here. Not called for the
	// message during which the looper quits.
	virtual void _MessageHandled();

private:
	friend class BApplication;

	BLooper(const BLooper&) = delete;
	BLooper& operator=(const BLooper&) = delete;

	void InitData(int32 priority, int32 portCapacity);
	// Handles messages until the looper is told to quit; returns with the lock held,
	// and with the message during which it quit, to be deleted after the looper.
	std::unique_ptr<BMessage> RunLoop();
	void HandleMessage(BMessage* message);
	// Applies a list of filters; false when one of them drops the message. With
	// stopAtRetarget, the filters after one that changes the target are not applied.
	bool ApplyFilters(BList* filters, BMessage* message, BHandler** target,
		bool stopAtRetarget);
	// Releases the lock that the calling thread took when constructing the looper.
	void ReleaseConstructionLock();

	struct Data;
	std::unique_ptr<Data> fData;
};

#endif
