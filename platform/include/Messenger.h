// An address of a handler (or of a looper's preferred handler) that stays safe to use
// after its target is gone: it names the target by tokens, not by pointers.
#ifndef _MESSENGER_H
#define _MESSENGER_H

#include <Message.h>
#include <OS.h>

class BHandler;
class BLooper;

class BMessenger {
public:
	BMessenger();
	// Targets handler in its looper; with handler NULL, the preferred handler of looper.
	// result: B_BAD_VALUE (neither given), B_BAD_HANDLER (handler in no looper) or
	// B_MISMATCHED_VALUES (handler in another looper than the one given).
	BMessenger(const BHandler* handler, const BLooper* looper = NULL, status_t* result = NULL);
	// Targets the running application of that signature (compared without regard to
	// case), or of that team when signature is NULL. Only this process's application
	// can be found: there is no roster of other processes, and messages do not cross
	// processes. So a signature that only another process runs gives B_BAD_VALUE, and
	// a team other than this process (getpid()) gives B_BAD_TEAM_ID.
	// result: B_BAD_TYPE (no signature and no team), B_BAD_VALUE (no application of
	// that signature here), B_BAD_TEAM_ID (not this process, or it has no application)
	// or B_MISMATCHED_VALUES (this process's application has another signature).
	BMessenger(const char* signature, team_id team = -1, status_t* result = NULL);
	BMessenger(const BMessenger& other);
	~BMessenger();

	BMessenger& operator=(const BMessenger& other);
	bool operator==(const BMessenger& other) const;
	bool operator!=(const BMessenger& other) const;
	// An arbitrary but stable order, so that messengers can be keys of sorted containers.
	bool operator<(const BMessenger& other) const;

	// False once the target handler or its looper has been deleted.
	bool IsValid() const;
	team_id Team() const;
	bool IsTargetLocal() const;
	// The target handler; NULL, with *looper set, when the target is the preferred handler.
	BHandler* Target(BLooper** looper) const;
	// Lock the target's looper; fail, without touching it, when the looper is gone.
	bool LockTarget() const;
	status_t LockTargetWithTimeout(bigtime_t timeout) const;

	// Asynchronous sends of a copy of the message. Without replyTo, replies go to be_app.
	// B_BAD_PORT_ID when the target is gone. Queues have no limit, so a send never
	// waits and the delivery timeouts are never reached.
	status_t SendMessage(uint32 command, BHandler* replyTo = NULL) const;
	status_t SendMessage(BMessage* message, BHandler* replyTo = NULL,
		bigtime_t timeout = B_INFINITE_TIMEOUT) const;
	status_t SendMessage(BMessage* message, BMessenger replyTo,
		bigtime_t timeout = B_INFINITE_TIMEOUT) const;
	// Synchronous sends: wait for the reply. A message that its receiver deletes without
	// replying gives a B_NO_REPLY reply. B_MESSAGE_TO_SELF from the target's own thread;
	// B_TIMED_OUT when no reply came within replyTimeout.
	status_t SendMessage(uint32 command, BMessage* reply) const;
	status_t SendMessage(BMessage* message, BMessage* reply,
		bigtime_t deliveryTimeout = B_INFINITE_TIMEOUT,
		bigtime_t replyTimeout = B_INFINITE_TIMEOUT) const;

	// The target as tokens, for storing a messenger inside a message and reading it back.
	void _SetTo(team_id team, int32 looperToken, int32 handlerToken, bool preferred);
	int32 _LooperToken() const;
	int32 _HandlerToken() const;
	bool _IsPreferredTarget() const;

private:
	team_id fTeam;
	int32 fLooperToken;
	int32 fHandlerToken;
	bool fPreferred;
};

#endif
