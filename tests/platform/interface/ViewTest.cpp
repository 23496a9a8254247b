// Views on their own and in windows: the tree, geometry, conversions, resizing
// modes, hiding and archives.
#include "WindowTestSupport.h"

#include <Screen.h>

#include <cmath>
#include <cstring>
#include <random>

using windowtest::WindowTest;

// A class of this test executable, found by instantiate_object through the
// executable's exported symbols (so not in an anonymous namespace).
class TaggedView : public BView {
public:
	TaggedView(BRect frame, const char* name, int32 tag)
		:
		BView(frame, name, B_FOLLOW_NONE, B_WILL_DRAW),
		fTag(tag)
	{
	}

	// A missing tag reads as -1, which tells an archive without the field from one that stored a
	// real tag.
	explicit TaggedView(BMessage* archive)
		:
		BView(archive),
		fTag(archive->GetInt32("tag", -1))
	{
	}

	static BArchivable* Instantiate(BMessage* archive);

	// The base class writes first. Its failure is returned as it stands and no tag is added, so
	// B_OK means that both the view's own fields and the tag were stored.
	status_t Archive(BMessage* archive, bool deep) const override
	{
		status_t status = BView::Archive(archive, deep);
		return status == B_OK ? archive->AddInt32("tag", fTag) : status;
	}

	int32 fTag;
};

// Returns NULL unless the archive names this class. Otherwise the caller owns the new view, which
// the archive constructor fills.
BArchivable* TaggedView::Instantiate(BMessage* archive)
{
	return validate_instantiation(archive, "TaggedView") ? new TaggedView(archive) : NULL;
}

namespace {

// Where the design surface puts the top-left corner of each of its eight
// 5 by 5 selection handles around a frame.
BPoint HandleCorner(BRect f, int index)
{
	// Half the frame's width less 2 puts the middle pixel of the 5-wide handle on the frame's
	// middle: for 10 to 110 this is 10 + 50 - 2 = 58, so the handle covers 58 to 62.
	const float midX = f.left + (f.right - f.left) / 2 - 2;
	const float midY = f.top + (f.bottom - f.top) / 2 - 2;
	// The order runs clockwise from the top left. Subtracting 4 on the left and top makes the
	// handle's far edge land on the frame's edge (6 to 10 for a left of 10), while right and
	// bottom handles start on the edge itself. Each corner handle therefore shares one pixel with
	// the frame.
	const BPoint corners[8] = {{f.left - 4, f.top - 4}, {midX, f.top - 4}, {f.right, f.top - 4},
		{f.right, midY}, {f.right, f.bottom}, {midX, f.bottom}, {f.left - 4, f.bottom},
		{f.left - 4, midY}};
	// The index is not checked and must be from 0 to 7.
	return corners[index];
}

// Lists direct children only. ChildAt() gives NULL past the last child, which ends the loop. Each
// child needs a name, since a std::string cannot be built from a null pointer.
std::vector<std::string> ChildNames(const BView* view)
{
	std::vector<std::string> names;
	for (int32 i = 0; BView* child = view->ChildAt(i); i++)
		names.push_back(child->Name());
	return names;
}

}

TEST(ViewGeometry, HandleSpotsAroundAFrame)
{
	// A handle is a 5 by 5 view, its frame (0, 0)-(4, 4): rectangles include
	// both edges.
	BView handle(BRect(0, 0, 4, 4), "_handle0", B_FOLLOW_NONE, B_WILL_DRAW);
	EXPECT_EQ(4, handle.Bounds().Width());
	EXPECT_EQ(4, handle.Bounds().IntegerWidth());

	BView target(BRect(10, 10, 110, 40), "target", B_FOLLOW_NONE, B_WILL_DRAW);
	const BPoint expected[8] = {{6, 6}, {58, 6}, {110, 6}, {110, 23}, {110, 40}, {58, 40},
		{6, 40}, {6, 23}};
	for (int index = 0; index < 8; index++) {
		handle.MoveTo(HandleCorner(target.Frame(), index));
		EXPECT_EQ(expected[index], handle.Frame().LeftTop()) << "handle " << index;
		EXPECT_EQ(BRect(expected[index], expected[index] + BPoint(4, 4)), handle.Frame());
	}

	// Dragging the bottom-right handle by (+20, +5) resizes the target to its corner.
	target.ResizeTo(130 - 10, 45 - 10);
	// ResizeTo() takes a width and height, not a corner, so the left top has to be subtracted. The
	// corner goes from (110, 40) to (130, 45), giving a size of 120 by 35 while the left top stays
	// put.
	EXPECT_EQ(BRect(10, 10, 130, 45), target.Frame());
}

