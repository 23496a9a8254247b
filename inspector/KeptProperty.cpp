// KeptProperty: a dialog's own copy of a row's property.
#include "KeptProperty.h"

#include <Handler.h>
#include <Looper.h>

KeptProperty::KeptProperty(const CProperty* kept)
	:
	name(kept->Name() != NULL ? kept->Name() : ""),
	property(kept->Looper(), kept->Handler(), name.c_str(), kept->Index(), kept->Type())
{
	BLooper* looper = property.Looper();
	if (!LockWindowHolding(looper, property.Handler()))
		return;
	if (BHandler* handler = dynamic_cast<BHandler*>(property.Handler()))
		messenger = BMessenger(handler, looper);
	looper->Unlock();
}


bool
KeptProperty::LockTarget() const
{
	BLooper* looper = property.Looper();
	if (!LockWindowHolding(looper, property.Handler()))
		return false;
	// The address may belong to an object made since: its token is not the
	// one of the object the property named.
	BLooper* holder = NULL;
	const BHandler* handler = messenger.Target(&holder);
	if (handler != NULL && holder == looper
		&& static_cast<const BArchivable*>(handler) == property.Handler())
		return true;
	looper->Unlock();
	return false;
}


void
KeptProperty::UnlockTarget() const
{
	property.Looper()->Unlock();
}


BArchivable*
KeptProperty::Target() const
{
	return property.Handler();
}


bool
KeptProperty::ChangeTarget(const std::function<void()>& change) const
{
	if (!LockTarget())
		return false;
	const bool changed = ChangeInPlace(property.Looper(), property.Handler(), change);
	UnlockTarget();
	return changed;
}


CProperty*
KeptProperty::Property()
{
	return &property;
}
