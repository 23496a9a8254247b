// A list view and its scroll bar worked with the mouse and the keyboard through
// the virtual input driver, set up as the inspector sets them up.
#include <ListView.h>
#include <ScrollBar.h>
#include <ScrollView.h>

#include "ListTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using liststest::ListsTest;
using liststest::RecordingWindow;
namespace input = vorlane::testing;

namespace {

const uint32 kSelected = 'SLCT';
const uint32 kInvoked = 'INVK';

// Reads "index" until there are no more: a message with rows 1, 3 and 5 gives those three, one
// without the field gives an empty vector.
std::vector<int32> IndexesOf(const BMessage& message)
{
	std::vector<int32> indexes;
	int32 index;
	for (int32 i = 0; message.FindInt32("index", i, &index) == B_OK; i++)
		indexes.push_back(index);
	return indexes;
}

}

class ListInput : public ListsTest {
protected:
	// The inspector's arrangement: the list and, right of it, a bar targeting it.
	void Build(int32 rows, list_view_type type = B_SINGLE_SELECTION_LIST)
	{
		// This frame is 300 by 160 pixels, so its bounds measure 299 by 159. The list takes
		// columns 0 to 284 and the bar 285 to 299, which leaves neither gap nor overlap.
		fWindow = MakeRecordingWindow(BRect(100, 100, 399, 259));
		const BRect bounds = fWindow->Bounds();
		fList = new BListView(BRect(0, 0, bounds.Width() - 15, bounds.Height()), "Properties", type,
			B_FOLLOW_ALL_SIDES, B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE);
		BFont font(be_plain_font);
		// A fixed size keeps the row height from following the size of the system's plain font.
		font.SetSize(12);
		fList->SetFont(&font);
		fList->SetSelectionMessage(new BMessage(kSelected));
		fList->SetInvocationMessage(new BMessage(kInvoked));
		fWindow->AddChild(fList);
		// Starts with the range 0 to 0. The test sets no other range anywhere, so what Max()
		// reports comes from the list.
		fBar = new BScrollBar(BRect(bounds.Width() - 14, 0, bounds.Width(), bounds.Height()),
			"Scrollbar", fList, 0, 0, B_VERTICAL);
		fWindow->AddChild(fBar);
		for (int32 i = 0; i < rows; i++)
			AddRow(i);
		ShowAndWait(fWindow);
	}

	void AddRow(int32 i)
	{
		BAutolock lock(fWindow);
		// fItems owns the rows while the list holds plain pointers. A row removed from the list
		// therefore stays alive until TearDown().
		fItems.push_back(std::make_unique<BStringItem>(("row " + std::to_string(i)).c_str()));
		fList->AddItem(fItems.back().get());
	}

	// The centre is on screen and holds for the current scroll position, so ask again after
	// scrolling.
	BPoint Row(int32 index)
	{
		BRect frame;
		{
			BAutolock lock(fWindow);
			frame = fList->ItemFrame(index);
		}
		return CenterOf(fList, frame);
	}

	// Gives -1 when fewer than which + 1 rows are selected.
	int32 Selection(int32 which = 0)
	{
		BAutolock lock(fWindow);
		return fList->CurrentSelection(which);
	}

	float Max()
	{
		BAutolock lock(fWindow);
		float min = 0;
		float max = 0;
		fBar->GetRange(&min, &max);
		return max;
	}

	// Needs at least one row, as it asks the first item. Tests that start empty call it after
	// adding rows.
	float RowHeight()
	{
		BAutolock lock(fWindow);
		return fList->ItemAt(0)->Height();
	}

	float Value()
	{
		BAutolock lock(fWindow);
		return fBar->Value();
	}

	float ListTop()
	{
		BAutolock lock(fWindow);
		return fList->Bounds().top;
	}

	void TearDown() override
	{
		// The base class quits the windows first. Cleared before that, the rows would be gone
		// while a live list still pointed at them.
		ListsTest::TearDown();
		fItems.clear();
	}

