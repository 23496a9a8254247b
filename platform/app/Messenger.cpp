/*
 * Addresses a handler by team and tokens instead of by pointer, so that a messenger can outlive
 * its target. The constructors turn a handler, a looper or the running application into those
 * tokens; IsValid, Target and the locking methods look them up again in the LooperRegistry on each
 * call, and only for the current team. The SendMessage overloads end in SendCopy, or in
 * SendAndWait when the caller wants the reply.
 */
#include <Messenger.h>

#include <Application.h>
#include <Handler.h>
#include <Looper.h>

#include "app/LooperRegistry.h"
#include "app/MessageDelivery.h"

#include <strings.h>
#include <tuple>

BMessenger::BMessenger()
	:
	fTeam(-1),
	fLooperToken(B_NULL_TOKEN),
	fHandlerToken(B_NULL_TOKEN),
	fPreferred(false)
{
}

// A failure leaves the messenger as the default constructor made it, with team -1, and is reported
// only through result. A looper alone selects its preferred target; next to a handler, the looper
// is just a cross-check.
BMessenger::BMessenger(const BHandler* handler, const BLooper* looper, status_t* result)
	:
	BMessenger()
{
	status_t status = B_OK;
	if (handler != NULL) {
		const BLooper* handlerLooper = handler->Looper();
		if (handlerLooper == NULL)
			status = B_BAD_HANDLER;
		else if (looper != NULL && looper != handlerLooper)
			status = B_MISMATCHED_VALUES;
		else
			_SetTo(vorlane::CurrentTeam(), handlerLooper->Token(), handler->Token(), false);
	} else if (looper != NULL) {
		_SetTo(vorlane::CurrentTeam(), looper->Token(), B_NULL_TOKEN, true);
	} else {
		status = B_BAD_VALUE;
	}
	if (result != NULL)
		*result = status;
}

BMessenger::BMessenger(const char* signature, team_id team, status_t* result)
	:
	BMessenger()
{
	std::optional<std::pair<BMessenger, std::string>> application
		= vorlane::LooperRegistry::Default().Application();
	const bool signatureMatches = signature != NULL && application
		&& strcasecmp(signature, application->second.c_str()) == 0;
	status_t status = B_OK;
	// The order of these tests matters: the last branch is reached only when the team is ours and
	// an application exists, or when the signature matched, so application can be dereferenced
	// there. A wrong signature gives B_MISMATCHED_VALUES if a team was named too, otherwise
	// B_BAD_VALUE.
	if (team < 0 && signature == NULL)
		status = B_BAD_TYPE;
	else if (team >= 0 && (team != vorlane::CurrentTeam() || !application))
		status = B_BAD_TEAM_ID;
	else if (signature != NULL && !signatureMatches)
		status = team >= 0 ? B_MISMATCHED_VALUES : B_BAD_VALUE;
	else
		*this = application->first;
	if (result != NULL)
		*result = status;
}

BMessenger::BMessenger(const BMessenger& other) = default;

BMessenger::~BMessenger() = default;

BMessenger& BMessenger::operator=(const BMessenger& other) = default;

bool BMessenger::operator==(const BMessenger& other) const
{
	return fTeam == other.fTeam && fLooperToken == other.fLooperToken
		&& fHandlerToken == other.fHandlerToken && fPreferred == other.fPreferred;
}

bool BMessenger::operator!=(const BMessenger& other) const
{
	return !(*this == other);
}

bool BMessenger::operator<(const BMessenger& other) const
{
	// Orders by the same four fields that == compares, so two messengers are equal exactly when
	// neither is less than the other.
	return std::tie(fTeam, fLooperToken, fHandlerToken, fPreferred)
		< std::tie(other.fTeam, other.fLooperToken, other.fHandlerToken, other.fPreferred);
}

bool BMessenger::IsValid() const
{
	// The answer is a snapshot: no lock is kept, so the target may go away before the caller acts
	// on it.
	return IsTargetLocal()
		&& vorlane::LooperRegistry::Default().Find(fLooperToken, fHandlerToken, fPreferred);
}

team_id BMessenger::Team() const
{
	return fTeam;
}

bool BMessenger::IsTargetLocal() const
{
	return fTeam == vorlane::CurrentTeam();
}

BHandler* BMessenger::Target(BLooper** looper) const
{
	std::optional<vorlane::LooperTarget> target;
	if (IsTargetLocal())
		target = vorlane::LooperRegistry::Default().Find(fLooperToken, fHandlerToken, fPreferred);
	// Written on failure too, so the caller is not left with an old looper pointer.
	if (looper != NULL)
		*looper = target ? target->looper : NULL;
	return target ? target->handler : NULL;
}

bool BMessenger::LockTarget() const
{
	return LockTargetWithTimeout(B_INFINITE_TIMEOUT) == B_OK;
}

status_t BMessenger::LockTargetWithTimeout(bigtime_t timeout) const
{
	if (!IsTargetLocal())
		return B_BAD_VALUE;
	vorlane::LooperRegistry& registry = vorlane::LooperRegistry::Default();
	std::optional<vorlane::LooperTarget> target = registry.Find(fLooperToken, fHandlerToken,
		fPreferred);
	if (!target)
		return B_BAD_VALUE;
	// When this method returns B_OK the lock is still held, and the caller has to release it.
	status_t status = target->lock->Acquire(timeout);
	if (status != B_OK)
		return status;
	// The handler may have left the looper while we waited.
	if (!registry.Find(fLooperToken, fHandlerToken, fPreferred)) {
		target->lock->Release();
		return B_BAD_VALUE;
	}
	return B_OK;
}

status_t BMessenger::SendMessage(uint32 command, BHandler* replyTo) const
{
	BMessage message(command);
	return SendMessage(&message, replyTo);
}

status_t BMessenger::SendMessage(BMessage* message, BHandler* replyTo, bigtime_t timeout) const
{
	// Without a replyTo, replies go to the application. A handler given here must already belong
	// to a looper, or the messenger built from it stays unset.
	return SendMessage(message, replyTo != NULL ? BMessenger(replyTo) : be_app_messenger,
		timeout);
}

status_t BMessenger::SendMessage(BMessage* message, BMessenger replyTo, bigtime_t) const
{
	if (message == NULL)
		return B_BAD_VALUE;
	return vorlane::SendCopy(*this, *message, replyTo);
}

status_t BMessenger::SendMessage(uint32 command, BMessage* reply) const
{
	BMessage message(command);
	return SendMessage(&message, reply);
}

status_t BMessenger::SendMessage(BMessage* message, BMessage* reply, bigtime_t,
	bigtime_t replyTimeout) const
{
	if (message == NULL || reply == NULL)
		return B_BAD_VALUE;
	return vorlane::SendAndWait(*this, *message, reply, replyTimeout);
}

void BMessenger::_SetTo(team_id team, int32 looperToken, int32 handlerToken, bool preferred)
{
	fTeam = team;
	fLooperToken = looperToken;
	// Dropping the handler token makes preferred messengers to the same looper compare equal,
	// whatever token was passed.
	fHandlerToken = preferred ? B_NULL_TOKEN : handlerToken;
	fPreferred = preferred;
}

int32 BMessenger::_LooperToken() const
{
	return fLooperToken;
}

int32 BMessenger::_HandlerToken() const
{
	return fHandlerToken;
}

bool BMessenger::_IsPreferredTarget() const
{
	return fPreferred;
}
