// The display server: activation, layers of feels, and what the borders and
// tabs of the headless screen do with the mouse.
#include "WindowTestSupport.h"

#include "server/Decorator.h"
#include "server/DisplayServer.h"
#include "interface/WindowData.h"

#include <algorithm>

using vorlane::server::DisplayServer;
using windowtest::RecordingView;
using windowtest::WindowTest;
namespace input = vorlane::testing;

namespace {

// Shows windows on the headless screen, sends input or calls the display server directly, and
// checks the order of the windows, their activation and their frames. ActivationWindow records the
// calls its hooks get, under a mutex, since the hooks run in the window's thread and the tests
// read the records from another. DecorationOf works out where a window's tab and boxes are, so
// that the mouse can be aimed at them. The effects of input are checked after a wait for idle.
class ActivationWindow : public BWindow {
public:
	ActivationWindow(BRect frame, const char* title, window_look look = B_TITLED_WINDOW_LOOK,
		window_feel feel = B_NORMAL_WINDOW_FEEL, uint32 flags = 0)
		:
		BWindow(frame, title, look, feel, flags)
	{
	}

	void WindowActivated(bool active) override
	{
		std::lock_guard<std::mutex> guard(fMutex);
		fLog.push_back(active);
	}
	void FrameMoved(BPoint where) override
	{
		std::lock_guard<std::mutex> guard(fMutex);
		fMoves.push_back(where);
	}
	// The mutex is let go before the base class moves the window, since FrameMoved takes it as
	// well and a std::mutex can't be taken twice by one thread.
	void Zoom(BPoint origin, float width, float height) override
	{
		{
			std::lock_guard<std::mutex> guard(fMutex);
			fZooms++;
		}
		BWindow::Zoom(origin, width, height);
	}

	// Returns a copy made under the mutex, so the caller can compare it while the window goes on
	// adding entries.
	std::vector<bool> Log()
	{
		std::lock_guard<std::mutex> guard(fMutex);
		return fLog;
	}
	std::vector<BPoint> Moves()
	{
		std::lock_guard<std::mutex> guard(fMutex);
		return fMoves;
	}
	int Zooms()
	{
		std::lock_guard<std::mutex> guard(fMutex);
		return fZooms;
	}

private:
	std::mutex fMutex;
	std::vector<bool> fLog;
	std::vector<BPoint> fMoves;
	int fZooms = 0;
};

// Works from the window's present title, frame, look and flags, so the result is out of date once
// one of these changes. The tests call it again after a move or a zoom.
vorlane::server::Decoration DecorationOf(BWindow* window)
{
	BAutolock lock(window);
	vorlane::server::WindowSettings settings;
	settings.title = window->Title();
	settings.frame = window->Frame();
	settings.look = window->Look();
	settings.flags = window->Flags();
	return vorlane::server::DecorationFor(settings);
}

BPoint Middle(BRect rect)
{
	return BPoint(std::floor((rect.left + rect.right) / 2), std::floor((rect.top + rect.bottom) / 2));
}

// The shown windows, bottom first.
std::vector<BWindow*> Stacking()
{
	std::vector<BWindow*> windows;
	for (const auto& record : DisplayServer::Default().Windows()) {
		if (record->shown)
			windows.push_back(record->window);
	}
	return windows;
}

}

class DisplayServerTest : public WindowTest {
protected:
	ActivationWindow* Make(BRect frame, const char* title, window_look look = B_TITLED_WINDOW_LOOK,
		window_feel feel = B_NORMAL_WINDOW_FEEL, uint32 flags = 0)
	{
		auto* window = new ActivationWindow(frame, title, look, feel, flags);
		fWindows.push_back(window);
		return window;
	}
};

