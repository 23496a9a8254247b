/*
 * Checks BPoint::ConstrainTo and the integer sizes of BRect against tables of inputs and expected
 * results. Each test walks its table and streams the coordinates of a failing row, so one broken
 * case can be told from the others.
 */
#include <Point.h>
#include <Rect.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

TEST(GeometryTest, ConstrainToMovesThePointOntoTheRectangle)
{
	// Each axis is held by itself: (5, 35) becomes (10, 35), as only x lies outside its range of
	// 10 to 30.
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

TEST(GeometryTest, IntegerSizesAreTheCeilingHeldToInt32)
{
	const float nan = std::numeric_limits<float>::quiet_NaN();
	const float infinity = std::numeric_limits<float>::infinity();
	// A size is the far edge less the near one, rounded up: 10 - 0.5 = 9.5 gives 10. Results
	// beyond int32 stop at its limits, and a NaN edge gives 0.
	const struct {
		BRect rect;
		int32 width;
		int32 height;
	} cases[] = {
		{BRect(0, 0, 99, 49), 99, 49},
		{BRect(0.5F, 0, 10, 2.25F), 10, 3},
		{BRect(10, 10, 0, 0), -10, -10},
		{BRect(0, 0, 3e9F, -3e9F), INT32_MAX, INT32_MIN},
		{BRect(-infinity, 0, infinity, infinity), INT32_MAX, INT32_MAX},
		{BRect(nan, 0, 10, nan), 0, 0},
	};
	for (const auto& c : cases) {
		EXPECT_EQ(c.rect.IntegerWidth(), c.width) << c.rect.left << " to " << c.rect.right;
		EXPECT_EQ(c.rect.IntegerHeight(), c.height) << c.rect.top << " to " << c.rect.bottom;
	}
}
