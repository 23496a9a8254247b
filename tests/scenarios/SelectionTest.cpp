// Several views at once, as a user meets them: Shift+click and a band on the
// bare window select them, a drag, a nudge and Delete act on all of them, the
// Arrange menu lines them up, and undo takes back each of those steps.
#include "scenarios/EditingScenario.h"

#include <Handle.h>

#include <Box.h>
#include <Menu.h>
#include <MenuBar.h>
#include <MenuItem.h>

#include <string>
#include <vector>

using namespace editingscenario;

namespace {

class SelectionTest : public EditingTest {
protected:
	// A view added as a placement adds it: a step of the history.
	template<typename View>
	View* Placed(View* view, BView* parent = NULL)
	{
		Add(view, parent);
		BAutolock lock(form);
		form->FormChanged();
		return view;
	}

	BButton* Button(const char* name, BRect frame, BView* parent = NULL)
	{
		return Placed(new BButton(frame, name, name, NULL), parent);
	}

	void ShiftClick(BView* view)
	{
		const BPoint centre = CentreOnScreen(view);
		ASSERT_TRUE(input::KeyDown("Shift"));
		ClickAt(centre);
		ASSERT_TRUE(input::KeyUp("Shift"));
		ASSERT_TRUE(input::WaitIdle());
	}

	std::vector<BView*> Selected()
	{
		BAutolock lock(form);
		return form->SelectedViews();
	}

	// Clicks the menu's title in the toolbar's menu bar, then its item.
	void Choose(const char* menuLabel, const char* itemLabel)
	{
		ToolbarWindow* window = toolbar;
		BMenuBar* bar = window->MenuBar();
		BMenu* menu = NULL;
		BPoint title;
		{
			BAutolock lock(window);
			for (int32 index = 0; index < bar->CountItems(); index++) {
				if (strcmp(bar->ItemAt(index)->Label(), menuLabel) == 0) {
					menu = bar->SubmenuAt(index);
					title = Middle(bar, bar->ItemAt(index)->Frame());
				}
			}
		}
		ASSERT_NE(menu, nullptr) << menuLabel;
		ClickAt(title);
		ASSERT_NE(menu->Window(), nullptr) << "the " << menuLabel << " menu is open";
		BPoint item;
		{
			BAutolock lock(menu->Window());
			BMenuItem* found = menu->FindItem(itemLabel);
			ASSERT_NE(found, nullptr) << itemLabel;
			item = Middle(menu, found->Frame());
		}
		ClickAt(item);
		ASSERT_TRUE(scenario::RoundTrip(window));
		ASSERT_TRUE(scenario::RoundTrip(form));
		ASSERT_TRUE(input::WaitIdle());
	}

	static BPoint Middle(BView* view, BRect frame)
	{
		return view->ConvertToScreen(BPoint(floorf((frame.left + frame.right) / 2),
			floorf((frame.top + frame.bottom) / 2)));
	}

	// The names of the window's views in child order, handles left out.
	std::string ChildOrder()
	{
		BAutolock lock(form);
		std::string names;
		for (int32 index = 0; BView* child = form->ChildAt(index); index++) {
			if (child->Name()[0] == '_')
				continue;
			names += names.empty() ? "" : " ";
			names += child->Name();
		}
		return names;
	}

	// Where the outlined handles of a view are: their centres on its corners.
	std::vector<BPoint> OutlineCentres(BView* view)
	{
		BAutolock lock(form);
		std::vector<BPoint> centres;
		BView* parent = view->Parent();
		const int32 count = parent != NULL ? parent->CountChildren() : form->CountChildren();
		for (int32 index = 0; index < count; index++) {
			BView* child = parent != NULL ? parent->ChildAt(index) : form->ChildAt(index);
			Handle* handle = dynamic_cast<Handle*>(child);
			if (handle != NULL && handle->Target() == view
				&& strncmp(handle->Name(), "_outline", 8) == 0)
				centres.push_back(handle->Frame().LeftTop() + BPoint(2, 2));
		}
		return centres;
	}
};

}


