// The delivery side of BMessage: who sent it, where replies go, and the replies.
#include "app/MessageDelivery.h"

#include <AppDefs.h>
#include <Application.h>
#include <Messenger.h>

#include "app/LooperRegistry.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>
#include <pthread.h>
#include <unistd.h>

namespace {

// -1 until asked for, and again in a forked child.
std::atomic<team_id> sTeam{-1};

}

namespace vorlane {

// The first call stores getpid() and later calls read only the atomic. Relaxed order is enough
// because racing threads would all store the same id.
team_id CurrentTeam()
{
	team_id team = sTeam.load(std::memory_order_relaxed);
	if (team < 0) {
		// The static's initializer registers the fork handler once per process. A child inherits
		// both the registration and the cached id, so without the reset to -1 it would go on
		// reporting its parent's id.
		[[maybe_unused]] static const int sForgetOnFork = pthread_atfork(NULL, NULL,
			[] { sTeam.store(-1, std::memory_order_relaxed); });
		team = getpid();
		sTeam.store(team, std::memory_order_relaxed);
	}
	return team;
}

void ReplyWaiter::Answer(std::unique_ptr<BMessage> reply)
{
	std::lock_guard<std::mutex> guard(fMutex);
	// A ReplySlot answers again from its destructor even after a real reply. Without this check
	// that late B_NO_REPLY could replace the reply before the sender has picked it up.
	if (fDone)
		return;
	fReply = std::move(reply);
	fDone = true;
	fAnswered.notify_all();
}

std::unique_ptr<BMessage> ReplyWaiter::Wait(bigtime_t timeout)
{
	std::unique_lock<std::mutex> guard(fMutex);
	auto done = [this] { return fDone; };
	// An endless wait takes its own branch, since adding a huge timeout to the current time could
	// overflow. A negative timeout is clamped, so -5 becomes 0 and only an answer that is already
	// there is returned.
	if (timeout == B_INFINITE_TIMEOUT)
		fAnswered.wait(guard, done);
	else if (!fAnswered.wait_for(guard, std::chrono::microseconds(std::max<bigtime_t>(timeout, 0)), done))
		return nullptr;
	// The reply is moved out while fDone stays true, so a second Wait on the same waiter would
	// return null at once.
	return std::move(fReply);
}

ReplySlot::ReplySlot(std::shared_ptr<ReplyWaiter> waiter)
	:
	fWaiter(std::move(waiter))
{
}

// Runs when the last message record sharing the slot lets go of it. It answers unconditionally,
// because the waiter ignores everything after its first answer.
ReplySlot::~ReplySlot()
{
	auto noReply = std::make_unique<BMessage>(B_NO_REPLY);
	BMessage::Delivery& delivery = noReply->DeliveryInfo();
	delivery.delivered = true;
	delivery.isReply = true;
	delivery.sourceTeam = CurrentTeam();
	fWaiter->Answer(std::move(noReply));
}

void ReplySlot::Answer(std::unique_ptr<BMessage> reply)
{
	fWaiter->Answer(std::move(reply));
}

namespace {

// Gives message a fresh delivery record, sent from this process to target.
BMessage::Delivery& Address(BMessage& message, const BMessenger& target,
	const BMessenger& replyTo)
{
	BMessage::Delivery& delivery = message.DeliveryInfo();
	// Starting from a blank record drops whatever an earlier trip left behind, such as replySent
	// or a reply slot belonging to another sender.
	delivery = BMessage::Delivery();
	delivery.preferredTarget = target._IsPreferredTarget();
	delivery.targetToken = delivery.preferredTarget ? B_NULL_TOKEN : target._HandlerToken();
	// With an invalid replyTo the reply tokens stay B_NULL_TOKEN, ReturnAddress() then yields an
	// invalid messenger, and Reply() fails with B_BAD_REPLY unless there is a slot.
	if (replyTo._LooperToken() != B_NULL_TOKEN) {
		delivery.replyLooperToken = replyTo._LooperToken();
		delivery.replyHandlerToken = replyTo._HandlerToken();
		delivery.replyPreferred = replyTo._IsPreferredTarget();
	}
	delivery.sourceTeam = CurrentTeam();
	delivery.delivered = true;
	return delivery;
}

status_t Post(const BMessenger& target, std::unique_ptr<BMessage> message)
{
	// Looper tokens are looked up in this process's registry, so a messenger of another team is
	// refused. The message is then destroyed here, and a slot it carried answers B_NO_REPLY.
	if (target.Team() != CurrentTeam())
		return B_BAD_PORT_ID;
	return LooperRegistry::Default().Post(target._LooperToken(), std::move(message));
}

// A copy of the answered message for Previous(), without its own reply state.
std::unique_ptr<BMessage> PreviousOf(const BMessage& message)
{
	auto previous = std::make_unique<BMessage>(message);
	const BMessage::Delivery& from = message.DeliveryInfo();
	BMessage::Delivery& to = previous->DeliveryInfo();
	// The fields are copied one by one so that replySlot and previous stay empty. A shared slot
	// would live as long as this copy and hold back the B_NO_REPLY its destructor sends, and
	// leaving out previous keeps the history one message deep.
	to = BMessage::Delivery();
	to.targetToken = from.targetToken;
	to.preferredTarget = from.preferredTarget;
	to.replyLooperToken = from.replyLooperToken;
	to.replyHandlerToken = from.replyHandlerToken;
	to.replyPreferred = from.replyPreferred;
	to.sourceTeam = from.sourceTeam;
	to.delivered = from.delivered;
	to.isReply = from.isReply;
	// Set whatever the original says, as the copy exists only because an answer is being sent.
	to.replySent = true;
	to.dropped = from.dropped;
	to.dropPoint = from.dropPoint;
	to.dropOffset = from.dropOffset;
	return previous;
}

// Answers original with a copy of reply. With a waiter, the answer itself awaits a
// reply that the waiter receives.
status_t Reply(BMessage& original, const BMessage& reply, const BMessenger& replyTo,
	std::shared_ptr<ReplyWaiter> waiter)
{
	BMessage::Delivery& delivery = original.DeliveryInfo();
	if (!delivery.delivered)
		return B_BAD_REPLY;
	auto answer = std::make_unique<BMessage>(reply);
	// A slot means the sender is blocked in Wait, so the answer goes straight to its waiter
	// instead of through a looper's queue. This path accepts one reply; a second gets
	// B_DUPLICATE_REPLY.
	if (delivery.replySlot != nullptr) {
		if (delivery.replySent)
			return B_DUPLICATE_REPLY;
		BMessage::Delivery& answerDelivery = Address(*answer, BMessenger(), replyTo);
		answerDelivery.isReply = true;
		answerDelivery.previous = PreviousOf(original);
		// The slot travels inside the answer. If the receiver deletes the answer without replying,
		// the slot's destructor wakes the waiter with B_NO_REPLY.
		if (waiter != nullptr)
			answerDelivery.replySlot = std::make_shared<ReplySlot>(std::move(waiter));
		delivery.replySent = true;
		delivery.replySlot->Answer(std::move(answer));
		return B_OK;
	}
	// Without a slot the reply is posted like an ordinary message, and replySent is not checked,
	// so several replies may go to the same return address.
	const BMessenger returnAddress = original.ReturnAddress();
	if (!returnAddress.IsValid())
		return B_BAD_REPLY;
	BMessage::Delivery& answerDelivery = Address(*answer, returnAddress, replyTo);
	answerDelivery.isReply = true;
	answerDelivery.previous = PreviousOf(original);
	if (waiter != nullptr)
		answerDelivery.replySlot = std::make_shared<ReplySlot>(std::move(waiter));
	delivery.replySent = true;
	return Post(returnAddress, std::move(answer));
}

status_t WaitForAnswer(ReplyWaiter& waiter, bigtime_t timeout, BMessage* reply)
{
	// On a timeout *reply is left untouched. A late answer still finds a live waiter, since the
	// slot shares ownership of it.
	std::unique_ptr<BMessage> answer = waiter.Wait(timeout);
	if (answer == nullptr)
		return B_TIMED_OUT;
	*reply = *answer;
	// Moving the record hands over the previous message and any reply slot, so the caller can
	// answer the reply in turn. B_NO_REPLY also arrives this way, with B_OK as the status, so
	// callers must look at what.
	reply->DeliveryInfo() = std::move(answer->DeliveryInfo());
	return B_OK;
}

}

status_t SendCopy(const BMessenger& target, const BMessage& message, const BMessenger& replyTo)
{
	auto copy = std::make_unique<BMessage>(message);
	Address(*copy, target, replyTo);
	return Post(target, std::move(copy));
}

status_t SendAndWait(const BMessenger& target, const BMessage& message, BMessage* reply,
	bigtime_t replyTimeout)
{
	std::optional<LooperTarget> looper = LooperRegistry::Default().Find(target._LooperToken(),
		target._HandlerToken(), target._IsPreferredTarget());
	if (target.Team() != CurrentTeam() || !looper)
		return B_BAD_PORT_ID;
	// The looper's own thread would have to handle the message while it sleeps here, so the reply
	// could never come.
	if (looper->thread == find_thread(NULL))
		return B_MESSAGE_TO_SELF;
	auto waiter = std::make_shared<ReplyWaiter>();
	auto copy = std::make_unique<BMessage>(message);
	// Only the copy's record holds the slot; this function keeps just the waiter. Holding the slot
	// here too would keep its destructor from reporting that the message went away unanswered.
	Address(*copy, target, BMessenger()).replySlot = std::make_shared<ReplySlot>(waiter);
	status_t status = Post(target, std::move(copy));
	if (status != B_OK)
		return status;
	return WaitForAnswer(*waiter, replyTimeout, reply);
}

status_t SendDroppedMessage(const BMessenger& target, const BMessage& message,
	BPoint dropPoint, BPoint offset, const BMessenger& replyTo)
{
	auto copy = std::make_unique<BMessage>(message);
	BMessage::Delivery& delivery = Address(*copy, target, replyTo);
	delivery.dropped = true;
	delivery.dropPoint = dropPoint;
	delivery.dropOffset = offset;
	return Post(target, std::move(copy));
}

status_t PostToLooper(const BMessenger& target, std::unique_ptr<BMessage> message, bool atFront)
{
	// No reply address is given, so a reply to a message posted this way fails with B_BAD_REPLY.
	Address(*message, target, BMessenger());
	if (target.Team() != CurrentTeam())
		return B_BAD_PORT_ID;
	return LooperRegistry::Default().Post(target._LooperToken(), std::move(message), atFront);
}

}

