// CProperty. An edit first checks that its target still exists.
#include "CProperty.h"

#include "Globals.h"
#include "InspectorWindow.h"
#include "MoveWindow.h"

#include <View.h>
#include <Window.h>

#include <vector>

CProperty::CProperty(BLooper* looper, BArchivable* handler, const char* name, int32 index,
	type_code type)
	:
	handler(handler),
	looper(looper),
	name(name),
	index(index),
	type(type)
{
}


BArchivable*
CProperty::Handler() const
{
	return handler;
}


BLooper*
CProperty::Looper() const
{
	return looper;
}


const char*
CProperty::Name() const
{
	return name;
}


int32
CProperty::Index() const
{
	return index;
}


type_code
CProperty::Type() const
{
	return type;
}


// True leaves the looper locked, and the caller must unlock it; false leaves no lock taken here.
bool
LockWindowHolding(BLooper* looper, const BArchivable* object)
{
	if (looper == NULL || object == NULL || !looper->Lock())
		return false;
	if (object == looper)
		return true;

	if (const BWindow* window = dynamic_cast<const BWindow*>(looper)) {
		// Depth-first walk over the window's live views, with pending as its stack, so a view
		// nested at any depth is found. A looper that is no window can match only itself.
		std::vector<const BView*> pending;
		for (int32 index = 0; index < window->CountChildren(); index++)
			pending.push_back(window->ChildAt(index));
		while (!pending.empty()) {
			const BView* view = pending.back();
			pending.pop_back();
			if (static_cast<const BArchivable*>(view) == object)
				return true;
			for (int32 index = 0; index < view->CountChildren(); index++)
				pending.push_back(view->ChildAt(index));
		}
	}
	looper->Unlock();
	return false;
}


bool
ChangeInPlace(BLooper* looper, BArchivable* object, const std::function<void()>& change)
{
	if (!LockWindowHolding(looper, object))
		return false;
	change();
	// Notified before unlocking, like every other edit.
	MoveWindow* form = dynamic_cast<MoveWindow*>(looper);
	if (form != NULL)
		form->FormChanged();
	looper->Unlock();
	// Comes after the unlock, because RefreshProperties may rebuild at once, taking the
	// inspector's lock and then a window's. From here form is only compared with NULL, as the
	// window may be gone.
	InspectorWindow* current = inspector;
	if (form == NULL && current != NULL)
		current->RefreshProperties();
	return true;
}
