/*
 * Frames a target view with a border and optional scroll bars, which it creates and connects to
 * the target. Both constructors finish in _AddBars, whose _Layout places target and bars inside
 * the present bounds. FrameAround does the reverse sum beforehand, so that a new scroll view
 * encloses its target at the target's own size.
 */
#include <ScrollView.h>

#include <Message.h>

#include "interface/ControlLook.h"

#include <algorithm>

namespace {

float BorderSize(border_style border)
{
	switch (border) {
		case B_FANCY_BORDER:
			return 2;
		case B_PLAIN_BORDER:
			return 1;
		case B_NO_BORDER:
			break;
	}
	return 0;
}

BRect FrameAround(BView* target, border_style border, bool horizontal, bool vertical)
{
	BRect frame = target != NULL ? target->Frame() : BRect(0, 0, 0, 0);
	const float size = BorderSize(border);
	// A negative inset grows the frame. A target 100 wide with a fancy border and a 14 wide
	// vertical bar gives 100 + 4 + 14 = 118, from which _Layout gets back 100.
	frame.InsetBy(-size, -size);
	if (vertical)
		frame.right += B_V_SCROLL_BAR_WIDTH;
	if (horizontal)
		frame.bottom += B_H_SCROLL_BAR_HEIGHT;
	return frame;
}

}

BScrollView::BScrollView(const char* name, BView* target, uint32 resizingMode, uint32 flags,
	bool horizontal, bool vertical, border_style border)
	:
	BView(FrameAround(target, border, horizontal, vertical), name, resizingMode,
		flags | B_WILL_DRAW | B_FRAME_EVENTS),
	fTarget(target),
	fHorizontal(NULL),
	fVertical(NULL),
	fBorder(border),
	fHighlighted(false)
{
	SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	if (target != NULL) {
		// The target goes in before the bars, which makes it child 0; the archive constructor
		// finds it by that index.
		target->MoveTo(BorderSize(border), BorderSize(border));
		AddChild(target);
	}
	_AddBars(horizontal, vertical);
	// Called once the bars exist, so that the target can ask for them through ScrollBar.
	if (target != NULL)
		target->TargetedByScrollView(this);
}

BScrollView::BScrollView(BMessage* archive)
	:
	BView(archive),
	fTarget(NULL),
	fHorizontal(NULL),
	fVertical(NULL),
	fBorder(B_FANCY_BORDER),
	fHighlighted(false)
{
	if (archive == NULL)
		return;
	const int32 style = archive->GetInt32("_style", B_FANCY_BORDER);
	// An unknown style keeps the fancy border, the default that Archive leaves out.
	if (style == B_PLAIN_BORDER || style == B_NO_BORDER)
		fBorder = static_cast<border_style>(style);
	// Must be set before _AddBars, which hands it to each bar it creates.
	fTarget = ChildAt(0);
	_AddBars(archive->GetBool("_hsb", false), archive->GetBool("_vsb", false));
	if (fTarget != NULL)
		fTarget->TargetedByScrollView(this);
}

BScrollView::~BScrollView() = default;

BArchivable* BScrollView::Instantiate(BMessage* archive)
{
	if (!validate_instantiation(archive, "BScrollView"))
		return NULL;
	return new BScrollView(archive);
}

status_t BScrollView::Archive(BMessage* archive, bool deep) const
{
	status_t status = BView::Archive(archive, deep);
	if (status == B_OK && fBorder != B_FANCY_BORDER)
		status = archive->AddInt32("_style", fBorder);
	if (status == B_OK && fHorizontal != NULL)
		status = archive->AddBool("_hsb", true);
	if (status == B_OK && fVertical != NULL)
		status = archive->AddBool("_vsb", true);
	return status;
}

