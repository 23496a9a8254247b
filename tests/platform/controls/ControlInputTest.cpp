// The controls worked through the virtual input driver: what a click, a drag
// and a key do to them and what they send.
#include <Box.h>
#include <Button.h>
#include <CheckBox.h>
#include <ColorControl.h>
#include <RadioButton.h>
#include <Slider.h>
#include <TextControl.h>
#include <TextView.h>

#include "ControlTestSupport.h"

#include <gtest/gtest.h>

using controltest::ControlTest;
using controltest::kInvoked;
using controltest::kModified;
using controltest::RecordingWindow;
namespace input = vorlane::testing;

namespace {

// A message carries its source as an untyped pointer, so the cast back holds only if the sender
// stored a BControl pointer. A message without the field fails the check here but does not end the
// test: NULL comes back, and the caller's own comparison then fails as well.
BControl* SourceOf(const BMessage& message)
{
	void* source = NULL;
	EXPECT_EQ(B_OK, message.FindPointer("source", &source));
	return static_cast<BControl*>(source);
}

// Reads the value under the window's lock, because the window's own thread changes it while input
// is handled. The control must already be in a window. A test calls WaitIdle first, as the lock
// alone does not mean that the input has arrived.
template<typename T>
int32 ValueOf(T* control)
{
	BAutolock lock(control->Window());
	return control->Value();
}

}

class ControlInput : public ControlTest {};

TEST_F(ControlInput, AClickTogglesACheckBoxAndInvokesWithWhenAndSource)
{
	RecordingWindow* window = MakeRecordingWindow();
	BCheckBox* box = new BCheckBox(BRect(10, 10, 120, 24), "box", "Check me", new BMessage(kInvoked));
	window->AddChild(box);
	ShowAndWait(window);

	// Taken before the click, so that it is a lower bound for the message's "when", which is on
	// the same clock.
	const bigtime_t before = system_time();
	input::Click(CenterOf(box).x, CenterOf(box).y);
	ASSERT_TRUE(input::WaitIdle());
	EXPECT_EQ(B_CONTROL_ON, ValueOf(box));
	std::vector<BMessage> messages = window->Messages(kInvoked);
	// This has to be an ASSERT, since the lines below index the first message.
	ASSERT_EQ(1u, messages.size());
	// The source is the control itself, as a BControl and so as a BView.
	EXPECT_EQ(static_cast<BControl*>(box), SourceOf(messages[0]));
	// BControl has more than one base class, so a cast can shift a pointer. Comparing raw
	// addresses proves that a receiver may also take the untyped pointer straight for a BView.
	EXPECT_EQ(static_cast<void*>(static_cast<BView*>(box)), static_cast<void*>(SourceOf(messages[0])));
	int64 when = 0;
	ASSERT_EQ(B_OK, messages[0].FindInt64("when", &when));
	EXPECT_GE(when, before);

	input::Click(CenterOf(box).x, CenterOf(box).y);
	ASSERT_TRUE(input::WaitIdle());
	EXPECT_EQ(B_CONTROL_OFF, ValueOf(box));
	EXPECT_EQ(2u, window->Count(kInvoked));

	// A press that leaves the box before the release changes nothing.
	input::MouseTo(CenterOf(box));
	input::Press();
	// The box is only 14 pixels high, so 80 below its centre is well outside it, yet at about y 97
	// still within the window.
	input::MouseSteps(CenterOf(box) + BPoint(0, 80), 4);
	input::Release();
	ASSERT_TRUE(input::WaitIdle());
	EXPECT_EQ(B_CONTROL_OFF, ValueOf(box));
	EXPECT_EQ(2u, window->Count(kInvoked));

	// Space toggles the focused box; a disabled one takes no clicks.
	{
		BAutolock lock(window);
		box->MakeFocus(true);
	}
	input::Key("Space");
	ASSERT_TRUE(input::WaitIdle());
	EXPECT_EQ(B_CONTROL_ON, ValueOf(box));
	// Two clicks and one key make three; the press that was dragged away added nothing.
	EXPECT_EQ(3u, window->Count(kInvoked));
	{
		BAutolock lock(window);
		box->SetEnabled(false);
	}
	input::Click(CenterOf(box).x, CenterOf(box).y);
	ASSERT_TRUE(input::WaitIdle());
	// The key left the box on, so a click that got through would show here as off.
	EXPECT_EQ(B_CONTROL_ON, ValueOf(box));
	EXPECT_EQ(3u, window->Count(kInvoked));
}

