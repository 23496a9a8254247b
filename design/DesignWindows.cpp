// DesignWindows: the list of open design windows under one lock.
#include "DesignWindows.h"

#include "MoveWindow.h"

#include <Autolock.h>
#include <Locker.h>

#include <algorithm>
#include <vector>

namespace {

struct OpenWindows {
	BLocker lock{"design windows"};
	std::vector<MoveWindow*> windows;
};


// Never freed: windows may still close while the process ends.
OpenWindows&
Open()
{
	static OpenWindows* open = new OpenWindows;
	return *open;
}

}


void
DesignWindows::Add(MoveWindow* window)
{
	OpenWindows& open = Open();
	BAutolock guard(open.lock);
	open.windows.push_back(window);
}


void
DesignWindows::Remove(MoveWindow* window)
{
	OpenWindows& open = Open();
	BAutolock guard(open.lock);
	open.windows.erase(std::remove(open.windows.begin(), open.windows.end(), window),
		open.windows.end());
}


status_t
DesignWindows::Lock(MoveWindow* window, bigtime_t timeout)
{
	OpenWindows& open = Open();
	BAutolock guard(open.lock);
	if (std::find(open.windows.begin(), open.windows.end(), window) == open.windows.end())
		return B_BAD_VALUE;
	// A window that is closing gives up its lock to nobody: this fails at once.
	return window->LockWithTimeout(timeout);
}


bool
DesignWindows::Post(MoveWindow* window, BMessage* message)
{
	OpenWindows& open = Open();
	BAutolock guard(open.lock);
	if (std::find(open.windows.begin(), open.windows.end(), window) == open.windows.end())
		return false;
	return window->PostMessage(message) == B_OK;
}


bool
DesignWindows::PostToFirstUnsaved(BMessage* message)
{
	OpenWindows& open = Open();
	BAutolock guard(open.lock);
	for (MoveWindow* window : open.windows) {
		if (window->HasUnsavedChanges())
			return window->PostMessage(message) == B_OK;
	}
	return false;
}
