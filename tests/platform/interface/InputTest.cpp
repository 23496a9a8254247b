// Input through the display: which view gets a click and in which coordinates,
// transit, capture, clicks, activation, focus and keys, modal windows, and a drag
// loop that polls the mouse while the test moves it.
#include "WindowTestSupport.h"

#include <Button.h>
#include <MenuBar.h>
#include <MessageFilter.h>

#include "server/DisplayServer.h"

#include <atomic>
#include <thread>

using windowtest::Event;
using windowtest::RecordingView;
using windowtest::WindowTest;
namespace input = vorlane::testing;

namespace {

// Records the handler that the window picked for each input message, as a
// design surface that intercepts DispatchMessage sees it.
class DispatchWindow : public BWindow {
public:
	DispatchWindow(BRect frame, const char* title = "Dispatch", uint32 flags = 0,
		window_type type = B_TITLED_WINDOW)
		:
		BWindow(frame, title, type, flags)
	{
	}

	// Notes the target before passing the message on. The guard ends with the case block, so the
	// base class dispatches without the mutex held and a handler is free to take its time.
	void DispatchMessage(BMessage* message, BHandler* handler) override
	{
		switch (message->what) {
			case B_MOUSE_DOWN:
			case B_MOUSE_UP:
			case B_KEY_DOWN: {
				std::lock_guard<std::mutex> guard(fMutex);
				fTargets.push_back({message->what, handler});
				break;
			}
		}
		BWindow::DispatchMessage(message, handler);
	}

	void MessageReceived(BMessage* message) override
	{
		// Counts the 'save' messages that a shortcut or a button sends to the window. Everything
		// else goes on to the base class.
		if (message->what == 'save') {
			std::lock_guard<std::mutex> guard(fMutex);
			fSaves++;
			return;
		}
		BWindow::MessageReceived(message);
	}

	// Returns a copy in the order of dispatch, so the test can look at it while the window goes on
	// recording.
	std::vector<std::pair<uint32, BHandler*>> Targets(uint32 what)
	{
		std::lock_guard<std::mutex> guard(fMutex);
		std::vector<std::pair<uint32, BHandler*>> targets;
		for (const auto& target : fTargets) {
			if (target.first == what)
				targets.push_back(target);
		}
		return targets;
	}

	int Saves()
	{
		std::lock_guard<std::mutex> guard(fMutex);
		return fSaves;
	}

private:
	// The window's thread writes the records and the test's thread reads them, so both go through
	// this mutex.
	std::mutex fMutex;
	// Plain pointers, not owned: an entry may outlive its view, as when a test deletes one, so
	// they may be compared but not followed.
	std::vector<std::pair<uint32, BHandler*>> fTargets;
	int fSaves = 0;
};

// Sees the view's mouse moves before the view does, as a tool tip's filter does.
class TransitFilter : public BMessageFilter {
public:
	TransitFilter()
		:
		BMessageFilter(B_ANY_DELIVERY, B_LOCAL_SOURCE, B_MOUSE_MOVED)
	{
	}

	filter_result Filter(BMessage* message, BHandler**) override
	{
		std::lock_guard<std::mutex> guard(fMutex);
		// The -1 defaults make a missing field show up in the comparisons instead of passing for a
		// real value.
		fTransits.push_back(message->GetInt32("be:transit", -1));
		fWhere.push_back(message->GetPoint("be:view_where", BPoint(-1, -1)));
		// Lets the message go on, so the view records the same moves.
		return B_DISPATCH_MESSAGE;
	}

	// The records are public, so a test that reads them must hold this mutex itself.
	std::mutex fMutex;
	std::vector<int32> fTransits;
	std::vector<BPoint> fWhere;
};

// Tracks the mouse the way the design surface drags a view: an outline, then a
// poll every 30 ms until the buttons are up.
class DragView : public RecordingView {
public:
	DragView(BRect frame)
		:
		RecordingView(frame, "drag")
	{
	}

	// Runs in the window's thread and does not return until the buttons are up, so the window
	// handles no other message meanwhile. What the test learns, it learns through the fields under
	// fMutex.
	void MouseDown(BPoint where) override
	{
		// Tracking begins before the press is recorded, so a test that has seen the press can
		// count on the outline.
		BeginRectTracking(Bounds(), B_TRACK_WHOLE_RECT);
		RecordingView::MouseDown(where);
		uint32 buttons = B_PRIMARY_MOUSE_BUTTON;
		BPoint point = where;
		while (buttons != 0) {
			snooze(30000);
			// The first call takes pending mouse messages from the queue, the second asks for the
			// current state. The second answer overwrites the first, so the recorded point and the
			// end of the loop depend on it.
			GetMouse(&point, &buttons, true);
			GetMouse(&point, &buttons, false);
			// Held to the end of this round and not during the snooze, so a waiting test can get
			// in between polls.
			std::lock_guard<std::mutex> guard(fMutex);
			// Stored in screen coordinates, the ones in which the test moves the mouse.
			fPolls.push_back(ConvertToScreen(point));
			fChanged.notify_all();
		}
		// The tracking ends before fLoopEnded is set, so once LoopEnded is true the view has
		// already asked for its outline to go.
		EndRectTracking();
		std::lock_guard<std::mutex> guard(fMutex);
		fLoopEnded = true;
		fChanged.notify_all();
	}

