// Sends a message to a target at a fixed interval, a given number of times or forever.
#ifndef _MESSAGE_RUNNER_H
#define _MESSAGE_RUNNER_H

#include <Messenger.h>

class BMessageRunner {
public:
	// The first message goes out one interval after construction. count 1 sends once,
	// a negative count sends until the runner is deleted. The message is copied.
	// Replies go to replyTo, or to be_app.
	BMessageRunner(BMessenger target, const BMessage* message, bigtime_t interval,
		int32 count = -1);
	BMessageRunner(BMessenger target, const BMessage* message, bigtime_t interval,
		int32 count, BMessenger replyTo);
	// Cancels what is still to be sent: no message leaves after the destructor returns.
	virtual ~BMessageRunner();

	// B_BAD_VALUE for no message, an interval that is not positive, a count of 0 or a
	// target that is not valid.
	status_t InitCheck() const;

	// Restarts the period from now.
	status_t SetInterval(bigtime_t interval);
	// The number of messages still to be sent; negative for no limit.
	status_t SetCount(int32 count);
	// B_BAD_VALUE once every message has been sent.
	status_t GetInfo(bigtime_t* interval, int32* count) const;

private:
	BMessageRunner(const BMessageRunner&) = delete;
	BMessageRunner& operator=(const BMessageRunner&) = delete;

	void Start(BMessenger target, const BMessage* message, bigtime_t interval, int32 count,
		BMessenger replyTo);

	int32 fToken;
	status_t fStatus;
};

#endif
