// What the library's dialog forms hold: each window and its named views, in
// member order, as the dialogs are laid out.
#ifndef VORLANE_TESTS_FORMS_DIALOG_TABLES_H
#define VORLANE_TESTS_FORMS_DIALOG_TABLES_H

#include <Component.h>

#include <Autolock.h>
#include <ClassInfo.h>
#include <Control.h>
#include <Font.h>
#include <Message.h>
#include <StringView.h>
#include <View.h>
#include <Window.h>

#include "support/PrintGeometry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace dialogtables {

// ExpectDialog compares flags for equality, so a view with one bit more or one bit fewer than its
// row fails.
const uint32 kControlFlags = B_WILL_DRAW | B_NAVIGABLE;
const uint32 kLeftTop = B_FOLLOW_LEFT | B_FOLLOW_TOP;
const uint32 kBottomRight = B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM;

// The members with defaults stand last, so a row can stop after its frame. A row that sets flags
// must spell out resizingMode too, as BStringView1 does with kLeftTop.
struct ViewRow {
	const char* name;
	const char* className;
	// Compared with the string from LabelOf, so a view with no text to give takes "" here, not
	// NULL.
	const char* label;
	// In window coordinates, since ExpectDialog demands direct children of the window. Both edges
	// count: BRect(2, 3, 62, 17) covers 61 by 15 pixels.
	BRect frame;
	uint32 resizingMode = kLeftTop;
	uint32 flags = kControlFlags;
};

struct DialogTable {
	// Doubles as the first "class" string of the form's archive; with "Base" added it gives the
	// second.
	const char* form;
	const char* title;
	BRect frame;
	uint32 flags;
	// ExpectDialog looks views up by name and does not depend on the order, but the library test
	// pairs row n with bound member n.
	std::vector<ViewRow> views;
};


inline const std::vector<DialogTable>&
LibraryDialogs()
{
	// Built on the first call and kept, so the returned reference stays valid between tests. The
	// order matters: the library test pairs these by index with CompiledForms(), WindowFlags at 0,
	// ViewFlags at 1 and ViewResize at 2.
	static const std::vector<DialogTable> dialogs = {
		{"WindowFlags", "Window Flags", BRect(427, 138, 619, 383), 0x404C, {
			{"cbMovable", "BCheckBox", "Movable", BRect(2, 3, 62, 17)},
			{"cbClosable", "BCheckBox", "Closable", BRect(2, 18, 63, 32)},
			{"cbZoomable", "BCheckBox", "Zoomable", BRect(2, 33, 68, 47)},
			{"cbMinimizable", "BCheckBox", "Minimizable", BRect(2, 48, 77, 62)},
			{"cbHResizable", "BCheckBox", "H Resizable", BRect(2, 63, 77, 77)},
			{"cbVResiable", "BCheckBox", "V Resizable", BRect(2, 78, 77, 92)},
			{"cbOutlineResize", "BCheckBox", "Outline Resize", BRect(2, 93, 87, 107)},
			{"cbAcceptFirstClick", "BCheckBox", "Accept First Click", BRect(2, 108, 104, 122)},
			{"cbAvoidFront", "BCheckBox", "Avoid Front", BRect(2, 123, 77, 137)},
			{"cbAvoidFocus", "BCheckBox", "Avoid Focus", BRect(2, 139, 78, 153)},
			{"cbNoWorkspaceActivation", "BCheckBox", "No Workspace Activation",
				BRect(2, 154, 142, 168)},
			{"cbNotAnchored", "BCheckBox", "Not Anchored On Activate", BRect(2, 169, 146, 183)},
			{"cbAsynchronousControls", "BCheckBox", "Asynchronous Controls",
				BRect(2, 184, 127, 198)},
			{"cbQuitOnClose", "BCheckBox", "Quit On Window Close", BRect(2, 199, 124, 213)},
			{"bOK", "BButton", "OK", BRect(112, 217, 187, 241)},
			{"bCancel", "BButton", "Cancel", BRect(33, 217, 108, 241)},
		}},
		{"ViewFlags", "View Flags", BRect(420, 140, 593, 294), 0x0C, {
			{"cbWillDraw", "BCheckBox", "Will draw", BRect(6, 4, 69, 18)},
			{"cbPulseNeeded", "BCheckBox", "Pulse needed", BRect(6, 22, 88, 36)},
			{"cbFrameEvents", "BCheckBox", "Frame events", BRect(6, 40, 91, 54)},
			{"cbFullFrame", "BCheckBox", "Full update on resize", BRect(6, 58, 121, 72)},
			{"cbNavigable", "BCheckBox", "Navigable", BRect(6, 76, 72, 90)},
			{"cbNavigableJump", "BCheckBox", "Navigable jump", BRect(6, 93, 96, 107)},
			{"cbSubpixel", "BCheckBox", "Subpixel precise", BRect(6, 110, 103, 124)},
			{"bOK", "BButton", "OK", BRect(95, 127, 170, 151)},
			{"bCancel", "BButton", "Cancel", BRect(15, 127, 90, 151)},
		}},
		{"ViewResize", "View Resize Mode", BRect(420, 140, 597, 311), 0, {
			// A caption, with a string view's own flags.
			{"BStringView1", "BStringView", "Follow", BRect(4, 2, 37, 14), kLeftTop,
				B_WILL_DRAW},
			{"cbLeft", "BCheckBox", "Left", BRect(9, 14, 49, 28)},
			{"cbRight", "BCheckBox", "Right", BRect(9, 32, 52, 46)},
			{"cbHCenter", "BCheckBox", "H center", BRect(9, 49, 68, 63)},
			{"cbTop", "BCheckBox", "Top", BRect(9, 66, 47, 80)},
			{"cbBottom", "BCheckBox", "Bottom", BRect(9, 83, 62, 97)},
			{"cbVCenter", "BCheckBox", "V center", BRect(9, 101, 70, 115)},
			{"bCancel", "BButton", "Cancel", BRect(15, 143, 90, 167), kBottomRight},
			{"bOK", "BButton", "OK", BRect(98, 143, 173, 167), kBottomRight},
			{"cbAllSides", "BCheckBox", "All sides", BRect(9, 120, 67, 134)},
		}},
	};
	return dialogs;
}


