// Tooltips: one filter per view, the tip shown after the pointer rests, hidden by
// a move, placed away from the screen's bottom and right edges, and dropped with
// its view.
#include "shell/AppEnvironment.h"

#include <ToolTip.h>

#include <gtest/gtest.h>

#include <Autolock.h>
#include <List.h>
#include <Screen.h>
#include <TextView.h>
#include <VirtualInput.h>
#include <View.h>
#include <Window.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <utility>

using shelltest::Eventually;
namespace input = vorlane::testing;

namespace {

bool
TipShown()
{
	BWindow* tip = Wisp::ToolTip().TipWindow();
	tip->Lock();
	const bool shown = !tip->IsHidden();
	tip->Unlock();
	return shown;
}


// Notes, in its own thread, whether the tip is shown when it handles kCheck: a
// check posted right after a move sees what that move left, before any timer the
// move armed can fire.
const uint32 kCheck = 'chck';

class CheckingWindow : public BWindow {
public:
	CheckingWindow() : BWindow(BRect(100, 100, 299, 199), "tips", B_TITLED_WINDOW, 0) {}

	void MessageReceived(BMessage* message) override
	{
		if (message->what == kCheck) {
			shownAtCheck = TipShown();
			return;
		}
		BWindow::MessageReceived(message);
	}

	std::atomic<bool> shownAtCheck{false};
};


// A shown window at (100, 100) holding one 100 x 40 view with a tip.
class Tips : public ::testing::Test {
protected:
	void SetUp() override
	{
		fWindow = new CheckingWindow;
		fView = new BView(BRect(10, 10, 109, 49), "tipped", B_FOLLOW_NONE, B_WILL_DRAW);
		fWindow->AddChild(fView);
		Wisp::ToolTip().SetTip(fView, "A tip");
		fWindow->Show();
		input::WaitIdle();
	}

	void TearDown() override
	{
		input::ResetInput();
		Wisp::ToolTip().HideTip();
		if (fWindow->Lock())
			fWindow->Quit();
	}

	static BRect TipFrame()
	{
		BWindow* tip = Wisp::ToolTip().TipWindow();
		tip->Lock();
		BRect frame = tip->Frame();
		tip->Unlock();
		return frame;
	}

	CheckingWindow* fWindow;
	BView* fView;
};


// The size ShowTip gives the window for the text: the widest line plus 2, and
// the text's height (a frame's height counts one pixel less).
BPoint
TipSize(const char* text)
{
	BWindow* tip = Wisp::ToolTip().TipWindow();
	tip->Lock();
	BTextView* textView = dynamic_cast<BTextView*>(tip->ChildAt(0));
	textView->SetText(text);
	int32 width = 0;
	for (int32 line = 0; line < textView->CountLines(); line++)
		width = std::max(width, static_cast<int32>(textView->LineWidth(line)));
	const float height = textView->TextHeight(0, 2000000);
	tip->Unlock();
	return BPoint(width + 2, height - 1);
}

}


TEST_F(Tips, OneFilterPerViewAndTheEntryGoesWithTheView)
{
	fWindow->Lock();
	ASSERT_NE(fView->FilterList(), nullptr);
	EXPECT_EQ(fView->FilterList()->CountItems(), 1);
	Wisp::ToolTip().SetTip(fView, "Another text");
	EXPECT_EQ(fView->FilterList()->CountItems(), 1);
	EXPECT_TRUE(Wisp::ToolTip().HasTip(fView));

	BView* other = new BView(BRect(0, 0, 5, 5), "other", B_FOLLOW_NONE, 0);
	Wisp::ToolTip().Enable(other, false);
	EXPECT_FALSE(Wisp::ToolTip().HasTip(other));
	Wisp::ToolTip().SetTip(other, "Short-lived");
	EXPECT_TRUE(Wisp::ToolTip().HasTip(other));
	delete other;
	EXPECT_FALSE(Wisp::ToolTip().HasTip(other));

	fView->RemoveSelf();
	delete fView;
	EXPECT_FALSE(Wisp::ToolTip().HasTip(fView));
	fWindow->Unlock();
}


TEST_F(Tips, RestingShowsTheTipBelowThePointerAndAMoveHidesIt)
{
	const BPoint pointer(150, 130);
	input::MouseTo(pointer);
	ASSERT_TRUE(Eventually(TipShown));
	const BPoint size = TipSize("A tip");
	EXPECT_EQ(TipFrame(), BRect(150, 150, 150 + size.x, 150 + size.y));

	input::MouseTo(pointer + BPoint(1, 0));
	fWindow->PostMessage(kCheck);
	input::WaitIdle();
	EXPECT_FALSE(fWindow->shownAtCheck.load());
	// The move armed a new timer: resting again shows the tip at the new place.
	ASSERT_TRUE(Eventually(TipShown));
	EXPECT_EQ(TipFrame().LeftTop(), BPoint(151, 150));

	// Leaving the view hides it and cancels what was pending.
	input::MouseTo(50, 50);
	input::WaitIdle();
	EXPECT_FALSE(TipShown());
}