void BScrollView::Draw(BRect)
{
	// Drawing leaves the colours that the view archives as they were.
	vorlane::ScopedDrawingState state(this);
	const BRect bounds = Bounds();
	const rgb_color panel = ui_color(B_PANEL_BACKGROUND_COLOR);
	// The highlight changes only the frame line, so with B_NO_BORDER it does not show.
	const rgb_color frame = fHighlighted ? ui_color(B_KEYBOARD_NAVIGATION_COLOR)
		: tint_color(panel, B_DARKEN_4_TINT);
	switch (fBorder) {
		case B_FANCY_BORDER: {
			// An etched outer edge, then the frame proper.
			SetHighColor(tint_color(panel, B_DARKEN_1_TINT));
			StrokeLine(bounds.LeftBottom(), bounds.LeftTop());
			StrokeLine(bounds.RightTop());
			SetHighColor(ui_color(B_SHINE_COLOR));
			StrokeLine(bounds.RightBottom());
			StrokeLine(bounds.LeftBottom());
			SetHighColor(frame);
			StrokeRect(bounds.InsetByCopy(1, 1));
			break;
		}
		case B_PLAIN_BORDER:
			SetHighColor(frame);
			StrokeRect(bounds);
			break;
		case B_NO_BORDER:
			break;
	}
}

void BScrollView::FrameResized(float newWidth, float newHeight)
{
	BView::FrameResized(newWidth, newHeight);
	// The border follows the edges, so after a resize its old lines would remain inside the view.
	Invalidate();
}

BScrollBar* BScrollView::ScrollBar(orientation posture) const
{
	return posture == B_HORIZONTAL ? fHorizontal : fVertical;
}

BView* BScrollView::Target() const
{
	return fTarget;
}

void BScrollView::SetBorder(border_style border)
{
	if (border == fBorder)
		return;
	fBorder = border;
	// The outer size stays, so the target takes up the difference: from plain to fancy it loses
	// one pixel on each side.
	_Layout();
	Invalidate();
}

border_style BScrollView::Border() const
{
	return fBorder;
}

void BScrollView::SetBorderHighlighted(bool highlighted)
{
	if (highlighted == fHighlighted)
		return;
	fHighlighted = highlighted;
	Invalidate();
}

bool BScrollView::IsBorderHighlighted() const
{
	return fHighlighted;
}

void BScrollView::_Layout()
{
	const float size = BorderSize(fBorder);
	// Bars overlap the inner line of the border, so that their edges and the
	// frame's are one line.
	const float overlap = size > 0 ? 1 : 0;
	const BRect inner = Bounds().InsetByCopy(size, size);
	BRect content = inner;
	if (fVertical != NULL)
		content.right -= B_V_SCROLL_BAR_WIDTH;
	if (fHorizontal != NULL)
		content.bottom -= B_H_SCROLL_BAR_HEIGHT;
	if (fTarget != NULL) {
		fTarget->MoveTo(content.LeftTop());
		// In a view smaller than its border and bars the content size would be negative, so it
		// stops at zero.
		fTarget->ResizeTo(std::max(0.0F, content.Width()), std::max(0.0F, content.Height()));
	}
	if (fVertical != NULL) {
		// With inner from 2 to 116 and a bar width of 14, the content ends at 102 and the bar
		// covers 103 to 117, its right edge on the frame line. With both bars, each stops at the
		// line where the other begins, leaving the corner free.
		const BRect frame(content.right + 1, inner.top - overlap, inner.right + overlap,
			(fHorizontal != NULL ? content.bottom + 1 : inner.bottom + overlap));
		fVertical->MoveTo(frame.LeftTop());
		fVertical->ResizeTo(frame.Width(), frame.Height());
	}
	if (fHorizontal != NULL) {
		const BRect frame(inner.left - overlap, content.bottom + 1,
			(fVertical != NULL ? content.right + 1 : inner.right + overlap),
			inner.bottom + overlap);
		fHorizontal->MoveTo(frame.LeftTop());
		fHorizontal->ResizeTo(frame.Width(), frame.Height());
	}
}

void BScrollView::_AddBars(bool horizontal, bool vertical)
{
	if (vertical) {
		// The size is provisional until _Layout runs. The range of 0 to 0 keeps the bar disabled
		// until a range is set.
		fVertical = new BScrollBar(BRect(0, 0, B_V_SCROLL_BAR_WIDTH, 16), "_VSB_", fTarget, 0, 0,
			B_VERTICAL);
		AddChild(fVertical);
	}
	if (horizontal) {
		fHorizontal = new BScrollBar(BRect(0, 0, 16, B_H_SCROLL_BAR_HEIGHT), "_HSB_", fTarget, 0,
			0, B_HORIZONTAL);
		AddChild(fHorizontal);
	}
	_Layout();
}