TEST_F(ControlInput, AButtonShowsPressedWhileThePointerIsInsideAndInvokesOnReleaseInside)
{
	RecordingWindow* window = MakeRecordingWindow();
	BButton* button = new BButton(BRect(10, 10, 85, 34), "button", "Press", new BMessage(kInvoked));
	window->AddChild(button);
	ShowAndWait(window);
	const BPoint inside = CenterOf(button);
	// The centre lies at y 22 in the window, which puts this point at y 122: far below the button
	// but still over the window.
	const BPoint outside = inside + BPoint(0, 100);

	input::MouseTo(inside);
	input::Press();
	ASSERT_TRUE(input::WaitIdle());
	EXPECT_EQ(B_CONTROL_ON, ValueOf(button));
	input::MouseSteps(outside, 3);
	ASSERT_TRUE(input::WaitIdle());
	EXPECT_EQ(B_CONTROL_OFF, ValueOf(button));
	// The mouse button is still held, so coming back inside must press the button again without a
	// new press.
	input::MouseSteps(inside, 3);
	ASSERT_TRUE(input::WaitIdle());
	EXPECT_EQ(B_CONTROL_ON, ValueOf(button));
	input::MouseSteps(outside, 3);
	input::Release();
	ASSERT_TRUE(input::WaitIdle());
	EXPECT_EQ(B_CONTROL_OFF, ValueOf(button));
	EXPECT_EQ(0u, window->Count(kInvoked));

	input::Click(inside.x, inside.y);
	ASSERT_TRUE(input::WaitIdle());
	// The value is on only while the button is held down. After a whole click it is off again, so
	// the message is the only trace left.
	EXPECT_EQ(B_CONTROL_OFF, ValueOf(button));
	std::vector<BMessage> messages = window->Messages(kInvoked);
	ASSERT_EQ(1u, messages.size());
	EXPECT_EQ(static_cast<BControl*>(button), SourceOf(messages[0]));
	EXPECT_TRUE(messages[0].HasInt64("when"));
}

TEST_F(ControlInput, EnterInvokesTheDefaultButton)
{
	RecordingWindow* window = MakeRecordingWindow();
	BButton* cancel = new BButton(BRect(10, 100, 85, 124), "cancel", "Cancel",
		new BMessage(controltest::kOther));
	BButton* ok = new BButton(BRect(90, 100, 165, 124), "ok", "OK", new BMessage(kInvoked));
	// The field sends the same code as Cancel, so a message of its own on Enter would show up in
	// the count of kOther, and kInvoked can come only from OK.
	BTextControl* field = new BTextControl(BRect(10, 10, 200, 28), "field", "Name:", "",
		new BMessage(controltest::kOther));
	window->AddChild(field);
	window->AddChild(cancel);
	window->AddChild(ok);
	ok->MakeDefault(true);
	ShowAndWait(window);
	{
		BAutolock lock(window);
		EXPECT_EQ(ok, window->DefaultButton());
		EXPECT_TRUE(ok->IsDefault());
		field->MakeFocus(true);
	}

	input::Key("Enter");
	ASSERT_TRUE(input::WaitIdle());
	std::vector<BMessage> messages = window->Messages(kInvoked);
	ASSERT_EQ(1u, messages.size());
	EXPECT_EQ(static_cast<BControl*>(ok), SourceOf(messages[0]));
	EXPECT_EQ(0u, window->Count(controltest::kOther));

	// Another default takes Enter from the first.
	{
		BAutolock lock(window);
		cancel->MakeDefault(true);
		EXPECT_FALSE(ok->IsDefault());
		EXPECT_EQ(cancel, window->DefaultButton());
	}
	input::Key("Enter");
	ASSERT_TRUE(input::WaitIdle());
	// The count stays at 1 from the first Enter, so the former default got nothing from the
	// second.
	EXPECT_EQ(1u, window->Count(kInvoked));
	EXPECT_EQ(1u, window->Count(controltest::kOther));
}

