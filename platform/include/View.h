// Views: rectangles of a window that draw themselves and receive input, arranged
// in a tree. A view's frame is in its parent's coordinates (for a top-level view,
// the window's); its bounds are in its own, offset by its scrolling origin.
//
// Drawing happens in the window's thread: Invalidate() marks a part of a view,
// and after the window has handled a message it fills every marked view with its
// view colour (unless that is B_TRANSPARENT_COLOR) and calls Draw() clipped to
// the visible part of the view, parents before children. Views may also draw
// outside Draw() while the window is locked; that is shown at the next update.
//
// Archives: a deep archive holds the children in "_views", except children whose
// name begins with '_': those are the private inner views of a composite control,
// which the control builds itself and so are never archived.
#ifndef _VIEW_H
#define _VIEW_H

#include <AppDefs.h>
#include <Font.h>
#include <GraphicsDefs.h>
#include <Handler.h>
#include <InterfaceDefs.h>
#include <Point.h>
#include <Rect.h>

#include <memory>

class BBitmap;
class BMessage;
class BScrollBar;
class BScrollView;
class BWindow;

namespace vorlane {
struct ViewAccess;
}

// Mouse buttons, as in the "buttons" field of mouse messages.
enum {
	B_PRIMARY_MOUSE_BUTTON = 0x01,
	B_SECONDARY_MOUSE_BUTTON = 0x02,
	B_TERTIARY_MOUSE_BUTTON = 0x04
};

// The "be:transit" of B_MOUSE_MOVED and the transit argument of MouseMoved().
enum {
	B_ENTERED_VIEW = 0,
	B_INSIDE_VIEW,
	B_EXITED_VIEW,
	B_OUTSIDE_VIEW
};

// Event masks: a view with B_POINTER_EVENTS gets every mouse message of its
// window; with B_KEYBOARD_EVENTS every key message, focus or not.
enum {
	B_POINTER_EVENTS = 0x00000001,
	B_KEYBOARD_EVENTS = 0x00000002
};

// Event mask options.
enum {
	B_LOCK_WINDOW_FOCUS = 0x00000001,
	B_SUSPEND_VIEW_FOCUS = 0x00000002,
	B_NO_POINTER_HISTORY = 0x00000004,
	B_FULL_POINTER_HISTORY = 0x00000008
};

// BeginRectTracking(): the outline moves with the pointer, or only its
// right-bottom corner does.
enum {
	B_TRACK_WHOLE_RECT,
	B_TRACK_RECT_CORNER
};

// Resizing modes: each edge of a view follows one edge (or the centre) of its
// parent when the parent is resized, one nibble per edge.
#define _RESIZE_MASK_ (0xffff)

#define _VIEW_TOP_ (1UL)
#define _VIEW_LEFT_ (2UL)
#define _VIEW_BOTTOM_ (3UL)
#define _VIEW_RIGHT_ (4UL)
#define _VIEW_CENTER_ (5UL)

#define _rule_(top, left, bottom, right) \
	(((top) << 12) | ((left) << 8) | ((bottom) << 4) | (right))

#define B_FOLLOW_NONE 0
#define B_FOLLOW_ALL_SIDES _rule_(_VIEW_TOP_, _VIEW_LEFT_, _VIEW_BOTTOM_, _VIEW_RIGHT_)
#define B_FOLLOW_ALL B_FOLLOW_ALL_SIDES

#define B_FOLLOW_LEFT _rule_(0, _VIEW_LEFT_, 0, _VIEW_LEFT_)
#define B_FOLLOW_RIGHT _rule_(0, _VIEW_RIGHT_, 0, _VIEW_RIGHT_)
#define B_FOLLOW_LEFT_RIGHT _rule_(0, _VIEW_LEFT_, 0, _VIEW_RIGHT_)
#define B_FOLLOW_H_CENTER _rule_(0, _VIEW_CENTER_, 0, _VIEW_CENTER_)

#define B_FOLLOW_TOP _rule_(_VIEW_TOP_, 0, _VIEW_TOP_, 0)
#define B_FOLLOW_BOTTOM _rule_(_VIEW_BOTTOM_, 0, _VIEW_BOTTOM_, 0)
#define B_FOLLOW_TOP_BOTTOM _rule_(_VIEW_TOP_, 0, _VIEW_BOTTOM_, 0)
#define B_FOLLOW_V_CENTER _rule_(_VIEW_CENTER_, 0, _VIEW_CENTER_, 0)

