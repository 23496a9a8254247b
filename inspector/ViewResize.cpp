// ViewResize: the resizing mode dialog.
#include "ViewResize.h"

#include "FlagDialog.h"

#include <Button.h>
#include <CheckBox.h>
#include <View.h>

#include <initializer_list>

namespace {

// A mask and the boxes it switches on, tested in this order. The codes overlap
// as bits: all sides also matches left and right together and top and bottom
// together, which switch on their boxes too.
struct ModeBoxes {
	uint32 mask;
	BCheckBox* ViewResizeBase::*first;
	BCheckBox* ViewResizeBase::*second;
};

// The codes of the top and the bottom edge.
const uint32 kVerticalCodes = _rule_(0xF, 0, 0xF, 0);

const ModeBoxes kModes[] = {
	{B_FOLLOW_ALL, &ViewResizeBase::cbAllSides, NULL},
	{B_FOLLOW_LEFT, &ViewResizeBase::cbLeft, NULL},
	{B_FOLLOW_RIGHT, &ViewResizeBase::cbRight, NULL},
	{B_FOLLOW_LEFT_RIGHT, &ViewResizeBase::cbLeft, &ViewResizeBase::cbRight},
	{B_FOLLOW_H_CENTER, &ViewResizeBase::cbHCenter, NULL},
	{B_FOLLOW_TOP, &ViewResizeBase::cbTop, NULL},
	{B_FOLLOW_BOTTOM, &ViewResizeBase::cbBottom, NULL},
	{B_FOLLOW_TOP_BOTTOM, &ViewResizeBase::cbTop, &ViewResizeBase::cbBottom},
	{B_FOLLOW_V_CENTER, &ViewResizeBase::cbVCenter, NULL},
};


// One edge pair's part of the mode: both boxes on give the mode that follows
// both edges, one alone its own.
uint32
EdgesOf(bool first, bool second, uint32 firstMode, uint32 secondMode, uint32 bothMode)
{
	if (first && second)
		return bothMode;
	return (first ? firstMode : 0) | (second ? secondMode : 0);
}

}


ViewResize::ViewResize()
	:
	ViewResizeBase(),
	targetWindow(NULL),
	target(NULL)
{
	SetUpFlagDialog(this, bOK, bCancel);
}


void
ViewResize::MessageReceived(BMessage* message)
{
	if (!EndFlagDialog(this, message, targetWindow, target,
			[this] { target->SetResizingMode(static_cast<uint32>(GetFlags())); }))
		ViewResizeBase::MessageReceived(message);
}


void
ViewResize::Execute(BLooper* window, BView* view)
{
	targetWindow = window;
	target = view;
	OpenFlagDialog(this, window, view, [this] { SetFlags(target->ResizingMode()); });
}


void
ViewResize::SetFlags(unsigned long mode)
{
	// The bottom code holds the top code's bit, yet a view that follows only the
	// bottom does not follow the top: Top stays off then, or OK unchanged would
	// make the view follow both.
	const bool bottomOnly = (mode & kVerticalCodes) == B_FOLLOW_BOTTOM;
	for (const ModeBoxes& boxes : kModes) {
		if ((mode & boxes.mask) != boxes.mask)
			continue;
		for (BCheckBox* ViewResizeBase::*box : {boxes.first, boxes.second}) {
			if (box != NULL && !(bottomOnly && box == &ViewResizeBase::cbTop))
				SwitchOnWhen(this->*box, true);
		}
	}
}


unsigned long
ViewResize::GetFlags()
{
	uint32 mode = EdgesOf(IsOn(cbLeft), IsOn(cbRight), B_FOLLOW_LEFT, B_FOLLOW_RIGHT,
		B_FOLLOW_LEFT_RIGHT);
	mode |= EdgesOf(IsOn(cbTop), IsOn(cbBottom), B_FOLLOW_TOP, B_FOLLOW_BOTTOM,
		B_FOLLOW_TOP_BOTTOM);
	if (IsOn(cbHCenter))
		mode |= B_FOLLOW_H_CENTER;
	if (IsOn(cbVCenter))
		mode |= B_FOLLOW_V_CENTER;
	if (IsOn(cbAllSides))
		mode |= B_FOLLOW_ALL;
	return mode;
}
