// The design windows that are open, for other threads that hold a pointer to one
// (the toolbar's Undo, Save and Preview, a save's word that it succeeded, the
// questions before quitting): a window leaves the list in its destructor, under
// the list's lock, so what is done under that lock never reaches a window that
// is gone.
#ifndef _VORLANE_DESIGN_WINDOWS_H
#define _VORLANE_DESIGN_WINDOWS_H

#include <SupportDefs.h>

class BMessage;
class MoveWindow;

class DesignWindows {
public:
	DesignWindows() = delete;

	static void Add(MoveWindow* window);
	static void Remove(MoveWindow* window);

	// Locks the window while it is open, waiting at most timeout: B_OK,
	// B_TIMED_OUT, or B_BAD_VALUE when it has closed. A window cannot be deleted
	// while it is found here, nor once it is locked.
	static status_t Lock(MoveWindow* window, bigtime_t timeout);
	// Posts the message to the window while it is open; false when it is not.
	static bool Post(MoveWindow* window, BMessage* message);
	// Posts the message to the first window opened that has unsaved changes;
	// false when none has any.
	static bool PostToFirstUnsaved(BMessage* message);
};

#endif
