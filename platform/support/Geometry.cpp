// The out-of-line parts of BPoint and BRect.
#include <Point.h>
#include <Rect.h>

#include "support/SaturatingCast.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

const BPoint B_ORIGIN(0, 0);


void
BPoint::ConstrainTo(BRect rect)
{
	// Clamped against the far edge first, so an invalid rectangle yields its left-top.
	x = std::max(std::min(x, rect.right), rect.left);
	y = std::max(std::min(y, rect.bottom), rect.top);
}


void
BPoint::PrintToStream() const
{
	printf("BPoint(x:%.1f, y:%.1f)\n", x, y);
}


void
BRect::PrintToStream() const
{
	printf("BRect(l:%.1f, t:%.1f, r:%.1f, b:%.1f)\n", left, top, right, bottom);
}


int32
BRect::IntegerWidth() const
{
	return vorlane::SaturatingCast<int32>(std::ceil(right - left));
}


int32
BRect::IntegerHeight() const
{
	return vorlane::SaturatingCast<int32>(std::ceil(bottom - top));
}
