// The view flags dialog, on the base class generated from the library's
// ViewFlags form: one check box per view flag.
#ifndef _VORLANE_VIEW_FLAGS_H
#define _VORLANE_VIEW_FLAGS_H

#include <ViewFlagsBase.h>

class ViewFlags : public ViewFlagsBase {
public:
	// Hidden, modal to the application, with OK as the default button.
	ViewFlags();

	// OK replaces the target's flags with what the boxes say and closes the
	// dialog; Cancel and Escape only close it. A target that has gone is not
	// touched.
	virtual void MessageReceived(BMessage* message);

	// Sets the boxes from the flags of the view, a view of window, centres the
	// dialog and shows it, and returns at once; the dialog deletes itself when
	// it closes. The view may be gone already.
	void Execute(BLooper* window, BView* view);

	// Only switches boxes on: meant for the boxes as the form leaves them.
	void SetViewFlags(unsigned long flags);
	// Exactly the seven flags of the boxes; other bits are dropped.
	unsigned long GetViewFlags();

private:
	BLooper* targetWindow;
	BView* target;
};

#endif
