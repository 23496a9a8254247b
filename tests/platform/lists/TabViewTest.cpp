// A tab view worked with the mouse and the keyboard: clicks on tabs select them,
// only the selected tab's view shows, and the pages take clicks of their own.
#include <TabView.h>

#include "ListTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

using liststest::ListsTest;
using liststest::RecordingWindow;
namespace input = vorlane::testing;

namespace {

// Counts the presses it gets.
class PressCounter : public BView {
public:
	explicit PressCounter(BRect frame)
		:
		BView(frame, "content", B_FOLLOW_NONE, B_WILL_DRAW)
	{
	}

	void MouseDown(BPoint) override { fPresses++; }

	int32 Presses() const { return fPresses; }

private:
	// The window's thread counts while the test's thread reads, hence the atomic.
	std::atomic<int32> fPresses{0};
};

}

// Three tabs, each with a page that holds one PressCounter, so a test can tell which page a click
// reached. The helpers lock the window for each read, because its own thread changes the selection
// and hides the pages.
class TabViewInput : public ListsTest {
protected:
	void SetUp() override
	{
		fWindow = MakeRecordingWindow(BRect(100, 100, 459, 299));
		fTabs = new BTabView(fWindow->Bounds(), "Components");
		fWindow->AddChild(fTabs);
		for (const char* label : {"Controls", "Views", "Add-ons"}) {
			BRect frame = fTabs->Bounds();
			frame.bottom -= fTabs->TabHeight();
			BView* page = new BView(frame, label, B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW);
			PressCounter* content = new PressCounter(BRect(10, 10, 60, 40));
			page->AddChild(content);
			// These pointers are borrowed: the views belong to the window through their pages and
			// die with it.
			fContents.push_back(content);
			BTab* tab = new BTab();
			fTabs->AddTab(page, tab);
			tab->SetLabel(label);
		}
		fTabs->Select(0);
		ShowAndWait(fWindow);
	}

	BPoint Tab(int32 index)
	{
		BRect frame;
		{
			BAutolock lock(fWindow);
			frame = fTabs->TabFrame(index);
		}
		return CenterOf(fTabs, frame);
	}

	int32 Selection()
	{
		BAutolock lock(fWindow);
		return fTabs->Selection();
	}

	// IsHidden also counts hidden parents, so the answer says something about the tab once the
	// window is shown.
	bool Shown(int32 index)
	{
		BAutolock lock(fWindow);
		return !fTabs->ViewForTab(index)->IsHidden();
	}

	RecordingWindow* fWindow = nullptr;
	BTabView* fTabs = nullptr;
	std::vector<PressCounter*> fContents;
};

TEST_F(TabViewInput, AClickOnATabSelectsItAndShowsOnlyItsView)
{
	EXPECT_TRUE(Shown(0));
	EXPECT_FALSE(Shown(1));
	ClickAt(Tab(1));
	ASSERT_TRUE(input::WaitIdle());
	EXPECT_EQ(1, Selection());
	EXPECT_FALSE(Shown(0));
	EXPECT_TRUE(Shown(1));
	EXPECT_FALSE(Shown(2));

	// The page's own views take clicks through the container.
	ClickAt(CenterOf(fContents[1], BRect(0, 0, 50, 30)));
	ASSERT_TRUE(input::WaitIdle());
	EXPECT_EQ(1, fContents[1]->Presses());
	EXPECT_EQ(0, fContents[0]->Presses());

	// A disabled tab stays unselected.
	{
		BAutolock lock(fWindow);
		fTabs->TabAt(2)->SetEnabled(false);
	}
	ClickAt(Tab(2));
	ASSERT_TRUE(input::WaitIdle());
	EXPECT_EQ(1, Selection());
}

TEST_F(TabViewInput, ArrowsMoveTheFocusMarkAndEnterSelects)
{
	{
		BAutolock lock(fWindow);
		// Keys go to the focused view, so the tab view has to have the focus before the arrows are
		// pressed.
		fTabs->MakeFocus(true);
	}
	input::Key("Right");
	input::Key("Right");
	ASSERT_TRUE(input::WaitIdle());
	{
		BAutolock lock(fWindow);
		// The mark starts at the selected tab 0 and two presses take it to 2, while the selection
		// stays at 0 until Enter.
		EXPECT_EQ(2, fTabs->FocusTab());
	}
	EXPECT_EQ(0, Selection());
	input::Key("Enter");
	ASSERT_TRUE(input::WaitIdle());
	EXPECT_EQ(2, Selection());
	EXPECT_TRUE(Shown(2));
	// From 2 the mark goes to 1, and Space selects just as Enter did.
	input::Key("Left");
	input::Key("Space");
	ASSERT_TRUE(input::WaitIdle());
	EXPECT_EQ(1, Selection());
}