	RecordingWindow* fWindow = nullptr;
	BListView* fList = nullptr;
	BScrollBar* fBar = nullptr;
	std::vector<std::unique_ptr<BStringItem>> fItems;
};

TEST_F(ListInput, AClickSelectsAndADoubleClickInvokes)
{
	Build(5);
	ClickAt(Row(2));
	ASSERT_TRUE(input::WaitIdle());
	EXPECT_EQ(2, Selection());
	std::vector<BMessage> selected = fWindow->log.Messages(kSelected);
	ASSERT_EQ(1u, selected.size());
	EXPECT_EQ(std::vector<int32>{2}, IndexesOf(selected[0]));
	void* source = NULL;
	ASSERT_EQ(B_OK, selected[0].FindPointer("source", &source));
	EXPECT_EQ(static_cast<void*>(fList), source);
	EXPECT_TRUE(selected[0].HasInt64("when"));
	EXPECT_EQ(0u, fWindow->log.Count(kInvoked));

	// The first click of a double click selects, the second invokes.
	fWindow->log.Clear();
	DoubleClickAt(Row(4));
	ASSERT_TRUE(input::WaitIdle());
	EXPECT_EQ(4, Selection());
	// Row 4 is already selected at the second click, so that one sends no further selection
	// message.
	EXPECT_EQ(1u, fWindow->log.Count(kSelected));
	std::vector<BMessage> invoked = fWindow->log.Messages(kInvoked);
	ASSERT_EQ(1u, invoked.size());
	EXPECT_EQ(std::vector<int32>{4}, IndexesOf(invoked[0]));

	// Below the last row a click deselects.
	BPoint below;
	{
		BAutolock lock(fWindow);
		below = fList->ConvertToScreen(BPoint(20, fList->ItemFrame(4).bottom + 20));
	}
	ClickAt(below);
	ASSERT_TRUE(input::WaitIdle());
	EXPECT_EQ(-1, Selection());
}

TEST_F(ListInput, ArrowsMoveTheSelectionAndEnterInvokes)
{
	Build(4);
	ClickAt(Row(0));
	ASSERT_TRUE(input::WaitIdle());
	input::Key("Down");
	input::Key("Down");
	ASSERT_TRUE(input::WaitIdle());
	EXPECT_EQ(2, Selection());
	// One message from the click and one from each Down.
	EXPECT_EQ(3u, fWindow->log.Count(kSelected));

	input::Key("Enter");
	ASSERT_TRUE(input::WaitIdle());
	std::vector<BMessage> invoked = fWindow->log.Messages(kInvoked);
	ASSERT_EQ(1u, invoked.size());
	EXPECT_EQ(std::vector<int32>{2}, IndexesOf(invoked[0]));

	// End moves from row 2 to 3 and Down has nowhere to go. Home then moves to 0 and Up is stuck,
	// so the count rises from 3 to 5.
	input::Key("End");
	input::Key("Down");
	ASSERT_TRUE(input::WaitIdle());
	EXPECT_EQ(3, Selection());
	input::Key("Home");
	input::Key("Up");
	ASSERT_TRUE(input::WaitIdle());
	EXPECT_EQ(0, Selection());
	// Each key that moved the selection sent one message, the stuck ones none.
	EXPECT_EQ(5u, fWindow->log.Count(kSelected));
}

