// What the app kit records on a message while it travels: target, sender, replies.
#ifndef VORLANE_APP_MESSAGE_DELIVERY_H
#define VORLANE_APP_MESSAGE_DELIVERY_H

#include <Message.h>
#include <OS.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <sys/types.h>

class BMessenger;

// Handler tokens name loopers and handlers without pointers, so that a message or
// messenger that outlives its target can tell that it is gone.
enum { B_NULL_TOKEN = -1 };

namespace vorlane {

// What a sender that waits for a reply sleeps on.
class ReplyWaiter {
public:
	// The first answer wins; later ones are deleted.
	void Answer(std::unique_ptr<BMessage> reply);
	// The reply, or null when none came within the timeout.
	std::unique_ptr<BMessage> Wait(bigtime_t timeout);

private:
	std::mutex fMutex;
	std::condition_variable fAnswered;
	std::unique_ptr<BMessage> fReply;
	bool fDone = false;
};

// Carried by a message whose sender waits. When the message goes away unanswered, the
// sender gets B_NO_REPLY.
class ReplySlot {
public:
	explicit ReplySlot(std::shared_ptr<ReplyWaiter> waiter);
	~ReplySlot();

	ReplySlot(const ReplySlot&) = delete;
	ReplySlot& operator=(const ReplySlot&) = delete;

	void Answer(std::unique_ptr<BMessage> reply);

private:
	std::shared_ptr<ReplyWaiter> fWaiter;
};

}

struct BMessage::Delivery {
	int32 targetToken = B_NULL_TOKEN;
	bool preferredTarget = false;

	int32 replyLooperToken = B_NULL_TOKEN;
	int32 replyHandlerToken = B_NULL_TOKEN;
	bool replyPreferred = false;

	pid_t sourceTeam = 0;
	bool delivered = false;
	bool isReply = false;
	bool replySent = false;

	// Drag and drop: where the message was dropped, in screen coordinates, and where
	// inside the dragged image the pointer held it.
	bool dropped = false;
	BPoint dropPoint;
	BPoint dropOffset;

	// Set when the sender waits for a reply.
	std::shared_ptr<vorlane::ReplySlot> replySlot;
	// The message this one answers.
	std::unique_ptr<BMessage> previous;
};

namespace vorlane {

// The calling process's team, its process id: asked of the system once, and again
// in the child of a fork. Every messenger is made and compared with it, and asking
// the system is a system call each time.
team_id CurrentTeam();

// Sends a copy of message to target with replies going to replyTo (none when invalid).
// B_BAD_PORT_ID when the target is gone.
status_t SendCopy(const BMessenger& target, const BMessage& message, const BMessenger& replyTo);
// Sends a copy of message to target and waits for the reply; B_MESSAGE_TO_SELF from the
// target's own thread, B_TIMED_OUT when no reply came in time.
status_t SendAndWait(const BMessenger& target, const BMessage& message, BMessage* reply,
	bigtime_t replyTimeout);
// Sends message itself, at the front of the target's queue when atFront.
status_t PostToLooper(const BMessenger& target, std::unique_ptr<BMessage> message,
	bool atFront);
// Sends a copy of message to target as if the user had dropped it at dropPoint (screen
// coordinates), holding the dragged image at offset: WasDropped() and DropPoint() on
// the receiving side report it.
status_t SendDroppedMessage(const BMessenger& target, const BMessage& message,
	BPoint dropPoint, BPoint offset, const BMessenger& replyTo);

}

#endif
