// The virtual input driver: waiting until windows are idle, with and without an
// application, and what it tells of the display.
#include "WindowTestSupport.h"

#include <Application.h>

#include <future>
#include <thread>

using windowtest::RecordingView;
using windowtest::WindowTest;
namespace input = vorlane::testing;

namespace {

// Passes a counter back and forth with a partner, one message at a time.
class RallyWindow : public BWindow {
public:
	RallyWindow(const char* title)
		:
		BWindow(BRect(0, 0, 20, 20), title, B_TITLED_WINDOW, 0)
	{
	}

	// Counts each ball, also the last one, which has nothing left and is not sent on. A rally
	// begun with n to go is therefore n + 1 hits over both sides.
	void MessageReceived(BMessage* message) override
	{
		if (message->what != 'ball') {
			BWindow::MessageReceived(message);
			return;
		}
		fHits++;
		const int32 left = message->GetInt32("left", 0);
		if (left > 0) {
			BMessage ball('ball');
			ball.AddInt32("left", left - 1);
			fPartner.SendMessage(&ball);
		}
	}

	// Where the ball goes next. It has to be set before the first ball is sent, as the window's
	// thread then reads it.
	BMessenger fPartner;
	// Written in the window's thread, so a test locks the window before reading it.
	int32 fHits = 0;
};

// Sends the counter back to whoever sent it.
class RallyApplication : public BApplication {
public:
	RallyApplication()
		:
		BApplication("application/x-vnd.vorlane-input-test")
	{
	}

	// Takes the same step as the window but keeps no count, so only the window's share of a rally
	// can be checked.
	void MessageReceived(BMessage* message) override
	{
		if (message->what != 'ball') {
			BApplication::MessageReceived(message);
			return;
		}
		const int32 left = message->GetInt32("left", 0);
		if (left > 0) {
			BMessage ball('ball');
			ball.AddInt32("left", left - 1);
			fPartner.SendMessage(&ball);
		}
	}

	BMessenger fPartner;
};

}

class VirtualInput : public WindowTest {};

TEST_F(VirtualInput, WaitIdleWaitsForMessagesThatWindowsSendEachOther)
{
	RallyWindow* left = new RallyWindow("Left");
	RallyWindow* right = new RallyWindow("Right");
	fWindows.push_back(left);
	fWindows.push_back(right);
	left->fPartner = BMessenger(right);
	right->fPartner = BMessenger(left);
	left->Show();
	right->Show();

	BMessage ball('ball');
	ball.AddInt32("left", 199);
	// With 199 to go there are 200 hits: the left window gets 199, 197 and so on to 1, the right
	// one 198 down to 0, which is 100 each. If WaitIdle returned between two messages, the counts
	// would be lower.
	ASSERT_EQ(B_OK, BMessenger(left).SendMessage(&ball));
	ASSERT_TRUE(input::WaitIdle());
	ASSERT_TRUE(left->Lock());
	ASSERT_TRUE(right->Lock());
	EXPECT_EQ(100, left->fHits);
	EXPECT_EQ(100, right->fHits);
	right->Unlock();
	left->Unlock();
}

TEST_F(VirtualInput, FindsWindowsAndTellsTheDisplay)
{
	EXPECT_STREQ("headless", input::DisplayBackend());
	// Two windows share a title. The hidden one is found while it is alone, but the shown one is
	// preferred once it is there.
	BWindow* hidden = MakeWindow(BRect(0, 0, 20, 20), "Twin");
	EXPECT_EQ(hidden, input::FindWindow("Twin"));
	BWindow* shown = MakeWindow(BRect(40, 0, 60, 20), "Twin");
	ShowAndWait(shown);
	EXPECT_EQ(shown, input::FindWindow("Twin"));
	EXPECT_EQ(NULL, input::FindWindow("Nobody"));
	EXPECT_EQ(NULL, input::FindWindow(NULL));

	input::MouseTo(12.5F, 30);
	EXPECT_EQ(BPoint(12.5F, 30), input::MousePosition());
	input::Press(B_SECONDARY_MOUSE_BUTTON);
	input::Press(B_PRIMARY_MOUSE_BUTTON);
	EXPECT_EQ(static_cast<uint32>(B_PRIMARY_MOUSE_BUTTON | B_SECONDARY_MOUSE_BUTTON), input::MouseButtons());
	// Without an argument both pressed buttons are let go at once.
	input::Release();
	EXPECT_EQ(0u, input::MouseButtons());
	input::KeyDown("Shift");
	// Masked because modifiers() may set further bits for the same key, such as its side. Once the
	// key is up no bit may remain.
	EXPECT_EQ(static_cast<uint32>(B_SHIFT_KEY), modifiers() & B_SHIFT_KEY);
	input::KeyUp("Shift");
	EXPECT_EQ(0u, modifiers());
}

TEST_F(VirtualInput, WaitIdleIncludesARunningApplication)
{
	RallyWindow* window = new RallyWindow("Player");
	fWindows.push_back(window);
	std::promise<void> ready;
	// Run blocks until the application quits, so it gets a thread of its own. The promise is kept
	// only after the application exists and knows its partner, since the test uses
	// be_app_messenger next.
	std::thread runner([&ready, window] {
		RallyApplication application;
		application.fPartner = BMessenger(window);
		ready.set_value();
		application.Run();
	});
	ready.get_future().wait();
	window->fPartner = be_app_messenger;
	window->Show();

	BMessage ball('ball');
	ball.AddInt32("left", 40);
	ASSERT_EQ(B_OK, BMessenger(window).SendMessage(&ball));
	EXPECT_TRUE(input::WaitIdle());
	ASSERT_TRUE(window->Lock());
	// The window gets the even counts, 40, 38 and so on to 0, which makes 21 of the 41 hits.
	EXPECT_EQ(21, window->fHits);
	window->Unlock();

	be_app_messenger.SendMessage(B_QUIT_REQUESTED);
	runner.join();
	// Quitting the application closes its windows too, so the fixture must not keep the pointer.
	fWindows.clear();
}
