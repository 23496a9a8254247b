// The dialogs as a developer lays them out in the designer: the window's
// settings, then the views in the order their members are listed. Every control
// is placed with the catalogue's flags and resizing mode and set in the plain
// dialog font.
#include "SystemForms.h"

#include <Button.h>
#include <CheckBox.h>
#include <Font.h>
#include <StringView.h>

namespace {

const uint32 kControlFlags = B_WILL_DRAW | B_NAVIGABLE;
const uint32 kFollowLeftTop = B_FOLLOW_LEFT | B_FOLLOW_TOP;


template<typename Control>
Control*
InDialogFont(Control* control)
{
	BFont font;
	control->GetFont(&font);
	font.SetFamilyAndStyle("Swis721 BT", "Roman");
	control->SetFont(&font, B_FONT_FAMILY_AND_STYLE);
	return control;
}


BCheckBox*
CheckBox(BRect frame, const char* name, const char* label)
{
	return InDialogFont(new BCheckBox(frame, name, label, NULL, kFollowLeftTop,
		kControlFlags));
}


// The buttons carry no message in the form: the dialog classes give them theirs.
BButton*
Button(BRect frame, const char* name, const char* label,
	uint32 resizingMode = kFollowLeftTop)
{
	return InDialogFont(new BButton(frame, name, label, NULL, resizingMode, kControlFlags));
}


void
AddWindowFlagsViews(BWindow* window)
{
	window->AddChild(CheckBox(BRect(2, 3, 62, 17), "cbMovable", "Movable"));
	window->AddChild(CheckBox(BRect(2, 18, 63, 32), "cbClosable", "Closable"));
	window->AddChild(CheckBox(BRect(2, 33, 68, 47), "cbZoomable", "Zoomable"));
	window->AddChild(CheckBox(BRect(2, 48, 77, 62), "cbMinimizable", "Minimizable"));
	window->AddChild(CheckBox(BRect(2, 63, 77, 77), "cbHResizable", "H Resizable"));
	window->AddChild(CheckBox(BRect(2, 78, 77, 92), "cbVResiable", "V Resizable"));
	window->AddChild(CheckBox(BRect(2, 93, 87, 107), "cbOutlineResize", "Outline Resize"));
	window->AddChild(CheckBox(BRect(2, 108, 104, 122), "cbAcceptFirstClick",
		"Accept First Click"));
	window->AddChild(CheckBox(BRect(2, 123, 77, 137), "cbAvoidFront", "Avoid Front"));
	window->AddChild(CheckBox(BRect(2, 139, 78, 153), "cbAvoidFocus", "Avoid Focus"));
	window->AddChild(CheckBox(BRect(2, 154, 142, 168), "cbNoWorkspaceActivation",
		"No Workspace Activation"));
	window->AddChild(CheckBox(BRect(2, 169, 146, 183), "cbNotAnchored",
		"Not Anchored On Activate"));
	window->AddChild(CheckBox(BRect(2, 184, 127, 198), "cbAsynchronousControls",
		"Asynchronous Controls"));
	window->AddChild(CheckBox(BRect(2, 199, 124, 213), "cbQuitOnClose",
		"Quit On Window Close"));
	window->AddChild(Button(BRect(112, 217, 187, 241), "bOK", "OK"));
	window->AddChild(Button(BRect(33, 217, 108, 241), "bCancel", "Cancel"));
}


void
AddViewFlagsViews(BWindow* window)
{
	window->AddChild(CheckBox(BRect(6, 4, 69, 18), "cbWillDraw", "Will draw"));
	window->AddChild(CheckBox(BRect(6, 22, 88, 36), "cbPulseNeeded", "Pulse needed"));
	window->AddChild(CheckBox(BRect(6, 40, 91, 54), "cbFrameEvents", "Frame events"));
	window->AddChild(CheckBox(BRect(6, 58, 121, 72), "cbFullFrame", "Full update on resize"));
	window->AddChild(CheckBox(BRect(6, 76, 72, 90), "cbNavigable", "Navigable"));
	window->AddChild(CheckBox(BRect(6, 93, 96, 107), "cbNavigableJump", "Navigable jump"));
	window->AddChild(CheckBox(BRect(6, 110, 103, 124), "cbSubpixel", "Subpixel precise"));
	window->AddChild(Button(BRect(95, 127, 170, 151), "bOK", "OK"));
	window->AddChild(Button(BRect(15, 127, 90, 151), "bCancel", "Cancel"));
}


void
AddViewResizeViews(BWindow* window)
{
	// A caption, placed from the catalogue like any string view.
	window->AddChild(new BStringView(BRect(4, 2, 37, 14), "BStringView1", "Follow"));
	window->AddChild(CheckBox(BRect(9, 14, 49, 28), "cbLeft", "Left"));
	window->AddChild(CheckBox(BRect(9, 32, 52, 46), "cbRight", "Right"));
	window->AddChild(CheckBox(BRect(9, 49, 68, 63), "cbHCenter", "H center"));
	window->AddChild(CheckBox(BRect(9, 66, 47, 80), "cbTop", "Top"));
	window->AddChild(CheckBox(BRect(9, 83, 62, 97), "cbBottom", "Bottom"));
	window->AddChild(CheckBox(BRect(9, 101, 70, 115), "cbVCenter", "V center"));
	// The window can be resized; its buttons stay in the bottom right corner.
	const uint32 bottomRight = B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM;
	window->AddChild(Button(BRect(15, 143, 90, 167), "bCancel", "Cancel", bottomRight));
	window->AddChild(Button(BRect(98, 143, 173, 167), "bOK", "OK", bottomRight));
	window->AddChild(CheckBox(BRect(9, 120, 67, 134), "cbAllSides", "All sides"));
}

}


const std::vector<FormDescription>&
SystemForms()
{
	static const std::vector<FormDescription> forms = {
		{"WindowFlags", "forms", "Window Flags", BRect(427, 138, 619, 383),
			B_TITLED_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL,
			B_NOT_ZOOMABLE | B_NOT_MINIMIZABLE | B_NOT_RESIZABLE, AddWindowFlagsViews},
		{"ViewFlags", "forms", "View Flags", BRect(420, 140, 593, 294),
			B_TITLED_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL, B_NOT_RESIZABLE, AddViewFlagsViews},
		{"ViewResize", "forms", "View Resize Mode", BRect(420, 140, 597, 311),
			B_TITLED_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL, 0, AddViewResizeViews},
	};
	return forms;
}
