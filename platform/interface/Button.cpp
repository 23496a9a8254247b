/*
 * Draws a push button and turns a press or a key into one message. The control's value doubles as
 * the pressed look: MouseDown sets it on, MouseMoved lets it follow the pointer, and MouseUp
 * clears it and calls Invoke if the release lies inside. MouseMoved and MouseUp act only while
 * tracking is on, so a drag that began elsewhere does nothing here. The default flag is kept in
 * fDefault and told to the window by MakeDefault, or by AttachedToWindow when it was set before
 * there was a window.
 */
#include <Button.h>

#include <Window.h>

#include "interface/ControlLook.h"

#include <algorithm>
#include <cmath>

namespace {

// The outline with its corner pixels left out, which rounds the button a little.
void StrokeRoundedOutline(BView* view, BRect rect, rgb_color color)
{
	view->BeginLineArray(4);
	view->AddLine(BPoint(rect.left + 1, rect.top), BPoint(rect.right - 1, rect.top), color);
	view->AddLine(BPoint(rect.left + 1, rect.bottom), BPoint(rect.right - 1, rect.bottom), color);
	view->AddLine(BPoint(rect.left, rect.top + 1), BPoint(rect.left, rect.bottom - 1), color);
	view->AddLine(BPoint(rect.right, rect.top + 1), BPoint(rect.right, rect.bottom - 1), color);
	view->EndLineArray();
}

}

BButton::BButton(BRect frame, const char* name, const char* label, BMessage* message,
	uint32 resizingMode, uint32 flags)
	:
	BControl(frame, name, label, message, resizingMode, flags),
	fDefault(false)
{
}

BButton::BButton(BMessage* archive)
	:
	BControl(archive),
	fDefault(false)
{
	bool isDefault;
	// isDefault has no value of its own, so it is read only after FindBool succeeds; an archive
	// without the entry leaves the flag false.
	if (archive->FindBool("_default", &isDefault) == B_OK)
		fDefault = isDefault;
}

BButton::~BButton() = default;

BArchivable* BButton::Instantiate(BMessage* archive)
{
	if (!validate_instantiation(archive, "BButton"))
		return NULL;
	return new BButton(archive);
}

status_t BButton::Archive(BMessage* archive, bool deep) const
{
	status_t status = BControl::Archive(archive, deep);
	// Written only when true, because the archive constructor starts from false.
	if (status == B_OK && fDefault)
		status = archive->AddBool("_default", true);
	return status;
}

void BButton::Draw(BRect)
{
	vorlane::ScopedDrawingState state(this);
	// Taken before the label code replaces the low colour with the face, since the tints below
	// derive from it.
	const rgb_color background = LowColor();
	const bool enabled = IsEnabled();
	const bool pressed = Value() == B_CONTROL_ON;
	BRect rect = Bounds();

	// The default ring takes three pixels on each side, an outline and two darker rings, and the
	// button body shrinks into what is left. In bounds from 0 to 75 the body spans 3 to 72.
	if (fDefault) {
		StrokeRoundedOutline(this, rect, tint_color(background, enabled ? B_DARKEN_4_TINT : B_DARKEN_2_TINT));
		SetHighColor(tint_color(background, enabled ? B_DARKEN_2_TINT : B_DARKEN_1_TINT));
		StrokeRect(rect.InsetByCopy(1, 1));
		StrokeRect(rect.InsetByCopy(2, 2));
		rect.InsetBy(3, 3);
	}

	StrokeRoundedOutline(this, rect, tint_color(background, enabled ? B_DARKEN_4_TINT : B_DARKEN_2_TINT));
	rect.InsetBy(1, 1);

	rgb_color face;
	if (pressed) {
		face = tint_color(background, B_DARKEN_3_TINT);
		vorlane::DrawBevel(this, rect, tint_color(background, B_DARKEN_4_TINT),
			tint_color(background, B_DARKEN_2_TINT));
		rect.InsetBy(1, 1);
		// The lower right edge has the face's colour, so the sunken shadow is two pixels deep at
		// the top left but one at the bottom right.
		vorlane::DrawBevel(this, rect, tint_color(background, B_DARKEN_4_TINT), face);
	} else if (enabled) {
		face = tint_color(background, B_LIGHTEN_1_TINT);
		vorlane::DrawBevel(this, rect, make_color(255, 255, 255), tint_color(background, B_DARKEN_2_TINT));
		rect.InsetBy(1, 1);
		vorlane::DrawBevel(this, rect, make_color(255, 255, 255), tint_color(background, B_DARKEN_1_TINT));
	} else {
		face = tint_color(background, B_LIGHTEN_1_TINT);
		vorlane::DrawBevel(this, rect, make_color(255, 255, 255), tint_color(background, B_DARKEN_1_TINT));
		rect.InsetBy(1, 1);
		vorlane::DrawBevel(this, rect, face, face);
	}
	rect.InsetBy(1, 1);
	SetHighColor(face);
	FillRect(rect);

	const char* label = Label();
	if (label == NULL || label[0] == '\0')
		return;
	const float width = StringWidth(label);
	// Centred in the full bounds, not in the shrunken rect, so the label stays put when the
	// default ring comes or goes. Width() is one less than the pixel count, hence the + 1: bounds
	// 0 to 75 and a label 30 wide give x = 23.
	const BRect inner = Bounds();
	const float x = floorf(inner.left + (inner.Width() + 1 - width) / 2);
	const float baseline = vorlane::CenteredBaseline(this, inner);
	SetLowColor(face);
	if (!enabled)
		SetHighColor(vorlane::LabelColor(face, false));
	else
		SetHighColor(pressed ? make_color(255, 255, 255) : ui_color(B_CONTROL_TEXT_COLOR));
	DrawString(label, BPoint(x, baseline));
	if (ShowsFocus())
		vorlane::DrawFocusUnderline(this, x, x + ceilf(width) - 1, baseline);
}

