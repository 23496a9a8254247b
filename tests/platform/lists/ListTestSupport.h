// Helpers for the tests of lists, scroll bars, tabs, menus, alerts and file
// panels: a window and a looper that keep what they are sent, archive round
// trips, and screen positions of points in views.
#ifndef VORLANE_TESTS_LIST_TEST_SUPPORT_H
#define VORLANE_TESTS_LIST_TEST_SUPPORT_H

#include "VirtualInput.h"
#include "platform/interface/WindowTestSupport.h"

#include <Archivable.h>
#include <Autolock.h>
#include <Looper.h>
#include <Message.h>
#include <View.h>
#include <Window.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace liststest {

// Keeps a copy of every message that reaches MessageReceived.
class MessageLog {
public:
	void Add(const BMessage* message)
	{
		std::lock_guard<std::mutex> guard(fMutex);
		fMessages.push_back(*message);
		fChanged.notify_all();
	}

	std::vector<BMessage> Messages(uint32 what) const
	{
		std::lock_guard<std::mutex> guard(fMutex);
		std::vector<BMessage> found;
		for (const BMessage& message : fMessages) {
			if (message.what == what)
				found.push_back(message);
		}
		return found;
	}

	size_t Count(uint32 what) const { return Messages(what).size(); }

	// Waits a few seconds at most for count messages of that code.
	bool WaitFor(uint32 what, size_t count = 1)
	{
		std::unique_lock<std::mutex> guard(fMutex);
		return fChanged.wait_for(guard, std::chrono::seconds(5), [&] {
			size_t found = 0;
			for (const BMessage& message : fMessages)
				found += message.what == what ? 1 : 0;
			return found >= count;
		});
	}

	void Clear()
	{
		std::lock_guard<std::mutex> guard(fMutex);
		fMessages.clear();
	}

private:
	mutable std::mutex fMutex;
	std::condition_variable fChanged;
	std::vector<BMessage> fMessages;
};

class RecordingWindow : public BWindow {
public:
	explicit RecordingWindow(BRect frame, const char* title = "Lists")
		:
		BWindow(frame, title, B_TITLED_WINDOW, 0)
	{
	}

	void MessageReceived(BMessage* message) override { log.Add(message); }

	MessageLog log;
};

class RecordingLooper : public BLooper {
public:
	RecordingLooper() : BLooper("recorder") {}

	void MessageReceived(BMessage* message) override { log.Add(message); }

	MessageLog log;
};

// Archives an object, rebuilds it with instantiate_object, and archives the
// rebuilt one: equal objects give equal archives.
template<typename T>
std::unique_ptr<T> RoundTrip(const BArchivable& original, BMessage* first, BMessage* second)
{
	EXPECT_EQ(B_OK, original.Archive(first, true));
	BArchivable* object = instantiate_object(first);
	T* rebuilt = dynamic_cast<T*>(object);
	EXPECT_NE(nullptr, rebuilt);
	if (rebuilt == nullptr) {
		delete object;
		return nullptr;
	}
	EXPECT_EQ(B_OK, rebuilt->Archive(second, true));
	return std::unique_ptr<T>(rebuilt);
}

// Whether two messages flatten to the same bytes.
inline bool SameArchive(const BMessage& a, const BMessage& b)
{
	const ssize_t size = a.FlattenedSize();
	if (size != b.FlattenedSize() || size <= 0)
		return false;
	std::vector<char> left(size);
	std::vector<char> right(size);
	return a.Flatten(left.data(), size) == B_OK && b.Flatten(right.data(), size) == B_OK
		&& left == right;
}

// Quits at the end of each test the windows that it made (in fWindows) and lets
// go of the mouse and keys.
class ListsTest : public windowtest::WindowTest {
protected:
	RecordingWindow* MakeRecordingWindow(BRect frame = BRect(100, 100, 419, 339),
		const char* title = "Lists")
	{
		RecordingWindow* window = new RecordingWindow(frame, title);
		fWindows.push_back(window);
		return window;
	}

	// A point of a view in screen coordinates, read under the window's lock.
	static BPoint OnScreen(BView* view, BPoint where)
	{
		BAutolock lock(view->Window());
		return view->ConvertToScreen(where);
	}

	static BPoint CenterOf(BView* view, BRect rect)
	{
		return OnScreen(view, BPoint(floorf((rect.left + rect.right) / 2),
			floorf((rect.top + rect.bottom) / 2)));
	}

	static void ClickAt(BPoint where) { vorlane::testing::Click(where.x, where.y); }
	static void DoubleClickAt(BPoint where) { vorlane::testing::DoubleClick(where.x, where.y); }
};

}

#endif