	// Waits until the latest poll is at the given point; points passed on the way do not count.
	// Gives up after five seconds and returns false.
	bool WaitForPoll(BPoint screenPoint)
	{
		std::unique_lock<std::mutex> guard(fMutex);
		return fChanged.wait_for(guard, std::chrono::seconds(5), [&] {
			return !fPolls.empty() && fPolls.back() == screenPoint;
		});
	}

	bool LoopEnded()
	{
		std::lock_guard<std::mutex> guard(fMutex);
		return fLoopEnded;
	}

	std::vector<BPoint> fPolls;
	bool fLoopEnded = false;
};

// Reduces the events to their transits, so that a test can compare the whole sequence, order and
// length included.
std::vector<uint32> Transits(const std::vector<Event>& events)
{
	std::vector<uint32> transits;
	for (const Event& event : events)
		transits.push_back(event.transit);
	return transits;
}

}

class Input : public WindowTest {};

TEST_F(Input, FrontmostVisibleViewGetsTheClickInItsCoordinates)
{
	DispatchWindow* window = new DispatchWindow(BRect(100, 100, 399, 299));
	fWindows.push_back(window);
	RecordingView* back = new RecordingView(BRect(10, 10, 110, 60), "back");
	// Overlaps "back" from x 50 to 110 and y 20 to 60. It is added later and so lies in front.
	RecordingView* front = new RecordingView(BRect(50, 20, 150, 70), "front");
	RecordingView* nested = new RecordingView(BRect(5, 30, 25, 45), "nested");
	RecordingView* under = new RecordingView(BRect(200, 10, 250, 60), "under");
	// Has the same frame as "under" and would lie in front of it, but is hidden below, so clicks
	// must pass it by.
	RecordingView* hidden = new RecordingView(BRect(200, 10, 250, 60), "hidden");
	window->AddChild(back);
	window->AddChild(front);
	front->AddChild(nested);
	window->AddChild(under);
	window->AddChild(hidden);
	hidden->Hide();
	ShowAndWait(window);

	// The content starts at (100, 100) on the screen, so this is (60, 30) in the window, where
	// both views lie, and (10, 10) in "front".
	input::Click(160, 130);
	// Given as window offsets: (55, 55) is (5, 35) in "front" and (0, 5) in "nested", on its left
	// edge, which still belongs to the view.
	input::Click(105 + 50, 100 + 20 + 35);
	input::Click(320, 120);
	input::Click(115, 115);
	input::Click(350, 250);
	// The input is handled in the window's thread, so the records are complete only once
	// everything has been worked off.
	ASSERT_TRUE(input::WaitIdle());

	ASSERT_EQ(1u, front->Events(B_MOUSE_DOWN).size());
	EXPECT_EQ(BPoint(10, 10), front->Events(B_MOUSE_DOWN)[0].where);
	EXPECT_EQ(BPoint(10, 10), front->Events(B_MOUSE_DOWN)[0].viewWhere);
	EXPECT_EQ(BPoint(10, 10), front->Events(B_MOUSE_UP)[0].where);
	ASSERT_EQ(1u, nested->Events(B_MOUSE_DOWN).size());
	EXPECT_EQ(BPoint(0, 5), nested->Events(B_MOUSE_DOWN)[0].where);
	EXPECT_TRUE(hidden->Events(B_MOUSE_DOWN).empty());
	ASSERT_EQ(1u, under->Events(B_MOUSE_DOWN).size());
	EXPECT_EQ(BPoint(20, 10), under->Events(B_MOUSE_DOWN)[0].where);
	ASSERT_EQ(1u, back->Events(B_MOUSE_DOWN).size());
	EXPECT_EQ(BPoint(5, 5), back->Events(B_MOUSE_DOWN)[0].where);

	const auto targets = window->Targets(B_MOUSE_DOWN);
	// The order of the targets is the order of the clicks, which lets the indices below name them.
	ASSERT_EQ(5u, targets.size());
	EXPECT_EQ(front, targets[0].second);
	EXPECT_EQ(nested, targets[1].second);
	EXPECT_EQ(under, targets[2].second);
	EXPECT_EQ(back, targets[3].second);
	EXPECT_EQ(window, targets[4].second) << "the bare window";

	// The window must be locked while its views are looked up from the test's thread.
	ASSERT_TRUE(window->Lock());
	EXPECT_EQ(front, window->FindView(BPoint(60, 30)));
	EXPECT_EQ(nested, window->FindView(BPoint(60, 55)));
	EXPECT_EQ(under, window->FindView(BPoint(220, 20)));
	// Inside the window but on no view; the next point lies outside the window. Both give NULL,
	// never the window itself.
	EXPECT_EQ(NULL, window->FindView(BPoint(250, 150)));
	EXPECT_EQ(NULL, window->FindView(BPoint(-5, 5)));
	window->Unlock();
}