TEST(ViewGeometry, CentringOnTheMainScreen)
{
	BScreen screen(B_MAIN_SCREEN_ID);
	ASSERT_TRUE(screen.IsValid());
	const BRect frame = screen.Frame();
	// The expected positions below hold only for a screen of 1024 by 768 pixels, so its size is
	// pinned down first.
	EXPECT_EQ(BRect(0, 0, 1023, 767), frame);
	EXPECT_EQ(1023, frame.IntegerWidth());
	EXPECT_EQ(767, frame.IntegerHeight());

	struct Case {
		BRect window;
		BPoint expected;
	};
	// The second window is 200 wide and 100 high, and 823 / 2 and 667 / 2 lose their halves. The
	// third is wider than the screen: its width rounds up to 1028, and -5 / 2 is cut toward zero
	// to -2, not down to -3.
	const Case cases[] = {
		{BRect(0, 0, 199, 99), BPoint(412, 334)},
		{BRect(50, 50, 250, 150), BPoint(411, 333)},
		{BRect(0, 0, 1027.5F, 99), BPoint(-2, 334)},
	};
	for (const Case& c : cases) {
		// Only the sizes enter the sum, so a window that starts at (50, 50) is centred like one at
		// the origin. Both sizes are one less than the pixel count, and the difference cancels
		// that out.
		const int32 x = (frame.IntegerWidth() - c.window.IntegerWidth()) / 2;
		const int32 y = (frame.IntegerHeight() - c.window.IntegerHeight()) / 2;
		EXPECT_EQ(c.expected, BPoint(x, y));
	}
	EXPECT_FALSE(BScreen(screen_id{7}).IsValid());
}

TEST(ViewTree, ChildrenInOrderAndFoundAnywhere)
{
	// The root lives on the stack and deletes the children it still holds when it goes out of
	// scope, so the views made with new need no delete here.
	BView root(BRect(0, 0, 100, 100), "root", B_FOLLOW_NONE, 0);
	BView* a = new BView(BRect(0, 0, 10, 10), "a", B_FOLLOW_NONE, 0);
	BView* b = new BView(BRect(0, 0, 10, 10), "b", B_FOLLOW_NONE, 0);
	BView* c = new BView(BRect(0, 0, 10, 10), "c", B_FOLLOW_NONE, 0);
	BView* deep = new BView(BRect(0, 0, 5, 5), "deep", B_FOLLOW_NONE, 0);
	root.AddChild(a);
	root.AddChild(c);
	// The second argument is the sibling to insert before, so b lands between a and c although it
	// is added last.
	root.AddChild(b, c);
	b->AddChild(deep);

	// The extra parentheses keep the preprocessor from splitting the braced list at its commas
	// into several macro arguments.
	EXPECT_EQ((std::vector<std::string>{"a", "b", "c"}), ChildNames(&root));
	EXPECT_EQ(b, a->NextSibling());
	EXPECT_EQ(b, c->PreviousSibling());
	EXPECT_EQ(NULL, c->NextSibling());
	EXPECT_EQ(&root, a->Parent());
	EXPECT_EQ(deep, root.FindView("deep"));
	// The search covers the views below the root, not the root itself.
	EXPECT_EQ(NULL, root.FindView("root"));

	// A view with a parent, or one that holds the new parent, is not added.
	root.AddChild(deep);
	deep->AddChild(b);
	// The refused call leaves the old links alone. Accepting it would have made b and deep each
	// other's ancestor, and any walk through the tree would never end.
	EXPECT_EQ(b, deep->Parent());
	EXPECT_EQ(3, root.CountChildren());

	// Once removed, b and the view inside it belong to the test until b is added again below.
	// Without a sibling argument it then goes to the end, not back to its old place.
	EXPECT_TRUE(b->RemoveSelf());
	EXPECT_EQ(NULL, b->Parent());
	EXPECT_FALSE(root.RemoveChild(b));
	EXPECT_EQ((std::vector<std::string>{"a", "c"}), ChildNames(&root));
	root.AddChild(b);
	EXPECT_EQ((std::vector<std::string>{"a", "c", "b"}), ChildNames(&root));
}

