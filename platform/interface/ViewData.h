// What a view keeps, and the tree walks that the view and its window share.
#ifndef VORLANE_INTERFACE_VIEW_DATA_H
#define VORLANE_INTERFACE_VIEW_DATA_H

#include <View.h>

#include "interface/Drawing.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

struct BView::Data {
	// What leaving a window reads of every view comes first, within 64 bytes: in
	// a large form each cache line of a view's data is a trip to memory.
	BWindow* window = nullptr;
	std::vector<BView*> children;
	// What the handles to the view read (ViewHandle.h): made with the first
	// one, emptied when the view leaves its window or is deleted.
	std::shared_ptr<BView*> handles;
	// The context for drawing outside an update, valid while the window's
	// geometry serial stays the same.
	cairo_t* context = nullptr;
	bool isTopView = false;
	// AttachedToWindow, or AllAttached, has yet to be called since the view
	// joined a window.
	bool attachPending = false;
	bool allAttachPending = false;

	// The internal parent: the window's top view for a top-level view.
	BView* parent = nullptr;
	uint64 contextSerial = 0;
	// Where the view is among its parent's children, kept by every change of
	// them, so that finding it there takes no search.
	size_t place = 0;

	// The frame's left top in the parent's coordinates, its size, and the
	// scrolling origin: the left top of the bounds.
	BPoint position;
	float width = 0;
	float height = 0;
	BPoint origin;
	uint32 resizingMode = 0;
	uint32 flags = 0;
	int32 hideLevel = 0;

	rgb_color viewColor = {255, 255, 255, 255};
	vorlane::DrawState state;
	BPoint pen;
	struct SavedState {
		vorlane::DrawState state;
		BPoint pen;
	};
	std::vector<SavedState> stateStack;

	struct Line {
		BPoint start;
		BPoint end;
		rgb_color color;
	};
	std::vector<Line> lines;
	bool inLineArray = false;

	uint32 eventMask = 0;
	uint32 eventOptions = 0;

	BScrollBar* scrollBars[2] = {nullptr, nullptr};
	BView* scrollBarViews[2] = {nullptr, nullptr};
};

namespace vorlane {

// Pixel coordinates stay within this, so that no rectangle of them overflows
// however far away (or how much NaN) a view's frame says it is.
constexpr int kMaxPixelCoordinate = 1 << 24;

// The pixel a coordinate falls on: rounded half up, held to the pixel range, 0
// for NaN.
inline int SnapToPixel(float coordinate)
{
	if (std::isnan(coordinate))
		return 0;
	const float limit = kMaxPixelCoordinate;
	return static_cast<int>(std::clamp(std::floor(coordinate + 0.5F), -limit, limit));
}

// Integer pixel rectangles in a window's coordinates.
struct PixelRect {
	int left = 0;
	int top = 0;
	int right = -1;
	int bottom = -1;

	bool IsEmpty() const { return right < left || bottom < top; }
	bool operator==(const PixelRect& other) const = default;
	int Width() const { return right - left + 1; }
	int Height() const { return bottom - top + 1; }
	PixelRect operator&(const PixelRect& other) const;
	cairo_rectangle_int_t ToCairo() const;
	static PixelRect Of(BRect rect);
};

struct ViewAccess {
	static BView::Data& Of(BView* view) { return *view->fData; }
	static const BView::Data& Of(const BView* view) { return *view->fData; }

	// The window coordinates of the view's own point (0, 0).
	static BPoint OffsetInWindow(const BView* view);
	static BRect FrameInWindow(const BView* view);
	// The part of the window where the view can be seen: inside all its
	// ancestors; empty when it or one of them is hidden.
	static PixelRect VisibleRect(const BView* view);
	// The frontmost visible view at a point in the view's own coordinates.
	static BView* ViewAt(BView* view, BPoint where);
	static bool IsInSubtree(const BView* view, const BView* root);

	static BView* MakeTopView(BRect bounds);
	// Joins or leaves a window with every view below: handlers, hooks and the
	// window's references to them.
	static void Attach(BView* view, BWindow* window);
	static void Detach(BView* view);
	static void DropContexts(BView* view);
	static void ResizeByParent(BView* view, float dw, float dh);
	// Adds a deep archive of each child to "_views", leaving out the inner
	// views whose names start with '_'.
	static status_t ArchiveChildren(const BView* view, BMessage* archive);
};

}

#endif
