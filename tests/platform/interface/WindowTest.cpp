// Windows: construction, geometry and its messages, quitting, locking, archives,
// and what the window's updates draw.
#include "WindowTestSupport.h"

#include "server/Decorator.h"
#include "server/DisplayServer.h"
#include "interface/WindowData.h"

#include <Looper.h>
#include <ScrollBar.h>
#include <Slider.h>

#include <cairo.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <thread>

using vorlane::PixelRect;
using windowtest::RecordingView;
using windowtest::WindowTest;
namespace input = vorlane::testing;

namespace {

// Records its hooks; its view's destructor tells when the window is gone.
class HookWindow : public BWindow {
public:
	HookWindow(BRect frame, uint32 flags = 0)
		:
		BWindow(frame, "Hooks", B_TITLED_WINDOW, flags)
	{
	}

	// The window's thread runs the hooks while the test's thread reads the records, so each access
	// to the lists takes fMutex.
	void FrameMoved(BPoint where) override
	{
		std::lock_guard<std::mutex> guard(fMutex);
		fMoves.push_back(where);
	}
	void FrameResized(float width, float height) override
	{
		std::lock_guard<std::mutex> guard(fMutex);
		fSizes.push_back(BPoint(width, height));
	}
	void WindowActivated(bool active) override
	{
		std::lock_guard<std::mutex> guard(fMutex);
		fActivations.push_back(active);
	}
	// Counts the request before answering, so a refused close is recorded too. fAgreeToQuit starts
	// out false, which keeps the window alive until a test agrees to the quit.
	bool QuitRequested() override
	{
		std::lock_guard<std::mutex> guard(fMutex);
		fQuitRequests++;
		return fAgreeToQuit;
	}
	void MessageReceived(BMessage* message) override
	{
		// Runs in the window's thread with the window locked, so fCounter needs no mutex of its
		// own.
		if (message->what == 'incr') {
			fCounter++;
			return;
		}
		if (message->what == 'quit') {
			// Quit() deletes this window, so nothing after it may touch a member.
			Quit();
			return;
		}
		BWindow::MessageReceived(message);
	}

	// The getters return copies made under the mutex, so a test can compare them while the hooks
	// go on recording.
	std::vector<BPoint> Moves()
	{
		std::lock_guard<std::mutex> guard(fMutex);
		return fMoves;
	}
	std::vector<BPoint> Sizes()
	{
		std::lock_guard<std::mutex> guard(fMutex);
		return fSizes;
	}
	std::vector<bool> Activations()
	{
		std::lock_guard<std::mutex> guard(fMutex);
		return fActivations;
	}
	int QuitRequests()
	{
		std::lock_guard<std::mutex> guard(fMutex);
		return fQuitRequests;
	}

	std::mutex fMutex;
	std::vector<BPoint> fMoves;
	std::vector<BPoint> fSizes;
	std::vector<bool> fActivations;
	int fQuitRequests = 0;
	bool fAgreeToQuit = false;
	// Touched under the window's lock only.
	int fCounter = 0;
};

// Signals its destruction.
class Sentinel : public BView {
public:
	// The flag must outlive the view, since the destructor writes through the reference. It is
	// atomic because that destructor may run in the window's thread while the test reads the flag.
	Sentinel(std::atomic<bool>& gone)
		:
		BView(BRect(0, 0, 1, 1), "sentinel", B_FOLLOW_NONE, 0),
		fGone(gone)
	{
	}
	~Sentinel() override { fGone = true; }

	std::atomic<bool>& fGone;
};

// Draws a frame, a filled square and a line, and lets a child spill out.
class PaintedView : public BView {
public:
	PaintedView(BRect frame)
		:
		BView(frame, "painted", B_FOLLOW_NONE, B_WILL_DRAW)
	{
		SetViewColor(255, 255, 255);
	}

	// The coordinates are the view's own. With the view at (10, 10) in its window, the square from
	// 10 to 29 covers window pixels 20 to 39 both ways, because a BRect includes its right and
	// bottom edges.
	void Draw(BRect) override
	{
		SetHighColor(0, 0, 255);
		StrokeRect(Bounds());
		SetHighColor(0, 160, 0);
		FillRect(BRect(10, 10, 29, 29));
		SetHighColor(0, 0, 0);
		MovePenTo(40, 30);
		DrawString("Vorlane");
		// Runs 50 past the right edge on purpose: in a view 120 pixels wide it aims for x = 169,
		// and clipping has to stop it at 119.
		StrokeLine(BPoint(10, 40), BPoint(Bounds().right + 50, 40));
	}
};

::testing::AssertionResult ColorIs(rgb_color expected, rgb_color actual)
{
	// Alpha is left out of the comparison.
	if (expected.red == actual.red && expected.green == actual.green && expected.blue == actual.blue)
		return ::testing::AssertionSuccess();
	return ::testing::AssertionFailure() << "(" << int(actual.red) << "," << int(actual.green)
		<< "," << int(actual.blue) << ") instead of (" << int(expected.red) << ","
		<< int(expected.green) << "," << int(expected.blue) << ")";
}

}

class WindowBasics : public WindowTest {};

