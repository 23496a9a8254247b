// Listeners told when a view of a form is placed, renamed or deleted, so that data
// kept about the view elsewhere follows it.
#ifndef _VORLANE_COMPONENT_LISTENER_H
#define _VORLANE_COMPONENT_LISTENER_H

class BArchivable;

// Constructing a listener registers it for the life of the process; listeners are
// created with new and never deleted.
class ComponentListener {
public:
	ComponentListener();

	// The view still carries its old name.
	virtual void Renamed(BArchivable* view, char* oldName, char* newName) = 0;
	// The view has its final name and is in place.
	virtual void Added(BArchivable* view) = 0;
	// The view is still attached to its window.
	virtual void Deleted(BArchivable* view) = 0;

	// Each tells every listener, newest first.
	static void InformRenamed(BArchivable* view, char* oldName, char* newName);
	static void InformAdded(BArchivable* view);
	static void InformDeleted(BArchivable* view);

private:
	ComponentListener* fNext;
};

#endif