TEST_F(ControlInput, ARadioButtonTurnsItsSiblingsOff)
{
	RecordingWindow* window = MakeRecordingWindow();
	BBox* group = new BBox(BRect(5, 5, 200, 100), "group");
	// An unusual colour, so that a radio button showing it must have taken it from the group.
	group->SetViewColor(make_color(200, 210, 220));
	BRadioButton* radios[3];
	for (int i = 0; i < 3; i++) {
		radios[i] = new BRadioButton(BRect(10, 15 + i * 20, 150, 29 + i * 20),
			("radio" + std::to_string(i)).c_str(), "Choice", new BMessage(kInvoked));
		group->AddChild(radios[i]);
	}
	BRadioButton* elsewhere = new BRadioButton(BRect(10, 120, 150, 134), "elsewhere", "Elsewhere",
		new BMessage(kInvoked));
	window->AddChild(group);
	window->AddChild(elsewhere);
	{
		BAutolock lock(window);
		radios[0]->SetValue(B_CONTROL_ON);
		// Both can be on together because their parents differ: one is in the group, the other in
		// the window itself.
		elsewhere->SetValue(B_CONTROL_ON);
	}
	ShowAndWait(window);
	{
		// Attached controls take their parent's colour and target the window.
		BAutolock lock(window);
		EXPECT_EQ(group->ViewColor(), radios[0]->ViewColor());
		EXPECT_EQ(group->ViewColor(), radios[0]->LowColor());
		EXPECT_EQ(window, radios[0]->Target());
	}

	input::Click(CenterOf(radios[1]).x, CenterOf(radios[1]).y);
	ASSERT_TRUE(input::WaitIdle());
	EXPECT_EQ(B_CONTROL_OFF, ValueOf(radios[0]));
	EXPECT_EQ(B_CONTROL_ON, ValueOf(radios[1]));
	EXPECT_EQ(B_CONTROL_OFF, ValueOf(radios[2]));
	// Turning siblings off stops at the parent, so the button outside the group keeps its value.
	EXPECT_EQ(B_CONTROL_ON, ValueOf(elsewhere));
	std::vector<BMessage> messages = window->Messages(kInvoked);
	// Exactly one message also shows that neither SetValue above nor the switching off of the
	// first button invokes.
	ASSERT_EQ(1u, messages.size());
	EXPECT_EQ(static_cast<BControl*>(radios[1]), SourceOf(messages[0]));

	// Clicking the one that is on keeps it on.
	input::Click(CenterOf(radios[1]).x, CenterOf(radios[1]).y);
	ASSERT_TRUE(input::WaitIdle());
	EXPECT_EQ(B_CONTROL_ON, ValueOf(radios[1]));
	// The click invokes although the value did not change.
	EXPECT_EQ(2u, window->Count(kInvoked));
}

TEST_F(ControlInput, ASliderFollowsTheDragAndPressesOnItsBar)
{
	RecordingWindow* window = MakeRecordingWindow();
	BSlider* slider = new BSlider(BRect(10, 10, 210, 60), "slider", "Level", new BMessage(kInvoked),
		0, 100);
	slider->SetModificationMessage(new BMessage(kModified));
	slider->SetLimitLabels("Low", "High");
	window->AddChild(slider);
	ShowAndWait(window);
	BRect thumb;
	BRect bar;
	{
		BAutolock lock(window);
		// Both frames are read before any input, while the value is 0 and the thumb rests at the
		// low end. The thumb's frame is out of date once it moves; the bar's serves the later
		// click too.
		thumb = slider->ConvertToScreen(slider->ThumbFrame());
		bar = slider->ConvertToScreen(slider->BarFrame());
	}
	const float middle = floorf((bar.top + bar.bottom) / 2);

	// Gripped off its centre, the thumb does not jump.
	input::MouseTo(BPoint(floorf((thumb.left + thumb.right) / 2) + 2, middle));
	input::Press();
	ASSERT_TRUE(input::WaitIdle());
	EXPECT_EQ(0, ValueOf(slider));
	// The drag ends 40 pixels past the bar, so the value must stop at the maximum of 100.
	input::MouseSteps(BPoint(bar.right + 40, middle), 6);
	ASSERT_TRUE(input::WaitIdle());
	EXPECT_EQ(100, ValueOf(slider));
	EXPECT_EQ(0u, window->Count(kInvoked));
	// Only a lower bound: steps beyond the end of the bar need not change the value, so the exact
	// number is left open.
	EXPECT_GE(window->Count(kModified), 1u);
	input::Release();
	ASSERT_TRUE(input::WaitIdle());
	EXPECT_EQ(1u, window->Count(kInvoked));

	// A press on the bar brings the thumb to it.
	input::Click(bar.left + floorf(bar.Width() / 4), middle);
	ASSERT_TRUE(input::WaitIdle());
	// A quarter of the way along a range of 0 to 100 is 25.
	EXPECT_EQ(25, ValueOf(slider));
	EXPECT_EQ(2u, window->Count(kInvoked));

	{
		BAutolock lock(window);
		slider->SetKeyIncrementValue(10);
		slider->MakeFocus(true);
	}
	input::Key("Right");
	input::Key("Right");
	input::Key("Left");
	ASSERT_TRUE(input::WaitIdle());
	// From 25, two steps up and one down, each of 10, give 35.
	EXPECT_EQ(35, ValueOf(slider));
	// Each of the three keys invokes, on top of the two mouse actions.
	EXPECT_EQ(5u, window->Count(kInvoked));
	input::Key("End");
	ASSERT_TRUE(input::WaitIdle());
	EXPECT_EQ(100, ValueOf(slider));
	input::Key("Right");
	ASSERT_TRUE(input::WaitIdle());
	// End made the sixth. Right at the maximum changes nothing and so sends nothing.
	EXPECT_EQ(6u, window->Count(kInvoked));
}