TEST_F(SelectionTest, ThreeButtonsShiftSelectedAlignLeftAndDistributeVerticallyEachOneStep)
{
	BButton* first = Button("first", BRect(10, 10, 110, 40));
	BButton* second = Button("second", BRect(40, 60, 120, 85));
	BButton* third = Button("third", BRect(25, 141, 105, 171));
	ClickAt(CentreOnScreen(first));
	ShiftClick(second);
	ShiftClick(third);

	EXPECT_EQ(Selected(), (std::vector<BView*>{first, second, third}));
	// The first-selected has the full handles and the inspector; the others
	// have outlined ones.
	EXPECT_EQ(Target(), first);
	EXPECT_EQ(HandleCentre(Handle::kBottomRight), BPoint(110, 40));
	EXPECT_EQ(OutlineCentres(second).size(), 8u);
	EXPECT_EQ(OutlineCentres(third).size(), 8u);
	Settle();
	EXPECT_EQ(Inspected(), first);

	const std::string before = FormBytes();
	Choose("Arrange", "Align Left");
	EXPECT_EQ(FrameOf(first), BRect(10, 10, 110, 40));
	EXPECT_EQ(FrameOf(second), BRect(10, 60, 90, 85));
	EXPECT_EQ(FrameOf(third), BRect(10, 141, 90, 171));
	const std::string aligned = FormBytes();

	// The gaps between the outermost two, 141 - 40 less the 25 of the middle
	// one, shared out equally: 38 each.
	Choose("Arrange", "Distribute Vertically");
	EXPECT_EQ(FrameOf(first), BRect(10, 10, 110, 40));
	EXPECT_EQ(FrameOf(second), BRect(10, 78, 90, 103));
	EXPECT_EQ(FrameOf(third), BRect(10, 141, 90, 171));
	EXPECT_EQ(Selected(), (std::vector<BView*>{first, second, third}));

	FormKey("Ctrl+Z");
	EXPECT_TRUE(SameForm(FormBytes(), aligned));
	FormKey("Ctrl+Z");
	EXPECT_TRUE(SameForm(FormBytes(), before));
	// Undo gives the selection back too.
	EXPECT_EQ(Selected().size(), 3u);
}


TEST_F(SelectionTest, EachAlignmentAndSizeLinesTheOtherUpWithTheFirstSelected)
{
	struct Case {
		const char* item;
		BRect expected;
	};
	// The first-selected is 100 wide and 40 high around (60, 30); the other
	// is 50 by 20.
	const Case cases[] = {
		{"Align Left", BRect(10, 100, 60, 120)},
		{"Align Right", BRect(60, 100, 110, 120)},
		{"Align Top", BRect(150, 10, 200, 30)},
		{"Align Bottom", BRect(150, 30, 200, 50)},
		{"Align Horizontal Centre", BRect(35, 100, 85, 120)},
		{"Align Vertical Centre", BRect(150, 20, 200, 40)},
		{"Same Width", BRect(150, 100, 250, 120)},
		{"Same Height", BRect(150, 100, 200, 140)},
	};
	BButton* first = Button("first", BRect(10, 10, 110, 50));
	BButton* other = Button("other", BRect(150, 100, 200, 120));
	ClickAt(CentreOnScreen(first));
	ShiftClick(other);
	const std::string before = FormBytes();
	for (const Case& test : cases) {
		SCOPED_TRACE(test.item);
		Choose("Arrange", test.item);
		// An undo rebuilds the views: they are found by name each time.
		EXPECT_EQ(FrameOf(Named("first")), BRect(10, 10, 110, 50));
		EXPECT_EQ(FrameOf(Named("other")), test.expected);
		FormKey("Ctrl+Z");
		EXPECT_TRUE(SameForm(FormBytes(), before));
	}
}


TEST_F(SelectionTest, DistributingHorizontallyKeepsTheOutermostAndSharesTheGaps)
{
	BButton* left = Button("left", BRect(0, 10, 20, 30));
	BButton* right = Button("right", BRect(100, 10, 130, 30));
	BButton* middle = Button("middle", BRect(30, 50, 40, 70));
	BButton* next = Button("next", BRect(90, 50, 100, 70));
	ClickAt(CentreOnScreen(right));
	ShiftClick(left);
	ShiftClick(next);
	ShiftClick(middle);

	// 100 - 20, less 10 and 10 of the two inside, in three gaps of 20.
	Choose("Arrange", "Distribute Horizontally");
	EXPECT_EQ(FrameOf(left), BRect(0, 10, 20, 30));
	EXPECT_EQ(FrameOf(middle), BRect(40, 50, 50, 70));
	EXPECT_EQ(FrameOf(next), BRect(70, 50, 80, 70));
	EXPECT_EQ(FrameOf(right), BRect(100, 10, 130, 30));
}