TEST_F(WindowBasics, TypesGiveTheirLookAndFeel)
{
	struct Case {
		window_type type;
		window_look look;
		window_feel feel;
		bool modal;
		bool floating;
	};
	const Case cases[] = {
		{B_TITLED_WINDOW, B_TITLED_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL, false, false},
		{B_DOCUMENT_WINDOW, B_DOCUMENT_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL, false, false},
		{B_MODAL_WINDOW, B_MODAL_WINDOW_LOOK, B_MODAL_APP_WINDOW_FEEL, true, false},
		{B_BORDERED_WINDOW, B_BORDERED_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL, false, false},
		{B_FLOATING_WINDOW, B_FLOATING_WINDOW_LOOK, B_FLOATING_APP_WINDOW_FEEL, false, true},
	};
	for (const Case& c : cases) {
		// These windows are never shown. MakeWindow() has listed them, so TearDown() still quits
		// them.
		BWindow* window = MakeWindow(BRect(0, 0, 10, 10), "typed", c.type);
		EXPECT_EQ(c.look, window->Look());
		EXPECT_EQ(c.feel, window->Feel());
		EXPECT_EQ(c.type, window->Type());
		EXPECT_EQ(c.modal, window->IsModal());
		EXPECT_EQ(c.floating, window->IsFloating());
	}
	// Built from a look and a feel instead of a type. This pair belongs to none of the types
	// above, so the window reports itself as untyped.
	BWindow* window = new BWindow(BRect(0, 0, 10, 10), "look", B_NO_BORDER_WINDOW_LOOK,
		B_FLOATING_ALL_WINDOW_FEEL, B_AVOID_FOCUS);
	fWindows.push_back(window);
	EXPECT_EQ(B_UNTYPED_WINDOW, window->Type());
	// Untyped can be reported but not set, while a real type is accepted and brings its feel
	// along, as IsModal() shows below.
	EXPECT_EQ(B_BAD_VALUE, window->SetType(B_UNTYPED_WINDOW));
	EXPECT_EQ(B_OK, window->SetType(B_MODAL_WINDOW));
	EXPECT_TRUE(window->IsModal());
	// A number that no look has, inside the range that the type can hold.
	EXPECT_EQ(B_BAD_VALUE, window->SetLook(static_cast<window_look>(30)));
	EXPECT_STREQ("look", window->Title());
	window->SetTitle("Renamed");
	EXPECT_STREQ("Renamed", window->Title());
	// The title doubles as the looper's name, so renaming changes both.
	EXPECT_STREQ("Renamed", window->Name());
}

TEST_F(WindowBasics, FrameIsTheContentAndMovesAreAnnounced)
{
	HookWindow* window = new HookWindow(BRect(100, 100, 299, 199));
	fWindows.push_back(window);
	// Follows all four sides, so its frame shows whether a resize reaches the children.
	RecordingView* all = new RecordingView(BRect(0, 0, 199, 99), "all", 0, B_FOLLOW_ALL_SIDES);
	window->AddChild(all);
	ShowAndWait(window);

	ASSERT_TRUE(window->Lock());
	EXPECT_EQ(BRect(100, 100, 299, 199), window->Frame());
	EXPECT_EQ(BRect(0, 0, 199, 99), window->Bounds());
	window->MoveTo(200, 150);
	window->ResizeTo(300, 200);
	// Width is right minus left, so ResizeTo(300, 200) at (200, 150) ends at 200 + 300 = 500 and
	// 150 + 200 = 350. The frame and the child's layout must be up to date at once, while the lock
	// is still held.
	EXPECT_EQ(BRect(200, 150, 500, 350), window->Frame());
	EXPECT_EQ(BRect(0, 0, 300, 200), all->Frame());
	window->MoveBy(-10, 5);
	window->ResizeBy(-100, -50);
	window->Unlock();
	// The hooks are called from messages in the window's thread, which can't handle them until the
	// lock is released. Reading the records before the window is idle could find them incomplete.
	ASSERT_TRUE(input::WaitIdle());

	// One entry for each call, in order and with absolute values: MoveBy(-10, 5) from (200, 150)
	// is announced as (190, 155), and ResizeBy(-100, -50) from 300 by 200 as 200 by 150.
	EXPECT_EQ((std::vector<BPoint>{BPoint(200, 150), BPoint(190, 155)}), window->Moves());
	EXPECT_EQ((std::vector<BPoint>{BPoint(300, 200), BPoint(200, 150)}), window->Sizes());

	ASSERT_TRUE(window->Lock());
	// The order is minimum and maximum width, then minimum and maximum height. The present 200 by
	// 150 lies within the limits, so the frame stays as it is.
	window->SetSizeLimits(150, 400, 120, 300);
	EXPECT_EQ(BRect(190, 155, 390, 305), window->Frame());
	window->ResizeTo(1000, 10);
	// Each side is clamped by itself: width 1000 drops to 400, giving 190 + 400 = 590, and height
	// 10 rises to 120, giving 155 + 120 = 275.
	EXPECT_EQ(BRect(190, 155, 590, 275), window->Frame());
	window->Unlock();
}

TEST_F(WindowBasics, ShowStartsTheThreadAndHideNests)
{
	BWindow* window = MakeWindow(BRect(10, 10, 50, 50));
	EXPECT_TRUE(window->IsHidden());
	// A thread number below zero means that the looper isn't running yet; the first Show() starts
	// it.
	EXPECT_LT(window->Thread(), 0);
	ShowAndWait(window);
	EXPECT_GE(window->Thread(), 0);
	ASSERT_TRUE(window->Lock());
	EXPECT_FALSE(window->IsHidden());
	EXPECT_TRUE(window->IsActive());
	// Hides are counted: two hides and one show leave the window hidden, and the second show
	// brings it back.
	window->Hide();
	window->Hide();
	window->Show();
	EXPECT_TRUE(window->IsHidden());
	EXPECT_FALSE(window->IsActive());
	window->Show();
	EXPECT_FALSE(window->IsHidden());
	window->Unlock();
}