TEST_F(Input, TransitsTellEnteringStayingAndLeaving)
{
	BWindow* window = MakeWindow(BRect(100, 100, 299, 199));
	RecordingView* left = new RecordingView(BRect(10, 10, 60, 60), "left");
	RecordingView* right = new RecordingView(BRect(70, 10, 120, 60), "right");
	TransitFilter* filter = new TransitFilter;
	left->AddFilter(filter);
	window->AddChild(left);
	window->AddChild(right);
	ShowAndWait(window);

	// In the window but beside both views, so neither hears of it. On the screen "left" starts at
	// (110, 110) and "right" at (170, 110).
	input::MouseTo(105, 105);
	input::MouseTo(120, 120);
	input::MouseTo(130, 130);
	// One move from view to view: "left" gets its exit and "right" its entry.
	input::MouseTo(180, 120);
	input::MouseTo(190, 125);
	// Leaves the window altogether, which must still send "right" its exit.
	input::MouseTo(600, 600);
	ASSERT_TRUE(input::WaitIdle());

	EXPECT_EQ((std::vector<uint32>{B_ENTERED_VIEW, B_INSIDE_VIEW, B_EXITED_VIEW}),
		Transits(left->Events(B_MOUSE_MOVED)));
	EXPECT_EQ((std::vector<uint32>{B_ENTERED_VIEW, B_INSIDE_VIEW, B_EXITED_VIEW}),
		Transits(right->Events(B_MOUSE_MOVED)));
	EXPECT_EQ(BPoint(10, 10), left->Events(B_MOUSE_MOVED)[0].where);
	// The pointer is at (180, 120) by then, which is (70, 10) counted from the corner of "left" at
	// (110, 110), beyond its bounds.
	EXPECT_EQ(BPoint(70, 10), left->Events(B_MOUSE_MOVED)[2].where) << "the exit is in its coordinates";
	EXPECT_EQ(BPoint(10, 10), right->Events(B_MOUSE_MOVED)[0].where);
	{
		std::lock_guard<std::mutex> guard(filter->fMutex);
		EXPECT_EQ((std::vector<int32>{B_ENTERED_VIEW, B_INSIDE_VIEW, B_EXITED_VIEW}), filter->fTransits);
		// The second move, to (130, 130), as seen by the filter: already in the view's
		// coordinates.
		EXPECT_EQ(BPoint(20, 20), filter->fWhere[1]);
	}
	ASSERT_TRUE(window->Lock());
	EXPECT_EQ(NULL, window->LastMouseMovedView());
	window->Unlock();
}

TEST_F(Input, ThePressCapturesThePointerUntilTheRelease)
{
	BWindow* window = MakeWindow(BRect(100, 100, 299, 199));
	RecordingView* left = new RecordingView(BRect(10, 10, 60, 60), "left");
	RecordingView* right = new RecordingView(BRect(70, 10, 120, 60), "right");
	window->AddChild(left);
	window->AddChild(right);
	ShowAndWait(window);

	input::MouseTo(120, 120);
	// From here to the release the pointer crosses "right", leaves the window, comes back and
	// leaves again, and "left" must get all of it.
	input::Press();
	input::MouseTo(180, 120);
	input::MouseTo(500, 500);
	input::MouseTo(130, 130);
	input::MouseTo(600, 600);
	input::Release();
	ASSERT_TRUE(input::WaitIdle());

	EXPECT_TRUE(right->Events().empty());
	// The first move outside is an exit and the next one is "outside"; coming back counts as
	// entering again.
	EXPECT_EQ((std::vector<uint32>{B_ENTERED_VIEW, B_EXITED_VIEW, B_OUTSIDE_VIEW, B_ENTERED_VIEW,
		B_EXITED_VIEW}), Transits(left->Events(B_MOUSE_MOVED)));
	const auto moves = left->Events(B_MOUSE_MOVED);
	// The move to (500, 500) less the view's corner at (110, 110): captured moves keep the view's
	// coordinates even outside the window.
	EXPECT_EQ(BPoint(390, 390), moves[2].where);
	EXPECT_EQ(B_PRIMARY_MOUSE_BUTTON, moves[2].buttons);
	const auto ups = left->Events(B_MOUSE_UP);
	ASSERT_EQ(1u, ups.size());
	EXPECT_EQ(BPoint(490, 490), ups[0].where);
	// The buttons in a release are those still held, here none.
	EXPECT_EQ(0, ups[0].buttons);

	// After the release the pointer belongs to what is under it again.
	input::MouseTo(180, 120);
	ASSERT_TRUE(input::WaitIdle());
	EXPECT_EQ(1u, right->Events(B_MOUSE_MOVED).size());
}

