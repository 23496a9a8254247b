// The window flags dialog, on the base class generated from the library's
// WindowFlags form: one check box per flag, the first six saying what the
// window may do (Movable for B_NOT_MOVABLE clear), the other eight what it does.
#ifndef _VORLANE_WINDOW_FLAGS_H
#define _VORLANE_WINDOW_FLAGS_H

#include <WindowFlagsBase.h>

class WindowFlags : public WindowFlagsBase {
public:
	// Hidden, modal to the application, with OK as the default button.
	WindowFlags();

	// OK replaces the target's flags with what the boxes say and closes the
	// dialog; Cancel and Escape only close it. A target that has gone is not
	// touched.
	virtual void MessageReceived(BMessage* message);

	// Sets the boxes from the window's flags, centres the dialog and shows it,
	// and returns at once; the dialog deletes itself when it closes. The
	// window is a design window or any other, and may be gone already.
	void Execute(BWindow* window);

	// Only switches boxes on: meant for the boxes as the form leaves them.
	void SetWindowFlags(long flags);
	// Exactly the fourteen flags of the boxes; other bits are not carried over.
	long GetWindowFlags();

private:
	BWindow* target;
};

#endif
