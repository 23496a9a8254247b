// Vorlane generated class file - should not be modified

#include <Message.h>
#include "WindowFlagsBase.h"
#include "WindowFlags.frm"

// One archive serves every window of this class, so a change to it affects windows built later,
// not those already made.
BMessage WindowFlagsArch;
// Keeps Unflatten's result from program start, B_OK or an error, for code that wants to test it
// before making a window.
status_t WindowFlagsStatus = WindowFlagsArch.Unflatten((char*)&WindowFlagsFrm);

WindowFlagsBase::WindowFlagsBase() : BWindow(&WindowFlagsArch)
{
	cbMovable = (BCheckBox*)FindView("cbMovable");
	cbClosable = (BCheckBox*)FindView("cbClosable");
	cbZoomable = (BCheckBox*)FindView("cbZoomable");
	cbMinimizable = (BCheckBox*)FindView("cbMinimizable");
	cbHResizable = (BCheckBox*)FindView("cbHResizable");
	// FindView compares names exactly, so this string must keep the form's own spelling; changing
	// only one side makes the lookup give NULL.
	cbVResiable = (BCheckBox*)FindView("cbVResiable");
	cbOutlineResize = (BCheckBox*)FindView("cbOutlineResize");
	cbAcceptFirstClick = (BCheckBox*)FindView("cbAcceptFirstClick");
	cbAvoidFront = (BCheckBox*)FindView("cbAvoidFront");
	cbAvoidFocus = (BCheckBox*)FindView("cbAvoidFocus");
	cbNoWorkspaceActivation = (BCheckBox*)FindView("cbNoWorkspaceActivation");
	cbNotAnchored = (BCheckBox*)FindView("cbNotAnchored");
	cbAsynchronousControls = (BCheckBox*)FindView("cbAsynchronousControls");
	cbQuitOnClose = (BCheckBox*)FindView("cbQuitOnClose");
	bOK = (BButton*)FindView("bOK");
	bCancel = (BButton*)FindView("bCancel");
};