TEST(ViewGeometry, FrameBoundsAndScrolling)
{
	BView parent(BRect(0, 0, 200, 200), "parent", B_FOLLOW_NONE, 0);
	BView* view = new BView(BRect(20, 30, 70, 50), "view", B_FOLLOW_NONE, 0);
	parent.AddChild(view);
	EXPECT_EQ(BRect(0, 0, 50, 20), view->Bounds());
	EXPECT_EQ(B_ORIGIN, view->LeftTop());

	view->MoveBy(5, -10);
	EXPECT_EQ(BRect(25, 20, 75, 40), view->Frame());
	view->ResizeBy(10, 5);
	EXPECT_EQ(BRect(25, 20, 85, 45), view->Frame());

	view->ScrollTo(100, 40);
	// Scrolling moves the bounds and keeps their size: 100 + 60 = 160 and 40 + 25 = 65. The frame,
	// which is in the parent's coordinates, does not change.
	EXPECT_EQ(BRect(100, 40, 160, 65), view->Bounds());
	EXPECT_EQ(BPoint(100, 40), view->LeftTop());
	EXPECT_EQ(BRect(25, 20, 85, 45), view->Frame());
	// The scrolled-in point (100, 40) sits at the frame's left top.
	EXPECT_EQ(BPoint(25, 20), view->ConvertToParent(BPoint(100, 40)));
	EXPECT_EQ(BPoint(100, 40), view->ConvertFromParent(BPoint(25, 20)));
	// ScrollBy() is relative to the current position, so the negated offsets lead back to the
	// origin.
	view->ScrollBy(-100, -40);
	EXPECT_EQ(B_ORIGIN, view->LeftTop());
}

