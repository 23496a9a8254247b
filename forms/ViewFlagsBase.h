// Vorlane generated header file - should not be modified

#include <Window.h>
#include <CheckBox.h>
#include <Button.h>

#ifndef _VORLANE_VIEWFLAGS_BASE_
#define _VORLANE_VIEWFLAGS_BASE_
class ViewFlagsBase : public BWindow {
public:
	// The window's view tree owns these views and deletes them with the window, so the pointers
	// are valid only while it lives.
	BCheckBox* cbWillDraw;
	BCheckBox* cbPulseNeeded;
	BCheckBox* cbFrameEvents;
	BCheckBox* cbFullFrame;
	BCheckBox* cbNavigable;
	BCheckBox* cbNavigableJump;
	BCheckBox* cbSubpixel;
	BButton* bOK;
	BButton* bCancel;

	ViewFlagsBase();
};
#endif