TEST_F(WindowBasics, QuitFromAnotherThreadDeletesTheWindowAndViews)
{
	std::atomic<bool> gone{false};
	// Kept out of fWindows, because TearDown() would otherwise lock a window that is already
	// deleted.
	BWindow* window = new BWindow(BRect(0, 0, 50, 50), "Quitter", B_TITLED_WINDOW, 0);
	window->AddChild(new Sentinel(gone));
	window->Show();
	ASSERT_TRUE(input::WaitIdle());
	ASSERT_TRUE(window->Lock());
	// Quit() must be called with the lock held and takes the lock away with the window, so no
	// Unlock() follows. Views and window must be gone when it returns, hence the check without
	// waiting.
	window->Quit();
	EXPECT_TRUE(gone);
	EXPECT_EQ(NULL, input::FindWindow("Quitter"));
}

TEST_F(WindowBasics, QuitFromItsOwnThread)
{
	std::atomic<bool> gone{false};
	HookWindow* window = new HookWindow(BRect(0, 0, 50, 50));
	window->AddChild(new Sentinel(gone));
	window->Show();
	// The messenger names the looper without relying on the pointer, so it can still be asked once
	// the window has deleted itself.
	BMessenger messenger(window);
	ASSERT_EQ(B_OK, messenger.SendMessage('quit'));
	ASSERT_TRUE(input::WaitIdle());
	// Nothing tells this thread when the window's thread has finished deleting, so it polls until
	// the messenger has no target left. The child must be gone by then.
	while (messenger.IsValid())
		std::this_thread::yield();
	EXPECT_TRUE(gone);
}

TEST_F(WindowBasics, CloseBoxAsksTheWindow)
{
	HookWindow* window = new HookWindow(BRect(100, 100, 299, 199));
	fWindows.push_back(window);
	ShowAndWait(window);
	// Asks the server's own decoration code where the close box is, so the test doesn't depend on
	// fixed pixel positions. Title and frame are copied from the window and the other settings
	// keep their defaults.
	vorlane::server::WindowSettings settings;
	settings.title = window->Title();
	settings.frame = window->Frame();
	const BRect box = vorlane::server::DecorationFor(settings).closeBox;
	ASSERT_TRUE(box.IsValid());
	const BPoint center((box.left + box.right) / 2, (box.top + box.bottom) / 2);

	input::Click(center.x, center.y);
	ASSERT_TRUE(input::WaitIdle());
	// The window refuses this first request, so it must have been asked once and still be found by
	// its title.
	EXPECT_EQ(1, window->QuitRequests());
	EXPECT_NE(nullptr, input::FindWindow("Hooks"));

	// A press on the box released elsewhere closes nothing.
	input::MouseTo(center);
	input::Press();
	input::MouseTo(center.x + 40, center.y);
	input::Release();
	ASSERT_TRUE(input::WaitIdle());
	EXPECT_EQ(1, window->QuitRequests());

	{
		BAutolock lock(window);
		// Set under the window's lock, which its thread holds while it handles messages, so the
		// change can't fall into the middle of a quit request.
		window->fAgreeToQuit = true;
	}
	// Made before the click, since the window may be deleted at any moment after it.
	BMessenger messenger(window);
	input::Click(center.x, center.y);
	ASSERT_TRUE(input::WaitIdle());
	while (messenger.IsValid())
		std::this_thread::yield();
	// The window has deleted itself, so its pointer must leave the list before TearDown() walks
	// it.
	fWindows.clear();
}

TEST_F(WindowBasics, LockingFromSeveralThreads)
{
	HookWindow* window = new HookWindow(BRect(0, 0, 50, 50));
	fWindows.push_back(window);
	ShowAndWait(window);

	constexpr int kThreads = 4;
	constexpr int kRounds = 500;
	std::vector<std::thread> threads;
	for (int t = 0; t < kThreads; t++) {
		// A failed ASSERT inside the lambda only ends that thread's function; the test itself
		// carries on to the joins.
		threads.emplace_back([window] {
			for (int i = 0; i < kRounds; i++) {
				ASSERT_TRUE(window->Lock());
				// Re-entrant within the holder.
				ASSERT_TRUE(window->Lock());
				// A plain increment that is correct only if the lock excludes the other threads
				// and the window's own. A lost update would show in the final sum.
				window->fCounter++;
				window->Unlock();
				window->Unlock();
				// Posting needs no lock. The window's thread adds one more for each message, so it
				// competes for the lock with the four threads here.
				window->PostMessage('incr');
			}
		});
	}
	for (std::thread& thread : threads)
		thread.join();
	// The joins only prove that everything was posted; the queued messages must also be handled
	// before the count is final.
	ASSERT_TRUE(input::WaitIdle());
	ASSERT_TRUE(window->Lock());
	// Each round counts twice, once directly and once by message: 2 * 4 * 500 = 4000.
	EXPECT_EQ(2 * kThreads * kRounds, window->fCounter);
	// Only the lock just taken may be counted. A higher number would mean that a nested lock was
	// not released.
	EXPECT_EQ(1, window->CountLocks());
	window->Unlock();
}

