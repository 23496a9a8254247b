/*
 * Tells whether a directory changed by draining a non-blocking inotify descriptor, which lives as
 * long as the object while Watch() exchanges the directory behind it.
 */
#include "tracker/DirectoryWatch.h"

#include <sys/inotify.h>
#include <unistd.h>

namespace vorlane {

namespace {

constexpr uint32_t kEntryEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO
	| IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

}

DirectoryWatch::DirectoryWatch()
	:
	fDescriptor(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)),
	fWatch(-1)
{
}

DirectoryWatch::~DirectoryWatch()
{
	if (fDescriptor >= 0)
		close(fDescriptor);
}

bool DirectoryWatch::Watch(const char* path)
{
	if (fDescriptor < 0)
		return false;
	if (fWatch >= 0)
		inotify_rm_watch(fDescriptor, fWatch);
	fWatch = inotify_add_watch(fDescriptor, path, kEntryEvents);
	// What the old directory said is no news about this one.
	Changed();
	return fWatch >= 0;
}

bool DirectoryWatch::Changed()
{
	if (fDescriptor < 0)
		return false;
	alignas(inotify_event) char events[4096];
	bool changed = false;
	// Each read takes as many events as fit the buffer, and the loop ends once none are left, so a
	// burst of changes is reported as one.
	while (read(fDescriptor, events, sizeof(events)) > 0)
		changed = true;
	return changed;
}

}
