// The flag editors' texts for a value, and the flag dialogs' boxes: which a
// value switches on, and the value OK writes back for them.
#include <CProperty.h>
#include <FlagEditors.h>
#include <ViewFlags.h>
#include <ViewResize.h>
#include <WindowFlags.h>

#include <CheckBox.h>
#include <Message.h>
#include <Messenger.h>
#include <VirtualInput.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace input = vorlane::testing;

const char kField[] = "_flags";

// What editor shows for the value, an int32 at index 1 of the field; none is
// there when value is null.
std::string
Shown(CPropertyEditor& editor, const uint32* value, int size = 1024)
{
	BMessage archive;
	archive.AddInt32(kField, 0x7FFFFFFF);
	if (value != nullptr)
		archive.AddInt32(kField, static_cast<int32>(*value));
	CProperty property(NULL, NULL, kField, 1, B_INT32_TYPE);
	char text[1024];
	memset(text, '#', sizeof(text));
	editor.GetAsString(&archive, &property, text, size);
	return text;
}


// A dialog built from its form, never shown; deleted as an unshown window is.
struct Closing {
	void operator()(BWindow* dialog) const
	{
		dialog->Lock();
		dialog->Quit();
	}
};

template<typename Dialog>
using DialogPointer = std::unique_ptr<Dialog, Closing>;


// The labels of the boxes that are on, in the form's order.
std::vector<std::string>
BoxesOn(BWindow* dialog)
{
	std::vector<std::string> on;
	for (int32 index = 0; index < dialog->CountChildren(); index++) {
		BCheckBox* box = dynamic_cast<BCheckBox*>(dialog->ChildAt(index));
		if (box != nullptr && box->Value() == B_CONTROL_ON)
			on.push_back(box->Label());
	}
	return on;
}

using Labels = std::vector<std::string>;

}


TEST(FlagEditors, EachShowsTheNamesOfItsConstantsInTheValue)
{
	CWindowFlagsEditor window;
	CViewFlagsEditor view;
	CViewResizeEditor resize;
	struct Case {
		CPropertyEditor& editor;
		uint32 value;
		const char* shown;
	};
	const Case cases[] = {
		{window, 0, ""},
		{window, B_NOT_RESIZABLE, "B_NOT_H_RESIZABLE B_NOT_V_RESIZABLE "},
		// A bit that no name stands for.
		{window, 0x00000200, ""},
		{window, 0x00000200 | B_NOT_MOVABLE, "B_NOT_MOVABLE "},
		// In the table's order, not the bits'.
		{window, 0x001A71FD,
			"B_NOT_MOVABLE B_NOT_CLOSABLE B_NOT_ZOOMABLE B_NOT_MINIMIZABLE B_NOT_H_RESIZABLE "
			"B_NOT_V_RESIZABLE B_OUTLINE_RESIZE B_WILL_ACCEPT_FIRST_CLICK B_AVOID_FRONT "
			"B_AVOID_FOCUS B_NO_WORKSPACE_ACTIVATION B_NOT_ANCHORED_ON_ACTIVATE "
			"B_ASYNCHRONOUS_CONTROLS B_QUIT_ON_WINDOW_CLOSE "},
		{view, 0, ""},
		{view, B_WILL_DRAW | B_NAVIGABLE, "B_WILL_DRAW B_NAVIGABLE "},
		{view, 0xFFFFFFFF,
			"B_WILL_DRAW B_PULSE_NEEDED B_FRAME_EVENTS B_FULL_UPDATE_ON_RESIZE B_NAVIGABLE "
			"B_NAVIGABLE_JUMP B_SUBPIXEL_PRECISE "},
		{view, B_DRAW_ON_CHILDREN, ""},
		// Exactly all sides, and nothing after it.
		{resize, 0x1234, "B_FOLLOW_ALL"},
		{resize, 0x1212, "B_FOLLOW_LEFT B_FOLLOW_TOP "},
		{resize, 0x5555, "B_FOLLOW_RIGHT B_FOLLOW_H_CENTER B_FOLLOW_TOP B_FOLLOW_V_CENTER "},
		{resize, 0x1214, "B_FOLLOW_LEFT_RIGHT B_FOLLOW_TOP "},
		{resize, 0, ""},
		// Top and bottom, named as left and right are.
		{resize, 0x1030, "B_FOLLOW_TOP B_FOLLOW_TOP_BOTTOM "},
		// The bottom code holds the top code's bit.
		{resize, 0x3030, "B_FOLLOW_TOP B_FOLLOW_BOTTOM B_FOLLOW_TOP_BOTTOM "},
		{resize, 0x3434, "B_FOLLOW_RIGHT B_FOLLOW_TOP B_FOLLOW_BOTTOM B_FOLLOW_TOP_BOTTOM "},
		// All sides and more is no longer exactly all sides.
		{resize, 0x1235, "B_FOLLOW_LEFT_RIGHT B_FOLLOW_TOP B_FOLLOW_TOP_BOTTOM "},
	};
	for (const Case& test : cases) {
		EXPECT_EQ(Shown(test.editor, &test.value), test.shown)
			<< test.editor.ClassName() << " of 0x" << std::hex << test.value;
	}

	// No item, and a buffer too small: cut and terminated.
	const uint32 all = 0xFFFFFFFF;
	const struct {
		CPropertyEditor& editor;
		const char* cut;
	} editors[] = {{window, "B_NO"}, {view, "B_WI"}, {resize, "B_FO"}};
	for (const auto& test : editors) {
		EXPECT_EQ(Shown(test.editor, nullptr), "error") << test.editor.ClassName();
		EXPECT_EQ(Shown(test.editor, &all, 5), test.cut) << test.editor.ClassName();
	}
}