TEST_F(Input, ClicksCountNearbyPresses)
{
	BWindow* window = MakeWindow(BRect(100, 100, 299, 199));
	RecordingView* view = new RecordingView(BRect(0, 0, 199, 99), "view");
	window->AddChild(view);
	ShowAndWait(window);

	// The double click gives counts 1 and 2. The next press is 2 pixels away and counts as 3; the
	// one at x 190 is too far and starts again at 1; the last changes the button, which also
	// starts again.
	input::DoubleClick(150, 150);
	input::Click(152, 151);
	input::Click(190, 150);
	input::Click(190, 150, B_SECONDARY_MOUSE_BUTTON);
	ASSERT_TRUE(input::WaitIdle());
	std::vector<int32> clicks;
	std::vector<int32> buttons;
	for (const Event& event : view->Events(B_MOUSE_DOWN)) {
		clicks.push_back(event.clicks);
		buttons.push_back(event.buttons);
	}
	EXPECT_EQ((std::vector<int32>{1, 2, 3, 1, 1}), clicks);
	EXPECT_EQ((std::vector<int32>{1, 1, 1, 1, 2}), buttons);
}

TEST_F(Input, AClickInAnInactiveWindowOnlyActivatesIt)
{
	BWindow* first = MakeWindow(BRect(50, 50, 149, 149), "First");
	RecordingView* firstView = new RecordingView(BRect(0, 0, 99, 99), "view");
	first->AddChild(firstView);
	// This flag makes the window take the click that activates it, unlike "First".
	BWindow* eager = MakeWindow(BRect(300, 50, 399, 149), "Eager", B_TITLED_WINDOW,
		B_WILL_ACCEPT_FIRST_CLICK);
	RecordingView* eagerView = new RecordingView(BRect(0, 0, 99, 99), "view");
	eager->AddChild(eagerView);
	BWindow* last = MakeWindow(BRect(600, 50, 699, 149), "Last");
	ShowAndWait(first);
	ShowAndWait(eager);
	// Shown last and therefore active, so the click on "First" meets an inactive window.
	ShowAndWait(last);
	ASSERT_TRUE(last->Lock());
	EXPECT_TRUE(last->IsActive());
	last->Unlock();

	input::Click(100, 100);
	ASSERT_TRUE(input::WaitIdle());
	EXPECT_TRUE(firstView->Events(B_MOUSE_DOWN).empty());
	ASSERT_TRUE(first->Lock());
	EXPECT_TRUE(first->IsActive());
	EXPECT_TRUE(first->IsFront());
	first->Unlock();
	// The same click again: the window is active now, so the view gets it.
	input::Click(100, 100);
	ASSERT_TRUE(input::WaitIdle());
	EXPECT_EQ(1u, firstView->Events(B_MOUSE_DOWN).size());

	// "Eager" is inactive at this point, yet its view gets the very first click.
	input::Click(350, 100);
	ASSERT_TRUE(input::WaitIdle());
	EXPECT_EQ(1u, eagerView->Events(B_MOUSE_DOWN).size());
}

