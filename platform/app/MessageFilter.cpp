/*
 * Decides whether a message concerns a filter and, if so, what becomes of it. Run is the way in:
 * it asks Applies to compare the message with the stored command, delivery and source, then hands
 * it to the hook function or, without one, to Filter. A message that does not match is dispatched
 * as if the filter were absent.
 */
#include <MessageFilter.h>

#include <Message.h>

BMessageFilter::BMessageFilter(uint32 what, filter_hook func)
	:
	fDelivery(B_ANY_DELIVERY),
	fSource(B_ANY_SOURCE),
	fWhat(what),
	fFiltersAny(false),
	fHook(func),
	fLooper(NULL)
{
}

// The 0 in fWhat is only a filler: fFiltersAny makes Applies skip the command test.
BMessageFilter::BMessageFilter(message_delivery delivery, message_source source,
	filter_hook func)
	:
	fDelivery(delivery),
	fSource(source),
	fWhat(0),
	fFiltersAny(true),
	fHook(func),
	fLooper(NULL)
{
}

BMessageFilter::BMessageFilter(message_delivery delivery, message_source source, uint32 what,
	filter_hook func)
	:
	fDelivery(delivery),
	fSource(source),
	fWhat(what),
	fFiltersAny(false),
	fHook(func),
	fLooper(NULL)
{
}

// The copy starts without a looper, because the attachment belongs to the original.
BMessageFilter::BMessageFilter(const BMessageFilter& filter)
	:
	fDelivery(filter.fDelivery),
	fSource(filter.fSource),
	fWhat(filter.fWhat),
	fFiltersAny(filter.fFiltersAny),
	fHook(filter.fHook),
	fLooper(NULL)
{
}

BMessageFilter::BMessageFilter(const BMessageFilter* filter)
	:
	BMessageFilter(*filter)
{
}

BMessageFilter::~BMessageFilter() = default;

BMessageFilter& BMessageFilter::operator=(const BMessageFilter& from)
{
	// The attachment stays: a filter belongs to the handler that holds it.
	fDelivery = from.fDelivery;
	fSource = from.fSource;
	fWhat = from.fWhat;
	fFiltersAny = from.fFiltersAny;
	fHook = from.fHook;
	return *this;
}

filter_result BMessageFilter::Filter(BMessage*, BHandler**)
{
	return B_DISPATCH_MESSAGE;
}

message_delivery BMessageFilter::MessageDelivery() const
{
	return fDelivery;
}

message_source BMessageFilter::MessageSource() const
{
	return fSource;
}

uint32 BMessageFilter::Command() const
{
	return fWhat;
}

bool BMessageFilter::FiltersAnyCommand() const
{
	return fFiltersAny;
}

BLooper* BMessageFilter::Looper() const
{
	return fLooper;
}

void BMessageFilter::SetLooper(BLooper* looper)
{
	fLooper = looper;
}

// All three criteria must hold. With what 7, B_DROPPED_DELIVERY and B_ANY_SOURCE, a dropped
// message 7 passes, while a programmed 7 or a dropped 8 does not.
bool BMessageFilter::Applies(BMessage* message) const
{
	if (!fFiltersAny && message->what != fWhat)
		return false;
	switch (fDelivery) {
		case B_DROPPED_DELIVERY:
			if (!message->WasDropped())
				return false;
			break;
		case B_PROGRAMMED_DELIVERY:
			if (message->WasDropped())
				return false;
			break;
		case B_ANY_DELIVERY:
			break;
	}
	switch (fSource) {
		case B_REMOTE_SOURCE:
			return message->IsSourceRemote();
		case B_LOCAL_SOURCE:
			return !message->IsSourceRemote();
		case B_ANY_SOURCE:
			break;
	}
	return true;
}

filter_result BMessageFilter::Run(BMessage* message, BHandler** target)
{
	if (!Applies(message))
		return B_DISPATCH_MESSAGE;
	// A hook takes the place of Filter altogether; an override is reached only when fHook is null.
	if (fHook != NULL)
		return fHook(message, target, this);
	return Filter(message, target);
}
