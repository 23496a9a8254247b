// How GoogleTest prints points and rectangles in its failure messages.
#ifndef VORLANE_TESTS_SUPPORT_PRINT_GEOMETRY_H
#define VORLANE_TESTS_SUPPORT_PRINT_GEOMETRY_H

#include <Point.h>
#include <Rect.h>

#include <ostream>

inline void PrintTo(const BPoint& point, std::ostream* out)
{
	*out << "(" << point.x << ", " << point.y << ")";
}

inline void PrintTo(const BRect& rect, std::ostream* out)
{
	*out << "(" << rect.left << ", " << rect.top << ")-(" << rect.right << ", " << rect.bottom
		<< ")";
}

#endif