TEST_F(Input, KeysGoToTheFocusViewWithTheirBytes)
{
	DispatchWindow* window = new DispatchWindow(BRect(100, 100, 299, 199));
	fWindows.push_back(window);
	// B_NAVIGABLE puts a view on the path of the Tab key; "plain" lacks it and must be passed
	// over.
	RecordingView* first = new RecordingView(BRect(0, 0, 50, 50), "first", B_WILL_DRAW | B_NAVIGABLE);
	RecordingView* plain = new RecordingView(BRect(60, 0, 110, 50), "plain");
	RecordingView* second = new RecordingView(BRect(120, 0, 170, 50), "second", B_WILL_DRAW | B_NAVIGABLE);
	window->AddChild(first);
	window->AddChild(plain);
	window->AddChild(second);
	ShowAndWait(window);

	// Typed before any view has the focus.
	input::Key("a");
	ASSERT_TRUE(input::WaitIdle());
	ASSERT_EQ(1u, window->Targets(B_KEY_DOWN).size());
	EXPECT_EQ(window, window->Targets(B_KEY_DOWN)[0].second) << "no focus: the window";

	ASSERT_TRUE(window->Lock());
	first->MakeFocus();
	EXPECT_TRUE(first->IsFocus());
	EXPECT_EQ(first, window->CurrentFocus());
	window->Unlock();

	// The code tells the physical key and the byte the character: q and Q share a code but not a
	// byte.
	struct Case {
		const char* key;
		int8 byte;
		int32 code;
		std::string bytes;
	};
	// Keep "Q" last: the checks of the raw character and the Shift key look at the last event.
	const Case cases[] = {
		{"Left", B_LEFT_ARROW, 0x61, "\x1c"},
		{"Right", B_RIGHT_ARROW, 0x63, "\x1d"},
		{"Up", B_UP_ARROW, 0x57, "\x1e"},
		{"Down", B_DOWN_ARROW, 0x62, "\x1f"},
		{"Escape", B_ESCAPE, 0x01, "\x1b"},
		{"Delete", B_DELETE, 0x34, "\x7f"},
		{"Enter", B_ENTER, 0x47, "\n"},
		{"Backspace", B_BACKSPACE, 0x1e, "\x08"},
		{"Home", B_HOME, 0x20, "\x01"},
		{"PageDown", B_PAGE_DOWN, 0x36, "\x0c"},
		{"q", 'q', 0x27, "q"},
		{"Q", 'Q', 0x27, "Q"},
	};
	for (const Case& c : cases)
		ASSERT_TRUE(input::Key(c.key)) << c.key;
	// An unknown name is refused and sends nothing, so the number of events still equals the
	// number of cases.
	EXPECT_FALSE(input::Key("NoSuchKey"));
	ASSERT_TRUE(input::WaitIdle());
	const auto downs = first->Events(B_KEY_DOWN);
	// Stops on a difference, since the loop below uses one index for both lists.
	ASSERT_EQ(std::size(cases), downs.size());
	for (size_t i = 0; i < downs.size(); i++) {
		EXPECT_EQ(cases[i].byte, downs[i].byte) << cases[i].key;
		EXPECT_EQ(cases[i].code, downs[i].key) << cases[i].key;
		EXPECT_EQ(cases[i].bytes, downs[i].bytes) << cases[i].key;
	}
	// The raw character ignores Shift: Q arrives with the byte 'Q' but the raw character 'q'.
	EXPECT_EQ('q', downs.back().rawChar);
	EXPECT_EQ(static_cast<int32>(B_SHIFT_KEY), downs.back().modifiers & B_SHIFT_KEY);
	EXPECT_EQ(std::size(cases), first->Events(B_KEY_UP).size());

	first->Clear();
	input::Type("Hé!");
	ASSERT_TRUE(input::WaitIdle());
	std::vector<std::string> typed;
	for (const Event& event : first->Events(B_KEY_DOWN))
		typed.push_back(event.bytes);
	// The é is two bytes long but arrives whole, as one key event.
	EXPECT_EQ((std::vector<std::string>{"H", "é", "!"}), typed);

	// Tab moves the focus to the next navigable view, Shift+Tab back.
	input::Key("Tab");
	ASSERT_TRUE(input::WaitIdle());
	ASSERT_TRUE(window->Lock());
	EXPECT_EQ(second, window->CurrentFocus());
	window->Unlock();
	input::Key("Shift+Tab");
	ASSERT_TRUE(input::WaitIdle());
	ASSERT_TRUE(window->Lock());
	EXPECT_EQ(first, window->CurrentFocus());
	window->Unlock();
	EXPECT_TRUE(plain->Events(B_KEY_DOWN).empty());
}

TEST_F(Input, CtrlAndAltAreBothTheCommandKey)
{
	DispatchWindow* window = new DispatchWindow(BRect(100, 100, 299, 199));
	fWindows.push_back(window);
	RecordingView* view = new RecordingView(BRect(0, 0, 50, 50), "view");
	window->AddChild(view);
	// Registered in lower case and without modifiers, since the Command key is implied. The
	// message ends up in the window's MessageReceived, which counts it.
	window->AddShortcut('s', 0, new BMessage('save'));
	ShowAndWait(window);
	ASSERT_TRUE(window->Lock());
	view->MakeFocus();
	// The lookup finds the same shortcut with an upper-case letter and the Command key spelt out.
	EXPECT_TRUE(window->HasShortcut('S', B_COMMAND_KEY));
	window->Unlock();

	input::Key("Ctrl+S");
	input::Key("Alt+s");
	// The third way to press it: Ctrl held down on its own while the letter follows.
	input::KeyDown("Ctrl");
	input::Key("s");
	input::KeyUp("Ctrl");
	ASSERT_TRUE(input::WaitIdle());
	EXPECT_EQ(3, window->Saves());
	// A key that matches a shortcut is used up by it and does not reach the focus view.
	EXPECT_TRUE(view->Events(B_KEY_DOWN).empty());

	// Not a shortcut: the focus view gets the Command key.
	input::Key("Ctrl+Right");
	input::Key("Alt+Shift+Right");
	// Without the Command key the same letter is ordinary typing again.
	input::Key("s");
	ASSERT_TRUE(input::WaitIdle());
	const auto downs = view->Events(B_KEY_DOWN);
	ASSERT_EQ(3u, downs.size());
	EXPECT_EQ(B_RIGHT_ARROW, downs[0].byte);
	// The mask leaves out other modifier bits, such as those telling left and right keys apart.
	EXPECT_EQ(static_cast<int32>(B_COMMAND_KEY), downs[0].modifiers & (B_COMMAND_KEY | B_SHIFT_KEY));
	EXPECT_EQ(static_cast<int32>(B_COMMAND_KEY | B_SHIFT_KEY),
		downs[1].modifiers & (B_COMMAND_KEY | B_SHIFT_KEY));
	EXPECT_EQ(0, downs[2].modifiers & B_COMMAND_KEY);
	// After all keys are up, no modifier may remain set for the input that follows.
	EXPECT_EQ(0u, modifiers());

	ASSERT_TRUE(window->Lock());
	window->RemoveShortcut('s', 0);
	EXPECT_FALSE(window->HasShortcut('s', 0));
	window->Unlock();
}

