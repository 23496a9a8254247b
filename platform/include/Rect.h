// A rectangle that includes both its edges: Width() is right minus left, and a
// rectangle of width 0 still covers one column of pixels.
#ifndef _RECT_H
#define _RECT_H

#include <Point.h>

#include <math.h>

class BRect {
public:
	float left;
	float top;
	float right;
	float bottom;

	// The default rectangle is invalid: left and top above right and bottom.
	constexpr BRect() : left(0), top(0), right(-1), bottom(-1) {}
	constexpr BRect(float l, float t, float r, float b) : left(l), top(t), right(r), bottom(b) {}
	constexpr BRect(BPoint leftTop, BPoint rightBottom)
		: left(leftTop.x), top(leftTop.y), right(rightBottom.x), bottom(rightBottom.y) {}

	void Set(float l, float t, float r, float b) { left = l; top = t; right = r; bottom = b; }
	void PrintToStream() const;

	constexpr BPoint LeftTop() const { return BPoint(left, top); }
	constexpr BPoint RightBottom() const { return BPoint(right, bottom); }
	constexpr BPoint LeftBottom() const { return BPoint(left, bottom); }
	constexpr BPoint RightTop() const { return BPoint(right, top); }
	void SetLeftTop(BPoint p) { left = p.x; top = p.y; }
	void SetRightBottom(BPoint p) { right = p.x; bottom = p.y; }
	void SetLeftBottom(BPoint p) { left = p.x; bottom = p.y; }
	void SetRightTop(BPoint p) { right = p.x; top = p.y; }

	BRect& InsetBy(BPoint d) { return InsetBy(d.x, d.y); }
	BRect& InsetBy(float dx, float dy) { left += dx; right -= dx; top += dy; bottom -= dy; return *this; }
	BRect& OffsetBy(BPoint d) { return OffsetBy(d.x, d.y); }
	BRect& OffsetBy(float dx, float dy) { left += dx; right += dx; top += dy; bottom += dy; return *this; }
	BRect& OffsetTo(BPoint p) { return OffsetTo(p.x, p.y); }
	BRect& OffsetTo(float x, float y) { right += x - left; bottom += y - top; left = x; top = y; return *this; }

	BRect InsetByCopy(float dx, float dy) const { BRect r(*this); return r.InsetBy(dx, dy); }
	BRect InsetByCopy(BPoint d) const { return InsetByCopy(d.x, d.y); }
	BRect OffsetByCopy(float dx, float dy) const { BRect r(*this); return r.OffsetBy(dx, dy); }
	BRect OffsetByCopy(BPoint d) const { return OffsetByCopy(d.x, d.y); }
	BRect OffsetToCopy(float x, float y) const { BRect r(*this); return r.OffsetTo(x, y); }
	BRect OffsetToCopy(BPoint p) const { return OffsetToCopy(p.x, p.y); }

	constexpr bool operator==(const BRect& r) const
	{
		return left == r.left && top == r.top && right == r.right && bottom == r.bottom;
	}
	constexpr bool operator!=(const BRect& r) const { return !(*this == r); }

	// Intersection and union. The intersection of disjoint rectangles is invalid.
	BRect operator&(BRect r) const
	{
		return BRect(fmaxf(left, r.left), fmaxf(top, r.top), fminf(right, r.right), fminf(bottom, r.bottom));
	}
	BRect operator|(BRect r) const
	{
		return BRect(fminf(left, r.left), fminf(top, r.top), fmaxf(right, r.right), fmaxf(bottom, r.bottom));
	}

	constexpr bool IsValid() const { return left <= right && top <= bottom; }
	constexpr float Width() const { return right - left; }
	constexpr float Height() const { return bottom - top; }
	// The platform's integer size: the ceiling of the float size, held to the
	// range of int32; 0 when the size is not a number.
	int32 IntegerWidth() const;
	int32 IntegerHeight() const;

	constexpr bool Intersects(BRect r) const
	{
		return IsValid() && r.IsValid() && left <= r.right && r.left <= right && top <= r.bottom
			&& r.top <= bottom;
	}
	constexpr bool Contains(BPoint p) const
	{
		return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom;
	}
	constexpr bool Contains(BRect r) const
	{
		return r.left >= left && r.right <= right && r.top >= top && r.bottom <= bottom;
	}
};

#endif
