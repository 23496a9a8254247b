// An object that sends a stored message to a target when it is invoked; controls are
// invokers.
#ifndef _INVOKER_H
#define _INVOKER_H

#include <Messenger.h>

#include <memory>

class BInvoker {
public:
	BInvoker();
	BInvoker(BMessage* message, const BHandler* handler, const BLooper* looper = NULL);
	BInvoker(BMessage* message, BMessenger target);
	virtual ~BInvoker();

	// The invoker owns its message and deletes the one that it replaces.
	virtual status_t SetMessage(BMessage* message);
	BMessage* Message() const;
	uint32 Command() const;

	virtual status_t SetTarget(const BHandler* handler, const BLooper* looper = NULL);
	virtual status_t SetTarget(BMessenger messenger);
	bool IsTargetLocal() const;
	BHandler* Target(BLooper** looper = NULL) const;
	BMessenger Messenger() const;

	// Where replies to the invocation messages go (be_app when NULL).
	virtual status_t SetHandlerForReply(BHandler* handler);
	BHandler* HandlerForReply() const;

	// Sends a copy of message, or of the stored message when message is NULL, to the
	// target. The copy gets "when" (B_INT64_TYPE, system_time()) and "source"
	// (B_POINTER_TYPE, this invoker as a BInvoker*) unless it has them already: a class
	// that wants itself named as the source, as controls do, adds "source" to a copy and
	// passes that copy here. B_BAD_VALUE when there is no message.
	virtual status_t Invoke(BMessage* message = NULL);

private:
	BInvoker(const BInvoker&) = delete;
	BInvoker& operator=(const BInvoker&) = delete;

	std::unique_ptr<BMessage> fMessage;
	BMessenger fMessenger;
	BHandler* fReplyTo;
};

#endif