bool BMessage::WasDelivered() const
{
	return DeliveryInfo().delivered;
}

bool BMessage::IsSourceWaiting() const
{
	const Delivery& delivery = DeliveryInfo();
	// The slot stays in the record after a reply, so replySent has to be checked as well.
	return delivery.replySlot != nullptr && !delivery.replySent;
}

bool BMessage::IsSourceRemote() const
{
	const Delivery& delivery = DeliveryInfo();
	// A message that was never sent has sourceTeam 0, which would differ from the current team and
	// pass for remote without the delivered check.
	return delivery.delivered && delivery.sourceTeam != vorlane::CurrentTeam();
}

bool BMessage::IsReply() const
{
	return DeliveryInfo().isReply;
}

BMessenger BMessage::ReturnAddress() const
{
	const Delivery& delivery = DeliveryInfo();
	BMessenger messenger;
	if (delivery.replyLooperToken != B_NULL_TOKEN)
		messenger._SetTo(delivery.sourceTeam, delivery.replyLooperToken,
			delivery.replyHandlerToken, delivery.replyPreferred);
	return messenger;
}

const BMessage* BMessage::Previous() const
{
	// The message keeps ownership, so the pointer is valid only as long as its delivery record. It
	// is null for a message that answers nothing.
	return DeliveryInfo().previous.get();
}