TEST_F(WindowBasics, ArchiveRoundTripWithAnUnknownChildLeftOut)
{
	BWindow* window = MakeWindow(BRect(20, 30, 219, 129), "Archived", B_DOCUMENT_WINDOW,
		B_NOT_ZOOMABLE | B_WILL_ACCEPT_FIRST_CLICK);
	window->SetSizeLimits(50, 500, 40, 400);
	// The pulse rate is in microseconds, so this is a tenth of a second.
	window->SetPulseRate(100000);
	BView* box = new BView(BRect(10, 10, 110, 60), "box", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
	box->AddChild(new BView(BRect(5, 5, 20, 20), "inside", B_FOLLOW_NONE, 0));
	window->AddChild(box);
	// Stands between two ordinary children to show that a view with this name is left out of the
	// archive without disturbing the order of the others.
	window->AddChild(new BView(BRect(0, 0, 4, 4), "_handle0", B_FOLLOW_NONE, 0));
	window->AddChild(new BView(BRect(0, 70, 50, 90), "after", B_FOLLOW_BOTTOM, 0));

	BMessage archive;
	// True asks for a deep archive, which includes the child views.
	ASSERT_EQ(B_OK, window->Archive(&archive, true));
	EXPECT_STREQ("BWindow", archive.GetString("class"));
	EXPECT_EQ(BRect(20, 30, 219, 129), archive.GetRect("_frame", BRect()));
	EXPECT_STREQ("Archived", archive.GetString("_title"));
	EXPECT_EQ(B_DOCUMENT_WINDOW_LOOK, archive.GetInt32("_wlook", -1));
	EXPECT_EQ(B_NORMAL_WINDOW_FEEL, archive.GetInt32("_wfeel", -1));
	EXPECT_EQ(B_DOCUMENT_WINDOW, archive.GetInt32("_type", -1));
	EXPECT_EQ(static_cast<int32>(B_NOT_ZOOMABLE | B_WILL_ACCEPT_FIRST_CLICK), archive.GetInt32("_flags", 0));
	EXPECT_EQ(B_CURRENT_WORKSPACE, archive.GetInt32("_wspace", -1));
	EXPECT_EQ(B_DISPLAY_PRIORITY, archive.GetInt32("_prio", 0));
	EXPECT_TRUE(archive.HasInt32("_port_cap"));
	int64 pulse = 0;
	EXPECT_EQ(B_OK, archive.FindInt64("_pulse", &pulse));
	EXPECT_EQ(100000, pulse);
	type_code type;
	int32 count = 0;
	ASSERT_EQ(B_OK, archive.GetInfo("_views", &type, &count));
	// Only \"box\" and \"after\" count here. \"inside\" is stored within the archive of \"box\",
	// and the handle is skipped.
	ASSERT_EQ(2, count);

	// A third child whose class can't be instantiated. Restoring must pass over it and still
	// deliver the window with its other two children.
	BMessage stranger;
	stranger.AddString("class", "NoSuchViewClass");
	stranger.AddRect("_frame", BRect(0, 0, 5, 5));
	archive.AddMessage("_views", &stranger);

	BWindow* copy = dynamic_cast<BWindow*>(instantiate_object(&archive));
	ASSERT_NE(nullptr, copy);
	// The copy belongs to the caller; listing it lets TearDown() quit it like the original.
	fWindows.push_back(copy);
	EXPECT_EQ(window->Frame(), copy->Frame());
	EXPECT_STREQ("Archived", copy->Title());
	EXPECT_EQ(B_DOCUMENT_WINDOW_LOOK, copy->Look());
	EXPECT_EQ(window->Flags(), copy->Flags());
	EXPECT_EQ(100000, copy->PulseRate());
	float limits[4];
	copy->GetSizeLimits(&limits[0], &limits[1], &limits[2], &limits[3]);
	EXPECT_EQ(50, limits[0]);
	EXPECT_EQ(400, limits[3]);
	ASSERT_EQ(2, copy->CountChildren());
	EXPECT_STREQ("box", copy->ChildAt(0)->Name());
	EXPECT_STREQ("after", copy->ChildAt(1)->Name());
	ASSERT_NE(nullptr, copy->FindView("inside"));
	EXPECT_EQ(BRect(5, 5, 20, 20), copy->FindView("inside")->Frame());
	// Nested views must be attached to the copy, not merely created.
	EXPECT_EQ(copy, copy->FindView("inside")->Window());
}

// A failed find gives 0 or an invalid rectangle, so every field an archive may
// leave out must still come back as its default.
TEST_F(WindowBasics, ArchivesWithOnlyTheirClassTakeTheDefaults)
{
	struct Case {
		const char* className;
		// Each check takes over the object it is given: views go into a unique_ptr, while loopers
		// and windows have to end through Quit().
		std::function<void(BArchivable*)> check;
	};
	const Case cases[] = {
		{"BView", [](BArchivable* object) {
			std::unique_ptr<BView> view(dynamic_cast<BView*>(object));
			ASSERT_NE(nullptr, view);
			// A plain BRect() is invalid, with right and bottom at -1, so an unchecked failed find
			// would show here as a different frame.
			EXPECT_EQ(BRect(0, 0, 0, 0), view->Frame());
		}},
		{"BSlider", [](BArchivable* object) {
			std::unique_ptr<BSlider> slider(dynamic_cast<BSlider*>(object));
			ASSERT_NE(nullptr, slider);
			int32 minimum;
			int32 maximum;
			slider->GetLimits(&minimum, &maximum);
			EXPECT_EQ(0, minimum);
			EXPECT_EQ(100, maximum);
		}},
		{"BScrollBar", [](BArchivable* object) {
			std::unique_ptr<BScrollBar> bar(dynamic_cast<BScrollBar*>(object));
			ASSERT_NE(nullptr, bar);
			float smallStep;
			float largeStep;
			bar->GetSteps(&smallStep, &largeStep);
			EXPECT_EQ(1, smallStep);
			EXPECT_EQ(10, largeStep);
		}},
		{"BLooper", [](BArchivable* object) {
			BLooper* looper = dynamic_cast<BLooper*>(object);
			ASSERT_NE(nullptr, looper);
			BMessage archive;
			// The looper's values are read through a fresh archive, filled before Quit() because
			// the pointer is dead afterwards. EXPECT rather than ASSERT makes sure that Quit() is
			// still reached on failure.
			EXPECT_EQ(B_OK, looper->Archive(&archive));
			looper->Quit();
			EXPECT_EQ(B_NORMAL_PRIORITY, archive.GetInt32("_prio", 0));
			EXPECT_EQ(B_LOOPER_PORT_DEFAULT_CAPACITY, archive.GetInt32("_port_cap", 0));
		}},
		{"BWindow", [this](BArchivable* object) {
			BWindow* window = dynamic_cast<BWindow*>(object);
			ASSERT_NE(nullptr, window);
			fWindows.push_back(window);
			EXPECT_STREQ("", window->Title());
			EXPECT_EQ(0, window->Bounds().Width());
			BMessage archive;
			EXPECT_EQ(B_OK, window->Archive(&archive, false));
			// A bare archive gives normal priority, unlike a window made by its constructor, which
			// archives display priority in the round trip test.
			EXPECT_EQ(B_NORMAL_PRIORITY, archive.GetInt32("_prio", 0));
		}},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.className);
		BMessage archive;
		archive.AddString("class", c.className);
		// An ASSERT that fails in a check leaves only that lambda, so the remaining classes are
		// still tried.
		c.check(instantiate_object(&archive));
	}
}

