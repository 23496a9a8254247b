// The messages waiting for a looper, oldest first. Safe to use from any thread.
#ifndef _MESSAGE_QUEUE_H
#define _MESSAGE_QUEUE_H

#include <Message.h>
#include <OS.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

namespace vorlane {
class LooperRegistry;
}

class BMessageQueue {
public:
	BMessageQueue();
	virtual ~BMessageQueue();

	// The queue owns the messages that it holds.
	void AddMessage(BMessage* message);
	// Takes the message out; the caller owns it again.
	void RemoveMessage(BMessage* message);
	int32 CountMessages() const;
	bool IsEmpty() const;
	BMessage* FindMessage(int32 index) const;
	BMessage* FindMessage(uint32 what, int32 index = 0) const;
	// Takes the oldest message out, or returns NULL when there is none.
	BMessage* NextMessage();

	// Holds off every other thread's use of the queue; re-entrant.
	bool Lock();
	void Unlock();
	// Whether the calling thread holds the lock.
	bool IsLocked() const;

private:
	friend class BLooper;
	friend class vorlane::LooperRegistry;

	BMessageQueue(const BMessageQueue&) = delete;
	BMessageQueue& operator=(const BMessageQueue&) = delete;

	// Adds unless the queue has been closed; B_BAD_PORT_ID then.
	status_t Post(std::unique_ptr<BMessage> message, bool atFront = false);
	// Blocks until a message is there and takes it out.
	std::unique_ptr<BMessage> WaitForMessage();
	// Refuses further messages and deletes the waiting ones.
	void Close();

	mutable std::recursive_mutex fMutex;
	std::condition_variable_any fArrived;
	std::deque<std::unique_ptr<BMessage>> fMessages;
	std::atomic<thread_id> fOwner;
	int32 fOwnerCount;
	bool fClosed;
};

#endif
