/*
 * Holds a message, a target and a reply handler, and sends a copy of the message to the target on
 * Invoke(). The invoker owns its message; the target is held as a messenger, and the reply handler
 * as a plain pointer that is not owned.
 */
#include <Invoker.h>

#include <Handler.h>
#include <Looper.h>

BInvoker::BInvoker()
	:
	fReplyTo(NULL)
{
}

BInvoker::BInvoker(BMessage* message, const BHandler* handler, const BLooper* looper)
	:
	fMessage(message),
	fReplyTo(NULL)
{
	SetTarget(handler, looper);
}

BInvoker::BInvoker(BMessage* message, BMessenger target)
	:
	fMessage(message),
	fMessenger(target),
	fReplyTo(NULL)
{
}

BInvoker::~BInvoker() = default;

status_t BInvoker::SetMessage(BMessage* message)
{
	// Resetting to the pointer already held would delete the message and keep a dangling pointer
	// to it.
	if (message != fMessage.get())
		fMessage.reset(message);
	return B_OK;
}

BMessage* BInvoker::Message() const
{
	return fMessage.get();
}

uint32 BInvoker::Command() const
{
	return fMessage ? fMessage->what : 0;
}

status_t BInvoker::SetTarget(const BHandler* handler, const BLooper* looper)
{
	// Giving neither handler nor looper clears the target and counts as success.
	if (handler == NULL && looper == NULL) {
		fMessenger = BMessenger();
		return B_OK;
	}
	status_t status = B_OK;
	fMessenger = BMessenger(handler, looper, &status);
	return status;
}

status_t BInvoker::SetTarget(BMessenger messenger)
{
	fMessenger = messenger;
	return B_OK;
}

bool BInvoker::IsTargetLocal() const
{
	return fMessenger.IsTargetLocal();
}

BHandler* BInvoker::Target(BLooper** looper) const
{
	return fMessenger.Target(looper);
}

BMessenger BInvoker::Messenger() const
{
	return fMessenger;
}

status_t BInvoker::SetHandlerForReply(BHandler* handler)
{
	fReplyTo = handler;
	return B_OK;
}

BHandler* BInvoker::HandlerForReply() const
{
	return fReplyTo;
}

status_t BInvoker::Invoke(BMessage* message)
{
	if (message == NULL)
		message = fMessage.get();
	if (message == NULL)
		return B_BAD_VALUE;
	// The fields go into a copy. Were "when" added to the stored message, the next Invoke() would
	// find it there and send the first time again. Values the caller put in are kept.
	BMessage copy(*message);
	if (!copy.HasInt64("when"))
		copy.AddInt64("when", system_time());
	if (!copy.HasPointer("source"))
		copy.AddPointer("source", this);
	return fMessenger.SendMessage(&copy, fReplyTo);
}
