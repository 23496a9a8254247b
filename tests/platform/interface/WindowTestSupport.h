// Helpers for the tests of windows and views: a view that records the input it
// gets, and a fixture that quits the windows a test made.
#ifndef VORLANE_TESTS_WINDOW_TEST_SUPPORT_H
#define VORLANE_TESTS_WINDOW_TEST_SUPPORT_H

#include <AppDefs.h>
#include <Autolock.h>
#include <InterfaceDefs.h>
#include <Message.h>
#include <View.h>
#include <Window.h>

#include "VirtualInput.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace windowtest {

struct Event {
	uint32 what = 0;
	BPoint where;
	uint32 transit = 0;
	std::string bytes;
	int32 modifiers = 0;
	int32 clicks = 0;
	int32 buttons = 0;
	BPoint viewWhere;
	int8 byte = 0;
	int32 key = 0;
	int32 rawChar = 0;
};

// Records its mouse and key hooks and its updates, for threads to read and wait on.
class RecordingView : public BView {
public:
	RecordingView(BRect frame, const char* name, uint32 flags = B_WILL_DRAW,
		uint32 mode = B_FOLLOW_LEFT | B_FOLLOW_TOP)
		:
		BView(frame, name, mode, flags)
	{
	}

	void MouseDown(BPoint where) override { Record(B_MOUSE_DOWN, where, 0, ""); }
	void MouseUp(BPoint where) override { Record(B_MOUSE_UP, where, 0, ""); }
	void MouseMoved(BPoint where, uint32 transit, const BMessage*) override
	{
		Record(B_MOUSE_MOVED, where, transit, "");
	}
	void KeyDown(const char* bytes, int32 numBytes) override
	{
		Record(B_KEY_DOWN, B_ORIGIN, 0, std::string(bytes, numBytes));
		BView::KeyDown(bytes, numBytes);
	}
	void KeyUp(const char* bytes, int32 numBytes) override
	{
		Record(B_KEY_UP, B_ORIGIN, 0, std::string(bytes, numBytes));
	}
	void Draw(BRect updateRect) override
	{
		std::lock_guard<std::mutex> guard(fMutex);
		fUpdates.push_back(updateRect);
		fChanged.notify_all();
	}

	std::vector<Event> Events(uint32 what = 0) const
	{
		std::lock_guard<std::mutex> guard(fMutex);
		std::vector<Event> events;
		for (const Event& event : fEvents) {
			if (what == 0 || event.what == what)
				events.push_back(event);
		}
		return events;
	}

	std::vector<BRect> Updates() const
	{
		std::lock_guard<std::mutex> guard(fMutex);
		return fUpdates;
	}

	void Clear()
	{
		std::lock_guard<std::mutex> guard(fMutex);
		fEvents.clear();
		fUpdates.clear();
	}

	// Waits until a recorded event satisfies the test, or a few seconds pass.
	bool WaitFor(const std::function<bool(const Event&)>& test)
	{
		std::unique_lock<std::mutex> guard(fMutex);
		return fChanged.wait_for(guard, std::chrono::seconds(5), [&] {
			for (const Event& event : fEvents) {
				if (test(event))
					return true;
			}
			return false;
		});
	}

protected:
	void Record(uint32 what, BPoint where, uint32 transit, const std::string& bytes)
	{
		Event event;
		event.what = what;
		event.where = where;
		event.transit = transit;
		event.bytes = bytes;
		if (BMessage* message = Window()->CurrentMessage()) {
			message->FindInt32("modifiers", &event.modifiers);
			message->FindInt32("clicks", &event.clicks);
			message->FindInt32("buttons", &event.buttons);
			message->FindPoint("be:view_where", &event.viewWhere);
			message->FindInt8("byte", &event.byte);
			message->FindInt32("key", &event.key);
			message->FindInt32("raw_char", &event.rawChar);
		}
		std::lock_guard<std::mutex> guard(fMutex);
		fEvents.push_back(event);
		fChanged.notify_all();
	}

	mutable std::mutex fMutex;
	std::condition_variable fChanged;
	std::vector<Event> fEvents;
	std::vector<BRect> fUpdates;
};

// A capture of a window (or of the whole screen for NULL) that is also written
// to a PNG file in the working directory, for looking at. Each process writes
// its own file first, then moves it to the name.
class Snapshot : public vorlane::testing::Capture {
public:
	Snapshot(BWindow* window, const std::string& name)
		:
		vorlane::testing::Capture(window != NULL ? OfWindow(window) : OfScreen())
	{
		const std::string own = name + "." + std::to_string(getpid()) + ".png";
		if (WriteTo(own.c_str()) == B_OK)
			rename(own.c_str(), name.c_str());
	}
	bool Valid() const { return IsValid(); }
};

// Quits at the end of each test the windows that it made and lets go of the
// mouse and keys.
class WindowTest : public testing::Test {
protected:
	BWindow* MakeWindow(BRect frame, const char* title = "Test",
		window_type type = B_TITLED_WINDOW, uint32 flags = 0)
	{
		BWindow* window = new BWindow(frame, title, type, flags);
		fWindows.push_back(window);
		return window;
	}

	// Shows the window and waits until it has drawn and taken the activation.
	void ShowAndWait(BWindow* window)
	{
		window->Show();
		ASSERT_TRUE(vorlane::testing::WaitIdle());
	}

	void TearDown() override
	{
		vorlane::testing::ResetInput();
		for (BWindow* window : fWindows) {
			if (window->Lock())
				window->Quit();
		}
		fWindows.clear();
		vorlane::testing::WaitIdle();
	}

	std::vector<BWindow*> fWindows;
};

}

#endif