void BButton::MouseDown(BPoint)
{
	if (!IsEnabled())
		return;
	SetTracking(true);
	SetValue(B_CONTROL_ON);
	// Pointer events keep coming while the button is held outside the view; without them the
	// release could be missed and tracking would stay on.
	SetMouseEventMask(B_POINTER_EVENTS, B_LOCK_WINDOW_FOCUS);
}

void BButton::MouseMoved(BPoint where, uint32, const BMessage*)
{
	if (!IsTracking())
		return;
	SetValue(Bounds().Contains(where) ? B_CONTROL_ON : B_CONTROL_OFF);
}

void BButton::MouseUp(BPoint where)
{
	if (!IsTracking())
		return;
	// Tracking and the pressed look end before Invoke, so the button is at rest when its message
	// goes out. IsEnabled is asked again because the button may have been disabled during the
	// press.
	SetTracking(false);
	SetValue(B_CONTROL_OFF);
	if (Bounds().Contains(where) && IsEnabled())
		Invoke();
}

void BButton::KeyDown(const char* bytes, int32 numBytes)
{
	// Handled here because BControl's version toggles the value, which would leave the button
	// drawn as pressed. A disabled button still swallows both keys.
	if (numBytes == 1 && (bytes[0] == B_SPACE || bytes[0] == B_ENTER)) {
		if (IsEnabled())
			Invoke();
		return;
	}
	BControl::KeyDown(bytes, numBytes);
}

void BButton::AttachedToWindow()
{
	BControl::AttachedToWindow();
	if (fDefault)
		Window()->SetDefaultButton(this);
}

void BButton::MakeDefault(bool flag)
{
	const bool changed = flag != fDefault;
	fDefault = flag;
	if (BWindow* window = Window()) {
		// The window's default is cleared only if it is this button; otherwise another button
		// would lose the role.
		if (flag)
			window->SetDefaultButton(this);
		else if (window->DefaultButton() == this)
			window->SetDefaultButton(NULL);
	}
	if (changed)
		Invalidate();
}

bool BButton::IsDefault() const
{
	return fDefault;
}

void BButton::GetPreferredSize(float* width, float* height)
{
	const char* label = Label();
	// Either pointer may be null. A label 40.2 wide gives 41 + 20 = 61, raised to 75; one 80 wide
	// gives 100.
	if (width != NULL)
		*width = std::max(75.0F, ceilf(label != NULL ? StringWidth(label) : 0) + 20);
	if (height != NULL)
		*height = vorlane::FontLineHeight(this) + 12;
}