TEST_F(Tips, PlacementKeepsTheTipOnTheScreen)
{
	const BRect screen = BScreen().Frame();
	struct Case {
		const char* text;
		BPoint where;
		bool above;
		bool movedLeft;
	} cases[] = {
		{"Below and aligned", BPoint(100, 100), false, false},
		{"Two lines\nthe second one longer", BPoint(300, 200), false, false},
		{"Near the bottom", BPoint(100, screen.bottom - 10), true, false},
		{"Near the right edge", BPoint(screen.right - 5, 100), false, true},
		{"In the corner", BPoint(screen.right - 5, screen.bottom - 5), true, true},
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.text);
		const BPoint size = TipSize(test.text);
		Wisp::ToolTip().ShowTip(test.where, test.text);
		EXPECT_TRUE(TipShown());
		const BRect frame = TipFrame();
		EXPECT_EQ(frame.Width(), size.x);
		EXPECT_EQ(frame.Height(), size.y);
		if (test.above) {
			// Its bottom 5 pixels above the pointer.
			EXPECT_EQ(frame.top, test.where.y - (size.y + 1) - 4);
			EXPECT_EQ(frame.bottom, test.where.y - 5);
		} else
			EXPECT_EQ(frame.top, test.where.y + 20);
		if (test.movedLeft) {
			// Its right edge 2 pixels inside the screen's.
			EXPECT_EQ(frame.right, screen.right - 2);
		} else
			EXPECT_EQ(frame.left, test.where.x);
		Wisp::ToolTip().HideTip();
		EXPECT_FALSE(TipShown());
	}
}


TEST_F(Tips, ATipInEveryScriptIsAsWideAsItsTextAndShowsIt)
{
	const char* text = "Gr\u00f6\u00dfe \u2713 \u65e5\u672c\u8a9e \U0001f600";
	Wisp::ToolTip().ShowTip(BPoint(150, 130), text);
	ASSERT_TRUE(input::WaitIdle());
	BWindow* tip = Wisp::ToolTip().TipWindow();
	float width;
	{
		BAutolock lock(tip);
		width = tip->ChildAt(0)->StringWidth(text);
	}
	EXPECT_EQ(TipFrame().Width(), floorf(width) + 2);

	// The emoji ends the line: its colours end within the text's width.
	const input::Capture shot = input::Capture::OfWindow(tip);
	int32 lastColoured = -1;
	for (int32 y = 0; y < shot.Height(); y++) {
		for (int32 x = 0; x < shot.Width(); x++) {
			const rgb_color pixel = shot.At(x, y);
			if (pixel.red > 0xC0 && pixel.green > 0x90 && pixel.blue < 0x60)
				lastColoured = std::max(lastColoured, x);
		}
	}
	EXPECT_GT(lastColoured, width - 12);
	EXPECT_LE(lastColoured, width + 2);
}


namespace {

// The first and last rows of a part of a capture that hold ink; (-1, -1) when
// there is none.
std::pair<int32, int32>
InkRows(const input::Capture& capture, BRect part)
{
	std::pair<int32, int32> rows(-1, -1);
	for (int32 y = static_cast<int32>(part.top); y <= part.bottom; y++) {
		for (int32 x = static_cast<int32>(part.left); x <= part.right; x++) {
			if (capture.At(x, y).red < 160) {
				if (rows.first < 0)
					rows.first = y;
				rows.second = y;
				break;
			}
		}
	}
	return rows;
}

}


// The tip shows every line whole, accents, ascenders and descenders included:
// as many rows of ink as the same text drawn with room to spare.
TEST_F(Tips, TheTipShowsItsWholeText)
{
	fWindow->Lock();
	fWindow->ResizeTo(400, 100);
	BTextView* roomy = new BTextView(BRect(0, 50, 400, 100), "roomy", BRect(1, 10, 390, 45),
		B_FOLLOW_NONE, B_WILL_DRAW);
	fWindow->AddChild(roomy);
	fWindow->Unlock();
	for (const char* text : {"Button: a push button that sends its message", "gjpqy\n\u00c9jg|",
			"Gr\u00f6\u00dfe \u2713 \u65e5\u672c\u8a9e \U0001f600 gy"}) {
		SCOPED_TRACE(text);
		fWindow->Lock();
		roomy->SetText(text);
		fWindow->Unlock();
		Wisp::ToolTip().ShowTip(BPoint(200, 300), text);
		ASSERT_TRUE(input::WaitIdle());
		const input::Capture tip = input::Capture::OfWindow(Wisp::ToolTip().TipWindow());
		const input::Capture reference = input::Capture::OfWindow(fWindow);
		ASSERT_TRUE(tip.IsValid());
		const std::pair<int32, int32> shown
			= InkRows(tip, BRect(0, 0, tip.Width() - 1, tip.Height() - 1));
		const std::pair<int32, int32> whole = InkRows(reference, BRect(0, 50, 400, 100));
		ASSERT_GE(whole.first, 0) << "the text is drawn";
		EXPECT_EQ(whole.second - whole.first, shown.second - shown.first);
		Wisp::ToolTip().HideTip();
	}
}


// Pale yellow up to the border, and nowhere the white of a plain view.
TEST_F(Tips, TheTipIsPaleYellowUpToItsBorder)
{
	Wisp::ToolTip().ShowTip(BPoint(150, 130), "Gjpqy | a tip");
	ASSERT_TRUE(input::WaitIdle());
	const input::Capture tip = input::Capture::OfWindow(Wisp::ToolTip().TipWindow());
	ASSERT_TRUE(tip.IsValid());
	int32 white = 0;
	for (int32 y = 0; y < tip.Height(); y++) {
		for (int32 x = 0; x < tip.Width(); x++)
			white += tip.At(x, y) == make_color(255, 255, 255);
	}
	EXPECT_EQ(0, white);
	for (const BPoint corner : {BPoint(0, 0), BPoint(tip.Width() - 1, 0),
			BPoint(0, tip.Height() - 1), BPoint(tip.Width() - 1, tip.Height() - 1)}) {
		EXPECT_EQ(make_color(255, 255, 225), tip.At(int32(corner.x), int32(corner.y)))
			<< corner.x << ", " << corner.y;
	}
	Wisp::ToolTip().HideTip();
}
