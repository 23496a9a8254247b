#include "interface/ControlLook.h"

#include <InterfaceDefs.h>
#include <View.h>

#include <cmath>

namespace vorlane {

void DrawBevel(BView* view, BRect rect, rgb_color topLeft, rgb_color bottomRight)
{
	view->BeginLineArray(4);
	view->AddLine(rect.LeftBottom(), rect.LeftTop(), topLeft);
	view->AddLine(rect.LeftTop(), rect.RightTop(), topLeft);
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
	return floorf(rect.top + (rect.Height() + 1 - textHeight) / 2 + height.ascent);
}

float FontLineHeight(const BView* view)
{
	font_height height;
	view->GetFontHeight(&height);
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

ScopedDrawingState::ScopedDrawingState(BView* view)
	:
	fView(view)
{
	fView->PushState();
}

ScopedDrawingState::~ScopedDrawingState()
{
	fView->PopState();
}

int32 PackColor(rgb_color color)
{
	return (int32)(((uint32)color.red << 24) | ((uint32)color.green << 16)
		| ((uint32)color.blue << 8) | color.alpha);
}

rgb_color UnpackColor(int32 packed)
{
	const uint32 bits = (uint32)packed;
	return make_color(bits >> 24, (bits >> 16) & 0xff, (bits >> 8) & 0xff, bits & 0xff);
}

}
