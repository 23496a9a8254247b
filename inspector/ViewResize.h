// The resizing mode dialog, on the base class generated from the library's
// ViewResize form: which of its parent's edges a view follows. The boxes stand
// for the same masks as the resizing mode's display text, so the two agree.
#ifndef _VORLANE_VIEW_RESIZE_H
#define _VORLANE_VIEW_RESIZE_H

#include <ViewResizeBase.h>

class ViewResize : public ViewResizeBase {
public:
	// Hidden, modal to the application, with OK as the default button.
	ViewResize();

	// OK gives the target the mode that the boxes say and closes the dialog;
	// Cancel and Escape only close it. A target that has gone is not touched.
	virtual void MessageReceived(BMessage* message);

	// Sets the boxes from the resizing mode of the view, a view of window,
	// centres the dialog and shows it, and returns at once; the dialog deletes
	// itself when it closes. The view may be gone already.
	void Execute(BLooper* window, BView* view);

	// Switches on the boxes of every mask whose bits are all set in the mode,
	// but not Top for a mode that follows the bottom edge alone; only switches
	// boxes on. So the boxes give every mode of the platform's constants back.
	void SetFlags(unsigned long mode);
	// The masks of the boxes that are on, merged; no box gives 0, a view that
	// follows nothing.
	unsigned long GetFlags();

private:
	BLooper* targetWindow;
	BView* target;
};

#endif
