// The toolbar's menu bar worked with the mouse and the keyboard: menus opened by
// a click or a press, items chosen by a release, and the items' shortcuts.
#include <MenuBar.h>
#include <MenuItem.h>

#include "ListTestSupport.h"

#include <gtest/gtest.h>

using liststest::ListsTest;
using liststest::RecordingLooper;
using liststest::RecordingWindow;
namespace input = vorlane::testing;

// Builds a window with a File, Edit and Help bar, drives it with synthetic mouse and key input,
// and checks which messages reach the window's log and which menus are left open. SetUp makes the
// window and bar anew for each test, and the helpers turn item indices into screen points or find
// an open menu by its title. Windows handle input on their own threads, so a test waits for idle
// before it reads a log, and locks a window before it touches its views.
class MenuInput : public ListsTest {
protected:
	void SetUp() override
	{
		fWindow = MakeRecordingWindow(BRect(100, 100, 499, 299), "Toolbar");
		BRect frame = fWindow->Bounds();
		frame.bottom = 18;
		fBar = new BMenuBar(frame, "MenuBar", B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, B_ITEMS_IN_ROW,
			true);
		// Separators take an index as well: New is 0, the first separator 1, Open 2, Save 3, Save
		// As 4, the second separator 5, Quit 6 and Recent 7. The tests address items by these
		// numbers, so a change of order here changes what they point at.
		BMenu* file = new BMenu("File");
		file->AddItem(new BMenuItem("New", new BMessage('new_'), 'N'));
		file->AddSeparatorItem();
		file->AddItem(new BMenuItem("Open", new BMessage('open'), 'O'));
		file->AddItem(new BMenuItem("Save", new BMessage('save'), 'S'));
		file->AddItem(new BMenuItem("Save As", new BMessage('sava'), 'A'));
		file->AddSeparatorItem();
		file->AddItem(new BMenuItem("Quit", new BMessage('quit'), 'Q'));
		BMenu* recent = new BMenu("Recent");
		recent->AddItem(new BMenuItem("Form1", new BMessage('rcnt')));
		recent->AddItem(new BMenuItem("Form2", new BMessage('rcn2')));
		file->AddItem(recent);
		fBar->AddItem(file);
		fBar->AddItem(new BMenu("Edit"));
		BMenu* help = new BMenu("Help");
		help->AddItem(new BMenuItem("About", new BMessage('abwt')));
		fBar->AddItem(help);
		fWindow->AddChild(fBar);
		ShowAndWait(fWindow);
	}

	BPoint BarItem(int32 index)
	{
		BRect frame;
		{
			BAutolock lock(fWindow);
			frame = fBar->ItemAt(index)->Frame();
		}
		return CenterOf(fBar, frame);
	}

	// The window that shows the menu, while it is open.
	BWindow* OpenMenu(const char* title)
	{
		BWindow* window = input::FindWindow(title);
		// A menu's window is found by the menu's name. The toolbar itself doesn't count, and a
		// hidden window counts as closed, so NULL means that no such menu shows.
		if (window == NULL || window == fWindow)
			return NULL;
		BAutolock lock(window);
		return window->IsHidden() ? NULL : window;
	}

	// The menu must be open, since the point comes from the menu's own window and not from the
	// toolbar's. Halves are rounded down to whole pixels: a frame from 0 to 75 gives 37.
	BPoint MenuItem(BMenu* menu, int32 index)
	{
		BWindow* window = menu->Window();
		EXPECT_NE(nullptr, window);
		BAutolock lock(window);
		const BRect frame = menu->ItemAt(index)->Frame();
		return menu->ConvertToScreen(BPoint(floorf((frame.left + frame.right) / 2),
			floorf((frame.top + frame.bottom) / 2)));
	}

	BMenu* File()
	{
		BAutolock lock(fWindow);
		return fBar->SubmenuAt(0);
	}

	RecordingWindow* fWindow = nullptr;
	BMenuBar* fBar = nullptr;
};

