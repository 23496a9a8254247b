// WindowFlags: the window flags dialog.
#include "WindowFlags.h"

#include "FlagDialog.h"
#include "MoveWindow.h"

#include <Button.h>
#include <CheckBox.h>

namespace {

// A box and its flag: the first six are on while their flag is clear.
struct FlagBox {
	BCheckBox* WindowFlagsBase::*box;
	uint32 flag;
	// True for a flag that forbids what its box permits, so that box and flag are opposites.
	bool onWhenClear;
};

const FlagBox kBoxes[] = {
	{&WindowFlagsBase::cbMovable, B_NOT_MOVABLE, true},
	{&WindowFlagsBase::cbClosable, B_NOT_CLOSABLE, true},
	{&WindowFlagsBase::cbZoomable, B_NOT_ZOOMABLE, true},
	{&WindowFlagsBase::cbMinimizable, B_NOT_MINIMIZABLE, true},
	{&WindowFlagsBase::cbHResizable, B_NOT_H_RESIZABLE, true},
	{&WindowFlagsBase::cbVResiable, B_NOT_V_RESIZABLE, true},
	{&WindowFlagsBase::cbOutlineResize, B_OUTLINE_RESIZE, false},
	{&WindowFlagsBase::cbAcceptFirstClick, B_WILL_ACCEPT_FIRST_CLICK, false},
	{&WindowFlagsBase::cbAvoidFront, B_AVOID_FRONT, false},
	{&WindowFlagsBase::cbAvoidFocus, B_AVOID_FOCUS, false},
	{&WindowFlagsBase::cbNoWorkspaceActivation, B_NO_WORKSPACE_ACTIVATION, false},
	{&WindowFlagsBase::cbNotAnchored, B_NOT_ANCHORED_ON_ACTIVATE, false},
	{&WindowFlagsBase::cbAsynchronousControls, B_ASYNCHRONOUS_CONTROLS, false},
	{&WindowFlagsBase::cbQuitOnClose, B_QUIT_ON_WINDOW_CLOSE, false},
};


// A design window's flags are its form's.
uint32
FlagsOf(BWindow* window)
{
	// Reading and writing choose by the same cast, so the dialog starts from the very flags that
	// OK replaces.
	MoveWindow* form = dynamic_cast<MoveWindow*>(window);
	return form != NULL ? form->FormFlags() : window->Flags();
}


void
SetFlagsOf(BWindow* window, uint32 flags)
{
	if (MoveWindow* form = dynamic_cast<MoveWindow*>(window))
		form->SetFormFlags(flags);
	else
		window->SetFlags(flags);
}

}


WindowFlags::WindowFlags()
	:
	WindowFlagsBase(),
	target(NULL)
{
	SetUpFlagDialog(this, bOK, bCancel);
}


void
WindowFlags::MessageReceived(BMessage* message)
{
	// The window is passed twice: it is the looper and also the object whose flags change.
	if (!EndFlagDialog(this, message, target, target,
			[this] { SetFlagsOf(target, static_cast<uint32>(GetWindowFlags())); }))
		WindowFlagsBase::MessageReceived(message);
}


void
WindowFlags::Execute(BWindow* window)
{
	target = window;
	OpenFlagDialog(this, window, window, [this] { SetWindowFlags(FlagsOf(target)); });
}


void
WindowFlags::SetWindowFlags(long flags)
{
	// A box goes on when its flag is in the state that the row names. With B_NOT_MOVABLE clear,
	// true == true switches cbMovable on; with B_AVOID_FOCUS clear, true == false does not switch
	// cbAvoidFocus on.
	for (const FlagBox& box : kBoxes)
		SwitchOnWhen(this->*box.box, ((flags & box.flag) == 0) == box.onWhenClear);
}


long
WindowFlags::GetWindowFlags()
{
	long flags = 0;
	for (const FlagBox& box : kBoxes) {
		// The reverse of SetWindowFlags(): cbMovable off gives false != true and adds
		// B_NOT_MOVABLE, cbAvoidFocus on gives true != false and adds B_AVOID_FOCUS. With all
		// boxes off the result is therefore the first six flags, not 0.
		if (IsOn(this->*box.box) != box.onWhenClear)
			flags |= box.flag;
	}
	return flags;
}
