// Selection handles: their look, and where they sit around the selection.
#include "DesignWindowFixture.h"

#include <GraphicsDefs.h>

#include <vector>

namespace {

// The left-top corners of handles 0 to 7 around the frame (10, 10)-(110, 40):
// each 5 x 5 handle centred on its corner or edge middle.
const std::vector<BPoint> kSpots = {
	BPoint(8, 8), BPoint(58, 8), BPoint(108, 8), BPoint(108, 23),
	BPoint(108, 38), BPoint(58, 38), BPoint(8, 38), BPoint(8, 23),
};

}


TEST_F(DesignWindowTest, HandlesAreHiddenBlackSquaresOfTheirOwn)
{
	// A new window has the handles as its only children, added in index order.
	ASSERT_EQ(window->CountChildren(), MoveWindow::kHandleCount);
	for (int index = 0; index < MoveWindow::kHandleCount; index++) {
		Handle* handle = window->getHandle(index);
		EXPECT_EQ(window->ChildAt(index), handle);
		EXPECT_EQ(handle->Name(), "_handle" + std::to_string(index));
		EXPECT_EQ(handle->Index(), index);
		// Both edges of a BRect belong to it, so 0 to 4 is five pixels and a centred handle
		// reaches two to each side.
		EXPECT_EQ(handle->Bounds(), BRect(0, 0, 4, 4));
		EXPECT_EQ(handle->ResizingMode(), static_cast<uint32>(B_FOLLOW_TOP | B_FOLLOW_LEFT));
		EXPECT_EQ(handle->Flags(), B_WILL_DRAW);
		const rgb_color color = handle->ViewColor();
		EXPECT_EQ(color, make_color(0, 0, 0, 255));
		EXPECT_TRUE(handle->IsHidden(NULL));
		EXPECT_EQ(handle->Target(), nullptr);
	}
}


TEST_F(DesignWindowTest, HandlesSurroundATopLevelView)
{
	BButton* button = AddButton(NULL, BRect(10, 10, 110, 40), "BButton1");
	window->SetTarget(button);

	for (int index = 0; index < MoveWindow::kHandleCount; index++) {
		Handle* handle = window->getHandle(index);
		// For the middle of the top edge, (10 + 110) / 2 = 60, less 2 gives 58; for the middle of
		// the right edge, (10 + 40) / 2 = 25, less 2 gives 23.
		EXPECT_EQ(handle->Frame().LeftTop(), kSpots[index]) << index;
		EXPECT_EQ(handle->Parent(), nullptr) << index;
		EXPECT_EQ(handle->Target(), button) << index;
		EXPECT_FALSE(handle->IsHidden(NULL)) << index;
	}
	// Drawn above the view, so a press on a corner reaches the handle.
	EXPECT_EQ(window->FindView(BPoint(10, 10)), window->getHandle(Handle::kTopLeft));
}


TEST_F(DesignWindowTest, HandlesOfANestedViewAreItsSiblings)
{
	BBox* box = AddBox(BRect(20, 20, 220, 170), "BBox1");
	BButton* button = AddButton(box, BRect(10, 10, 110, 40), "BButton1");
	window->SetTarget(button);

	for (int index = 0; index < MoveWindow::kHandleCount; index++) {
		Handle* handle = window->getHandle(index);
		EXPECT_EQ(handle->Parent(), box) << index;
		// Frames are in the parent's coordinates, so the spots are the same although the box
		// itself starts at (20, 20).
		EXPECT_EQ(handle->Frame().LeftTop(), kSpots[index]) << index;
	}
	// kLeft is index 7, the last handle, so the handles come after the button among the children
	// of the box.
	EXPECT_EQ(box->ChildAt(box->CountChildren() - 1), window->getHandle(Handle::kLeft));
}


TEST_F(DesignWindowTest, HandlesWaitOutOfSightWithoutAViewSelected)
{
	BButton* button = AddButton(NULL, BRect(10, 10, 110, 40), "BButton1");
	for (BArchivable* selection : {static_cast<BArchivable*>(window), static_cast<BArchivable*>(NULL)}) {
		// Selects the view anew in each round, so that the handles have a place around it to
		// leave.
		window->SetTarget(button);
		window->SetTarget(selection);
		EXPECT_EQ(window->Target(), selection);
		for (int index = 0; index < MoveWindow::kHandleCount; index++) {
			EXPECT_EQ(window->getHandle(index)->Target(), nullptr);
			EXPECT_EQ(window->getHandle(index)->Frame().LeftTop(), BPoint(-100, -100));
		}
	}
}


TEST_F(DesignWindowTest, HandlesFollowAViewResizedOrMovedInPlace)
{
	BButton* button = AddButton(NULL, BRect(10, 10, 110, 40), "BButton1");
	window->SetTarget(button);
	button->MoveBy(5, 0);
	button->ResizeBy(10, 0);

	Handle* handle = window->getHandle(Handle::kRight);
	// Setting the same target again makes the handle take its place from the current frame. The
	// right edge is now 110 + 5 + 10 = 125, less 2 gives 123; the vertical middle is still 25,
	// which gives 23.
	handle->SetTarget(button);
	EXPECT_EQ(handle->Frame().LeftTop(), BPoint(123, 23));
}
