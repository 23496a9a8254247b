// Vorlane generated header file - should not be modified

#include <Window.h>
#include <CheckBox.h>
#include <Button.h>

#ifndef _VORLANE_WINDOWFLAGS_BASE_
#define _VORLANE_WINDOWFLAGS_BASE_
class WindowFlagsBase : public BWindow {
public:
	// Set once, in the constructor; a view removed from the window later does not reset its
	// pointer. Once the window is shown, other threads must lock it before using these views.
	BCheckBox* cbMovable;
	BCheckBox* cbClosable;
	BCheckBox* cbZoomable;
	BCheckBox* cbMinimizable;
	BCheckBox* cbHResizable;
	BCheckBox* cbVResiable;
	BCheckBox* cbOutlineResize;
	BCheckBox* cbAcceptFirstClick;
	BCheckBox* cbAvoidFront;
	BCheckBox* cbAvoidFocus;
	BCheckBox* cbNoWorkspaceActivation;
	BCheckBox* cbNotAnchored;
	BCheckBox* cbAsynchronousControls;
	BCheckBox* cbQuitOnClose;
	BButton* bOK;
	BButton* bCancel;

	WindowFlagsBase();
};
#endif