TEST(ViewGeometry, ResizingModesFollowTheParent)
{
	struct Case {
		const char* name;
		uint32 mode;
		BRect expected;
	};
	// The parent grows by 40 wide and 20 high; the child starts at (10, 10)-(30, 20).
	const Case cases[] = {
		{"none", B_FOLLOW_NONE, BRect(10, 10, 30, 20)},
		{"left top", B_FOLLOW_LEFT | B_FOLLOW_TOP, BRect(10, 10, 30, 20)},
		{"right", B_FOLLOW_RIGHT | B_FOLLOW_TOP, BRect(50, 10, 70, 20)},
		{"left right", B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, BRect(10, 10, 70, 20)},
		{"h centre", B_FOLLOW_H_CENTER | B_FOLLOW_TOP, BRect(30, 10, 50, 20)},
		{"bottom", B_FOLLOW_LEFT | B_FOLLOW_BOTTOM, BRect(10, 30, 30, 40)},
		{"top bottom", B_FOLLOW_LEFT | B_FOLLOW_TOP_BOTTOM, BRect(10, 10, 30, 40)},
		{"v centre", B_FOLLOW_LEFT | B_FOLLOW_V_CENTER, BRect(10, 20, 30, 30)},
		{"all", B_FOLLOW_ALL_SIDES, BRect(10, 10, 70, 40)},
		{"bottom right", _rule_(_VIEW_BOTTOM_, _VIEW_RIGHT_, _VIEW_BOTTOM_, _VIEW_RIGHT_),
			BRect(50, 30, 70, 40)},
	};
	// Each case builds a new parent, since a second resize of the same one would add to the first.
	// Following the right edge keeps the gap of 70 to it, so 30 becomes 70; centring shifts by
	// half the growth, so 10 becomes 30.
	for (const Case& c : cases) {
		BView parent(BRect(0, 0, 100, 50), "parent", B_FOLLOW_NONE, 0);
		BView* child = new BView(BRect(10, 10, 30, 20), "child", c.mode, 0);
		// This child of the child shows that resizing is passed down by how much its own parent
		// grew, not by how much the outermost view did.
		BView* grandchild = new BView(BRect(0, 0, 5, 5), "grandchild", B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM, 0);
		parent.AddChild(child);
		child->AddChild(grandchild);
		parent.ResizeBy(40, 20);
		EXPECT_EQ(c.expected, child->Frame()) << c.name;
		// 20 and 10 are the child's starting width and height. In the "left right" case dw is 40
		// and the grandchild moves to (40, 0)-(45, 5); in the "right" case the child only moves,
		// so dw is 0 and the grandchild stays.
		const float dw = child->Frame().Width() - 20;
		const float dh = child->Frame().Height() - 10;
		EXPECT_EQ(BRect(dw, dh, 5 + dw, 5 + dh), grandchild->Frame()) << c.name;
	}
	// A mode holds one hex digit each for top, left, bottom and right. Horizontal centring uses
	// only the left and right digits and vertical centring only the other two, so a mode for each
	// axis can be combined with a bitwise or.
	EXPECT_EQ(0x1234u, static_cast<uint32>(B_FOLLOW_ALL));
	EXPECT_EQ(0x0505u, static_cast<uint32>(B_FOLLOW_H_CENTER));
	EXPECT_EQ(0x5050u, static_cast<uint32>(B_FOLLOW_V_CENTER));
}

TEST(ViewGeometry, HideCountsNest)
{
	BView parent(BRect(0, 0, 100, 100), "parent", B_FOLLOW_NONE, 0);
	BView* child = new BView(BRect(0, 0, 10, 10), "child", B_FOLLOW_NONE, 0);
	parent.AddChild(child);

	child->Hide();
	child->Hide();
	// Two calls to Hide() need two to Show(): after the first Show() one Hide() is still
	// outstanding.
	child->Show();
	EXPECT_TRUE(child->IsHidden());
	child->Show();
	EXPECT_FALSE(child->IsHidden());
	// Showing a shown view does not bank a Show for later.
	child->Show();
	child->Hide();
	EXPECT_TRUE(child->IsHidden());
	child->Show();

	parent.Hide();
	EXPECT_TRUE(child->IsHidden());
	// Asked from the parent's point of view, the parent's own hiding does not count; only the
	// child's does, and its count is zero here.
	EXPECT_FALSE(child->IsHidden(&parent));
	parent.Show();
	EXPECT_FALSE(child->IsHidden());
}

class ViewInWindow : public WindowTest {};


