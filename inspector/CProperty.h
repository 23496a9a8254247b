// One inspected value: the object, the window to lock while touching it, the
// field name, the item's index in that field and the field's type. The inspector
// makes one per row; every editor receives it.
#ifndef _VORLANE_CPROPERTY_H
#define _VORLANE_CPROPERTY_H

#include <SupportDefs.h>

#include <functional>

class BArchivable;
class BLooper;

class CProperty {
public:
	// Stores the values only. The name points into the inspector's archive copy
	// and is valid until the inspector next refreshes, and so is the record
	// itself: whoever keeps a property beyond that keeps a copy.
	CProperty(BLooper* looper, BArchivable* handler, const char* name, int32 index,
		type_code type);

	BArchivable* Handler() const;
	BLooper* Looper() const;
	const char* Name() const;
	int32 Index() const;
	type_code Type() const;

private:
	BArchivable* handler;
	BLooper* looper;
	const char* name;
	int32 index;
	type_code type;
};

// Locks looper when object is still that window itself or one of its views, and
// only then. The object may have been deleted by the window's thread meanwhile,
// so it is found by comparing pointers, never by touching it; a looper that is
// gone fails to lock. Whoever touches an inspected object from another thread
// goes through here.
bool LockWindowHolding(BLooper* looper, const BArchivable* object);

// Makes a change to a live object, a design window or one of its views, while
// LockWindowHolding holds it, and announces it: a design window's form is told
// (which refreshes the inspector), any other window's inspector is refreshed.
// False, with nothing changed or announced, when the object has gone.
bool ChangeInPlace(BLooper* looper, BArchivable* object, const std::function<void()>& change);

#endif