// View flags.
const uint32 B_FULL_UPDATE_ON_RESIZE = 0x80000000UL;
const uint32 B_WILL_DRAW = 0x20000000UL;
const uint32 B_PULSE_NEEDED = 0x10000000UL;
const uint32 B_NAVIGABLE_JUMP = 0x08000000UL;
const uint32 B_FRAME_EVENTS = 0x04000000UL;
const uint32 B_NAVIGABLE = 0x02000000UL;
const uint32 B_SUBPIXEL_PRECISE = 0x01000000UL;
const uint32 B_INPUT_METHOD_AWARE = 0x00800000UL;
const uint32 B_DRAW_ON_CHILDREN = 0x00400000UL;

class BView : public BHandler {
public:
	BView(BRect frame, const char* name, uint32 resizingMode, uint32 flags);
	BView(BMessage* archive);
	// Deletes the children. A view must be removed from its window before it is
	// deleted by anyone but the window.
	virtual ~BView();

	static BArchivable* Instantiate(BMessage* archive);
	// Writes "_name", "_frame", "_resize_mode", "_flags", "_fname", "_fflt",
	// "_color" and, when not the defaults, "_evmask", "_dmod" and "_origin" (the
	// scrolling origin); deep archives add the children not named '_...' in "_views".
	virtual status_t Archive(BMessage* archive, bool deep = true) const;

