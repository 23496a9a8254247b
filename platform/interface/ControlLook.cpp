/*
 * Supplies the drawing and measuring that the controls share, as free functions on a BView.
 * DrawSunkenFrame is built from two nested DrawBevel calls, and the mark functions agree on one
 * size through MarkSide, so the frame, the label's place and the preferred size fit together. The
 * functions set colours without restoring them; a control's Draw holds a ScopedDrawingState around
 * them for that.
 */
#include "interface/ControlLook.h"

#include <InterfaceDefs.h>
#include <View.h>

#include <algorithm>
#include <cmath>

namespace vorlane {

void DrawBevel(BView* view, BRect rect, rgb_color topLeft, rgb_color bottomRight)
{
	view->BeginLineArray(4);
	view->AddLine(rect.LeftBottom(), rect.LeftTop(), topLeft);
	view->AddLine(rect.LeftTop(), rect.RightTop(), topLeft);
	// The lower right lines start one pixel in, which leaves the top right and bottom left corners
	// to the topLeft colour.
	view->AddLine(BPoint(rect.right, rect.top + 1), rect.RightBottom(), bottomRight);
	view->AddLine(rect.RightBottom(), BPoint(rect.left + 1, rect.bottom), bottomRight);
	view->EndLineArray();
}

void DrawSunkenFrame(BView* view, BRect rect, rgb_color background, bool enabled)
{
	const rgb_color white = make_color(255, 255, 255);
	if (enabled) {
		DrawBevel(view, rect, tint_color(background, B_DARKEN_1_TINT), white);
		DrawBevel(view, rect.InsetByCopy(1, 1), tint_color(background, B_DARKEN_4_TINT),
			background);
	} else {
		DrawBevel(view, rect, background, tint_color(background, B_LIGHTEN_1_TINT));
		DrawBevel(view, rect.InsetByCopy(1, 1), tint_color(background, B_DARKEN_2_TINT),
			background);
	}
}

float CenteredBaseline(const BView* view, BRect rect)
{
	font_height height;
	view->GetFontHeight(&height);
	const float textHeight = height.ascent + height.descent;
	// A rect from 0 to 19 is 20 pixels high; with ascent 9 and descent 3 the text starts 4 down
	// and the baseline is 13.
	return floorf(rect.top + (rect.Height() + 1 - textHeight) / 2 + height.ascent);
}

float FontLineHeight(const BView* view)
{
	font_height height;
	view->GetFontHeight(&height);
	// Leading is counted here but not in CenteredBaseline, which centres the letters alone.
	return ceilf(height.ascent + height.descent + height.leading);
}

rgb_color LabelColor(rgb_color background, bool enabled)
{
	if (enabled)
		return ui_color(B_CONTROL_TEXT_COLOR);
	return tint_color(background, B_DISABLED_LABEL_TINT);
}

void DrawFocusUnderline(BView* view, float left, float right, float baseline)
{
	const float y = baseline + 2;
	view->BeginLineArray(2);
	view->AddLine(BPoint(left, y), BPoint(right, y), ui_color(B_KEYBOARD_NAVIGATION_COLOR));
	view->AddLine(BPoint(left, y + 1), BPoint(right, y + 1), make_color(255, 255, 255));
	view->EndLineArray();
}

namespace {

float MarkSide(const BView* view)
{
	font_height height;
	view->GetFontHeight(&height);
	return floorf(height.ascent) + 3;
}

}

BRect MarkFrame(const BView* view)
{
	const float side = MarkSide(view);
	const BRect bounds = view->Bounds();
	// For bounds 18 pixels high and a side of 12, the mark covers rows 3 to 14 and columns 1 to
	// 12.
	const float top = floorf(bounds.top + (bounds.Height() + 1 - side) / 2);
	return BRect(bounds.left + 1, top, bounds.left + side, top + side - 1);
}

rgb_color MarkFillColor(rgb_color background, bool pressed, bool enabled)
{
	// Pressed is tested first, so it wins whether or not the view is enabled.
	if (pressed)
		return tint_color(background, B_DARKEN_1_TINT);
	if (enabled)
		return make_color(255, 255, 255);
	return tint_color(background, B_LIGHTEN_1_TINT);
}

void DrawMarkLabel(BView* view, const char* label, BRect mark, rgb_color background,
	bool enabled, bool showsFocus)
{
	if (label == NULL || label[0] == '\0')
		return;
	const float x = mark.right + 6;
	const float baseline = CenteredBaseline(view, view->Bounds());
	view->SetHighColor(LabelColor(background, enabled));
	view->DrawString(label, BPoint(x, baseline));
	if (showsFocus)
		DrawFocusUnderline(view, x, x + ceilf(view->StringWidth(label)) - 1, baseline);
}

void GetMarkPreferredSize(const BView* view, const char* label, float* width, float* height)
{
	const float side = MarkSide(view);
	// The 6 is the same gap that DrawMarkLabel leaves. A side of 12 and a label 40 wide give 60; a
	// null label counts as 0.
	if (width != NULL)
		*width = side + 6 + (label != NULL ? ceilf(view->StringWidth(label)) : 0) + 2;
	if (height != NULL)
		*height = std::max(side + 2, FontLineHeight(view) + 2);
}

void FollowMarkPress(BView* view, bool* pressed, BPoint where)
{
	const bool inside = view->Bounds().Contains(where);
	// The flag belongs to the caller and is updated before the redraw is asked for; a pointer that
	// stays on one side costs no redraw.
	if (inside != *pressed) {
		*pressed = inside;
		view->Invalidate();
	}
}

ScopedDrawingState::ScopedDrawingState(BView* view)
	:
	fView(view)
{
	fView->PushState();
}

ScopedDrawingState::~ScopedDrawingState()
{
	// Runs on early returns too, such as that of a Draw that finds no label.
	fView->PopState();
}

int32 PackColor(rgb_color color)
{
	// Widened to unsigned first, because a red of 128 or more shifted by 24 would not fit a signed
	// int. Opaque 255, 128, 0 packs to 0xFF8000FF.
	return (int32)(((uint32)color.red << 24) | ((uint32)color.green << 16)
		| ((uint32)color.blue << 8) | color.alpha);
}

rgb_color UnpackColor(int32 packed)
{
	// Unsigned, so that the shift for red brings in zeros and not copies of the sign bit.
	const uint32 bits = (uint32)packed;
	return make_color(bits >> 24, (bits >> 16) & 0xff, (bits >> 8) & 0xff, bits & 0xff);
}

}
