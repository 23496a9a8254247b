// BAlert::Go answered from another thread by keys and clicks, from a plain
// thread and from a window's own thread, and Go(invoker).
#include <Alert.h>
#include <Button.h>
#include <Invoker.h>
#include <TextView.h>

#include "ListTestSupport.h"
#include "support/Gate.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using liststest::ListsTest;
using liststest::RecordingLooper;
using liststest::RecordingWindow;
namespace input = vorlane::testing;

namespace {

using testsupport::Gate;

// Says when Go() has put it on the screen: input sent after that reaches it.
class SignallingAlert : public BAlert {
public:
	// The gate is borrowed and must outlive the showing of the alert, as Show() opens it. Buttons
	// left NULL are not made, so a test can ask with one, two or three.
	SignallingAlert(const char* title, Gate* shown, const char* first, const char* second = NULL,
		const char* third = NULL)
		:
		BAlert(title, "Some text for the alert, long enough to take more than one line "
			"of the alert's width.", first, second, third, B_WIDTH_AS_USUAL, B_WARNING_ALERT),
		fShown(shown)
	{
	}

	// The gate opens after BAlert::Show() has returned. Opened earlier, a waiting thread could
	// send its key before the alert was there to take it.
	void Show() override
	{
		// Once shown the alert may be chosen and gone: nothing of it is used after.
		Gate* shown = fShown;
		BAlert::Show();
		shown->Open();
	}

private:
	Gate* fShown;
};

// Needs an alert that is still up, so call it before the click that answers. The lock keeps the
// alert's own thread from changing the layout meanwhile, and floorf lands on a whole pixel: a
// width of 75 gives 37.
BPoint ButtonCenter(BAlert* alert, int32 index)
{
	BAutolock lock(alert);
	BButton* button = alert->ButtonAt(index);
	const BRect bounds = button->Bounds();
	return button->ConvertToScreen(BPoint(floorf(bounds.Width() / 2), floorf(bounds.Height() / 2)));
}

// Asks with an alert from its own thread when told to, and keeps the answer.
class AskingWindow : public RecordingWindow {
public:
	AskingWindow(Gate* shown, Gate* drawn)
		:
		RecordingWindow(BRect(50, 50, 249, 149), "Asking"),
		fShown(shown),
		fView(new DrawingView(drawn))
	{
		AddChild(fView);
	}

	// Go() holds this handler until a button is chosen, so 'answ' enters the log after the choice
	// and a test can wait for it there. Other messages are recorded by the base class.
	void MessageReceived(BMessage* message) override
	{
		if (message->what != 'ask_') {
			RecordingWindow::MessageReceived(message);
			return;
		}
		SignallingAlert* alert = new SignallingAlert("Question", fShown, "Cancel", "OK");
		alert->SetShortcut(0, B_ESCAPE);
		// Drawn only if the window keeps drawing while the alert waits.
		fView->Arm();
		// Invalidate() just asks for a redraw. The Draw() belongs to this same thread, which by
		// then is inside Go(), so it comes early enough only if Go() serves window updates.
		fView->Invalidate();
		BMessage answer('answ');
		answer.AddInt32("which", alert->Go());
		log.Add(&answer);
	}

private:
	class DrawingView : public BView {
	public:
		explicit DrawingView(Gate* drawn)
			:
			BView(BRect(0, 0, 50, 50), "drawing", B_FOLLOW_NONE, B_WILL_DRAW),
			fDrawn(drawn)
		{
		}

		void Arm() { fArmed = true; }

		void Draw(BRect) override
		{
			if (fArmed)
				fDrawn->Open();
		}

	private:
		Gate* fDrawn;
		// Keeps the drawing done when the window first appears from opening the gate. Arm() and
		// Draw() both run in the window's thread, so a plain bool is enough.
		bool fArmed = false;
	};

	Gate* fShown;
	DrawingView* fView;
};

}

class AlertGo : public ListsTest {};

TEST_F(AlertGo, EnterChoosesTheLastButton)
{
	Gate shown;
	SignallingAlert* alert = new SignallingAlert("Question", &shown, "Cancel", "Maybe", "OK");
	// Go() blocks the test's thread, so the key has to come from a second one, started beforehand.
	std::thread driver([&] {
		ASSERT_TRUE(shown.WaitFor(std::chrono::seconds(5)));
		input::Key("Enter");
	});
	EXPECT_EQ(2, alert->Go());
	driver.join();
}

TEST_F(AlertGo, EscapeChoosesTheButtonWithThatShortcut)
{
	Gate shown;
	SignallingAlert* alert = new SignallingAlert("Question", &shown, "Cancel", "OK");
	alert->SetShortcut(0, B_ESCAPE);
	EXPECT_EQ(B_ESCAPE, alert->Shortcut(0));
	// A button given no shortcut reports 0.
	EXPECT_EQ(0, alert->Shortcut(1));
	std::thread driver([&] {
		ASSERT_TRUE(shown.WaitFor(std::chrono::seconds(5)));
		input::Key("Escape");
	});
	EXPECT_EQ(0, alert->Go());
	driver.join();
}

