// The design surface driven as a user drives it: palette clicks and clicks into
// the form place views, clicks select, drags move the selection, the handles
// resize it and keys nudge, resize, climb and delete.
#include "DesignerHarness.h"

#include <Box.h>
#include <TextControl.h>

#include <atomic>

using namespace scenario;

namespace {

// A button that counts the presses and releases that reach it.
class CountingButton : public BButton {
public:
	CountingButton(BRect frame) : BButton(frame, "BButton1", "Button", NULL) {}

	void MouseDown(BPoint where) override
	{
		fReached++;
		BButton::MouseDown(where);
	}

	void MouseUp(BPoint where) override
	{
		fReached++;
		BButton::MouseUp(where);
	}

	std::atomic<int> fReached{0};
};

const BRect kButtonFrame(10, 10, 110, 40);

}


TEST_F(DesignerTest, PlacingNamesTheViewCentresItAndReturnsThePaletteToSelection)
{
	Place("Button.ini", BPoint(100, 60));
	BView* first = TargetView();
	ASSERT_NE(first, nullptr);
	EXPECT_STREQ(first->Name(), "BButton1");
	EXPECT_NE(dynamic_cast<BButton*>(first), nullptr);
	// The catalogue's button is 74 x 23, centred on the release point and on
	// whole pixels.
	EXPECT_EQ(FrameOf(first), BRect(63, 48, 137, 71));
	EXPECT_EQ(HandleCentre(Handle::kBottomRight), BPoint(137, 71));
	EXPECT_EQ(toolbar.load()->CurrentComponent(), nullptr);
	EXPECT_EQ(ValueOf(PaletteButton("Button.ini")), 0);
	EXPECT_EQ(ValueOf(PaletteButton("NoComponentButton")), 1);

	// Back in selection mode, the next click only selects.
	ClickAt(OnScreen(BPoint(200, 160)));
	EXPECT_EQ(Target(), form);
	EXPECT_EQ(Named("BButton2"), nullptr);

	Place("Button.ini", BPoint(100, 130));
	ASSERT_NE(TargetView(), nullptr);
	EXPECT_STREQ(TargetView()->Name(), "BButton2");

	ClickAt(CentreOnScreen(first));
	EXPECT_EQ(Target(), first);
	Key("Delete");
	EXPECT_EQ(Named("BButton1"), nullptr);

	Place("Button.ini", BPoint(100, 60));
	ASSERT_NE(TargetView(), nullptr);
	EXPECT_STREQ(TargetView()->Name(), "BButton1");
}


TEST_F(DesignerTest, PlacingIntoAViewCentresTheNewViewInsideIt)
{
	BBox* box = Add(new BBox(BRect(10, 10, 200, 170), "BBox1"));
	Place("Button.ini", BPoint(100, 90));

	BView* placed = TargetView();
	ASSERT_NE(placed, nullptr);
	EXPECT_STREQ(placed->Name(), "BButton1");
	EXPECT_EQ(placed->Parent(), box);
	EXPECT_EQ(FrameOf(placed), BRect(53, 68, 127, 91));
}


TEST_F(DesignerTest, AClickOnATextControlsInnerTextSelectsTheControl)
{
	Place("TextControl.ini", BPoint(110, 60));
	BTextControl* control = dynamic_cast<BTextControl*>(TargetView());
	ASSERT_NE(control, nullptr);
	BView* inner = Named("_input_");
	ASSERT_NE(inner, nullptr);
	ClickAt(OnScreen(BPoint(200, 160)));
	ASSERT_EQ(Target(), form);

	const BPoint onText = CentreOnScreen(inner);
	ClickAt(onText);
	EXPECT_EQ(Target(), control);

	// Moves from the inner text go to the inner view, which is not the selection.
	const BRect frame = FrameOf(control);
	PressAndMove(onText, {onText + BPoint(1, 1), onText + BPoint(30, 20)});
	EXPECT_EQ(FrameOf(control), frame);
	EXPECT_EQ(Target(), control);
}


TEST_F(DesignerTest, ABareWindowClickSelectsTheWindowAndSendsTheHandlesAway)
{
	Add(new BButton(kButtonFrame, "BButton1", "Button", NULL));
	ClickAt(OnScreen(BPoint(200, 160)));

	EXPECT_EQ(Target(), form);
	for (int index = 0; index < Handle::kCount; index++)
		EXPECT_EQ(HandleCorner(index), BPoint(-100, -100)) << index;
}


