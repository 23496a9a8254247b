// A window holding every control, composed on the headless screen and written
// as PNG files (controls_window.png, controls_screen.png in the working
// directory) to look at; a few pixels are checked for the classic look.
#include <Bitmap.h>
#include <Box.h>
#include <Button.h>
#include <CheckBox.h>
#include <ColorControl.h>
#include <RadioButton.h>
#include <Slider.h>
#include <StringView.h>
#include <TextControl.h>
#include <TextView.h>
#include <TranslationUtils.h>

#include "ControlTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

using controltest::ControlTest;
namespace input = vorlane::testing;

namespace {

// Reads a bitmap of four bytes a pixel, stored as blue, green, red, alpha. Rows are found through
// BytesPerRow, as they may be padded. Nothing checks the range, so x and y must lie inside the
// bitmap's bounds.
rgb_color PixelAt(const BBitmap& bitmap, int32 x, int32 y)
{
	const uint8* pixel = static_cast<const uint8*>(bitmap.Bits()) + y * bitmap.BytesPerRow() + x * 4;
	return make_color(pixel[2], pixel[1], pixel[0], pixel[3]);
}

// All three components must be below 100, so neither the panel's 216 grey nor a strong single
// colour counts as dark.
bool IsDark(rgb_color color)
{
	return color.red < 100 && color.green < 100 && color.blue < 100;
}

// Every control in the states that show its look.
void Populate(BWindow* window)
{
	// Fills the window and follows its size, so the controls stand on panel grey. Its origin is
	// the window's, so positions in the panel are also positions in the window.
	BView* panel = new BView(window->Bounds(), "panel", B_FOLLOW_ALL, B_WILL_DRAW);
	panel->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	window->AddChild(panel);

	BBox* buttons = new BBox(BRect(10, 8, 260, 100), "buttons");
	buttons->SetLabel("Buttons");
	panel->AddChild(buttons);
	buttons->AddChild(new BButton(BRect(10, 22, 85, 46), "normal", "Normal", NULL));
	// Three pixels larger on each side than the 75 by 24 of its neighbour, to leave room for the
	// extra frame of a default button.
	BButton* defaultButton = new BButton(BRect(95, 19, 176, 49), "default", "Default", NULL);
	buttons->AddChild(defaultButton);
	BButton* pressed = new BButton(BRect(10, 58, 85, 82), "pressed", "Pressed", NULL);
	// The pressed look comes from the value, so no pointer is needed to show it.
	pressed->SetValue(B_CONTROL_ON);
	buttons->AddChild(pressed);
	BButton* disabled = new BButton(BRect(95, 58, 170, 82), "disabled", "Disabled", NULL);
	disabled->SetEnabled(false);
	buttons->AddChild(disabled);
	buttons->AddChild(new BButton(BRect(180, 22, 240, 46), "focused", "Focus", NULL));

	BBox* choices = new BBox(BRect(270, 8, 510, 100), "choices", B_FOLLOW_LEFT | B_FOLLOW_TOP,
		B_WILL_DRAW, B_PLAIN_BORDER);
	panel->AddChild(choices);
	BCheckBox* checked = new BCheckBox(BRect(10, 8, 110, 22), "checked", "Checked", NULL);
	checked->SetValue(B_CONTROL_ON);
	choices->AddChild(checked);
	choices->AddChild(new BCheckBox(BRect(10, 28, 110, 42), "unchecked", "Unchecked", NULL));
	BCheckBox* greyed = new BCheckBox(BRect(10, 48, 110, 62), "greyed", "Disabled", NULL);
	greyed->SetValue(B_CONTROL_ON);
	greyed->SetEnabled(false);
	choices->AddChild(greyed);
	BRadioButton* on = new BRadioButton(BRect(120, 8, 220, 22), "on", "Radio on", NULL);
	on->SetValue(B_CONTROL_ON);
	choices->AddChild(on);
	choices->AddChild(new BRadioButton(BRect(120, 28, 220, 42), "off", "Radio off", NULL));
	choices->AddChild(new BStringView(BRect(120, 50, 230, 62), "string", "A string view"));

	panel->AddChild(new BTextControl(BRect(10, 110, 260, 128), "name", "Name:", "Vorlane",
		NULL));
	BTextControl* greyField = new BTextControl(BRect(10, 134, 260, 152), "grey", "Disabled:",
		"cannot edit", NULL);
	greyField->SetEnabled(false);
	panel->AddChild(greyField);

	// The text rectangle is in the view's own coordinates, which is why it starts at 3 and not
	// near 272.
	BTextView* text = new BTextView(BRect(272, 110, 508, 156), "text", BRect(3, 3, 232, 43),
		B_FOLLOW_NONE, B_WILL_DRAW | B_NAVIGABLE);
	text->SetText("A text view wraps its text at the edge of its text rectangle, "
		"word by word.\nSecond paragraph.");
	panel->AddChild(text);

	BSlider* slider = new BSlider(BRect(10, 162, 280, 212), "alphaSlider", "Alpha", NULL, 0, 255);
	slider->SetLimitLabels("0", "255");
	slider->SetHashMarks(B_HASH_MARKS_BOTH);
	slider->SetHashMarkCount(4);
	slider->SetBarColor(make_color(0x50, 0x50, 0x50));
	slider->SetValue(160);
	panel->AddChild(slider);
	BSlider* vertical = new BSlider(BRect(470, 178, 510, 340), "vertical", NULL, NULL, 0, 10,
		B_VERTICAL);
	vertical->SetLimitLabels("Min", "Max");
	vertical->SetHashMarks(B_HASH_MARKS_BOTH);
	vertical->SetHashMarkCount(5);
	const rgb_color fill = ui_color(B_KEYBOARD_NAVIGATION_COLOR);
	vertical->UseFillColor(true, &fill);
	vertical->SetValue(7);
	panel->AddChild(vertical);
	BSlider* triangle = new BSlider(BRect(290, 180, 460, 220), "triangle", "Triangle", NULL, 0,
		100, B_HORIZONTAL, B_TRIANGLE_THUMB);
	triangle->SetHashMarks(B_HASH_MARKS_BOTTOM);
	// Eleven marks over 0 to 100 stand ten apart, with one at each end.
	triangle->SetHashMarkCount(11);
	triangle->SetValue(30);
	panel->AddChild(triangle);

	BColorControl* color = new BColorControl(BPoint(10, 226), B_CELLS_32x8, 6, "colorControl");
	color->SetValue(make_color(0xff, 0x80, 0x20));
	panel->AddChild(color);

	// By now the button is in the window, which keeps track of its default button.
	defaultButton->MakeDefault(true);
}

}