TEST_F(DisplayServerTest, ActivationTellsTheOldWindowAndTheNew)
{
	ActivationWindow* first = Make(BRect(50, 50, 150, 150), "First");
	ActivationWindow* second = Make(BRect(300, 50, 400, 150), "Second");
	ShowAndWait(first);
	ShowAndWait(second);
	// Showing second takes the activation from first, so first has been told twice and second
	// once.
	EXPECT_EQ((std::vector<bool>{true, false}), first->Log());
	EXPECT_EQ((std::vector<bool>{true}), second->Log());

	ASSERT_TRUE(second->Lock());
	second->Hide();
	second->Unlock();
	ASSERT_TRUE(input::WaitIdle());
	EXPECT_EQ((std::vector<bool>{true, false, true}), first->Log());
	EXPECT_EQ((std::vector<bool>{true, false}), second->Log());

	ASSERT_TRUE(first->Lock());
	first->Activate(false);
	EXPECT_FALSE(first->IsActive());
	first->Unlock();
	ASSERT_TRUE(input::WaitIdle());
	EXPECT_EQ((std::vector<bool>{true, false, true, false}), first->Log());
}

TEST_F(DisplayServerTest, FeelsKeepTheirLayers)
{
	ActivationWindow* normal = Make(BRect(10, 10, 100, 100), "Normal");
	ActivationWindow* other = Make(BRect(20, 20, 110, 110), "Other");
	ActivationWindow* floating = Make(BRect(30, 30, 120, 120), "Floating", B_FLOATING_WINDOW_LOOK,
		B_FLOATING_APP_WINDOW_FEEL);
	ActivationWindow* tip = Make(BRect(40, 40, 130, 130), "Tip", B_BORDERED_WINDOW_LOOK,
		B_FLOATING_ALL_WINDOW_FEEL, B_NOT_MOVABLE | B_AVOID_FOCUS | B_ASYNCHRONOUS_CONTROLS);
	ActivationWindow* modal = Make(BRect(50, 50, 140, 140), "Modal", B_MODAL_WINDOW_LOOK,
		B_MODAL_APP_WINDOW_FEEL);
	// Shown from the top layer down, so the order of showing alone would put tip at the bottom.
	// Within the normal layer the later window lies higher, so normal is above other.
	ShowAndWait(tip);
	ShowAndWait(modal);
	ShowAndWait(floating);
	ShowAndWait(other);
	ShowAndWait(normal);
	EXPECT_EQ((std::vector<BWindow*>{other, normal, floating, modal, tip}), Stacking());
	EXPECT_TRUE(tip->Log().empty()) << "a window that avoids the focus never takes it";

	ASSERT_TRUE(tip->Lock());
	tip->Activate();
	EXPECT_FALSE(tip->IsActive());
	tip->Unlock();
	ASSERT_TRUE(other->Lock());
	other->Activate();
	other->Unlock();
	ASSERT_TRUE(input::WaitIdle());
	EXPECT_EQ((std::vector<BWindow*>{other, normal, floating, modal, tip}), Stacking())
		<< "a window blocked by a modal one stays behind";
	ASSERT_TRUE(modal->Lock());
	EXPECT_TRUE(modal->IsActive()) << "the modal window keeps the keys";
	modal->Unlock();

	// A window whose feel changes moves to its new layer.
	ASSERT_TRUE(modal->Lock());
	modal->Hide();
	modal->Unlock();
	ASSERT_TRUE(normal->Lock());
	normal->SetFeel(B_FLOATING_ALL_WINDOW_FEEL);
	normal->Unlock();
	ASSERT_TRUE(input::WaitIdle());
	// The last entry is the topmost window: normal now lies above tip, which has the same feel.
	EXPECT_EQ(normal, Stacking().back());
}

