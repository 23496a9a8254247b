// What the app kit records on a message while it travels: target, sender, replies.
#ifndef VORLANE_APP_MESSAGE_DELIVERY_H
#define VORLANE_APP_MESSAGE_DELIVERY_H

#include <Message.h>

#include <memory>
#include <sys/types.h>

// Handler tokens name loopers and handlers without pointers, so that a message or
// messenger that outlives its target can tell that it is gone.
enum { B_NULL_TOKEN = -1 };

namespace vorlane {
struct ReplySlot;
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

	// Set when the sender waits for a reply.
	std::shared_ptr<vorlane::ReplySlot> replySlot;
	// The message this one answers.
	std::unique_ptr<BMessage> previous;
};

#endif