TEST_F(AlertGo, AClickChoosesTheButtonClicked)
{
	Gate shown;
	SignallingAlert* alert = new SignallingAlert("Question", &shown, "One", "Two", "Three");
	{
		// Modal, centred, with the text and the buttons right to left from the last.
		BAutolock lock(alert);
		EXPECT_EQ(B_MODAL_APP_WINDOW_FEEL, alert->Feel());
		const BRect frame = alert->Frame();
		// The middle is compared, not the edges: a frame from 300 to 724 gives 512. The tolerance
		// of 1 covers sizes that cannot be halved evenly.
		EXPECT_NEAR(512, (frame.left + frame.right) / 2, 1);
		EXPECT_NEAR(384, (frame.top + frame.bottom) / 2, 1);
		EXPECT_STREQ("Two", alert->ButtonAt(1)->Label());
		EXPECT_EQ(nullptr, alert->ButtonAt(3));
		EXPECT_LT(alert->ButtonAt(1)->Frame().right, alert->ButtonAt(2)->Frame().left);
		EXPECT_GT(alert->TextView()->CountLines(), 1);
		EXPECT_TRUE(alert->ButtonAt(2)->IsDefault());
	}
	std::thread driver([&] {
		ASSERT_TRUE(shown.WaitFor(std::chrono::seconds(5)));
		// The alert still exists here, because nothing has answered it before this click.
		ClickAt(ButtonCenter(alert, 1));
	});
	EXPECT_EQ(1, alert->Go());
	driver.join();
}

TEST_F(AlertGo, AWindowThatAsksKeepsDrawingAndGetsTheAnswer)
{
	Gate shown;
	Gate drawn;
	AskingWindow* window = new AskingWindow(&shown, &drawn);
	fWindows.push_back(window);
	ShowAndWait(window);
	window->PostMessage('ask_');
	ASSERT_TRUE(shown.WaitFor(std::chrono::seconds(5)));
	// Must come before Escape. Once the alert is answered the handler returns and the window would
	// draw anyway, which would prove nothing.
	EXPECT_TRUE(drawn.WaitFor(std::chrono::seconds(5)));
	input::Key("Escape");
	ASSERT_TRUE(window->log.WaitFor('answ'));
	// The default of -1 tells a missing field from the real answer 0.
	EXPECT_EQ(0, window->log.Messages('answ')[0].GetInt32("which", -1));
}

TEST_F(AlertGo, GoWithAnInvokerReturnsAtOnceAndSendsWhich)
{
	RecordingLooper* looper = new RecordingLooper();
	looper->Run();
	Gate shown;
	SignallingAlert* alert = new SignallingAlert("Question", &shown, "No", "Yes");
	// This form does not block, so the test itself can press the key without a driver thread.
	EXPECT_EQ(B_OK, alert->Go(new BInvoker(new BMessage('repl'), looper)));
	ASSERT_TRUE(shown.WaitFor(std::chrono::seconds(5)));
	input::Key("Enter");
	ASSERT_TRUE(looper->log.WaitFor('repl'));
	EXPECT_EQ(1, looper->log.Messages('repl')[0].GetInt32("which", -1));
	// Quit() needs the lock and destroys the looper together with its log, so the log is read
	// first.
	if (looper->Lock())
		looper->Quit();
}

struct ButtonWidthCase {
	button_width width;
	bool allEqual;
	bool shortOneNarrowerThanUsual;
};

class AlertButtonWidth : public testing::TestWithParam<ButtonWidthCase> {};

TEST_P(AlertButtonWidth, SizesTheButtons)
{
	const ButtonWidthCase& param = GetParam();
	BAlert* alert = new BAlert("Widths", "Text", "OK", "A much longer label", NULL, param.width,
		B_EMPTY_ALERT);
	{
		BAutolock lock(alert);
		const float shortWidth = alert->ButtonAt(0)->Frame().Width();
		const float longWidth = alert->ButtonAt(1)->Frame().Width();
		EXPECT_EQ(param.allEqual, shortWidth == longWidth);
		// Under the other two width modes even the short "OK" button is at least 75 wide.
		EXPECT_EQ(param.shortOneNarrowerThanUsual, shortWidth < 75);
		EXPECT_GE(longWidth, alert->ButtonAt(1)->StringWidth("A much longer label"));
	}
	// This alert was not run with Go(), which would have disposed of it, so the test quits it.
	if (alert->Lock())
		alert->Quit();
}

INSTANTIATE_TEST_SUITE_P(Widths, AlertButtonWidth, testing::Values(
	ButtonWidthCase{B_WIDTH_AS_USUAL, false, false},
	ButtonWidthCase{B_WIDTH_FROM_WIDEST, true, false},
	ButtonWidthCase{B_WIDTH_FROM_LABEL, false, true}));