TEST_F(ControlInput, AColourCellOrAComponentFieldSetsTheColour)
{
	RecordingWindow* window = MakeRecordingWindow();
	BColorControl* color = new BColorControl(BPoint(10, 10), B_CELLS_32x8, 6, "color",
		new BMessage(kInvoked));
	window->AddChild(color);
	ShowAndWait(window);
	// Eight rows: grey in rows 0 and 1, red in 2 and 3, green, then blue. The
	// cells start two pixels in, inside the field's frame.
	auto cell = [&](int column, int row) {
		// Aims at the middle of a cell 6 pixels wide: column 31 in row 2 gives x 2 + 186 + 3 = 191
		// and y 2 + 12 + 3 = 17.
		return OnScreen(color, BPoint(2 + column * 6 + 3, 2 + row * 6 + 3));
	};

	input::Click(cell(31, 2).x, cell(31, 2).y);
	ASSERT_TRUE(input::WaitIdle());
	// The value packs red, green and blue from the top byte down and leaves the lowest byte 0. The
	// cast is needed because the literal is unsigned.
	EXPECT_EQ((int32)0xFF000000, ValueOf(color));
	ASSERT_EQ(1u, window->Count(kInvoked));
	EXPECT_EQ(static_cast<BControl*>(color), SourceOf(window->Messages(kInvoked)[0]));

	input::Click(cell(0, 7).x, cell(0, 7).y);
	input::Click(cell(31, 5).x, cell(31, 5).y);
	ASSERT_TRUE(input::WaitIdle());
	// Blue was 0 already and stays so; full green joins the red that the first click set, as a
	// colour row changes its own component alone.
	EXPECT_EQ((int32)0xFFFF0000, ValueOf(color));
	input::Click(cell(0, 0).x, cell(0, 0).y);
	ASSERT_TRUE(input::WaitIdle());
	EXPECT_EQ(0, ValueOf(color));
	// Four clicks, four messages, including the one on blue that left the colour as it was.
	EXPECT_EQ(4u, window->Count(kInvoked));

	BTextControl* blue = dynamic_cast<BTextControl*>(color->FindView("_blue"));
	// The cast gives NULL both for a missing view and for one of another type, and the test must
	// stop before using it.
	ASSERT_NE(nullptr, blue);
	EXPECT_STREQ("0", blue->Text());
	input::Click(CenterOf(blue->TextView()).x, CenterOf(blue->TextView()).y);
	Shortcut("Ctrl+A");
	// The field drops the letters, which leaves 128, or 0x80, in the blue byte. The selection made
	// just before lets the digits replace the old 0.
	input::Type("1x2y8");
	input::Key("Enter");
	ASSERT_TRUE(input::WaitIdle());
	EXPECT_EQ(0x00008000, ValueOf(color));
	EXPECT_EQ(5u, window->Count(kInvoked));
	{
		BAutolock lock(window);
		EXPECT_STREQ("128", blue->Text());
		// Setting the colour from code must refresh the component fields too, not only the value.
		color->SetValue(make_color(1, 2, 3));
		EXPECT_STREQ("3", blue->Text());
	}
}