TEST_F(DisplayServerTest, TheTabMovesTheWindowAndTheCornerResizesIt)
{
	ActivationWindow* window = Make(BRect(200, 200, 399, 299), "Movable");
	// Fills the window and follows all its sides, so it shows whether a press on the tab leaks
	// into the content and whether the content grows with the window.
	RecordingView* all = new RecordingView(BRect(0, 0, 199, 99), "all", B_WILL_DRAW, B_FOLLOW_ALL_SIDES);
	window->AddChild(all);
	ShowAndWait(window);

	const BPoint tab = Middle(DecorationOf(window).tab);
	input::MouseTo(tab);
	input::Press();
	input::MouseSteps(tab + BPoint(30, 20), 3);
	input::Release();
	ASSERT_TRUE(input::WaitIdle());
	ASSERT_TRUE(window->Lock());
	// The size is kept: both corners move by 30 and 20, from 200, 200 and 399, 299 to 230, 220 and
	// 429, 319.
	EXPECT_EQ(BRect(230, 220, 429, 319), window->Frame());
	window->Unlock();
	ASSERT_FALSE(window->Moves().empty());
	EXPECT_EQ(BPoint(230, 220), window->Moves().back());
	EXPECT_TRUE(all->Events(B_MOUSE_DOWN).empty());

	const BRect cornerRect = DecorationOf(window).resizeCorner;
	// Two pixels in from the corner's edges, so the press lands in it. The drag of 50 and 40 then
	// takes the right edge from 429 to 479 and the bottom from 319 to 359.
	const BPoint corner(cornerRect.right - 2, cornerRect.bottom - 2);
	input::MouseTo(corner);
	input::Press();
	input::MouseTo(corner + BPoint(50, 40));
	input::Release();
	ASSERT_TRUE(input::WaitIdle());
	ASSERT_TRUE(window->Lock());
	EXPECT_EQ(BRect(230, 220, 479, 359), window->Frame());
	EXPECT_EQ(BRect(0, 0, 249, 139), all->Frame());
	window->SetFlags(B_NOT_MOVABLE | B_NOT_RESIZABLE);
	window->Unlock();

	// The tab has moved by 30, 20 with the window, so the old point is shifted to hit it. With
	// B_NOT_MOVABLE the drag leaves the frame alone.
	input::MouseTo(tab + BPoint(30, 20));
	input::Press();
	input::MouseTo(tab + BPoint(80, 80));
	input::Release();
	ASSERT_TRUE(input::WaitIdle());
	ASSERT_TRUE(window->Lock());
	EXPECT_EQ(BRect(230, 220, 479, 359), window->Frame());
	EXPECT_FALSE(DecorationOf(window).resizeCorner.IsValid());
	window->Unlock();
}

TEST_F(DisplayServerTest, TheZoomBoxZoomsAndZoomsBack)
{
	ActivationWindow* window = Make(BRect(200, 200, 399, 299), "Zoomable");
	ShowAndWait(window);
	const BPoint box = Middle(DecorationOf(window).zoomBox);
	input::Click(box.x, box.y);
	ASSERT_TRUE(input::WaitIdle());
	EXPECT_EQ(1, window->Zooms());
	ASSERT_TRUE(window->Lock());
	// The left edge at 5 leaves room for the five-pixel border. At the top, 24 less that border
	// leaves rows 0 to 18 for the tab.
	EXPECT_EQ(BRect(5, 24, 1018, 762), window->Frame());
	window->Unlock();

	const BPoint zoomed = Middle(DecorationOf(window).zoomBox);
	input::Click(zoomed.x, zoomed.y);
	ASSERT_TRUE(input::WaitIdle());
	ASSERT_TRUE(window->Lock());
	EXPECT_EQ(BRect(200, 200, 399, 299), window->Frame());
	window->Unlock();
}