class ControlLook : public ControlTest {};

TEST_F(ControlLook, AWindowOfEveryControlLooksClassic)
{
	controltest::RecordingWindow* window = MakeRecordingWindow(BRect(60, 60, 579, 419));
	window->SetTitle("Every control");
	Populate(window);
	ShowAndWait(window);
	{
		BAutolock lock(window);
		// The focused field shows its frame in the navigation colour and its
		// selection.
		window->FindView("name")->MakeFocus(true);
		// The cast relies on Populate giving the name "name" to a BTextControl. The selection
		// covers the first three letters, leaving the rest of the text plain for comparison.
		static_cast<BTextControl*>(window->FindView("name"))->TextView()->Select(0, 3);
	}
	// The new focus and selection must be drawn before the picture is taken.
	ASSERT_TRUE(input::WaitIdle());
	// Stops the test on failure, because a file left by an earlier run could otherwise be read
	// below and pass.
	ASSERT_EQ(B_OK, input::SnapshotWindow(window, "controls_window.png"));
	ASSERT_EQ(B_OK, input::SnapshotScreen("controls_screen.png"));

	// The pixels are checked in the file as read back, so writing the PNG is tested too. The
	// caller owns the bitmap.
	std::unique_ptr<BBitmap> shot(BTranslationUtils::GetBitmapFile("controls_window.png"));
	ASSERT_NE(nullptr, shot);
	// A BRect includes its last pixel: 60 to 579 is a width of 519 and 520 columns. The exact size
	// also keeps the fixed positions below within the bitmap.
	ASSERT_EQ(BRect(0, 0, 519, 359), shot->Bounds());
	// The panel, the white face of a text field and the cross of a checked box.
	EXPECT_EQ(make_color(216, 216, 216), PixelAt(*shot, 515, 355));
	// In the field's middle row and 10 pixels short of its right edge, past the end of its short
	// text.
	EXPECT_EQ(make_color(255, 255, 255), PixelAt(*shot, 250, 119));
	BRect box;
	BRect button;
	{
		BAutolock lock(window);
		BView* checked = window->FindView("checked");
		// The check box is nested in a group box, so its position goes through the screen to the
		// window, whose coordinates match the picture's pixels.
		box = window->ConvertFromScreen(checked->ConvertToScreen(checked->Bounds()));
		BView* defaultButton = window->FindView("default");
		button = window->ConvertFromScreen(defaultButton->ConvertToScreen(defaultButton->Bounds()));
	}
	const float side = 12;
	// Centres a mark of 12 pixels in the control's height, where the 1 makes up for the inclusive
	// edge. With the box from y 16 to 30 this is 16 + (15 - 12) / 2 = 17.5, floored to 17.
	const float top = floorf(box.top + (box.Height() + 1 - side) / 2);
	// Six pixels into the mark both ways is its middle, where the strokes of the cross meet; the
	// mark itself starts one pixel in.
	EXPECT_TRUE(IsDark(PixelAt(*shot, (int32)box.left + 1 + 6, (int32)top + 6)));
	// The default button's extra frame is dark at its edge.
	EXPECT_TRUE(IsDark(PixelAt(*shot, (int32)button.left + 10, (int32)button.top)));
}

