#include <RadioButton.h>

#include <Window.h>

#include "interface/ControlLook.h"

#include <algorithm>
#include <cmath>

namespace {

float DotSide(const BView* view)
{
	font_height height;
	view->GetFontHeight(&height);
	return floorf(height.ascent) + 3;
}

BRect DotFrame(const BView* view)
{
	const float side = DotSide(view);
	const BRect bounds = view->Bounds();
	const float top = floorf(bounds.top + (bounds.Height() + 1 - side) / 2);
	return BRect(bounds.left + 1, top, bounds.left + side, top + side - 1);
}

}

BRadioButton::BRadioButton(BRect frame, const char* name, const char* label, BMessage* message,
	uint32 resizingMode, uint32 flags)
	:
	BControl(frame, name, label, message, resizingMode, flags),
	fPressed(false)
{
}

BRadioButton::BRadioButton(BMessage* archive)
	:
	BControl(archive),
	fPressed(false)
{
}

BRadioButton::~BRadioButton() = default;

BArchivable* BRadioButton::Instantiate(BMessage* archive)
{
	if (!validate_instantiation(archive, "BRadioButton"))
		return NULL;
	return new BRadioButton(archive);
}

void BRadioButton::Draw(BRect)
{
	vorlane::ScopedDrawingState state(this);
	const rgb_color background = LowColor();
	const bool enabled = IsEnabled();
	const BRect circle = DotFrame(this);

	// Sunken like the check box: dark above and left, light below and right.
	SetHighColor(tint_color(background, enabled ? B_DARKEN_1_TINT : B_NO_TINT));
	StrokeArc(circle, 45, 180);
	SetHighColor(255, 255, 255);
	StrokeArc(circle, 225, 180);
	const BRect ring = circle.InsetByCopy(1, 1);
	SetHighColor(tint_color(background, enabled ? B_DARKEN_4_TINT : B_DARKEN_2_TINT));
	StrokeArc(ring, 45, 180);
	SetHighColor(background);
	StrokeArc(ring, 225, 180);

	if (fPressed)
		SetHighColor(tint_color(background, B_DARKEN_1_TINT));
	else if (enabled)
		SetHighColor(255, 255, 255);
	else
		SetHighColor(tint_color(background, B_LIGHTEN_1_TINT));
	FillEllipse(ring.InsetByCopy(1, 1));

	if (Value() != B_CONTROL_OFF) {
		SetHighColor(enabled ? make_color(0, 0, 0) : tint_color(background, B_DARKEN_2_TINT));
		FillEllipse(circle.InsetByCopy(3, 3));
	}

	const char* label = Label();
	if (label == NULL || label[0] == '\0')
		return;
	const float x = circle.right + 6;
	const float baseline = vorlane::CenteredBaseline(this, Bounds());
	SetHighColor(vorlane::LabelColor(background, enabled));
	DrawString(label, BPoint(x, baseline));
	if (ShowsFocus())
		vorlane::DrawFocusUnderline(this, x, x + ceilf(StringWidth(label)) - 1, baseline);
}

void BRadioButton::MouseDown(BPoint)
{
	if (!IsEnabled())
		return;
	SetTracking(true);
	fPressed = true;
	Invalidate();
	SetMouseEventMask(B_POINTER_EVENTS, B_LOCK_WINDOW_FOCUS);
}

void BRadioButton::MouseMoved(BPoint where, uint32, const BMessage*)
{
	if (!IsTracking())
		return;
	const bool inside = Bounds().Contains(where);
	if (inside != fPressed) {
		fPressed = inside;
		Invalidate();
	}
}

void BRadioButton::MouseUp(BPoint where)
{
	if (!IsTracking())
		return;
	SetTracking(false);
	fPressed = false;
	Invalidate();
	if (Bounds().Contains(where) && IsEnabled()) {
		SetValue(B_CONTROL_ON);
		Invoke();
	}
}

void BRadioButton::KeyDown(const char* bytes, int32 numBytes)
{
	if (numBytes == 1 && (bytes[0] == B_SPACE || bytes[0] == B_ENTER)) {
		if (IsEnabled()) {
			SetValue(B_CONTROL_ON);
			Invoke();
		}
		return;
	}
	BControl::KeyDown(bytes, numBytes);
}

void BRadioButton::SetValue(int32 value)
{
	if (value == Value())
		return;
	BControl::SetValue(value);
	if (value == B_CONTROL_OFF)
		return;
	const int32 count = Parent() != NULL ? Parent()->CountChildren()
		: Window() != NULL ? Window()->CountChildren() : 0;
	for (int32 i = 0; i < count; i++) {
		BView* sibling = Parent() != NULL ? Parent()->ChildAt(i) : Window()->ChildAt(i);
		BRadioButton* radio = dynamic_cast<BRadioButton*>(sibling);
		if (radio != NULL && radio != this && radio->Value() != B_CONTROL_OFF)
			radio->SetValue(B_CONTROL_OFF);
	}
}

void BRadioButton::GetPreferredSize(float* width, float* height)
{
	const float side = DotSide(this);
	const char* label = Label();
	if (width != NULL)
		*width = side + 6 + (label != NULL ? ceilf(StringWidth(label)) : 0) + 2;
	if (height != NULL)
		*height = std::max(side + 2, vorlane::FontLineHeight(this) + 2);
}