TEST_F(MenuInput, AClickOpensTheMenuAndAClickOnAnItemSendsItsMessage)
{
	ClickAt(BarItem(0));
	ASSERT_TRUE(input::WaitIdle());
	BWindow* menuWindow = OpenMenu("File");
	ASSERT_NE(nullptr, menuWindow);
	{
		BAutolock lock(menuWindow);
		EXPECT_EQ(B_FLOATING_ALL_WINDOW_FEEL, menuWindow->Feel());
		EXPECT_EQ(B_BORDERED_WINDOW_LOOK, menuWindow->Look());
		// The menu opens under its item.
		EXPECT_LT(BarItem(0).y, menuWindow->Frame().top);
	}
	input::MouseSteps(MenuItem(File(), 3), 3);
	// Taken before the click, so the time in the message can't be earlier than this.
	const bigtime_t before = system_time();
	ClickAt(MenuItem(File(), 3));
	ASSERT_TRUE(input::WaitIdle());
	std::vector<BMessage> sent = fWindow->log.Messages('save');
	ASSERT_EQ(1u, sent.size());
	EXPECT_EQ(3, sent[0].GetInt32("index", -1));
	void* source = NULL;
	ASSERT_EQ(B_OK, sent[0].FindPointer("source", &source));
	EXPECT_EQ(static_cast<void*>(File()->ItemAt(3)), source);
	int64 when = 0;
	ASSERT_EQ(B_OK, sent[0].FindInt64("when", &when));
	EXPECT_GE(when, before);
	EXPECT_EQ(nullptr, OpenMenu("File"));
}

TEST_F(MenuInput, APressDraggedToAnItemChoosesItOnRelease)
{
	input::MouseTo(BarItem(0));
	input::Press();
	// The button is still down here: the menu has to open on the press, before there is a release.
	ASSERT_TRUE(input::WaitIdle());
	ASSERT_NE(nullptr, OpenMenu("File"));
	input::MouseSteps(MenuItem(File(), 2), 4);
	input::Release();
	ASSERT_TRUE(input::WaitIdle());
	EXPECT_EQ(1u, fWindow->log.Count('open'));
	EXPECT_EQ(nullptr, OpenMenu("File"));

	// Released over a separator or outside the menu, nothing is chosen.
	input::MouseTo(BarItem(0));
	input::Press();
	ASSERT_TRUE(input::WaitIdle());
	input::MouseSteps(MenuItem(File(), 1), 3);
	input::Release();
	ASSERT_TRUE(input::WaitIdle());
	EXPECT_EQ(nullptr, OpenMenu("File"));
	// Help is dragged from without a wait, and the button comes up well to the right of its title
	// and below it. The counts cover the whole test, so the one 'open' is the message from the
	// first drag.
	input::MouseTo(BarItem(2));
	input::Press();
	input::MouseSteps(BarItem(2) + BPoint(150, 120), 3);
	input::Release();
	ASSERT_TRUE(input::WaitIdle());
	EXPECT_EQ(nullptr, OpenMenu("Help"));
	EXPECT_EQ(1u, fWindow->log.Count('open'));
	EXPECT_EQ(0u, fWindow->log.Count('abwt'));
}

TEST_F(MenuInput, KeysWorkAnOpenMenu)
{
	ClickAt(BarItem(0));
	ASSERT_TRUE(input::WaitIdle());
	ASSERT_NE(nullptr, OpenMenu("File"));
	input::Key("Escape");
	ASSERT_TRUE(input::WaitIdle());
	EXPECT_EQ(nullptr, OpenMenu("File"));

	// Down passes the separator; Right moves along the bar.
	ClickAt(BarItem(0));
	// The first Down lands on New at 0; the second skips the separator at 1 and lands on Open at
	// 2.
	input::Key("Down");
	input::Key("Down");
	input::Key("Enter");
	ASSERT_TRUE(input::WaitIdle());
	EXPECT_EQ(1u, fWindow->log.Count('open'));

	ClickAt(BarItem(0));
	input::Key("Right");
	ASSERT_TRUE(input::WaitIdle());
	EXPECT_EQ(nullptr, OpenMenu("File"));
	ASSERT_NE(nullptr, OpenMenu("Edit"));
	input::Key("Right");
	ASSERT_TRUE(input::WaitIdle());
	ASSERT_NE(nullptr, OpenMenu("Help"));
	input::Key("Down");
	input::Key("Enter");
	ASSERT_TRUE(input::WaitIdle());
	EXPECT_EQ(1u, fWindow->log.Count('abwt'));

	// A click away from the bar and the menu closes it and chooses nothing.
	ClickAt(BarItem(0));
	// In the bar's coordinates 120 is far below its bottom edge at 18, so the click falls inside
	// the window yet off the bar.
	ClickAt(OnScreen(fBar, BPoint(300, 120)));
	ASSERT_TRUE(input::WaitIdle());
	EXPECT_EQ(nullptr, OpenMenu("File"));
	EXPECT_EQ(1u, fWindow->log.Count('open'));
}