TEST_F(WindowBasics, KeysWithoutTheirBytesReachTheFocusAsNoBytes)
{
	BWindow* window = MakeWindow(BRect(40, 40, 239, 139));
	auto* view = new RecordingView(BRect(0, 0, 100, 50), "keys");
	window->AddChild(view);
	ShowAndWait(window);
	{
		BAutolock lock(window);
		// Key messages posted to the window go to its focus view, so without this the view would
		// record nothing.
		view->MakeFocus(true);
	}
	BMessage down(B_KEY_DOWN);
	// Carries the single \"byte\" but no \"bytes\" string; the key up below carries no fields at
	// all. Both must arrive as a length of zero.
	down.AddInt8("byte", 'a');
	ASSERT_EQ(B_OK, window->PostMessage(&down));
	BMessage up(B_KEY_UP);
	ASSERT_EQ(B_OK, window->PostMessage(&up));
	// Messages are handled in the order they were posted, so once the key up is recorded the key
	// down is too.
	EXPECT_TRUE(view->WaitFor([](const windowtest::Event& event) { return event.what == B_KEY_UP; }));
	const std::vector<windowtest::Event> downs = view->Events(B_KEY_DOWN);
	ASSERT_EQ(1u, downs.size());
	EXPECT_EQ("", downs[0].bytes);
	EXPECT_EQ("", view->Events(B_KEY_UP).at(0).bytes);
}

TEST_F(WindowBasics, ArchiveValuesThatNameNothingGiveTheDefaults)
{
	const float nan = std::numeric_limits<float>::quiet_NaN();
	struct Case {
		const char* name;
		BRect frame;
		int32 type;
		int32 look;
		int32 feel;
		// Finite coordinates are kept even beyond the range of int32, such as 3e9, while a frame
		// with a NaN or an infinity is replaced as a whole by the zero rectangle.
		BRect expectedFrame;
	} cases[] = {
		{"unknown numbers", BRect(10, 20, 110, 120), 99, 42, -5, BRect(10, 20, 110, 120)},
		{"huge numbers", BRect(0, 0, 3e9F, 3e9F), INT32_MAX, INT32_MIN, INT32_MAX,
			BRect(0, 0, 3e9F, 3e9F)},
		{"frame not a number", BRect(nan, 0, 100, nan), 0, 0, 0, BRect(0, 0, 0, 0)},
		{"infinite frame", BRect(0, 0, INFINITY, 100), 0, 0, 0, BRect(0, 0, 0, 0)},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		BMessage archive;
		archive.AddString("class", "BWindow");
		archive.AddRect("_frame", c.frame);
		archive.AddInt32("_type", c.type);
		archive.AddInt32("_wlook", c.look);
		archive.AddInt32("_wfeel", c.feel);
		BWindow* window = dynamic_cast<BWindow*>(instantiate_object(&archive));
		ASSERT_NE(nullptr, window);
		fWindows.push_back(window);
		EXPECT_EQ(B_TITLED_WINDOW_LOOK, window->Look());
		EXPECT_EQ(B_NORMAL_WINDOW_FEEL, window->Feel());
		EXPECT_EQ(c.expectedFrame, window->Frame());
		// Reading the values back isn't enough: the window must also get through being shown,
		// drawn and captured with such a frame.
		ShowAndWait(window);
		EXPECT_TRUE(windowtest::Snapshot(window, "archived_window.png").Valid());
	}
}

