#include <CheckBox.h>

#include "interface/ControlLook.h"

#include <algorithm>
#include <cmath>

namespace {

// The side of the box, from the font's ascent: 12 pixels for the plain font.
float BoxSide(const BView* view)
{
	font_height height;
	view->GetFontHeight(&height);
	return floorf(height.ascent) + 3;
}

BRect BoxFrame(const BView* view)
{
	const float side = BoxSide(view);
	const BRect bounds = view->Bounds();
	const float top = floorf(bounds.top + (bounds.Height() + 1 - side) / 2);
	return BRect(bounds.left + 1, top, bounds.left + side, top + side - 1);
}

}

BCheckBox::BCheckBox(BRect frame, const char* name, const char* label, BMessage* message,
	uint32 resizingMode, uint32 flags)
	:
	BControl(frame, name, label, message, resizingMode, flags),
	fPressed(false)
{
}

BCheckBox::BCheckBox(BMessage* archive)
	:
	BControl(archive),
	fPressed(false)
{
}

BCheckBox::~BCheckBox() = default;

BArchivable* BCheckBox::Instantiate(BMessage* archive)
{
	if (!validate_instantiation(archive, "BCheckBox"))
		return NULL;
	return new BCheckBox(archive);
}

void BCheckBox::Draw(BRect)
{
	vorlane::ScopedDrawingState state(this);
	const rgb_color background = LowColor();
	const bool enabled = IsEnabled();
	const BRect box = BoxFrame(this);
	vorlane::DrawSunkenFrame(this, box, background, enabled);

	const BRect inside = box.InsetByCopy(2, 2);
	if (fPressed)
		SetHighColor(tint_color(background, B_DARKEN_1_TINT));
	else if (enabled)
		SetHighColor(255, 255, 255);
	else
		SetHighColor(tint_color(background, B_LIGHTEN_1_TINT));
	FillRect(inside);

	if (Value() != B_CONTROL_OFF) {
		// A cross two pixels thick, corner to corner inside the box.
		const BRect mark = inside.InsetByCopy(1, 1);
		const rgb_color color = enabled ? make_color(0, 0, 0)
										: tint_color(background, B_DARKEN_2_TINT);
		BeginLineArray(4);
		AddLine(mark.LeftTop(), mark.RightBottom(), color);
		AddLine(BPoint(mark.left + 1, mark.top), BPoint(mark.right, mark.bottom - 1), color);
		AddLine(mark.LeftBottom(), mark.RightTop(), color);
		AddLine(BPoint(mark.left + 1, mark.bottom), BPoint(mark.right, mark.top + 1), color);
		EndLineArray();
	}

	const char* label = Label();
	if (label == NULL || label[0] == '\0')
		return;
	const float x = box.right + 6;
	const float baseline = vorlane::CenteredBaseline(this, Bounds());
	SetHighColor(vorlane::LabelColor(background, enabled));
	DrawString(label, BPoint(x, baseline));
	if (ShowsFocus())
		vorlane::DrawFocusUnderline(this, x, x + ceilf(StringWidth(label)) - 1, baseline);
}

void BCheckBox::MouseDown(BPoint)
{
	if (!IsEnabled())
		return;
	SetTracking(true);
	fPressed = true;
	Invalidate();
	SetMouseEventMask(B_POINTER_EVENTS, B_LOCK_WINDOW_FOCUS);
}

void BCheckBox::MouseMoved(BPoint where, uint32, const BMessage*)
{
	if (!IsTracking())
		return;
	const bool inside = Bounds().Contains(where);
	if (inside != fPressed) {
		fPressed = inside;
		Invalidate();
	}
}

void BCheckBox::MouseUp(BPoint where)
{
	if (!IsTracking())
		return;
	SetTracking(false);
	fPressed = false;
	Invalidate();
	if (Bounds().Contains(where) && IsEnabled()) {
		SetValue(Value() == B_CONTROL_OFF ? B_CONTROL_ON : B_CONTROL_OFF);
		Invoke();
	}
}

void BCheckBox::GetPreferredSize(float* width, float* height)
{
	const float side = BoxSide(this);
	const char* label = Label();
	if (width != NULL)
		*width = side + 6 + (label != NULL ? ceilf(StringWidth(label)) : 0) + 2;
	if (height != NULL)
		*height = std::max(side + 2, vorlane::FontLineHeight(this) + 2);
}
