#include <Point.h>
#include <Rect.h>

#include <gtest/gtest.h>

TEST(GeometryTest, ConstrainToMovesThePointOntoTheRectangle)
{
	const BRect box(10, 20, 30, 40);
	const struct {
		BPoint point;
		BPoint expected;
	} cases[] = {
		{BPoint(15, 25), BPoint(15, 25)},
		{BPoint(0, 0), BPoint(10, 20)},
		{BPoint(50, 60), BPoint(30, 40)},
		{BPoint(5, 35), BPoint(10, 35)},
		{BPoint(20, 100), BPoint(20, 40)},
		{BPoint(30, 20), BPoint(30, 20)},
	};
	for (const auto& c : cases) {
		BPoint point = c.point;
		point.ConstrainTo(box);
		EXPECT_EQ(point, c.expected) << c.point.x << "," << c.point.y;
	}

	// An invalid rectangle has no inside; its left-top is the answer.
	BPoint point(5, 5);
	point.ConstrainTo(BRect(10, 10, 0, 0));
	EXPECT_EQ(point, BPoint(10, 10));
	EXPECT_EQ(B_ORIGIN, BPoint(0, 0));
}
