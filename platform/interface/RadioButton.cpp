/*
 * Draws a round two-state control and keeps at most one button on among its siblings as they
 * change. Mouse and keyboard both end in SetValue and then Invoke, so the other buttons are
 * already off when the message goes out. Between press and release, fPressed drives only the look;
 * the value waits for MouseUp.
 */
#include <RadioButton.h>

#include <Window.h>

#include "interface/ControlLook.h"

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
	const BRect circle = vorlane::MarkFrame(this);

	// Sunken like the check box: dark above and left, light below and right.
	SetHighColor(tint_color(background, enabled ? B_DARKEN_1_TINT : B_NO_TINT));
	// Arc angles run counterclockwise from three o'clock, so 45 plus 180 covers the upper left
	// half and 225 plus 180 the lower right.
	StrokeArc(circle, 45, 180);
	SetHighColor(255, 255, 255);
	StrokeArc(circle, 225, 180);
	const BRect ring = circle.InsetByCopy(1, 1);
	SetHighColor(tint_color(background, enabled ? B_DARKEN_4_TINT : B_DARKEN_2_TINT));
	StrokeArc(ring, 45, 180);
	SetHighColor(background);
	StrokeArc(ring, 225, 180);

	SetHighColor(vorlane::MarkFillColor(background, fPressed, enabled));
	FillEllipse(ring.InsetByCopy(1, 1));

	if (Value() != B_CONTROL_OFF) {
		SetHighColor(enabled ? make_color(0, 0, 0) : tint_color(background, B_DARKEN_2_TINT));
		FillEllipse(circle.InsetByCopy(3, 3));
	}

	vorlane::DrawMarkLabel(this, Label(), circle, background, enabled, ShowsFocus());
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
	if (IsTracking())
		vorlane::FollowMarkPress(this, &fPressed, where);
}

void BRadioButton::MouseUp(BPoint where)
{
	if (!IsTracking())
		return;
	SetTracking(false);
	fPressed = false;
	Invalidate();
	// A release outside the button, or after it was disabled during the press, changes nothing.
	if (Bounds().Contains(where) && IsEnabled()) {
		SetValue(B_CONTROL_ON);
		Invoke();
	}
}

void BRadioButton::KeyDown(const char* bytes, int32 numBytes)
{
	// Both keys are consumed even when the button is disabled.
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
	// Switching off ends here, so the calls made on siblings below do not recurse any further.
	if (value == B_CONTROL_OFF)
		return;
	// Siblings are the parent's children or, for a view directly in the window, the window's. An
	// unattached button has none and changes only itself.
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
	vorlane::GetMarkPreferredSize(this, Label(), width, height);
}