TEST(FlagDialogs, BoxesComeFromTheValueAndOKUnchangedWritesItBack)
{
	DialogPointer<WindowFlags> windowFlags(new WindowFlags);
	DialogPointer<ViewFlags> viewFlags(new ViewFlags);
	DialogPointer<ViewResize> viewResize(new ViewResize);
	const Labels allowed = {"Movable", "Closable", "Zoomable", "Minimizable", "H Resizable",
		"V Resizable"};
	const Labels doing = {"Outline Resize", "Accept First Click", "Avoid Front",
		"Avoid Focus", "No Workspace Activation", "Not Anchored On Activate",
		"Asynchronous Controls", "Quit On Window Close"};
	struct Case {
		BWindow* dialog;
		std::function<void(uint32)> set;
		std::function<uint32()> get;
		uint32 value;
		Labels on;
		uint32 written;
	};
	const auto window = [&](uint32 value, Labels on, uint32 written) {
		return Case{windowFlags.get(), [&](uint32 flags) { windowFlags->SetWindowFlags(flags); },
			[&] { return static_cast<uint32>(windowFlags->GetWindowFlags()); }, value, on,
			written};
	};
	const auto view = [&](uint32 value, Labels on, uint32 written) {
		return Case{viewFlags.get(), [&](uint32 flags) { viewFlags->SetViewFlags(flags); },
			[&] { return static_cast<uint32>(viewFlags->GetViewFlags()); }, value, on, written};
	};
	const auto resize = [&](uint32 value, Labels on, uint32 written) {
		return Case{viewResize.get(), [&](uint32 mode) { viewResize->SetFlags(mode); },
			[&] { return static_cast<uint32>(viewResize->GetFlags()); }, value, on, written};
	};
	const Case cases[] = {
		window(0, allowed, 0),
		window(B_NOT_RESIZABLE, {"Movable", "Closable", "Zoomable", "Minimizable"},
			B_NOT_RESIZABLE),
		// A flag outside the fourteen is cleared.
		window(0x00000200, allowed, 0),
		window(0x001A71FD, doing, 0x001A71FD),
		window(B_NOT_CLOSABLE | B_AVOID_FOCUS | 0x00000200,
			{"Movable", "Zoomable", "Minimizable", "H Resizable", "V Resizable", "Avoid Focus"},
			B_NOT_CLOSABLE | B_AVOID_FOCUS),
		view(0, {}, 0),
		view(B_WILL_DRAW | B_NAVIGABLE, {"Will draw", "Navigable"}, B_WILL_DRAW | B_NAVIGABLE),
		// Other view flags are dropped.
		view(0xFFFFFFFF, {"Will draw", "Pulse needed", "Frame events", "Full update on resize",
			"Navigable", "Navigable jump", "Subpixel precise"}, 0xBF000000),
		resize(0x1234, {"Left", "Right", "Top", "Bottom", "All sides"}, 0x1234),
		resize(0x1212, {"Left", "Top"}, 0x1212),
		resize(0x5555, {"Right", "H center", "Top", "V center"}, 0x5555),
		resize(0x1214, {"Left", "Right", "Top"}, 0x1214),
		resize(0, {}, 0),
		// Following the bottom edge alone is no following of the top.
		resize(0x3030, {"Bottom"}, 0x3030),
		resize(0x3434, {"Right", "Bottom"}, 0x3434),
		resize(0x1030, {"Top", "Bottom"}, 0x1030),
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(testing::Message() << test.dialog->Title() << " from 0x" << std::hex
			<< test.value);
		test.set(test.value);
		EXPECT_EQ(BoxesOn(test.dialog), test.on);
		EXPECT_EQ(test.get(), test.written);
		// Back to the boxes as the form leaves them.
		for (int32 index = 0; index < test.dialog->CountChildren(); index++) {
			if (BCheckBox* box = dynamic_cast<BCheckBox*>(test.dialog->ChildAt(index)))
				box->SetValue(B_CONTROL_OFF);
		}
	}
}


TEST(FlagDialogs, EveryModeOfTheFollowConstantsComesBackFromTheBoxes)
{
	const uint32 horizontal[] = {0, B_FOLLOW_LEFT, B_FOLLOW_RIGHT, B_FOLLOW_LEFT_RIGHT,
		B_FOLLOW_H_CENTER};
	const uint32 vertical[] = {0, B_FOLLOW_TOP, B_FOLLOW_BOTTOM, B_FOLLOW_TOP_BOTTOM,
		B_FOLLOW_V_CENTER};
	for (uint32 across : horizontal) {
		for (uint32 down : vertical) {
			DialogPointer<ViewResize> dialog(new ViewResize);
			dialog->SetFlags(across | down);
			EXPECT_EQ(dialog->GetFlags(), across | down) << std::hex << "0x" << (across | down);
		}
	}
}


TEST(FlagDialogs, ADialogOnATargetThatHasGoneIsNeverShown)
{
	BWindow* window = new BWindow(BRect(10, 10, 100, 100), "Form", B_TITLED_WINDOW, 0);
	BView* elsewhere = new BView(BRect(0, 0, 10, 10), "elsewhere", B_FOLLOW_NONE, 0);
	(new ViewFlags)->Execute(window, elsewhere);
	(new ViewResize)->Execute(window, elsewhere);
	EXPECT_EQ(input::FindWindow("View Flags"), nullptr);
	EXPECT_EQ(input::FindWindow("View Resize Mode"), nullptr);
	delete elsewhere;

	const BMessenger gone(window);
	window->Lock();
	window->Quit();
	ASSERT_FALSE(gone.IsValid());
	(new WindowFlags)->Execute(window);
	EXPECT_EQ(input::FindWindow("Window Flags"), nullptr);
}
