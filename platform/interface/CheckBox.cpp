/*
 * Draws a check box and flips its value when a press is released inside it. Unlike a push button,
 * the press is shown by fPressed and the value stays as it was until MouseUp. Drawing, hit
 * feedback and sizing go through helpers that work on any view with a square mark and a label.
 */
#include <CheckBox.h>

#include "interface/ControlLook.h"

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
	const BRect box = vorlane::MarkFrame(this);
	vorlane::DrawSunkenFrame(this, box, background, enabled);

	// The sunken frame is two pixels thick, so the fill starts just within it.
	const BRect inside = box.InsetByCopy(2, 2);
	SetHighColor(vorlane::MarkFillColor(background, fPressed, enabled));
	FillRect(inside);

	// Any value other than off draws the cross, not just B_CONTROL_ON.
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

	vorlane::DrawMarkLabel(this, Label(), box, background, enabled, ShowsFocus());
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
	if (IsTracking())
		vorlane::FollowMarkPress(this, &fPressed, where);
}

void BCheckBox::MouseUp(BPoint where)
{
	if (!IsTracking())
		return;
	SetTracking(false);
	// The pressed look is dropped wherever the release happens; only the flip below depends on the
	// place.
	fPressed = false;
	Invalidate();
	if (Bounds().Contains(where) && IsEnabled()) {
		// The value changes before Invoke, so a receiver that asks for it sees the new state. A
		// value that is neither on nor off goes to off.
		SetValue(Value() == B_CONTROL_OFF ? B_CONTROL_ON : B_CONTROL_OFF);
		Invoke();
	}
}

void BCheckBox::GetPreferredSize(float* width, float* height)
{
	vorlane::GetMarkPreferredSize(this, Label(), width, height);
}