// Children added at the end, before others and removed anywhere, in a window and
// outside one, keep the order a plain list of them has.
TEST_F(ViewInWindow, ChildrenKeepTheirOrderThroughAnyChange)
{
	BWindow* window = MakeWindow(BRect(0, 0, 100, 100));
	BView* parent = new BView(BRect(0, 0, 90, 90), "parent", B_FOLLOW_NONE, 0);
	window->AddChild(parent);
	// The plain list the tree is compared with. It only borrows the views: those still in it at
	// the end are deleted along with the parent.
	std::vector<BView*> model;
	// The fixed seed makes every run go through the same sequence, so a failure can be repeated.
	std::mt19937 random(18);
	for (int round = 0; round < 300; round++) {
		// From here on the same parent, with the children it has so far, is changed outside the
		// window. It now belongs to the test, hence the delete at the end.
		if (round == 150)
			parent->RemoveSelf();
		const unsigned choice = random() % 4;
		// 0 removes a random child, 1 inserts before a random one, 2 and 3 append. With an empty
		// list every choice appends, which also keeps the modulo by the list's size from dividing
		// by zero.
		if (!model.empty() && choice == 0) {
			const size_t index = random() % model.size();
			ASSERT_TRUE(model[index]->RemoveSelf());
			delete model[index];
			model.erase(model.begin() + index);
			// A round that removes ends here; the next round that adds compares the whole list, so
			// the links around the gap are checked then.
			continue;
		}
		BView* child = new BView(BRect(0, 0, 5, 5), "child", B_FOLLOW_NONE, 0);
		if (!model.empty() && choice == 1) {
			const size_t index = random() % model.size();
			parent->AddChild(child, model[index]);
			// The new child takes the index of the sibling it was put before, and that sibling
			// moves up by one.
			model.insert(model.begin() + index, child);
		} else {
			parent->AddChild(child);
			model.push_back(child);
		}
		ASSERT_EQ(static_cast<int32>(model.size()), parent->CountChildren());
		for (size_t index = 0; index < model.size(); index++) {
			ASSERT_EQ(model[index], parent->ChildAt(index)) << index;
			// The links are checked along with the indexes. The first child has no previous
			// sibling and the last has no next one.
			ASSERT_EQ(index > 0 ? model[index - 1] : NULL, model[index]->PreviousSibling());
			ASSERT_EQ(index + 1 < model.size() ? model[index + 1] : NULL,
				model[index]->NextSibling());
		}
	}
	delete parent;
}


TEST_F(ViewInWindow, ConversionsThroughNestedViewsAndTheWindowPosition)
{
	BWindow* window = MakeWindow(BRect(100, 50, 499, 349));
	BView* outer = new BView(BRect(10, 20, 210, 220), "outer", B_FOLLOW_NONE, 0);
	BView* inner = new BView(BRect(5, 6, 55, 56), "inner", B_FOLLOW_NONE, 0);
	window->AddChild(outer);
	outer->AddChild(inner);

	// A view added directly to a window reports no parent, although it does have a window.
	EXPECT_EQ(NULL, outer->Parent());
	EXPECT_EQ(window, inner->Window());
	EXPECT_EQ(1, window->CountChildren());
	EXPECT_EQ(outer, window->ChildAt(0));
	EXPECT_EQ(inner, window->FindView("inner"));

	// The offsets add up level by level: 100 + 10 + 5 = 115 and 50 + 20 + 6 = 76.
	// ConvertToParent() takes one such step, so two of them give window coordinates, (15, 26).
	EXPECT_EQ(BPoint(115, 76), inner->ConvertToScreen(B_ORIGIN));
	EXPECT_EQ(BPoint(15, 26), outer->ConvertToParent(inner->ConvertToParent(B_ORIGIN)));
	EXPECT_EQ(B_ORIGIN, inner->ConvertFromScreen(BPoint(115, 76)));
	EXPECT_EQ(BRect(116, 78, 126, 88), inner->ConvertToScreen(BRect(1, 2, 11, 12)));
	EXPECT_EQ(BRect(1, 2, 11, 12), inner->ConvertFromScreen(BRect(116, 78, 126, 88)));

	outer->ScrollTo(5, 0);
	// Scrolling the outer view 5 to the right shifts what is inside it 5 to the left, so 115
	// becomes 110. The inner view's own frame is not involved.
	EXPECT_EQ(BPoint(110, 76), inner->ConvertToScreen(B_ORIGIN));
	outer->ScrollTo(0, 0);

	window->MoveTo(300, 200);
	EXPECT_EQ(BPoint(315, 226), inner->ConvertToScreen(B_ORIGIN));
	EXPECT_EQ(BPoint(300, 200), window->ConvertToScreen(B_ORIGIN));
	EXPECT_EQ(BPoint(10, 20), window->ConvertFromScreen(BPoint(310, 220)));
}

