// PropertyEnumerator: the registry and the library's view enumerator.
#include "PropertyEnumerator.h"

#include <Message.h>
#include <View.h>

namespace {

// Filled while images load, then only read; no lock of its own.
PropertyEnumerator* sNewestEnumerator = NULL;

const char kResizeModeField[] = "_resize_mode";

}


PropertyEnumerator::PropertyEnumerator()
	:
	next(sNewestEnumerator)
{
	// The initialiser has already saved the old head in next, so constructing A and then B gives
	// the chain B, A, NULL.
	sNewestEnumerator = this;
}


bool
PropertyEnumerator::CanHandle(BArchivable*)
{
	return false;
}


void
PropertyEnumerator::EnumerateProperties(BArchivable*, BMessage*)
{
}


void
PropertyEnumerator::Scan(BArchivable* target, BMessage* archive)
{
	for (PropertyEnumerator* enumerator = sNewestEnumerator; enumerator != NULL;
			enumerator = enumerator->next) {
		// Unlike the editor lookup, the walk goes on after a match, so several enumerators can
		// shape one archive.
		if (enumerator->CanHandle(target))
			enumerator->EnumerateProperties(target, archive);
	}
}


bool
ViewPropertyEnumerator::CanHandle(BArchivable* target)
{
	return dynamic_cast<BView*>(target) != NULL;
}


void
ViewPropertyEnumerator::EnumerateProperties(BArchivable*, BMessage* archive)
{
	// A value already archived is kept; adding unconditionally would append a second item, and so
	// a second row.
	if (!archive->HasInt32(kResizeModeField, 0))
		archive->AddInt32(kResizeModeField, 0);
}


// The list head is a constant-initialised pointer, ready before any static initialiser runs,
// whatever order the files come in.
ViewPropertyEnumerator* viewPropertyEnumerator = new ViewPropertyEnumerator;
