// A test that a looper applies to a message before the message reaches its handler.
#ifndef _MESSAGE_FILTER_H
#define _MESSAGE_FILTER_H

#include <SupportDefs.h>

class BHandler;
class BLooper;
class BMessage;
class BMessageFilter;

enum filter_result {
	B_SKIP_MESSAGE,
	B_DISPATCH_MESSAGE
};

// May change *target to hand the message to another handler of the same looper.
typedef filter_result (*filter_hook)(BMessage* message, BHandler** target, BMessageFilter* filter);

enum message_delivery {
	B_ANY_DELIVERY,
	B_DROPPED_DELIVERY,
	B_PROGRAMMED_DELIVERY
};

enum message_source {
	B_ANY_SOURCE,
	B_REMOTE_SOURCE,
	B_LOCAL_SOURCE
};

// A filter is consulted only for messages that meet its delivery, source and command
// conditions. It then calls its hook function when it has one, Filter() otherwise.
class BMessageFilter {
public:
	BMessageFilter(uint32 what, filter_hook func = NULL);
	BMessageFilter(message_delivery delivery, message_source source, filter_hook func = NULL);
	BMessageFilter(message_delivery delivery, message_source source, uint32 what,
		filter_hook func = NULL);
	// Copies are not attached to any handler.
	BMessageFilter(const BMessageFilter& filter);
	BMessageFilter(const BMessageFilter* filter);
	virtual ~BMessageFilter();

	BMessageFilter& operator=(const BMessageFilter& from);

	// Returns B_DISPATCH_MESSAGE; subclasses decide.
	virtual filter_result Filter(BMessage* message, BHandler** target);

	message_delivery MessageDelivery() const;
	message_source MessageSource() const;
	uint32 Command() const;
	bool FiltersAnyCommand() const;
	// The looper of the handler (or looper) that the filter is attached to.
	BLooper* Looper() const;

private:
	friend class BHandler;
	friend class BLooper;

	void SetLooper(BLooper* looper);
	bool Applies(BMessage* message) const;
	filter_result Run(BMessage* message, BHandler** target);

	message_delivery fDelivery;
	message_source fSource;
	uint32 fWhat;
	bool fFiltersAny;
	filter_hook fHook;
	BLooper* fLooper;
};

#endif
