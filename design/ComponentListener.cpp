// ComponentListener: a process-wide chain, newest first.
#include "ComponentListener.h"

#include <cstddef>

namespace {

// Filled while add-ons load, before any form exists; read without a lock.
ComponentListener* sFirstListener = NULL;

}


ComponentListener::ComponentListener()
	:
	fNext(sFirstListener)
{
	sFirstListener = this;
}


void
ComponentListener::InformRenamed(BArchivable* view, char* oldName, char* newName)
{
	for (ComponentListener* listener = sFirstListener; listener != NULL; listener = listener->fNext)
		listener->Renamed(view, oldName, newName);
}


void
ComponentListener::InformAdded(BArchivable* view)
{
	for (ComponentListener* listener = sFirstListener; listener != NULL; listener = listener->fNext)
		listener->Added(view);
}


void
ComponentListener::InformDeleted(BArchivable* view)
{
	for (ComponentListener* listener = sFirstListener; listener != NULL; listener = listener->fNext)
		listener->Deleted(view);
}
