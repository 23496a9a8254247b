// An object that receives messages inside a looper's thread.
#ifndef _HANDLER_H
#define _HANDLER_H

#include <Archivable.h>
#include <OS.h>

#include <memory>
#include <optional>
#include <string>

class BLooper;
class BList;
class BMessage;
class BMessageFilter;

class BHandler : public BArchivable {
public:
	BHandler(const char* name = NULL);
	BHandler(BMessage* data);
	virtual ~BHandler();

	static BArchivable* Instantiate(BMessage* data);
	virtual status_t Archive(BMessage* data, bool deep = true) const;

	// The default passes the message to the next handler; at the end of the chain a
	// message whose sender waits gets a B_MESSAGE_NOT_UNDERSTOOD reply.
	virtual void MessageReceived(BMessage* message);

	BLooper* Looper() const;
	void SetName(const char* name);
	const char* Name() const;

	// A looper makes itself the next handler of each handler that it is given.
	virtual void SetNextHandler(BHandler* handler);
	BHandler* NextHandler() const;

	// The handler owns its filters and deletes them.
	virtual void AddFilter(BMessageFilter* filter);
	virtual bool RemoveFilter(BMessageFilter* filter);
	virtual void SetFilterList(BList* filters);
	BList* FilterList();

	// Lock the handler's looper and check that the handler still belongs to it.
	bool LockLooper();
	status_t LockLooperWithTimeout(bigtime_t timeout);
	void UnlockLooper();

	// A process-wide token that names this handler while it exists.
	int32 Token() const;

private:
	friend class BLooper;

	BHandler(const BHandler&) = delete;
	BHandler& operator=(const BHandler&) = delete;

	void SetLooper(BLooper* looper);
	void DeleteFilters();

	std::optional<std::string> fName;
	BLooper* fLooper;
	// Where the looper keeps this handler in its list, so that leaving it takes
	// no search.
	size_t fLooperSlot;
	BHandler* fNextHandler;
	std::unique_ptr<BList> fFilters;
	int32 fToken;
};

#endif