TEST_F(Input, AModalWindowBlocksTheOthers)
{
	// The window accepts first clicks, so that the modal window is the one thing that can keep a
	// click from the view, and a single click is enough after it is hidden.
	DispatchWindow* window = new DispatchWindow(BRect(100, 100, 299, 199), "Main",
		B_WILL_ACCEPT_FIRST_CLICK);
	fWindows.push_back(window);
	RecordingView* view = new RecordingView(BRect(0, 0, 199, 99), "view");
	window->AddChild(view);
	ShowAndWait(window);
	ASSERT_TRUE(window->Lock());
	view->MakeFocus();
	window->Unlock();

	DispatchWindow* modal = new DispatchWindow(BRect(400, 100, 499, 199), "Modal", 0,
		B_MODAL_WINDOW);
	fWindows.push_back(modal);
	ShowAndWait(modal);

	input::Click(150, 150);
	input::Key("x");
	ASSERT_TRUE(window->Lock());
	// Activating the window from code must fail as well, not just clicking it.
	window->Activate();
	window->Unlock();
	ASSERT_TRUE(input::WaitIdle());
	EXPECT_TRUE(view->Events().empty());
	// The key typed at the blocked window went to the modal one instead.
	EXPECT_EQ(1u, modal->Targets(B_KEY_DOWN).size());
	ASSERT_TRUE(modal->Lock());
	EXPECT_TRUE(modal->IsActive());
	EXPECT_TRUE(modal->IsFront());
	modal->Unlock();
	ASSERT_TRUE(window->Lock());
	EXPECT_FALSE(window->IsActive());
	window->Unlock();

	ASSERT_TRUE(modal->Lock());
	// Hiding is enough to lift the block; the modal window still exists.
	modal->Hide();
	modal->Unlock();
	input::Click(150, 150);
	input::Key("x");
	ASSERT_TRUE(input::WaitIdle());
	// Exactly one of each: the click and key sent during the block were dropped, not kept for
	// later.
	EXPECT_EQ(1u, view->Events(B_MOUSE_DOWN).size());
	EXPECT_EQ(1u, view->Events(B_KEY_DOWN).size());
}

TEST_F(Input, FloatingWindowsStayAboveAndNeverTakeTheFocus)
{
	BWindow* window = MakeWindow(BRect(100, 100, 299, 299), "Document");
	ShowAndWait(window);
	// The palette lies within the document's frame, so the click below hits a spot that both
	// windows cover.
	BWindow* floating = new BWindow(BRect(150, 150, 249, 249), "Palette", B_FLOATING_WINDOW_LOOK,
		B_FLOATING_APP_WINDOW_FEEL, B_AVOID_FOCUS);
	fWindows.push_back(floating);
	RecordingView* tool = new RecordingView(BRect(0, 0, 99, 99), "tool");
	floating->AddChild(tool);
	ShowAndWait(floating);

	input::Click(200, 200);
	ASSERT_TRUE(window->Lock());
	// Activating normally brings a window to the front, but it must stay below the floating one.
	window->Activate();
	window->Unlock();
	ASSERT_TRUE(input::WaitIdle());
	EXPECT_EQ(1u, tool->Events(B_MOUSE_DOWN).size());
	ASSERT_TRUE(window->Lock());
	EXPECT_TRUE(window->IsActive());
	window->Unlock();
	ASSERT_TRUE(floating->Lock());
	EXPECT_FALSE(floating->IsActive());
	// Front and active are separate: the palette is the front window while the document keeps the
	// activity.
	EXPECT_TRUE(floating->IsFront());
	floating->Unlock();
}