	// Hooks.
	virtual void AttachedToWindow();
	virtual void AllAttached();
	virtual void DetachedFromWindow();
	virtual void AllDetached();
	// Hands B_MOUSE_WHEEL_CHANGED to the view's scroll bar.
	virtual void MessageReceived(BMessage* message);
	virtual void Draw(BRect updateRect);
	// Called after the children have drawn, for views with B_DRAW_ON_CHILDREN.
	virtual void DrawAfterChildren(BRect updateRect);
	virtual void MouseDown(BPoint where);
	virtual void MouseUp(BPoint where);
	virtual void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage);
	// The default moves the focus on Tab (Shift+Tab backwards) among B_NAVIGABLE views.
	virtual void KeyDown(const char* bytes, int32 numBytes);
	virtual void KeyUp(const char* bytes, int32 numBytes);
	virtual void Pulse();
	// With B_FRAME_EVENTS only.
	virtual void FrameMoved(BPoint newPosition);
	virtual void FrameResized(float newWidth, float newHeight);
	virtual void WindowActivated(bool active);
	virtual void TargetedByScrollView(BScrollView* scrollView);

	// The tree. AddChild appends the child as the last one, drawn above its
	// siblings, or inserts it before the sibling given; a view that already has
	// a parent, or that holds this view, is not added.
	void AddChild(BView* child, BView* before = NULL);
	bool RemoveChild(BView* child);
	bool RemoveSelf();
	int32 CountChildren() const;
	BView* ChildAt(int32 index) const;
	BView* NextSibling() const;
	BView* PreviousSibling() const;
	// The parent view; NULL for a top-level view of a window.
	BView* Parent() const;
	BWindow* Window() const;
	// Searches the whole subtree below this view, depth first.
	BView* FindView(const char* name) const;

	// Geometry.
	BRect Frame() const;
	BRect Bounds() const;
	// The left-top corner of the bounds: the scrolling origin.
	BPoint LeftTop() const;
	void MoveBy(float dx, float dy);
	void MoveTo(BPoint where);
	void MoveTo(float x, float y);
	void ResizeBy(float dw, float dh);
	void ResizeTo(float width, float height);
	virtual void GetPreferredSize(float* width, float* height);
	virtual void ResizeToPreferred();

	void ScrollBy(float dx, float dy);
	void ScrollTo(float x, float y);
	virtual void ScrollTo(BPoint where);
	// The scroll bar of that orientation that targets this view, if any.
	BScrollBar* ScrollBar(orientation posture) const;

	void ConvertToScreen(BPoint* point) const;
	BPoint ConvertToScreen(BPoint point) const;
	void ConvertToScreen(BRect* rect) const;
	BRect ConvertToScreen(BRect rect) const;
	void ConvertFromScreen(BPoint* point) const;
	BPoint ConvertFromScreen(BPoint point) const;
	void ConvertFromScreen(BRect* rect) const;
	BRect ConvertFromScreen(BRect rect) const;
	void ConvertToParent(BPoint* point) const;
	BPoint ConvertToParent(BPoint point) const;
	void ConvertToParent(BRect* rect) const;
	BRect ConvertToParent(BRect rect) const;
	void ConvertFromParent(BPoint* point) const;
	BPoint ConvertFromParent(BPoint point) const;
	void ConvertFromParent(BRect* rect) const;
	BRect ConvertFromParent(BRect rect) const;

	uint32 ResizingMode() const;
	virtual void SetResizingMode(uint32 mode);
	uint32 Flags() const;
	virtual void SetFlags(uint32 flags);

	// Hide and Show nest: a view hidden twice is shown after two Show calls. A
	// view is hidden when it or one of its ancestors is (or its window is).
	virtual void Show();
	virtual void Hide();
	bool IsHidden() const;
	// Hidden as seen from an ancestor: only the views between count.
	bool IsHidden(const BView* lookingFrom) const;

	// Input.
	virtual void MakeFocus(bool focus = true);
	bool IsFocus() const;
	// The pointer in this view's coordinates and the buttons held, as the display
	// has them now. With checkMessageQueue, the window's waiting B_MOUSE_MOVED
	// messages are taken out of its queue first and pending updates are drawn.
	void GetMouse(BPoint* location, uint32* buttons, bool checkMessageQueue = true);
	status_t SetEventMask(uint32 mask, uint32 options = 0);
	uint32 EventMask();
	// Like SetEventMask until the mouse buttons are released: a control tracking
	// the mouse gets every pointer event, wherever the pointer goes.
	status_t SetMouseEventMask(uint32 mask, uint32 options = 0);

	// An outline, in this view's coordinates, that the display draws over the
	// window and moves with the pointer until EndRectTracking().
	void BeginRectTracking(BRect startRect, uint32 style = B_TRACK_WHOLE_RECT);
	void EndRectTracking();

	// Updates.
	void Invalidate();
	void Invalidate(BRect rect);
	void Flush() const;
	void Sync() const;

	// Drawing state.
	virtual void SetHighColor(rgb_color color);
	void SetHighColor(uchar red, uchar green, uchar blue, uchar alpha = 255);
	rgb_color HighColor() const;
	virtual void SetLowColor(rgb_color color);
	void SetLowColor(uchar red, uchar green, uchar blue, uchar alpha = 255);
	rgb_color LowColor() const;
	virtual void SetViewColor(rgb_color color);
	void SetViewColor(uchar red, uchar green, uchar blue, uchar alpha = 255);
	rgb_color ViewColor() const;

	virtual void SetDrawingMode(drawing_mode mode);
	drawing_mode DrawingMode() const;
	void SetBlendingMode(source_alpha srcAlpha, alpha_function alphaFunc);
	void GetBlendingMode(source_alpha* srcAlpha, alpha_function* alphaFunc) const;

	void MovePenTo(BPoint point);
	void MovePenTo(float x, float y);
	void MovePenBy(float dx, float dy);
	BPoint PenLocation() const;
	virtual void SetPenSize(float size);
	float PenSize() const;
	void SetLineMode(cap_mode lineCap, join_mode lineJoin,
		float miterLimit = B_DEFAULT_MITER_LIMIT);
	join_mode LineJoinMode() const;
	cap_mode LineCapMode() const;
	float LineMiterLimit() const;

	// Saves the drawing state (colours, mode, pen, line mode, font) on a stack.
	void PushState();
	void PopState();

	virtual void SetFont(const BFont* font, uint32 mask = B_FONT_ALL);
	void GetFont(BFont* font) const;
	void SetFontSize(float size);
	void GetFontHeight(font_height* height) const;
	float StringWidth(const char* string) const;
	float StringWidth(const char* string, int32 length) const;

	// Lines and shapes, in the view's coordinates, with a pattern of the high
	// and low colours. Lines are drawn through pixel centres.
	void StrokeLine(BPoint toPoint, ::pattern p = B_SOLID_HIGH);
	void StrokeLine(BPoint start, BPoint end, ::pattern p = B_SOLID_HIGH);
	void BeginLineArray(int32 count);
	void AddLine(BPoint start, BPoint end, rgb_color color);
	void EndLineArray();

	void StrokeRect(BRect rect, ::pattern p = B_SOLID_HIGH);
	void FillRect(BRect rect, ::pattern p = B_SOLID_HIGH);
	void InvertRect(BRect rect);
	void StrokeRoundRect(BRect rect, float xRadius, float yRadius, ::pattern p = B_SOLID_HIGH);
	void FillRoundRect(BRect rect, float xRadius, float yRadius, ::pattern p = B_SOLID_HIGH);
	void StrokeEllipse(BPoint center, float xRadius, float yRadius, ::pattern p = B_SOLID_HIGH);
	void StrokeEllipse(BRect rect, ::pattern p = B_SOLID_HIGH);
	void FillEllipse(BPoint center, float xRadius, float yRadius, ::pattern p = B_SOLID_HIGH);
	void FillEllipse(BRect rect, ::pattern p = B_SOLID_HIGH);
	// Angles in degrees, counterclockwise from the positive x axis.
	void StrokeArc(BPoint center, float xRadius, float yRadius, float startAngle,
		float arcAngle, ::pattern p = B_SOLID_HIGH);
	void StrokeArc(BRect rect, float startAngle, float arcAngle, ::pattern p = B_SOLID_HIGH);
	void FillArc(BPoint center, float xRadius, float yRadius, float startAngle,
		float arcAngle, ::pattern p = B_SOLID_HIGH);
	void FillArc(BRect rect, float startAngle, float arcAngle, ::pattern p = B_SOLID_HIGH);
	void StrokeTriangle(BPoint point1, BPoint point2, BPoint point3, ::pattern p = B_SOLID_HIGH);
	void StrokeTriangle(BPoint point1, BPoint point2, BPoint point3, BRect bounds,
		::pattern p = B_SOLID_HIGH);
	void FillTriangle(BPoint point1, BPoint point2, BPoint point3, ::pattern p = B_SOLID_HIGH);
	void FillTriangle(BPoint point1, BPoint point2, BPoint point3, BRect bounds,
		::pattern p = B_SOLID_HIGH);
	void StrokePolygon(const BPoint* points, int32 count, bool closed = true,
		::pattern p = B_SOLID_HIGH);
	void FillPolygon(const BPoint* points, int32 count, ::pattern p = B_SOLID_HIGH);

	// Text at the pen, whose left end of the baseline it is; the pen moves to
	// the end of the text.
	void DrawString(const char* string);
	void DrawString(const char* string, BPoint location);
	void DrawString(const char* string, int32 length);
	void DrawString(const char* string, int32 length, BPoint location);

	// Bitmaps: at the pen, with their left top at a point, or scaled into a
	// rectangle. The Async forms are the same here: drawing is never deferred.
	void DrawBitmap(const BBitmap* bitmap);
	void DrawBitmap(const BBitmap* bitmap, BPoint where);
	void DrawBitmap(const BBitmap* bitmap, BRect destRect);
	void DrawBitmap(const BBitmap* bitmap, BRect sourceRect, BRect destRect);
	void DrawBitmapAsync(const BBitmap* bitmap);
	void DrawBitmapAsync(const BBitmap* bitmap, BPoint where);
	void DrawBitmapAsync(const BBitmap* bitmap, BRect destRect);
	void DrawBitmapAsync(const BBitmap* bitmap, BRect sourceRect, BRect destRect);

private:
	friend class BWindow;
	friend class BScrollBar;
	friend struct vorlane::ViewAccess;

	BView(const BView&) = delete;
	BView& operator=(const BView&) = delete;

	// A scroll bar that targets this view registers here; ScrollTo() then calls
	// the bar's _TargetScrolled() so that its value follows.
	void _SetScrollBar(orientation posture, BScrollBar* bar, BView* barView);
	virtual void _TargetScrolled(BPoint origin);

	struct Data;
	std::unique_ptr<Data> fData;
};

#endif