TEST_F(ViewInWindow, AttachAndDetachHooksInOrder)
{
	// Every view writes to the same log through a reference, so the log shows the order across
	// views and has to outlive any view that may still get a hook.
	struct HookView : public BView {
		HookView(const char* name, std::vector<std::string>& log)
			:
			BView(BRect(0, 0, 10, 10), name, B_FOLLOW_NONE, 0),
			log(log)
		{
		}
		void AttachedToWindow() override { log.push_back(std::string("attached ") + Name()); }
		void AllAttached() override { log.push_back(std::string("all attached ") + Name()); }
		void DetachedFromWindow() override { log.push_back(std::string("detached ") + Name()); }
		void AllDetached() override { log.push_back(std::string("all detached ") + Name()); }
		std::vector<std::string>& log;
	};
	std::vector<std::string> log;
	BWindow* window = MakeWindow(BRect(0, 0, 100, 100));
	HookView* parent = new HookView("parent", log);
	// Neither view is in a window yet, so no hook runs here. Adding the parent to the window
	// attaches both at once.
	parent->AddChild(new HookView("child", log));
	window->AddChild(parent);
	// The first hook runs from the parent down and the second from the children up, so in
	// AllAttached() a view can count on everything below it being attached. Detaching keeps the
	// same pattern.
	EXPECT_EQ((std::vector<std::string>{"attached parent", "attached child", "all attached child",
		"all attached parent"}), log);
	EXPECT_EQ(window, parent->Looper());

	log.clear();
	window->RemoveChild(parent);
	EXPECT_EQ((std::vector<std::string>{"detached parent", "detached child", "all detached child",
		"all detached parent"}), log);
	EXPECT_EQ(NULL, parent->Window());
	EXPECT_EQ(NULL, parent->Looper());
	delete parent;
}

// A view that adds a child when it is attached: the child hears each hook once.
TEST_F(ViewInWindow, ChildrenAddedByAnAttachHookAreAttachedOnce)
{
	struct Counting : public BView {
		Counting(const char* name, std::vector<std::string>& log)
			:
			BView(BRect(0, 0, 10, 10), name, B_FOLLOW_NONE, 0),
			log(log)
		{
		}
		void AttachedToWindow() override
		{
			log.push_back(std::string("attached ") + Name());
			// Without the name check each added view would add another one from its own hook,
			// without end.
			if (strcmp(Name(), "parent") == 0)
				AddChild(new Counting("added", log));
		}
		void AllAttached() override { log.push_back(std::string("all attached ") + Name()); }
		std::vector<std::string>& log;
	};
	std::vector<std::string> log;
	BWindow* window = MakeWindow(BRect(0, 0, 100, 100));
	Counting* parent = new Counting("parent", log);
	parent->AddChild(new Counting("child", log));
	window->AddChild(parent);
	// The parent is already in the window when its hook runs, so the added view gets both its
	// hooks inside AddChild(), ahead of the older child. The walk over the children then has to
	// pass it by, or it would be logged twice.
	EXPECT_EQ((std::vector<std::string>{"attached parent", "attached added", "all attached added",
		"attached child", "all attached child", "all attached parent"}), log);
}

TEST_F(ViewInWindow, FrameEventsOnlyWithTheFlag)
{
	struct FrameView : public BView {
		FrameView(uint32 flags)
			:
			BView(BRect(0, 0, 10, 10), "frames", B_FOLLOW_ALL_SIDES, flags)
		{
		}
		void FrameMoved(BPoint where) override { moves.push_back(where); }
		void FrameResized(float width, float height) override { sizes.push_back(BPoint(width, height)); }
		std::vector<BPoint> moves;
		std::vector<BPoint> sizes;
	};
	BWindow* window = MakeWindow(BRect(0, 0, 100, 100));
	FrameView* with = new FrameView(B_FRAME_EVENTS);
	FrameView* without = new FrameView(0);
	window->AddChild(with);
	window->AddChild(without);
	with->MoveTo(5, 5);
	without->MoveTo(5, 5);
	// Both views follow all sides, so the window's growth reaches them: 10 + 20 = 30 wide and 10 +
	// 10 = 20 high. Their left top stays at (5, 5), so no second move is reported.
	window->ResizeBy(20, 10);
	EXPECT_EQ((std::vector<BPoint>{BPoint(5, 5)}), with->moves);
	EXPECT_EQ((std::vector<BPoint>{BPoint(30, 20)}), with->sizes);
	EXPECT_TRUE(without->moves.empty());
	EXPECT_TRUE(without->sizes.empty());
	// The flag decides only about the hooks; the view without it is moved and resized all the
	// same.
	EXPECT_EQ(BRect(5, 5, 35, 25), without->Frame());
}