TEST_F(Input, EventMaskViewsHearOfClicksElsewhere)
{
	BWindow* window = MakeWindow(BRect(100, 100, 299, 199));
	RecordingView* watcher = new RecordingView(BRect(0, 0, 20, 20), "watcher");
	RecordingView* target = new RecordingView(BRect(50, 50, 100, 90), "target");
	window->AddChild(watcher);
	window->AddChild(target);
	// Asks for pointer events wherever they happen, not just inside the view.
	watcher->SetEventMask(B_POINTER_EVENTS);
	ShowAndWait(window);

	input::Click(160, 160);
	ASSERT_TRUE(input::WaitIdle());
	ASSERT_EQ(1u, target->Events(B_MOUSE_DOWN).size());
	// The watcher hears of the click in addition to the view that was hit, not in its place.
	ASSERT_EQ(1u, watcher->Events(B_MOUSE_DOWN).size());
	// The click in the watcher's own coordinates, well outside its bounds, which end at 20.
	EXPECT_EQ(BPoint(60, 60), watcher->Events(B_MOUSE_DOWN)[0].where);
}

TEST_F(Input, ADragLoopPollsTheMouseWhileTheTestMovesIt)
{
	BWindow* window = MakeWindow(BRect(100, 100, 399, 299));
	DragView* drag = new DragView(BRect(20, 20, 69, 49));
	RecordingView* other = new RecordingView(BRect(150, 20, 200, 50), "other");
	window->AddChild(drag);
	window->AddChild(other);
	ShowAndWait(window);

	// This is (10, 10) in the dragged view, whose corner is at (120, 120) on the screen. The
	// outline must keep this distance to the pointer.
	input::MouseTo(130, 130);
	input::Press();
	// Waits for the press itself: by then the view is in MouseDown and its tracking has begun.
	ASSERT_TRUE(drag->WaitFor([](const Event& event) { return event.what == B_MOUSE_DOWN; }));
	input::MouseSteps(BPoint(170, 155), 4);
	ASSERT_TRUE(input::WaitIdle()) << "the loop answers from GetMouse";
	ASSERT_TRUE(drag->WaitForPoll(BPoint(170, 155)));
	EXPECT_FALSE(drag->LoopEnded());

	// The window is busy but its lock is its own; the display's outline follows.
	EXPECT_EQ(B_TIMED_OUT, window->LockWithTimeout(10000));
	BRect outline;
	ASSERT_TRUE(vorlane::server::DisplayServer::Default().TrackingOutline(&outline));
	// The view's frame on the screen, (120, 120) to (169, 149), moved as far as the pointer: from
	// (130, 130) to (170, 155) is 40 across and 25 down.
	EXPECT_EQ(BRect(120 + 40, 120 + 25, 169 + 40, 149 + 25), outline);

	input::MouseSteps(BPoint(190, 160), 2);
	ASSERT_TRUE(drag->WaitForPoll(BPoint(190, 160)));
	input::Release();
	ASSERT_TRUE(input::WaitIdle());
	// With the input worked off, the loop must have seen the release, and the outline must be
	// gone.
	EXPECT_TRUE(drag->LoopEnded());
	EXPECT_FALSE(vorlane::server::DisplayServer::Default().TrackingOutline(&outline));
	const auto ups = drag->Events(B_MOUSE_UP);
	ASSERT_EQ(1u, ups.size());
	// The release at (190, 160) less the view's corner at (120, 120). It is delivered after the
	// loop, though the loop had already polled it.
	EXPECT_EQ(BPoint(70, 40), ups[0].where);
	EXPECT_TRUE(other->Events().empty());
}

TEST_F(Input, EnterGoesToTheDefaultButton)
{
	DispatchWindow* window = new DispatchWindow(BRect(100, 100, 299, 199));
	fWindows.push_back(window);
	RecordingView* field = new RecordingView(BRect(0, 0, 100, 20), "field");
	// The button sends 'save' to the window, so Saves counts how often it was invoked.
	BButton* button = new BButton(BRect(100, 50, 180, 74), "ok", "OK", new BMessage('save'));
	window->AddChild(field);
	window->AddChild(button);
	window->SetDefaultButton(button);
	EXPECT_EQ(button, window->DefaultButton());
	EXPECT_TRUE(button->IsDefault());
	ShowAndWait(window);
	ASSERT_TRUE(window->Lock());
	// The focus is on the field and not on the button, so Enter has to find the button through the
	// window.
	field->MakeFocus();
	window->Unlock();

	input::Key("Enter");
	input::Key("x");
	ASSERT_TRUE(input::WaitIdle());
	EXPECT_EQ(1, window->Saves());
	// The field got the x but not the Enter, which the button used up.
	ASSERT_EQ(1u, field->Events(B_KEY_DOWN).size());
	EXPECT_EQ("x", field->Events(B_KEY_DOWN)[0].bytes);

	ASSERT_TRUE(window->Lock());
	// Without a default button, Enter is an ordinary key for the focus view: the field now has two
	// events and the count of saves stands still.
	window->SetDefaultButton(NULL);
	EXPECT_FALSE(button->IsDefault());
	window->Unlock();
	input::Key("Enter");
	ASSERT_TRUE(input::WaitIdle());
	EXPECT_EQ(1, window->Saves());
	EXPECT_EQ(2u, field->Events(B_KEY_DOWN).size());
}