TEST_F(ListInput, ShiftAndCommandClicksWorkAMultipleSelection)
{
	Build(6, B_MULTIPLE_SELECTION_LIST);
	ClickAt(Row(1));
	input::KeyDown("Shift");
	ClickAt(Row(3));
	input::KeyUp("Shift");
	ASSERT_TRUE(input::WaitIdle());
	// The plain click on row 1 is the anchor, and the Shift click on row 3 takes in what lies
	// between.
	EXPECT_EQ(1, Selection(0));
	EXPECT_EQ(2, Selection(1));
	EXPECT_EQ(3, Selection(2));
	EXPECT_EQ(-1, Selection(3));

	// Held down, this key makes a click toggle one row: 2 leaves the selection and 5 joins it, so
	// 1, 2, 3 becomes 1, 3, 5.
	input::KeyDown("Ctrl");
	ClickAt(Row(2));
	ClickAt(Row(5));
	input::KeyUp("Ctrl");
	ASSERT_TRUE(input::WaitIdle());
	EXPECT_EQ(1, Selection(0));
	EXPECT_EQ(3, Selection(1));
	EXPECT_EQ(5, Selection(2));
	std::vector<BMessage> selected = fWindow->log.Messages(kSelected);
	ASSERT_FALSE(selected.empty());
	// Every change sends its own message, so the last one carries the final selection.
	EXPECT_EQ((std::vector<int32>{1, 3, 5}), IndexesOf(selected.back()));

	// A plain click selects that row alone; Shift+Down extends from it.
	ClickAt(Row(4));
	input::Key("Down", B_SHIFT_KEY);
	ASSERT_TRUE(input::WaitIdle());
	EXPECT_EQ(4, Selection(0));
	EXPECT_EQ(5, Selection(1));
	EXPECT_EQ(-1, Selection(2));
}

TEST_F(ListInput, TheBarRangeFollowsTheRowsAndTheListSize)
{
	Build(0);
	EXPECT_EQ(0, Max());
	for (int32 i = 0; i < 30; i++)
		AddRow(i);
	const float visible = 160;
	const float height = RowHeight();
	ASSERT_GT(height, 0);
	// The range is the height of the rows that does not fit. Rows 15 high, for example, would give
	// 450 - 160 = 290, with a proportion of 160 / 450.
	EXPECT_EQ(30 * height - visible, Max());
	{
		BAutolock lock(fWindow);
		EXPECT_FLOAT_EQ(visible / (30 * height), fBar->Proportion());
		float small = 0;
		fBar->GetSteps(&small, NULL);
		EXPECT_EQ(height, small);
	}

	// Scrolling the list to its last row moves the bar's value with it.
	{
		BAutolock lock(fWindow);
		fList->Select(29);
		fList->ScrollToSelection();
	}
	EXPECT_EQ(Max(), Value());

	// Rows going away shrink the range and bring the list back inside it.
	{
		BAutolock lock(fWindow);
		// Takes out rows 5 to 24 and leaves ten, which fit without scrolling. The bar stood at its
		// old maximum, so value and list must both come back to 0.
		fList->RemoveItems(5, 20);
	}
	EXPECT_EQ(0, Max());
	EXPECT_EQ(0, Value());
	EXPECT_EQ(0, ListTop());

	for (int32 i = 0; i < 20; i++)
		AddRow(100 + i);
	const float before = Max();
	{
		BAutolock lock(fWindow);
		fWindow->ResizeBy(0, 40);
	}
	ASSERT_TRUE(input::WaitIdle());
	// There are 30 rows again. The list follows all sides of the window, so 40 more pixels show
	// and 40 fewer are left to scroll.
	EXPECT_EQ(before - 40, Max());
	{
		BAutolock lock(fWindow);
		fList->MakeEmpty();
	}
	EXPECT_EQ(0, Max());
}