TEST_F(DesignerTest, AButtonUnderDesignIsNeverPressed)
{
	CountingButton* button = Add(new CountingButton(kButtonFrame));
	ClickAt(OnScreen(BPoint(200, 160)));

	const BPoint onButton = CentreOnScreen(button);
	input::MouseTo(onButton);
	input::Press();
	ASSERT_TRUE(input::WaitIdle());
	EXPECT_EQ(ValueOf(button), 0);
	input::Release();
	ASSERT_TRUE(input::WaitIdle());

	EXPECT_EQ(button->fReached.load(), 0);
	EXPECT_EQ(Target(), button);
}


TEST_F(DesignerTest, AHiddenViewCannotBeSelected)
{
	BButton* button = Add(new BButton(kButtonFrame, "BButton1", "Button", NULL));
	{
		BAutolock lock(form);
		button->Hide();
		form->SetTarget(form);
	}
	ClickAt(OnScreen(BPoint(60, 25)));
	EXPECT_EQ(Target(), form);
}


TEST_F(DesignerTest, DraggingTheSelectionMovesItByThePointersTravel)
{
	BButton* button = Add(new BButton(kButtonFrame, "BButton1", "Button", NULL));
	// The first move the form sees is already far from the press: the view
	// still follows the pointer from where the button went down.
	const BPoint press = OnScreen(BPoint(60, 25));
	PressAndMove(press, {press + BPoint(12, 0), press + BPoint(100, 0), press + BPoint(100, 30)});

	EXPECT_EQ(FrameOf(button), BRect(110, 40, 210, 70));
	EXPECT_EQ(Target(), button);
	EXPECT_EQ(HandleCentre(Handle::kTopLeft), BPoint(110, 40));
	EXPECT_EQ(HandleCentre(Handle::kBottomRight), BPoint(210, 70));

	// A drag that ends where it began moves nothing.
	const BPoint again = OnScreen(BPoint(160, 55));
	PressAndMove(again, {again + BPoint(1, 0), again + BPoint(40, 10), again});
	EXPECT_EQ(FrameOf(button), BRect(110, 40, 210, 70));
}


TEST_F(DesignerTest, HandlesResizeTheSelectionFromTheirCornerOrEdge)
{
	struct Case {
		int handle;
		BPoint travel;
		BRect frame;
	};
	// The edges a handle moves follow the pointer's travel exactly.
	const Case cases[] = {
		{Handle::kBottomRight, BPoint(20, 5), BRect(10, 10, 130, 45)},
		{Handle::kTopLeft, BPoint(-5, 6), BRect(5, 16, 110, 40)},
		{Handle::kTop, BPoint(25, -3), BRect(10, 7, 110, 40)},
		{Handle::kBottomLeft, BPoint(7, 9), BRect(17, 10, 110, 49)},
		{Handle::kLeft, BPoint(150, 7), BRect(110, 10, 110, 40)},
		{Handle::kBottom, BPoint(0, -35), BRect(10, 10, 110, 10)},
	};
	for (const Case& test : cases) {
		BButton* button = Add(new BButton(kButtonFrame, "BButton1", "Button", NULL));
		const BPoint corner = HandleCorner(test.handle);
		const BPoint press = OnHandle(test.handle);
		PressAndMove(press, {press + BPoint(test.travel.x / 2, test.travel.y / 2),
			press + test.travel});

		EXPECT_EQ(FrameOf(button), test.frame) << test.handle;
		if (test.handle == Handle::kTop) {
			EXPECT_EQ(HandleCorner(Handle::kTop).x, corner.x);
		}
		// Every handle, the one dragged too, sits centred on its spot.
		const BRect frame = test.frame;
		const float middleX = frame.left + frame.Width() / 2;
		const float middleY = frame.top + frame.Height() / 2;
		const BPoint spots[Handle::kCount] = {frame.LeftTop(), BPoint(middleX, frame.top),
			frame.RightTop(), BPoint(frame.right, middleY), frame.RightBottom(),
			BPoint(middleX, frame.bottom), frame.LeftBottom(), BPoint(frame.left, middleY)};
		for (int index = 0; index < Handle::kCount; index++) {
			EXPECT_EQ(HandleCentre(index), spots[index]) << test.handle << " " << index;
			BAutolock lock(form);
			EXPECT_EQ(form->getHandle(index)->Parent(), nullptr);
			EXPECT_EQ(form->getHandle(index)->Target(), button);
		}
		BAutolock lock(form);
		form->DeleteTarget();
	}
}


