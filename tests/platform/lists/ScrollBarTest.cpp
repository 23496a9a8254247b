// The link between a scroll bar and its target: each scrolls the other, a view
// has one bar of each orientation, and either may go first.
#include <ScrollBar.h>
#include <View.h>

#include <gtest/gtest.h>

TEST(ScrollBarTarget, BarAndTargetFollowEachOtherAndEitherMayGoFirst)
{
	BScrollBar first(BRect(0, 0, B_V_SCROLL_BAR_WIDTH, 100), "first", NULL, 0, 100, B_VERTICAL);
	BView* target = new BView(BRect(0, 0, 100, 100), "target", B_FOLLOW_NONE, 0);
	first.SetTarget(target);
	EXPECT_EQ(&first, target->ScrollBar(B_VERTICAL));
	first.SetValue(40);
	EXPECT_EQ(40, target->Bounds().top);
	// Values stay inside the range, on whole pixels.
	first.SetValue(500.4F);
	EXPECT_EQ(100, first.Value());
	first.SetValue(-3);
	EXPECT_EQ(0, target->Bounds().top);

	// A second bar of the same orientation takes the target over.
	BScrollBar second(BRect(0, 0, B_V_SCROLL_BAR_WIDTH, 100), "second", target, 0, 100,
		B_VERTICAL);
	EXPECT_EQ(&second, target->ScrollBar(B_VERTICAL));
	EXPECT_EQ(nullptr, first.Target());
	target->ScrollTo(0, 70);
	EXPECT_EQ(70, second.Value());
	EXPECT_EQ(0, first.Value());

	// A smaller range brings the target back inside it.
	second.SetRange(0, 30);
	EXPECT_EQ(30, second.Value());
	EXPECT_EQ(30, target->Bounds().top);

	delete target;
	EXPECT_EQ(nullptr, second.Target());
	second.SetValue(10);
	EXPECT_EQ(10, second.Value());

	// And a bar that goes first leaves its target without it.
	BView view(BRect(0, 0, 50, 50), "view", B_FOLLOW_NONE, 0);
	{
		BScrollBar bar(BRect(0, 0, 100, B_H_SCROLL_BAR_HEIGHT), "bar", &view, 0, 10, B_HORIZONTAL);
		EXPECT_EQ(&bar, view.ScrollBar(B_HORIZONTAL));
	}
	EXPECT_EQ(nullptr, view.ScrollBar(B_HORIZONTAL));
	view.ScrollTo(5, 0);
	EXPECT_EQ(5, view.Bounds().left);
}
