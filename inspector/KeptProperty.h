// What an editor's dialog keeps of the property it was opened for. A row's
// CProperty and its field name go with the inspector's next refresh, and the
// inspected object may be deleted while the dialog stays open, by the design
// window or by an edit that rebuilds it; its address may then be taken by a new
// view. The copy owns the field name and knows the object by its handler
// token as well as by its address, so it reaches only the very object it was
// opened for.
#ifndef _VORLANE_KEPT_PROPERTY_H
#define _VORLANE_KEPT_PROPERTY_H

#include "CProperty.h"

#include <Messenger.h>

#include <functional>
#include <string>

class KeptProperty {
public:
	// Copies the property, which is still valid: in the inspector's thread
	// before it next refreshes.
	explicit KeptProperty(const CProperty* property);

	// Locks the object's window when the object is still there, and only
	// then; false once it has been deleted or its window has gone.
	bool LockTarget() const;
	// Unlocks the window, even when the object went while it was locked.
	void UnlockTarget() const;
	// The inspected object; touch it only between LockTarget and UnlockTarget.
	BArchivable* Target() const;
	// Makes a change to the object in place while it is still there, and
	// announces it as ChangeInPlace does; false, with nothing changed, once it
	// has gone.
	bool ChangeTarget(const std::function<void()>& change) const;

	// The property for editors, naming the kept field name. Editors receive it
	// as any row's property.
	CProperty* Property();

private:
	KeptProperty(const KeptProperty&) = delete;
	KeptProperty& operator=(const KeptProperty&) = delete;

	std::string name;
	CProperty property;
	BMessenger messenger;
};

#endif