// What the window remembers of its views (the focus, the view a press captured,
// the view under the pointer, the default button, the key menu bar, a view with
// an event mask) it forgets when they go: here all at once during a press, and
// the window goes on as if they had never been.
TEST_F(Input, ViewsRemovedWhileFocusedAndCapturingLeaveTheWindowWorking)
{
	DispatchWindow* window = new DispatchWindow(BRect(100, 100, 299, 199));
	fWindows.push_back(window);
	// Holds everything the window will remember, so that removing this one view takes it all away
	// at once.
	BView* group = new BView(BRect(0, 0, 199, 60), "group", B_FOLLOW_NONE, 0);
	BMenuBar* bar = new BMenuBar(BRect(0, 0, 199, 9), "bar");
	RecordingView* field = new RecordingView(BRect(10, 10, 60, 40), "field");
	BButton* button = new BButton(BRect(100, 10, 180, 34), "ok", "OK", new BMessage('save'));
	RecordingView* stays = new RecordingView(BRect(10, 70, 100, 95), "stays");
	group->AddChild(bar);
	group->AddChild(field);
	group->AddChild(button);
	window->AddChild(group);
	window->AddChild(stays);
	// Both kinds of events, so the field would go on hearing of the mouse and the keys if the
	// window kept its mask.
	field->SetEventMask(B_POINTER_EVENTS | B_KEYBOARD_EVENTS);
	ShowAndWait(window);
	ASSERT_TRUE(window->Lock());
	field->MakeFocus();
	window->SetDefaultButton(button);
	// The window finds the menu bar by itself, although it sits inside the group.
	EXPECT_EQ(bar, window->KeyMenuBar());
	window->Unlock();

	// This is (10, 10) in the field. The press that follows captures the pointer for it.
	input::MouseTo(120, 120);
	input::Press();
	ASSERT_TRUE(input::WaitIdle());
	ASSERT_TRUE(window->Lock());
	EXPECT_EQ(field, window->LastMouseMovedView());
	group->RemoveSelf();
	// Checked while the window is still locked and the views still exist: the pointers must be
	// cleared by the removal, not by the deletion.
	EXPECT_EQ(NULL, window->CurrentFocus());
	EXPECT_EQ(NULL, window->LastMouseMovedView());
	EXPECT_EQ(NULL, window->DefaultButton());
	EXPECT_EQ(NULL, window->KeyMenuBar());
	// Once removed, the group belongs to the test. Its children go with it, so field, button and
	// bar must not be used from here on.
	delete group;
	window->Unlock();

	// The rest of the press goes to the window, and so do the keys.
	input::MouseTo(130, 125);
	// Ends a press whose view no longer exists.
	input::Release();
	input::Key("Enter");
	ASSERT_TRUE(input::WaitIdle());
	ASSERT_FALSE(window->Targets(B_MOUSE_UP).empty());
	EXPECT_EQ(window, window->Targets(B_MOUSE_UP).back().second);
	ASSERT_FALSE(window->Targets(B_KEY_DOWN).empty());
	EXPECT_EQ(window, window->Targets(B_KEY_DOWN).back().second);
	// The Enter must not reach the deleted button.
	EXPECT_EQ(0, window->Saves());

	// This is (50, 80) in the window and on "stays". It shows that the old capture is over.
	input::Click(150, 180);
	ASSERT_TRUE(input::WaitIdle());
	EXPECT_EQ(1u, stays->Events(B_MOUSE_DOWN).size());
	ASSERT_FALSE(stays->Events(B_MOUSE_MOVED).empty());
	// The first move the view hears of is an entry, so nothing of the earlier press was passed to
	// it.
	EXPECT_EQ(B_ENTERED_VIEW, stays->Events(B_MOUSE_MOVED)[0].transit);
	ASSERT_TRUE(window->Lock());
	EXPECT_EQ(stays, window->LastMouseMovedView());
	stays->MakeFocus();
	window->Unlock();
	// Focus can be given anew, and keys follow it as usual.
	input::Key("y");
	ASSERT_TRUE(input::WaitIdle());
	ASSERT_EQ(1u, stays->Events(B_KEY_DOWN).size());
	EXPECT_EQ("y", stays->Events(B_KEY_DOWN)[0].bytes);
}