TEST_F(WindowBasics, PulseReachesTheViewsThatNeedIt)
{
	struct PulseView : public BView {
		PulseView(uint32 flags)
			:
			BView(BRect(0, 0, 10, 10), "pulse", B_FOLLOW_NONE, flags)
		{
		}
		void Pulse() override
		{
			std::lock_guard<std::mutex> guard(mutex);
			pulses++;
			changed.notify_all();
		}
		bool WaitForPulses(int count)
		{
			std::unique_lock<std::mutex> guard(mutex);
			// The predicate is checked before waiting, so pulses that came earlier count, and a
			// timeout after five seconds returns false instead of hanging the test.
			return changed.wait_for(guard, std::chrono::seconds(5), [&] { return pulses >= count; });
		}
		std::mutex mutex;
		std::condition_variable changed;
		int pulses = 0;
	};
	BWindow* window = MakeWindow(BRect(0, 0, 50, 50));
	// 20000 microseconds, so three pulses need about 60 ms, far below the five second limit.
	window->SetPulseRate(20000);
	PulseView* needy = new PulseView(B_PULSE_NEEDED);
	PulseView* idle = new PulseView(0);
	window->AddChild(needy);
	window->AddChild(idle);
	window->Show();
	EXPECT_TRUE(needy->WaitForPulses(3));
	// Holding the window's lock keeps its thread out of Pulse(), so the count can be read without
	// the view's mutex. The other view has had three pulses by now, so a zero here means that this
	// one was passed over.
	ASSERT_TRUE(window->Lock());
	EXPECT_EQ(0, idle->pulses);
	window->Unlock();
}

class WindowDrawing : public WindowTest {};