// Controls added to the window itself stand on the window's own white, with no
// panel grey around their drawing.
TEST_F(ControlLook, ControlsInTheWindowItselfStandOnItsBackground)
{
	// There is no panel here: the controls are children of the window, so a grey pixel near them
	// could come only from their own drawing.
	controltest::RecordingWindow* window = MakeRecordingWindow(BRect(60, 60, 379, 259));
	window->AddChild(new BButton(BRect(10, 10, 200, 34), "button", "OK", NULL));
	window->AddChild(new BCheckBox(BRect(10, 44, 200, 58), "check", "On", NULL));
	window->AddChild(new BRadioButton(BRect(10, 68, 200, 82), "radio", "One", NULL));
	window->AddChild(new BTextControl(BRect(10, 92, 200, 110), "field", "A:", "", NULL));
	window->AddChild(new BSlider(BRect(10, 120, 200, 170), "slider", "S", NULL, 0, 10));
	ShowAndWait(window);
	ASSERT_TRUE(input::WaitIdle());

	// Taken straight from the window, without a file. Its coordinates are the window's, so the
	// frames above give the points to test.
	const input::Capture shot = input::Capture::OfWindow(window);
	// The points at x 190 lie within frames that reach to 200, but past the short labels, where a
	// control would show a background of its own. The one at 24, 93 is just inside the top of the
	// text control.
	const rgb_color white = make_color(255, 255, 255);
	// Beyond each label, and the corner outside the button's rounded frame.
	for (const BPoint point : {BPoint(10, 10), BPoint(190, 51), BPoint(190, 75),
			BPoint(24, 93), BPoint(190, 122)})
		EXPECT_EQ(white, shot.At(int32(point.x), int32(point.y))) << point.x << ", " << point.y;
}
