// Helpers for the controls' tests: a window that records the messages its
// controls send it, and screen positions of points in views.
#ifndef VORLANE_TESTS_CONTROL_TEST_SUPPORT_H
#define VORLANE_TESTS_CONTROL_TEST_SUPPORT_H

#include "platform/interface/WindowTestSupport.h"

#include <Autolock.h>
#include <Message.h>
#include <View.h>
#include <Window.h>

#include <cmath>
#include <memory>
#include <mutex>
#include <vector>

namespace controltest {

// What the controls send.
const uint32 kInvoked = 'tInv';
const uint32 kModified = 'tMod';
const uint32 kOther = 'tOth';

// The default target of the controls in it; keeps a copy of every message
// that it does not know otherwise.
class RecordingWindow : public BWindow {
public:
	explicit RecordingWindow(BRect frame, const char* title = "Controls")
		:
		BWindow(frame, title, B_TITLED_WINDOW, 0)
	{
	}

	void MessageReceived(BMessage* message) override
	{
		if (message->what != kInvoked && message->what != kModified && message->what != kOther) {
			BWindow::MessageReceived(message);
			return;
		}
		std::lock_guard<std::mutex> guard(fMutex);
		fMessages.push_back(std::make_unique<BMessage>(*message));
	}

	// Copies of the messages with this code, in the order they came.
	std::vector<BMessage> Messages(uint32 what) const
	{
		std::lock_guard<std::mutex> guard(fMutex);
		std::vector<BMessage> messages;
		for (const auto& message : fMessages) {
			if (message->what == what)
				messages.push_back(*message);
		}
		return messages;
	}

	size_t Count(uint32 what) const { return Messages(what).size(); }

	void Clear()
	{
		std::lock_guard<std::mutex> guard(fMutex);
		fMessages.clear();
	}

private:
	mutable std::mutex fMutex;
	std::vector<std::unique_ptr<BMessage>> fMessages;
};

// Makes a RecordingWindow that the fixture quits after the test, shown once its
// views are added.
class ControlTest : public windowtest::WindowTest {
protected:
	RecordingWindow* MakeRecordingWindow(BRect frame = BRect(100, 100, 419, 339))
	{
		RecordingWindow* window = new RecordingWindow(frame);
		fWindows.push_back(window);
		return window;
	}

	// A Command key: the window posts the shortcut's message (B_SELECT_ALL ...)
	// behind whatever keys wait already, so the test lets it arrive before it
	// types on.
	static void Shortcut(const char* key)
	{
		ASSERT_TRUE(vorlane::testing::Key(key)) << key;
		ASSERT_TRUE(vorlane::testing::WaitIdle());
	}

	// A point of a view in screen coordinates, read under the window's lock.
	static BPoint OnScreen(BView* view, BPoint where)
	{
		BAutolock lock(view->Window());
		return view->ConvertToScreen(where);
	}

	// The middle of a view, on screen.
	static BPoint CenterOf(BView* view)
	{
		BAutolock lock(view->Window());
		const BRect bounds = view->Bounds();
		return view->ConvertToScreen(BPoint(floorf((bounds.left + bounds.right) / 2),
			floorf((bounds.top + bounds.bottom) / 2)));
	}
};

}

#endif