TEST_F(WindowDrawing, ViewsAreFilledThenDrawnClippedToWhatShows)
{
	BWindow* window = MakeWindow(BRect(100, 80, 339, 239), "Painted");
	// Has no B_WILL_DRAW, yet its view colour must be filled in.
	BView* panel = new BView(BRect(0, 0, 239, 159), "panel", B_FOLLOW_ALL_SIDES, 0);
	panel->SetViewColor(216, 216, 216);
	window->AddChild(panel);
	PaintedView* painted = new PaintedView(BRect(10, 10, 129, 69));
	panel->AddChild(painted);
	// A child that reaches out of its parent shows only inside it.
	BView* spill = new BView(BRect(100, 40, 200, 100), "spill", B_FOLLOW_NONE, 0);
	spill->SetViewColor(255, 0, 0);
	// At (10, 10) in the window, the parent ends at (129, 69). The child would cover (110, 50) to
	// (210, 110), so only its part up to (129, 69) may show.
	painted->AddChild(spill);
	// Black 5 by 5 handle that draws nothing: the fill alone shows it.
	BView* handle = new BView(BRect(140, 10, 144, 14), "_handle0", B_FOLLOW_NONE, B_WILL_DRAW);
	handle->SetViewColor(0, 0, 0);
	panel->AddChild(handle);
	BView* hidden = new BView(BRect(150, 10, 200, 60), "hidden", B_FOLLOW_NONE, 0);
	hidden->SetViewColor(255, 0, 255);
	hidden->Hide();
	panel->AddChild(hidden);
	BView* clear = new BView(BRect(10, 90, 60, 140), "clear", B_FOLLOW_NONE, 0);
	// A transparent view is not filled, so the panel's grey stays visible through it.
	clear->SetViewColor(B_TRANSPARENT_COLOR);
	panel->AddChild(clear);
	RecordingView* drawn = new RecordingView(BRect(160, 90, 220, 140), "drawn");
	drawn->SetViewColor(255, 255, 0);
	panel->AddChild(drawn);
	ShowAndWait(window);

	const windowtest::Snapshot pixels(window, "window_snapshot.png");
	ASSERT_TRUE(pixels.Valid());
	// Both edges count: 339 - 100 + 1 = 240 and 239 - 80 + 1 = 160.
	EXPECT_EQ(240, pixels.Width());
	EXPECT_EQ(160, pixels.Height());

	EXPECT_TRUE(ColorIs(make_color(216, 216, 216), pixels.At(5, 5)));
	// Window pixel (10, 10) is the painted view's own (0, 0), a corner of its blue frame; (11, 11)
	// is already the white fill inside it.
	EXPECT_TRUE(ColorIs(make_color(0, 0, 255), pixels.At(10, 10)));
	EXPECT_TRUE(ColorIs(make_color(0, 0, 255), pixels.At(10, 69)));
	EXPECT_TRUE(ColorIs(make_color(255, 255, 255), pixels.At(11, 11)));
	EXPECT_TRUE(ColorIs(make_color(0, 160, 0), pixels.At(20, 20)));
	EXPECT_TRUE(ColorIs(make_color(0, 160, 0), pixels.At(39, 39)));
	EXPECT_TRUE(ColorIs(make_color(255, 255, 255), pixels.At(40, 40)));
	EXPECT_TRUE(ColorIs(make_color(0, 0, 0), pixels.At(60, 50)));
	EXPECT_TRUE(ColorIs(make_color(216, 216, 216), pixels.At(135, 50))) << "line beyond its view";
	EXPECT_TRUE(ColorIs(make_color(255, 0, 0), pixels.At(115, 55)));
	EXPECT_TRUE(ColorIs(make_color(216, 216, 216), pixels.At(115, 75))) << "child outside its parent";
	EXPECT_TRUE(ColorIs(make_color(0, 0, 0), pixels.At(140, 10)));
	EXPECT_TRUE(ColorIs(make_color(0, 0, 0), pixels.At(144, 14)));
	EXPECT_TRUE(ColorIs(make_color(216, 216, 216), pixels.At(145, 15)));
	EXPECT_TRUE(ColorIs(make_color(216, 216, 216), pixels.At(170, 30))) << "hidden view";
	EXPECT_TRUE(ColorIs(make_color(216, 216, 216), pixels.At(30, 110))) << "transparent view";
	EXPECT_TRUE(ColorIs(make_color(255, 255, 0), pixels.At(190, 110)));
	// Exactly one draw, with the view's whole bounds in its own coordinates: 220 - 160 = 60 and
	// 140 - 90 = 50.
	EXPECT_EQ((std::vector<BRect>{BRect(0, 0, 60, 50)}), drawn->Updates());

	// An invalidated rectangle comes back as the update rectangle, and only the
	// views it touches draw.
	drawn->Clear();
	ASSERT_TRUE(window->Lock());
	drawn->Invalidate(BRect(10, 10, 20, 15));
	// The lock holds the update back, so the window must still report it as pending.
	EXPECT_TRUE(window->NeedsUpdate());
	window->Unlock();
	ASSERT_TRUE(input::WaitIdle());
	EXPECT_EQ((std::vector<BRect>{BRect(10, 10, 20, 15)}), drawn->Updates());

	ASSERT_TRUE(window->Lock());
	hidden->Show();
	// Cleared while the lock is held, so that whatever is recorded afterwards comes from the
	// changes made here. Neither the newly shown view nor the invalidated corner touches this one.
	drawn->Clear();
	panel->Invalidate(BRect(0, 0, 10, 10));
	window->Unlock();
	ASSERT_TRUE(input::WaitIdle());
	EXPECT_TRUE(drawn->Updates().empty());

	const windowtest::Snapshot after(window, "window_snapshot.png");
	EXPECT_TRUE(ColorIs(make_color(255, 0, 255), after.At(170, 30)));

	const windowtest::Snapshot screen(NULL, "screen_snapshot.png");
	ASSERT_TRUE(screen.Valid());
	EXPECT_EQ(1024, screen.Width());
	EXPECT_EQ(768, screen.Height());
	EXPECT_TRUE(ColorIs(ui_color(B_DESKTOP_COLOR), screen.At(1000, 700)));
	// Screen pixels are the window's content pixels shifted by its origin (100, 80).
	EXPECT_TRUE(ColorIs(make_color(0, 160, 0), screen.At(100 + 20, 80 + 20)));
	// Fifteen pixels above the content's top at y = 80, so this pixel belongs to the window's tab.
	EXPECT_TRUE(ColorIs(ui_color(B_WINDOW_TAB_COLOR), screen.At(115, 65)));
	// The PNG file holds what the capture holds.
	cairo_surface_t* file = cairo_image_surface_create_from_png("window_snapshot.png");
	ASSERT_EQ(CAIRO_STATUS_SUCCESS, cairo_surface_status(file));
	// The later snapshot replaced the earlier file of the same name, so the file is compared with
	// that one.
	EXPECT_EQ(after.Width(), cairo_image_surface_get_width(file));
	uint32 stored;
	// Row 30, column 170, at four bytes a pixel. Rows are found by the stride, which may be larger
	// than the width times four.
	memcpy(&stored, cairo_image_surface_get_data(file) + 30 * cairo_image_surface_get_stride(file)
		+ 170 * 4, 4);
	// Opaque magenta as alpha, red, green and blue from the highest byte down: the colour of the
	// view that was hidden before.
	EXPECT_EQ(0xffff00ffu, stored);
	cairo_surface_destroy(file);

	EXPECT_EQ(B_BAD_VALUE, input::SnapshotWindow(NULL, "never.png"));
	EXPECT_EQ(B_ERROR, input::SnapshotScreen("/nonexistent-directory/screen.png"));
}

TEST_F(WindowDrawing, DrawingOutsideAnUpdateShowsAfterwards)
{
	BWindow* window = MakeWindow(BRect(0, 0, 99, 99), "Direct");
	BView* view = new BView(BRect(0, 0, 99, 99), "view", B_FOLLOW_ALL_SIDES, 0);
	BView* child = new BView(BRect(50, 50, 99, 99), "child", B_FOLLOW_NONE, 0);
	child->SetViewColor(0, 0, 255);
	view->AddChild(child);
	window->AddChild(view);
	ShowAndWait(window);

	ASSERT_TRUE(window->Lock());
	view->SetHighColor(255, 0, 0);
	// Drawn from the test's thread, not from Draw(). The rectangle covers the child's area as
	// well, but clipping must leave the child's blue alone.
	view->FillRect(view->Bounds());
	window->Unlock();
	ASSERT_TRUE(input::WaitIdle());

	const windowtest::Snapshot pixels(window, "direct_snapshot.png");
	ASSERT_TRUE(pixels.Valid());
	EXPECT_TRUE(ColorIs(make_color(255, 0, 0), pixels.At(10, 10)));
	EXPECT_TRUE(ColorIs(make_color(0, 0, 255), pixels.At(70, 70))) << "children are cut out";
}