TEST_F(DesignerTest, CommandArrowsNudgeAndResizeTheSelectionByOne)
{
	BButton* button = Add(new BButton(kButtonFrame, "BButton1", "Button", NULL));
	ClickAt(CentreOnScreen(button));

	// Ctrl and Alt both act as the Command key.
	struct Case {
		const char* key;
		BRect frame;
	};
	const Case cases[] = {
		{"Ctrl+Right", BRect(11, 10, 111, 40)},
		{"Alt+Down", BRect(11, 11, 111, 41)},
		{"Ctrl+Left", BRect(10, 11, 110, 41)},
		{"Alt+Up", BRect(10, 10, 110, 40)},
		{"Ctrl+Shift+Right", BRect(10, 10, 111, 40)},
		{"Alt+Shift+Down", BRect(10, 10, 111, 41)},
		{"Alt+Shift+Left", BRect(10, 10, 110, 41)},
		{"Ctrl+Shift+Up", BRect(10, 10, 110, 40)},
		// A Command key that no menu of the toolbar has changes nothing.
		{"Ctrl+B", BRect(10, 10, 110, 40)},
		{"Right", BRect(10, 10, 110, 40)},
	};
	for (const Case& test : cases) {
		Key(test.key);
		EXPECT_EQ(FrameOf(button), test.frame) << test.key;
		EXPECT_EQ(Target(), button) << test.key;
		EXPECT_EQ(HandleCentre(Handle::kBottomRight), test.frame.RightBottom()) << test.key;
	}

	// With the window selected, Command+arrows move nothing.
	ClickAt(OnScreen(BPoint(200, 160)));
	const BRect window = form->Frame();
	Key("Ctrl+Right");
	Key("Alt+Shift+Down");
	EXPECT_EQ(FrameOf(button), kButtonFrame);
	EXPECT_EQ(form->Frame(), window);
	EXPECT_EQ(Target(), form);
}


// As with the handles, the keys never make a view narrower or lower than one
// pixel, so that no frame turns inside out.
TEST_F(DesignerTest, CommandShiftArrowsStopAtOnePixel)
{
	BButton* button = Add(new BButton(BRect(10, 10, 11, 12), "BButton1", "Button", NULL));
	ClickAt(CentreOnScreen(button));
	ASSERT_EQ(Target(), button);
	for (const char* key : {"Ctrl+Shift+Left", "Ctrl+Shift+Left", "Ctrl+Shift+Up",
			"Ctrl+Shift+Up", "Ctrl+Shift+Up"})
		Key(key);
	EXPECT_EQ(FrameOf(button), BRect(10, 10, 10, 10));
	EXPECT_EQ(Target(), button);
	Key("Ctrl+Shift+Right");
	EXPECT_EQ(FrameOf(button), BRect(10, 10, 11, 10));
}


TEST_F(DesignerTest, EscapeClimbsToTheWindowAndDeleteSelectsTheParent)
{
	BBox* box = Add(new BBox(BRect(10, 10, 200, 170), "BBox1"));
	BButton* button = Add(new BButton(BRect(10, 20, 110, 50), "BButton1", "Button", NULL), box);
	ClickAt(OnScreen(BPoint(200, 175)));
	ClickAt(CentreOnScreen(button));
	ASSERT_EQ(Target(), button);

	Key("Escape");
	EXPECT_EQ(Target(), box);
	Key("Escape");
	EXPECT_EQ(Target(), form);
	Key("Escape");
	EXPECT_EQ(Target(), form);

	ClickAt(CentreOnScreen(button));
	Key("Delete");
	EXPECT_EQ(Named("BButton1"), nullptr);
	EXPECT_EQ(Target(), box);
	Key("Delete");
	EXPECT_EQ(Named("BBox1"), nullptr);
	EXPECT_EQ(Target(), form);
	Key("Delete");
	EXPECT_EQ(Target(), form);
	BAutolock lock(form);
	EXPECT_EQ(form->CountChildren(), Handle::kCount);
}


TEST_F(DesignerTest, ResizingTheWindowKeepsTheHandlesAroundTheSelection)
{
	BButton* button = Add(new BButton(BRect(100, 10, 200, 40), "BButton1", "Button", NULL,
		B_FOLLOW_RIGHT | B_FOLLOW_TOP));
	{
		BAutolock lock(form);
		form->ResizeBy(40, 0);
	}
	ASSERT_TRUE(input::WaitIdle());

	EXPECT_EQ(FrameOf(button), BRect(140, 10, 240, 40));
	EXPECT_EQ(HandleCentre(Handle::kBottomRight), BPoint(240, 40));
	EXPECT_EQ(HandleCentre(Handle::kTopLeft), BPoint(140, 10));
}