bool BMessage::WasDropped() const
{
	return DeliveryInfo().dropped;
}

BPoint BMessage::DropPoint(BPoint* offset) const
{
	const Delivery& delivery = DeliveryInfo();
	if (offset != NULL)
		*offset = delivery.dropOffset;
	return delivery.dropPoint;
}

status_t BMessage::SendReply(uint32 command, BHandler* replyTo)
{
	BMessage reply(command);
	return SendReply(&reply, replyTo);
}

status_t BMessage::SendReply(BMessage* reply, BHandler* replyTo, bigtime_t timeout)
{
	return SendReply(reply, replyTo != NULL ? BMessenger(replyTo) : be_app_messenger, timeout);
}

status_t BMessage::SendReply(BMessage* reply, BMessenger replyTo, bigtime_t)
{
	if (reply == NULL)
		return B_BAD_VALUE;
	return vorlane::Reply(*this, *reply, replyTo, nullptr);
}

status_t BMessage::SendReply(uint32 command, BMessage* replyToReply)
{
	BMessage reply(command);
	return SendReply(&reply, replyToReply);
}

status_t BMessage::SendReply(BMessage* reply, BMessage* replyToReply, bigtime_t,
	bigtime_t replyTimeout)
{
	if (reply == NULL || replyToReply == NULL)
		return B_BAD_VALUE;
	auto waiter = std::make_shared<vorlane::ReplyWaiter>();
	// The empty messenger leaves the answer without a return address; a reply to it reaches this
	// call through the waiter's slot.
	status_t status = vorlane::Reply(*this, *reply, BMessenger(), waiter);
	if (status != B_OK)
		return status;
	return vorlane::WaitForAnswer(*waiter, replyTimeout, replyToReply);
}