// A native window system activates a window on the press into it and only then
// delivers the press: that press is still the first click into an inactive window.
TEST_F(DisplayServerTest, APressThatANativeSystemActivatedForIsAFirstClick)
{
	struct Case {
		uint32 flags;
		size_t pressesSeen;
	};
	// Without the flag the first press is kept from the view, which has seen 0 presses and then 1
	// after the next. With B_WILL_ACCEPT_FIRST_CLICK it sees 1, then 2.
	for (const Case& test : {Case{0, 0}, Case{B_WILL_ACCEPT_FIRST_CLICK, 1}}) {
		ActivationWindow* window = Make(BRect(100, 100, 199, 199), "Clicked", B_TITLED_WINDOW_LOOK,
			B_NORMAL_WINDOW_FEEL, test.flags);
		RecordingView* view = new RecordingView(BRect(0, 0, 99, 99), "view");
		window->AddChild(view);
		ActivationWindow* other = Make(BRect(400, 100, 499, 199), "Other");
		ShowAndWait(window);
		ShowAndWait(other);

		std::shared_ptr<vorlane::server::ServerWindow> record;
		for (const auto& candidate : DisplayServer::Default().Windows()) {
			if (candidate->window == window)
				record = candidate;
		}
		ASSERT_NE(nullptr, record);
		DisplayServer& server = DisplayServer::Default();
		// The activation comes before the press, so by then the window is already active. The true
		// passed with the press tells the server that this press is the one it was activated for.
		server.Activate(record, true);
		server.MouseMoved(BPoint(150, 150), record);
		server.SetButtons(B_PRIMARY_MOUSE_BUTTON, record, true);
		server.SetButtons(0, record);
		ASSERT_TRUE(input::WaitIdle());
		EXPECT_EQ(test.pressesSeen, view->Events(B_MOUSE_DOWN).size()) << "flags " << test.flags;
		ASSERT_TRUE(window->Lock());
		EXPECT_TRUE(window->IsActive());
		window->Unlock();

		// The next press is an ordinary one.
		server.SetButtons(B_PRIMARY_MOUSE_BUTTON, record);
		server.SetButtons(0, record);
		ASSERT_TRUE(input::WaitIdle());
		EXPECT_EQ(test.pressesSeen + 1, view->Events(B_MOUSE_DOWN).size());
		// Clears away this case's windows before the next case makes its own. The test framework
		// calls it again at the end, so it has to bear being run more than once.
		TearDown();
	}
}

TEST_F(DisplayServerTest, LooksDecorateTheScreen)
{
	struct Case {
		window_look look;
		bool tab;
		float border;
	};
	const Case cases[] = {
		{B_TITLED_WINDOW_LOOK, true, 5},
		{B_DOCUMENT_WINDOW_LOOK, true, 5},
		{B_FLOATING_WINDOW_LOOK, true, 3},
		{B_MODAL_WINDOW_LOOK, false, 5},
		{B_BORDERED_WINDOW_LOOK, false, 1},
		{B_NO_BORDER_WINDOW_LOOK, false, 0},
	};
	for (const Case& c : cases) {
		vorlane::server::WindowSettings settings;
		settings.title = "Look";
		settings.frame = BRect(100, 100, 199, 199);
		settings.look = c.look;
		const vorlane::server::Decoration decoration = vorlane::server::DecorationFor(settings);
		EXPECT_EQ(c.tab, decoration.tab.IsValid()) << c.look;
		// The border lies outside the frame: with 5 the outer rectangle runs from 95 to 204, and
		// the tab ends at row 94.
		EXPECT_EQ(settings.frame.InsetByCopy(-c.border, -c.border), decoration.outer) << c.look;
		if (c.tab) {
			EXPECT_EQ(decoration.outer.top - 1, decoration.tab.bottom) << c.look;
			EXPECT_TRUE(decoration.tab.Contains(decoration.closeBox)) << c.look;
		}
	}
	vorlane::server::WindowSettings settings;
	settings.title = "Fixed";
	settings.frame = BRect(100, 100, 199, 199);
	settings.flags = B_NOT_CLOSABLE | B_NOT_ZOOMABLE | B_NOT_RESIZABLE;
	const vorlane::server::Decoration fixed = vorlane::server::DecorationFor(settings);
	EXPECT_FALSE(fixed.closeBox.IsValid());
	EXPECT_FALSE(fixed.zoomBox.IsValid());
	EXPECT_FALSE(fixed.resizeCorner.IsValid());

	ActivationWindow* window = Make(BRect(100, 100, 199, 199), "Bordered", B_BORDERED_WINDOW_LOOK);
	ShowAndWait(window);
	const windowtest::Snapshot screen(NULL, "bordered_screen.png");
	ASSERT_TRUE(screen.Valid());
	// The frame starts at x 100, so 99 is the border and 98 is already desktop.
	EXPECT_EQ(make_color(0, 0, 0, 255), screen.At(99, 150)) << "the one-pixel border";
	EXPECT_EQ(make_color(255, 255, 255, 255), screen.At(100, 150)) << "the window's white top view";
	EXPECT_EQ(ui_color(B_DESKTOP_COLOR), screen.At(98, 150));
}