TEST_F(SelectionTest, BringToFrontAndSendToBackReorderTheChildrenAndTheArchive)
{
	BButton* a = Button("a", BRect(10, 10, 50, 30));
	BButton* b = Button("b", BRect(60, 10, 100, 30));
	Button("c", BRect(110, 10, 150, 30));
	BButton* d = Button("d", BRect(160, 10, 200, 30));
	ClickAt(CentreOnScreen(b));
	ShiftClick(a);

	Choose("Arrange", "Bring to Front");
	EXPECT_EQ(ChildOrder(), "c d a b");
	{
		BAutolock lock(form);
		BMessage archive;
		ASSERT_EQ(form->Archive(&archive, true), B_OK);
		BMessage last;
		ASSERT_EQ(archive.FindMessage("_views", 3, &last), B_OK);
		EXPECT_STREQ(last.GetString("_name", ""), "b");
	}

	ClickAt(CentreOnScreen(d));
	ShiftClick(b);
	Choose("Arrange", "Send to Back");
	EXPECT_EQ(ChildOrder(), "d b c a");
	FormKey("Ctrl+Z");
	EXPECT_EQ(ChildOrder(), "c d a b");
	FormKey("Ctrl+Z");
	EXPECT_EQ(ChildOrder(), "a b c d");
}


TEST_F(SelectionTest, ABandOnTheBareWindowSelectsExactlyTheTopLevelViewsItTouches)
{
	BButton* touched = Button("touched", BRect(20, 20, 80, 40));
	BButton* clipped = Button("clipped", BRect(90, 60, 150, 80));
	Button("beyond", BRect(152, 82, 200, 100));
	BBox* box = Placed(new BBox(BRect(10, 110, 200, 170), "box"));
	Button("inside", BRect(10, 10, 60, 30), box);
	ClickAt(OnScreen(BPoint(210, 10)));
	ASSERT_EQ(Target(), form);

	// From the bare window at (149, 59) to (15, 15), drawn from the far corner:
	// one pixel short of the clipped button's top-left one.
	const BPoint from = OnScreen(BPoint(149, 59));
	PressAndMove(from, {from + BPoint(-5, -5), OnScreen(BPoint(15, 15))});
	EXPECT_EQ(Selected(), (std::vector<BView*>{touched}));

	// Up to that pixel.
	const BPoint start = OnScreen(BPoint(15, 15));
	PressAndMove(start, {start + BPoint(5, 5), OnScreen(BPoint(90, 60))});
	EXPECT_EQ(Selected(), (std::vector<BView*>{touched, clipped}));
	EXPECT_EQ(Target(), touched);

	// A band that touches views of the box only selects the box, a view of the
	// window; the box's own views stay out.
	const BPoint low = OnScreen(BPoint(5, 105));
	PressAndMove(low, {low + BPoint(5, 5), OnScreen(BPoint(100, 130))});
	EXPECT_EQ(Selected(), (std::vector<BView*>{box}));

	// A band that touches nothing leaves the window selected.
	const BPoint empty = OnScreen(BPoint(205, 20));
	PressAndMove(empty, {empty + BPoint(2, 2), OnScreen(BPoint(215, 50))});
	EXPECT_EQ(Target(), form);
	EXPECT_TRUE(Selected().empty());
}