TEST(ViewArchive, NestedViewsComeBackEqual)
{
	BView root(BRect(1, 2, 101, 52), "root", B_FOLLOW_ALL_SIDES, B_WILL_DRAW | B_FRAME_EVENTS);
	root.SetHighColor(10, 20, 30, 40);
	root.SetLowColor(50, 60, 70);
	root.SetViewColor(216, 216, 216);
	BFont font(be_bold_font);
	font.SetSize(14);
	font.SetShear(100);
	root.SetFont(&font);
	root.SetDrawingMode(B_OP_ALPHA);
	root.SetEventMask(B_POINTER_EVENTS);
	// The scroll position is what the archive holds as _origin.
	root.ScrollTo(3, 4);
	BView* child = new BView(BRect(5, 5, 25, 15), "child", B_FOLLOW_RIGHT, B_NAVIGABLE);
	child->AddChild(new TaggedView(BRect(1, 1, 4, 4), "grandchild", 77));
	root.AddChild(child);
	// A leading underscore in the name keeps this child out of the archive, so the root has two
	// children but the archive and the copy have one.
	root.AddChild(new BView(BRect(0, 0, 3, 3), "_inner", B_FOLLOW_NONE, 0));

	BMessage archive;
	ASSERT_EQ(B_OK, root.Archive(&archive, true));
	EXPECT_STREQ("BView", archive.GetString("class"));
	EXPECT_STREQ("root", archive.GetString("_name"));
	EXPECT_EQ(BRect(1, 2, 101, 52), archive.GetRect("_frame", BRect()));
	EXPECT_EQ(static_cast<int32>(B_FOLLOW_ALL_SIDES), archive.GetInt32("_resize_mode", 0));
	int32 color = 0;
	ASSERT_EQ(B_OK, archive.FindInt32("_color", 0, &color));
	// A colour is packed as red, green, blue, alpha from the highest byte down: 10, 20, 30, 40
	// give 0a, 14, 1e, 28. Entry 2 is the view colour, where 216 is d8 and the alpha left out in
	// the call is ff.
	EXPECT_EQ(0x0a141e28, color);
	ASSERT_EQ(B_OK, archive.FindInt32("_color", 2, &color));
	EXPECT_EQ(static_cast<int32>(0xd8d8d8ffu), color);
	const char* style = NULL;
	ASSERT_EQ(B_OK, archive.FindString("_fname", 1, &style));
	EXPECT_STREQ("Bold", style);
	float size = 0;
	ASSERT_EQ(B_OK, archive.FindFloat("_fflt", 0, &size));
	EXPECT_EQ(14, size);
	EXPECT_EQ(B_OP_ALPHA, archive.GetInt32("_dmod", 0));
	EXPECT_EQ(BPoint(3, 4), archive.GetPoint("_origin", B_ORIGIN));
	type_code type;
	int32 count = 0;
	ASSERT_EQ(B_OK, archive.GetInfo("_views", &type, &count));
	EXPECT_EQ(1, count) << "the '_' view is the control's own";

	BMessage shallow;
	ASSERT_EQ(B_OK, root.Archive(&shallow, false));
	EXPECT_FALSE(shallow.HasMessage("_views"));
	BMessage plain;
	// Fields at their default value are not written, so a reader has to take a missing one as the
	// default.
	ASSERT_EQ(B_OK, BView(BRect(0, 0, 1, 1), "plain", B_FOLLOW_NONE, 0).Archive(&plain, false));
	EXPECT_FALSE(plain.HasInt32("_dmod"));
	EXPECT_FALSE(plain.HasInt32("_evmask"));
	EXPECT_FALSE(plain.HasPoint("_origin"));

	// The class name in the archive picks the function that builds the object. The caller owns the
	// result, and the cast turns anything that is not a view into a null pointer, which the next
	// line stops at.
	std::unique_ptr<BView> copy(dynamic_cast<BView*>(instantiate_object(&archive)));
	ASSERT_NE(nullptr, copy);
	EXPECT_STREQ("root", copy->Name());
	EXPECT_EQ(root.Frame(), copy->Frame());
	// This covers the scroll position too: the bounds are (3, 4)-(103, 54), while the frame alone
	// would not show it.
	EXPECT_EQ(root.Bounds(), copy->Bounds());
	EXPECT_EQ(root.ResizingMode(), copy->ResizingMode());
	EXPECT_EQ(root.Flags(), copy->Flags());
	EXPECT_EQ(root.HighColor(), copy->HighColor());
	EXPECT_EQ(root.LowColor(), copy->LowColor());
	EXPECT_EQ(root.ViewColor(), copy->ViewColor());
	EXPECT_EQ(B_OP_ALPHA, copy->DrawingMode());
	EXPECT_EQ(static_cast<uint32>(B_POINTER_EVENTS), copy->EventMask());
	BFont copied;
	copy->GetFont(&copied);
	EXPECT_EQ(font, copied);
	ASSERT_EQ(1, copy->CountChildren());
	BView* copiedChild = copy->ChildAt(0);
	EXPECT_STREQ("child", copiedChild->Name());
	EXPECT_EQ(BRect(5, 5, 25, 15), copiedChild->Frame());
	// The cast succeeds only if the grandchild was rebuilt through its own class; a plain BView
	// would have lost the tag.
	auto* grandchild = dynamic_cast<TaggedView*>(copiedChild->FindView("grandchild"));
	ASSERT_NE(nullptr, grandchild);
	EXPECT_EQ(77, grandchild->fTag);

	BMessage again;
	ASSERT_EQ(B_OK, copy->Archive(&again, true));
	// A field lost or gained on the way through the copy would change the size of the second
	// archive.
	EXPECT_EQ(archive.FlattenedSize(), again.FlattenedSize());
}