TEST_F(MenuInput, ShortcutsSendTheItemsMessagesToTheirTargets)
{
	// Ctrl and Alt are both the Command key.
	input::Key("Ctrl+S");
	input::Key("Alt+S");
	input::Key("Alt+N");
	ASSERT_TRUE(input::WaitIdle());
	std::vector<BMessage> saves = fWindow->log.Messages('save');
	ASSERT_EQ(2u, saves.size());
	EXPECT_EQ(3, saves[0].GetInt32("index", -1));
	EXPECT_EQ(1u, fWindow->log.Count('new_'));
	// The menu's A replaces the window's own select-all.
	input::Key("Ctrl+A");
	ASSERT_TRUE(input::WaitIdle());
	EXPECT_EQ(1u, fWindow->log.Count('sava'));
	EXPECT_EQ(0u, fWindow->log.Count(B_SELECT_ALL));

	// A disabled item does not fire; one with a target sends there.
	RecordingLooper* looper = new RecordingLooper();
	// The looper handles messages on its own thread, which is why the test waits for 'open' in its
	// log before it counts anything.
	looper->Run();
	{
		BAutolock lock(fWindow);
		fBar->FindItem("Quit")->SetEnabled(false);
		fBar->FindItem("Open")->SetTarget(looper);
	}
	input::Key("Ctrl+Q");
	input::Key("Ctrl+O");
	ASSERT_TRUE(looper->log.WaitFor('open'));
	ASSERT_TRUE(input::WaitIdle());
	EXPECT_EQ(0u, fWindow->log.Count('quit'));
	EXPECT_EQ(0u, fWindow->log.Count('open'));

	// Items added later get their shortcuts; removed ones lose them.
	{
		BAutolock lock(fWindow);
		fBar->SubmenuAt(2)->AddItem(new BMenuItem("Help", new BMessage('help'), 'H'));
		// The cast picks the overload that takes an index, as a plain 0 could also be a null
		// pointer. RemoveItem hands the item back to the caller, who has to delete it.
		delete fBar->SubmenuAt(0)->RemoveItem(int32(0));
	}
	input::Key("Ctrl+H");
	input::Key("Ctrl+N");
	ASSERT_TRUE(input::WaitIdle());
	EXPECT_EQ(1u, fWindow->log.Count('help'));
	EXPECT_EQ(1u, fWindow->log.Count('new_'));
	// Quit needs the lock and deletes the looper, so the pointer can't be used afterwards.
	if (looper->Lock())
		looper->Quit();
}

TEST_F(MenuInput, ASubmenuOpensBesideItsItemAndItsItemsCanBeChosen)
{
	ClickAt(BarItem(0));
	ASSERT_TRUE(input::WaitIdle());
	// Resting on item 7, without a click, is enough to open Recent.
	input::MouseSteps(MenuItem(File(), 7), 3);
	ASSERT_TRUE(input::WaitIdle());
	BWindow* fileWindow = OpenMenu("File");
	BWindow* recentWindow = OpenMenu("Recent");
	ASSERT_NE(nullptr, fileWindow);
	ASSERT_NE(nullptr, recentWindow);
	ASSERT_NE(fileWindow, recentWindow);
	BMenu* recent = File()->SubmenuAt(7);
	{
		BAutolock lock(recentWindow);
		EXPECT_EQ(File(), recent->Supermenu());
		EXPECT_GT(recentWindow->Frame().left, MenuItem(File(), 7).x);
	}
	input::MouseSteps(MenuItem(recent, 1), 4);
	ClickAt(MenuItem(recent, 1));
	ASSERT_TRUE(input::WaitIdle());
	EXPECT_EQ(1u, fWindow->log.Count('rcn2'));
	EXPECT_EQ(nullptr, OpenMenu("File"));
	EXPECT_EQ(nullptr, OpenMenu("Recent"));

	// Up from the top wraps to the last item; Right enters its submenu at the top.
	ClickAt(BarItem(0));
	// Up goes from no selection to Recent at 7, the last item. Later on Left closes Recent alone,
	// and Right then Enter picks Form1, the item at the top.
	input::Key("Up");
	input::Key("Right");
	ASSERT_TRUE(input::WaitIdle());
	ASSERT_NE(nullptr, OpenMenu("Recent"));
	input::Key("Left");
	ASSERT_TRUE(input::WaitIdle());
	EXPECT_EQ(nullptr, OpenMenu("Recent"));
	ASSERT_NE(nullptr, OpenMenu("File"));
	input::Key("Right");
	input::Key("Enter");
	ASSERT_TRUE(input::WaitIdle());
	EXPECT_EQ(1u, fWindow->log.Count('rcnt'));
	EXPECT_EQ(nullptr, OpenMenu("File"));
}