TEST_F(SelectionTest, ADragANudgeAndDeleteActOnAllTheSelectedViewsEachOneStep)
{
	BButton* one = Button("one", BRect(10, 10, 60, 30));
	BButton* two = Button("two", BRect(10, 50, 60, 70));
	BButton* alone = Button("alone", BRect(100, 10, 150, 30));
	ClickAt(CentreOnScreen(one));
	ShiftClick(two);
	const std::string before = FormBytes();

	// Pressing on the other selected view drags both; the release keeps both.
	const BPoint press = CentreOnScreen(two);
	PressAndMove(press, {press + BPoint(1, 1), press + BPoint(30, 20)});
	EXPECT_EQ(FrameOf(one), BRect(40, 30, 90, 50));
	EXPECT_EQ(FrameOf(two), BRect(40, 70, 90, 90));
	EXPECT_EQ(FrameOf(alone), BRect(100, 10, 150, 30));
	EXPECT_EQ(Selected(), (std::vector<BView*>{one, two}));
	const std::string dragged = FormBytes();

	FormKey("Ctrl+Right");
	FormKey("Ctrl+Shift+Down");
	EXPECT_EQ(FrameOf(one), BRect(41, 30, 91, 51));
	EXPECT_EQ(FrameOf(two), BRect(41, 70, 91, 91));
	EXPECT_EQ(Selected(), (std::vector<BView*>{one, two}));
	const std::string nudged = FormBytes();

	FormKey("Delete");
	EXPECT_EQ(Named("one"), nullptr);
	EXPECT_EQ(Named("two"), nullptr);
	EXPECT_NE(Named("alone"), nullptr);
	EXPECT_EQ(Target(), form);

	FormKey("Ctrl+Z");
	EXPECT_TRUE(SameForm(FormBytes(), nudged));
	EXPECT_EQ(Selected().size(), 2u);
	FormKey("Ctrl+Z");
	FormKey("Ctrl+Z");
	EXPECT_TRUE(SameForm(FormBytes(), dragged));
	FormKey("Ctrl+Z");
	EXPECT_TRUE(SameForm(FormBytes(), before));
}


TEST_F(SelectionTest, ShiftClicksTakeViewsOutAndPlainClicksAndEscapeKeepOneSelection)
{
	BBox* box = Placed(new BBox(BRect(10, 10, 200, 150), "box"));
	BButton* one = Button("one", BRect(10, 10, 60, 30), box);
	BButton* two = Button("two", BRect(10, 50, 60, 70), box);
	BButton* three = Button("three", BRect(10, 90, 60, 110), box);
	BButton* outside = Button("outside", BRect(150, 155, 200, 175));
	ClickAt(CentreOnScreen(one));
	ShiftClick(two);
	ShiftClick(three);

	// Taking out the first-selected makes the next one first, with the
	// inspector.
	ShiftClick(one);
	EXPECT_EQ(Selected(), (std::vector<BView*>{two, three}));
	Settle();
	EXPECT_EQ(Inspected(), two);
	EXPECT_EQ(HandleCentre(Handle::kTopLeft), BPoint(10, 50));
	EXPECT_TRUE(OutlineCentres(one).empty());

	// A view of another parent is selected alone.
	ShiftClick(outside);
	EXPECT_EQ(Selected(), (std::vector<BView*>{outside}));

	ClickAt(CentreOnScreen(one));
	ShiftClick(two);
	// A plain click on one of several selects it alone.
	ClickAt(CentreOnScreen(two));
	EXPECT_EQ(Selected(), (std::vector<BView*>{two}));

	ShiftClick(three);
	FormKey("Escape");
	EXPECT_EQ(Target(), box);
	EXPECT_EQ(Selected(), (std::vector<BView*>{box}));

	// Shift+click on the only selected view leaves the window selected.
	ShiftClick(box);
	EXPECT_EQ(Target(), form);
}


TEST_F(SelectionTest, AnInspectorEditOfTheFirstSelectedKeepsTheOthersSelected)
{
	BButton* first = Button("first", BRect(10, 10, 60, 30));
	BButton* second = Button("second", BRect(10, 50, 60, 70));
	ClickAt(CentreOnScreen(first));
	ShiftClick(second);
	Settle();
	EditRow("_label", "Renamed");
	Settle();

	BView* rebuilt = Named("first");
	ASSERT_NE(rebuilt, nullptr);
	{
		BAutolock lock(form);
		EXPECT_STREQ(dynamic_cast<BButton*>(rebuilt)->Label(), "Renamed");
	}
	EXPECT_EQ(Selected(), (std::vector<BView*>{rebuilt, second}));
	EXPECT_EQ(OutlineCentres(second).size(), 8u);
	Choose("Arrange", "Align Top");
	EXPECT_EQ(FrameOf(second), BRect(10, 10, 60, 30));
}