// The add-ons' dialogs, as the library's.
inline const std::vector<DialogTable>&
AddOnDialogs()
{
	static const std::vector<DialogTable> dialogs = {
		{"BitmapWindow", "Picture Pane Editor", BRect(420, 140, 827, 497), 0x404C, {
			{"bLoad", "BButton", "Load", BRect(325, 2, 400, 26)},
			{"bClear", "BButton", "Clear", BRect(325, 26, 400, 50)},
			{"bOK", "BButton", "OK", BRect(325, 58, 400, 82)},
			{"bCancel", "BButton", "Cancel", BRect(325, 89, 400, 113)},
			{"bitmap", "PicturePane", "", BRect(2, 2, 320, 354)},
		}},
		{"ColorPicker", "Color Picker", BRect(420, 140, 703, 287), 0x404C, {
			{"alphaSlider", "BSlider", "Alpha", BRect(3, 61, 273, 111)},
			{"colorControl", "BColorControl", "", BRect(4, 4, 270, 56)},
			{"bCancel", "BButton", "Cancel", BRect(126, 118, 201, 142)},
			{"bOK", "BButton", "OK", BRect(204, 118, 279, 142)},
		}},
	};
	return dialogs;
}


// A compiled-in form's archive: unflattened at load, under the form's name and
// its base class's.
inline void
ExpectFormArchive(const BMessage& archive, status_t status, const char* form)
{
	SCOPED_TRACE(form);
	EXPECT_EQ(status, B_OK);
	const char* className = NULL;
	// A failed ASSERT returns from this helper only, and the calling test goes on. For ViewFlags
	// the field holds "ViewFlags" at index 0 and "ViewFlagsBase" at index 1.
	ASSERT_EQ(archive.FindString("class", 0, &className), B_OK);
	EXPECT_STREQ(className, form);
	ASSERT_EQ(archive.FindString("class", 1, &className), B_OK);
	EXPECT_EQ(std::string(className), std::string(form) + "Base");
}


// A control's label or a string view's text.
inline std::string
LabelOf(BView* view)
{
	const char* text = NULL;
	if (BControl* control = dynamic_cast<BControl*>(view))
		text = control->Label();
	else if (BStringView* string = dynamic_cast<BStringView*>(view))
		text = string->Text();
	// Text stays NULL for a view that is neither kind, and a control may have no label. Both
	// become "", because building a std::string from NULL is undefined.
	return text != NULL ? text : "";
}


// The window's title, frame, look, feel and flags, and each of its named views
// as the table has them: no more, no fewer. Unchecked controls without messages,
// in the plain font.
inline void
ExpectDialog(BWindow* window, const DialogTable& dialog)
{
	SCOPED_TRACE(dialog.form);
	// Looper locks nest, so a caller that already holds the window keeps its own hold when this
	// one is released on return.
	BAutolock lock(window);
	ASSERT_TRUE(lock.IsLocked());
	EXPECT_STREQ(window->Title(), dialog.title);
	EXPECT_EQ(window->Frame(), dialog.frame);
	EXPECT_EQ(window->Look(), B_TITLED_WINDOW_LOOK);
	EXPECT_EQ(window->Feel(), B_NORMAL_WINDOW_FEEL);
	EXPECT_EQ(window->Flags(), dialog.flags);

	int32 named = 0;
	for (int32 index = 0; index < window->CountChildren(); index++) {
		const char* name = window->ChildAt(index)->Name();
		// Adds 1 for a name that does not start with an underscore, otherwise 0. Unnamed children
		// and ones named like "_x" may therefore exist beside the table's views.
		named += name != NULL && name[0] != '_';
	}
	// The loop below finds missing views but would not notice an extra one; this count does. For
	// WindowFlags it must come to 16.
	EXPECT_EQ(named, (int32)dialog.views.size());
	for (const ViewRow& row : dialog.views) {
		SCOPED_TRACE(row.name);
		BView* view = window->FindView(row.name);
		ASSERT_NE(view, nullptr);
		// FindView also searches nested views. One attached directly to the window has no parent
		// view, so this rejects a match found deeper.
		EXPECT_EQ(view->Parent(), nullptr) << "a child of the window";
		EXPECT_STREQ(class_name(view), row.className);
		EXPECT_EQ(LabelOf(view), row.label);
		EXPECT_EQ(view->Frame(), row.frame);
		EXPECT_EQ(view->ResizingMode(), row.resizingMode);
		EXPECT_EQ(view->Flags(), row.flags);
		BFont font;
		view->GetFont(&font);
		font_family family;
		font_style style;
		font.GetFamilyAndStyle(&family, &style);
		EXPECT_STREQ(family, "Swis721 BT");
		EXPECT_STREQ(style, "Roman");
		// A row has no column for value or message, so a control whose form stores either cannot
		// be described by these tables.
		if (BControl* control = dynamic_cast<BControl*>(view)) {
			EXPECT_EQ(control->Value(), B_CONTROL_OFF);
			EXPECT_EQ(control->Message(), nullptr);
		}
	}
}

}

#endif