TEST_F(WindowDrawing, AWindowLargerThanTheScreenKeepsOnlyWhatTheScreenShows)
{
	BWindow* window = MakeWindow(BRect(0, 0, 29999, 29999), "Huge");
	BView* nearCorner = new BView(BRect(100, 100, 199, 199), "near", B_FOLLOW_NONE, 0);
	nearCorner->SetViewColor(255, 0, 0);
	window->AddChild(nearCorner);
	BView* farAway = new BView(BRect(20100, 20100, 20199, 20199), "far", B_FOLLOW_NONE, 0);
	farAway->SetViewColor(0, 0, 255);
	window->AddChild(farAway);
	ShowAndWait(window);

	// In the window's content coordinates with both edges included, so this is 1024 by 768 pixels:
	// the part of the 30000 by 30000 window that the screen shows.
	const PixelRect cornerArea = {0, 0, 1023, 767};
	ASSERT_TRUE(window->Lock());
	EXPECT_EQ(cornerArea, vorlane::WindowAccess::Of(window).backingArea);
	window->Unlock();
	const windowtest::Snapshot content(window, "huge_window_snapshot.png");
	EXPECT_EQ(1024, content.Width());
	EXPECT_EQ(768, content.Height());
	EXPECT_TRUE(ColorIs(make_color(255, 0, 0), content.At(150, 150)));

	// Moved so that its far part is on the screen: the store follows, and so does
	// drawing outside an update.
	ASSERT_TRUE(window->Lock());
	// Screen pixel (x, y) now shows content pixel (x + 20000, y + 20000), so the far view, at
	// 20100 in the content, appears at 100 to 199 on the screen.
	window->MoveTo(-20000, -20000);
	window->Unlock();
	ASSERT_TRUE(input::WaitIdle());
	const PixelRect farArea = {20000, 20000, 21023, 20767};
	ASSERT_TRUE(window->Lock());
	EXPECT_EQ(farArea, vorlane::WindowAccess::Of(window).backingArea);
	window->Unlock();
	const windowtest::Snapshot moved(NULL, "huge_window_screen.png");
	EXPECT_TRUE(ColorIs(make_color(0, 0, 255), moved.At(150, 150)));

	ASSERT_TRUE(window->Lock());
	farAway->SetHighColor(0, 160, 0);
	// Fills only the view's left half, screen columns 100 to 149. Column 120 must turn green and
	// column 180 keep the earlier blue, which shows that the drawing lands at the right offset in
	// the moved store.
	farAway->FillRect(BRect(0, 0, 49, 99));
	window->Unlock();
	ASSERT_TRUE(input::WaitIdle());
	const windowtest::Snapshot drawn(NULL, "huge_window_screen.png");
	EXPECT_TRUE(ColorIs(make_color(0, 160, 0), drawn.At(120, 150)));
	EXPECT_TRUE(ColorIs(make_color(0, 0, 255), drawn.At(180, 150)));
}

TEST_F(WindowDrawing, ViewsFarAwayOrNotANumberDrawNothing)
{
	const float nan = std::numeric_limits<float>::quiet_NaN();
	BWindow* window = MakeWindow(BRect(10, 10, 109, 109), "Far");
	BView* panel = new BView(BRect(0, 0, 99, 99), "panel", B_FOLLOW_ALL_SIDES, 0);
	panel->SetViewColor(216, 216, 216);
	window->AddChild(panel);
	// Frames outside the range of int32 on either side, and one with NaN edges. At 5e9
	// neighbouring floats lie 512 apart, so adding 10 changes nothing and the last frame has a
	// width of zero.
	for (BRect frame : {BRect(1e30F, 1e30F, 2e30F, 2e30F), BRect(-3e9F, -3e9F, -2e9F, -2e9F),
			BRect(nan, 0, 50, nan), BRect(5e9F, 0, 5e9F + 10, 10)}) {
		BView* view = new BView(frame, "far", B_FOLLOW_NONE, B_WILL_DRAW);
		view->SetViewColor(255, 0, 0);
		panel->AddChild(view);
	}
	ShowAndWait(window);
	ASSERT_TRUE(window->Lock());
	// ChildAt() gives NULL past the last child, which ends the loop.
	for (int32 i = 0; BView* view = panel->ChildAt(i); i++) {
		view->SetHighColor(0, 0, 255);
		// Covers the second way to the pixels: direct drawing must leave no mark either, and the
		// invalidation then sends the same frames through another update.
		view->FillRect(view->Bounds());
		view->Invalidate();
	}
	window->Unlock();
	ASSERT_TRUE(input::WaitIdle());

	const windowtest::Snapshot pixels(window, "far_views_snapshot.png");
	// Red here would come from a view's fill and blue from the direct drawing; only the panel's
	// grey means that neither reached the window.
	EXPECT_TRUE(ColorIs(make_color(216, 216, 216), pixels.At(50, 50)));
}