TEST_F(ListInput, ArrowsTroughThumbAndWheelScrollTheList)
{
	Build(40);
	const float height = RowHeight();
	BRect bar;
	{
		BAutolock lock(fWindow);
		// The bar is 15 wide and its bottom is 159, so each arrow square is 15 high and the lower
		// one covers 145 to 159. A click at 154 hits it, and one at 134 is in the trough above.
		bar = fBar->Bounds();
	}
	// The down arrow is the square at the bottom of the bar.
	ClickAt(OnScreen(fBar, BPoint(7, bar.bottom - 5)));
	ASSERT_TRUE(input::WaitIdle());
	EXPECT_EQ(height, Value());
	EXPECT_EQ(height, ListTop());

	// Beside the thumb the list moves by a page.
	ClickAt(OnScreen(fBar, BPoint(7, bar.bottom - 25)));
	ASSERT_TRUE(input::WaitIdle());
	float big = 0;
	{
		BAutolock lock(fWindow);
		fBar->GetSteps(NULL, &big);
	}
	// One row from the arrow click plus one large step from the trough.
	EXPECT_EQ(height + big, Value());
	EXPECT_EQ(Value(), ListTop());

	// The thumb dragged to the end shows the last rows.
	BRect thumb;
	{
		BAutolock lock(fWindow);
		// The thumb can move along the bar less its two arrows, and less its own length, which is
		// the proportion of that track: (159 - 30) * (1 - proportion). Its start is then the upper
		// arrow plus the share of the travel that value / maximum gives.
		const float travel = (bar.Height() - 2 * (bar.Width() + 1)) * (1 - fBar->Proportion());
		const float start = bar.Width() + 1 + travel * Value() / Max();
		thumb = BRect(2, start + 2, 12, start + 6);
	}
	input::MouseTo(CenterOf(fBar, thumb));
	input::Press();
	// 200 pixels is more than the whole bar, so the value has to stop at the maximum.
	input::MouseSteps(CenterOf(fBar, thumb) + BPoint(0, 200), 5);
	input::Release();
	ASSERT_TRUE(input::WaitIdle());
	EXPECT_EQ(Max(), Value());
	EXPECT_EQ(Max(), ListTop());

	// The wheel over the list scrolls by rows.
	input::MouseTo(OnScreen(fList, BPoint(20, ListTop() + 30)));
	// The list is at its end, so only a turn upwards can move it, here by three rows. The
	// pointer's position adds ListTop() because view coordinates scroll along with the contents.
	input::Wheel(-1);
	ASSERT_TRUE(input::WaitIdle());
	EXPECT_EQ(Max() - 3 * height, Value());
}

// The second list is there to take the focus away again, so the border is seen both gaining and
// losing its highlight.
TEST_F(ListInput, AScrollViewShowsWhenItsListHasTheFocus)
{
	RecordingWindow* window = MakeRecordingWindow();
	BListView* list = new BListView(BRect(10, 10, 120, 100), "list");
	BScrollView* scroller = new BScrollView("scroller", list, B_FOLLOW_LEFT | B_FOLLOW_TOP, 0,
		false, true);
	window->AddChild(scroller);
	BListView* other = new BListView(BRect(180, 10, 280, 100), "other");
	window->AddChild(other);
	ShowAndWait(window);
	{
		BAutolock lock(window);
		EXPECT_FALSE(scroller->IsBorderHighlighted());
		// The scroll view sits where the list was, the list inside its border.
		EXPECT_EQ(BRect(8, 8, 122 + B_V_SCROLL_BAR_WIDTH, 102), scroller->Frame());
		// The border is 2 wide: the list asked for 10, 10, so the scroll view begins at 8, 8 and
		// the list sits at 2, 2 inside it. On the right, 120 + 2 plus the bar's width gives the
		// edge.
		EXPECT_EQ(BPoint(2, 2), list->Frame().LeftTop());
	}
	ClickAt(OnScreen(list, BPoint(20, 20)));
	ASSERT_TRUE(input::WaitIdle());
	{
		BAutolock lock(window);
		EXPECT_TRUE(list->IsFocus());
		EXPECT_TRUE(scroller->IsBorderHighlighted());
	}
	ClickAt(OnScreen(other, BPoint(20, 20)));
	ASSERT_TRUE(input::WaitIdle());
	BAutolock lock(window);
	EXPECT_TRUE(other->IsFocus());
	EXPECT_FALSE(scroller->IsBorderHighlighted());
}
