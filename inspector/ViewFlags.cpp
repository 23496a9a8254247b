// ViewFlags: the view flags dialog.
#include "ViewFlags.h"

#include "FlagDialog.h"

#include <Button.h>
#include <CheckBox.h>
#include <View.h>

namespace {

// A box, on while its flag is set.
struct FlagBox {
	BCheckBox* ViewFlagsBase::*box;
	uint32 flag;
};

// SetViewFlags() and GetViewFlags() both walk this table, so a row added here is shown and read
// back alike, with no second place to keep in step.
const FlagBox kBoxes[] = {
	{&ViewFlagsBase::cbWillDraw, B_WILL_DRAW},
	{&ViewFlagsBase::cbPulseNeeded, B_PULSE_NEEDED},
	{&ViewFlagsBase::cbFrameEvents, B_FRAME_EVENTS},
	{&ViewFlagsBase::cbFullFrame, B_FULL_UPDATE_ON_RESIZE},
	{&ViewFlagsBase::cbNavigable, B_NAVIGABLE},
	{&ViewFlagsBase::cbNavigableJump, B_NAVIGABLE_JUMP},
	{&ViewFlagsBase::cbSubpixel, B_SUBPIXEL_PRECISE},
};

}


ViewFlags::ViewFlags()
	:
	ViewFlagsBase(),
	targetWindow(NULL),
	target(NULL)
{
	SetUpFlagDialog(this, bOK, bCancel);
}


void
ViewFlags::MessageReceived(BMessage* message)
{
	// The lambda reads the boxes when it runs, not here. When EndFlagDialog() returns false, the
	// message goes on to the base class.
	if (!EndFlagDialog(this, message, targetWindow, target,
			[this] { target->SetFlags(static_cast<uint32>(GetViewFlags())); }))
		ViewFlagsBase::MessageReceived(message);
}


void
ViewFlags::Execute(BLooper* window, BView* view)
{
	// Both members are set before OpenFlagDialog(), as its lambda reads the flags through target.
	targetWindow = window;
	target = view;
	OpenFlagDialog(this, window, view, [this] { SetViewFlags(target->Flags()); });
}


void
ViewFlags::SetViewFlags(unsigned long flags)
{
	for (const FlagBox& box : kBoxes)
		SwitchOnWhen(this->*box.box, (flags & box.flag) != 0);
}


unsigned long
ViewFlags::GetViewFlags()
{
	// Built up from zero: with just cbWillDraw and cbNavigable on, the result is B_WILL_DRAW |
	// B_NAVIGABLE.
	unsigned long flags = 0;
	for (const FlagBox& box : kBoxes) {
		if (IsOn(this->*box.box))
			flags |= box.flag;
	}
	return flags;
}