TEST(ViewArchive, ChildOfAnUnknownClassIsLeftOut)
{
	BView root(BRect(0, 0, 50, 50), "root", B_FOLLOW_NONE, 0);
	root.AddChild(new BView(BRect(0, 0, 5, 5), "first", B_FOLLOW_NONE, 0));
	root.AddChild(new BView(BRect(0, 0, 5, 5), "last", B_FOLLOW_NONE, 0));
	BMessage archive;
	ASSERT_EQ(B_OK, root.Archive(&archive, true));
	BMessage stranger;
	// The name and frame are in order, so the class that cannot be found is the only reason to
	// leave this child out.
	stranger.AddString("class", "NoSuchViewClass");
	stranger.AddString("_name", "stranger");
	stranger.AddRect("_frame", BRect(0, 0, 5, 5));
	BMessage first;
	// The first child is taken out before its slot is overwritten and then goes to the end, so the
	// archive holds stranger, last, first.
	ASSERT_EQ(B_OK, archive.FindMessage("_views", 0, &first));
	ASSERT_EQ(B_OK, archive.ReplaceMessage("_views", 0, &stranger));
	ASSERT_EQ(B_OK, archive.AddMessage("_views", &first));

	BView copy(&archive);
	// One child that cannot be built does not stop the loop: those after it are still added, in
	// the archive's order.
	EXPECT_EQ((std::vector<std::string>{"last", "first"}), ChildNames(&copy));
}
