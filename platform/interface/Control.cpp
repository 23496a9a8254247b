/*
 * Holds what the controls have in common: a label, an integer value, the enabled and tracking
 * flags, and the sending of a message. Setters redraw when they change something visible, and
 * Invoke sends a stamped copy of the message. Subclasses turn mouse events into SetTracking,
 * SetValue and Invoke calls, and ask ShowsFocus when drawing. Colours and a default target are
 * settled in AttachedToWindow, since they depend on the parent and the window.
 */
#include <Control.h>

#include <Window.h>

#include "interface/ControlLook.h"
#include "interface/ViewData.h"

#include <cmath>

BControl::BControl(BRect frame, const char* name, const char* label, BMessage* message,
	uint32 resizingMode, uint32 flags)
	:
	BView(frame, name, resizingMode, flags),
	fValue(B_CONTROL_OFF),
	fEnabled(true),
	fTracking(false)
{
	SetMessage(message);
	if (label != NULL)
		fLabel = label;
}

BControl::BControl(BMessage* archive)
	:
	BView(archive),
	fValue(B_CONTROL_OFF),
	fEnabled(true),
	fTracking(false)
{
	BMessage message;
	// The local message ends with the constructor, so the invoker is handed a copy on the heap.
	if (archive->FindMessage("_msg", &message) == B_OK)
		SetMessage(new BMessage(message));
	const char* label;
	if (archive->FindString("_label", &label) == B_OK)
		fLabel = label;
	int32 value;
	if (archive->FindInt32("_val", &value) == B_OK)
		fValue = value;
	bool disabled;
	if (archive->FindBool("_disable", &disabled) == B_OK)
		fEnabled = !disabled;
}

BControl::~BControl() = default;

BArchivable* BControl::Instantiate(BMessage* archive)
{
	if (!validate_instantiation(archive, "BControl"))
		return NULL;
	return new BControl(archive);
}

status_t BControl::Archive(BMessage* archive, bool deep) const
{
	status_t status = BView::Archive(archive, deep);
	if (status == B_OK && Message() != NULL)
		status = archive->AddMessage("_msg", Message());
	if (status == B_OK && fLabel)
		status = archive->AddString("_label", fLabel->c_str());
	// Off, enabled and unlabelled are the constructor's starting state and are left out; each step
	// runs only if the ones before it succeeded.
	if (status == B_OK && fValue != B_CONTROL_OFF)
		status = archive->AddInt32("_val", fValue);
	if (status == B_OK && !fEnabled)
		status = archive->AddBool("_disable", true);
	return status;
}

void BControl::AttachedToWindow()
{
	// The colour of what the control sits on: its parent view, or the window's
	// background (its top view) for a control placed directly in the window.
	const BView* surface = vorlane::ViewAccess::Of(this).parent;
	rgb_color color = surface != NULL ? surface->ViewColor() : ui_color(B_PANEL_BACKGROUND_COLOR);
	SetViewColor(color);
	// The view colour may stay transparent, but the low colour is the base for tints when drawing
	// and has to be a real colour.
	if (color == B_TRANSPARENT_COLOR)
		color = ui_color(B_PANEL_BACKGROUND_COLOR);
	SetLowColor(color);
	// A target chosen before attaching is kept; the window is just the fallback.
	if (!Messenger().IsValid())
		SetTarget(Window());
	BView::AttachedToWindow();
}

void BControl::WindowActivated(bool active)
{
	// The focus mark shows only in an active window, so a focused control has to be redrawn when
	// that changes.
	if (IsFocus())
		Invalidate();
	BView::WindowActivated(active);
}

void BControl::MakeFocus(bool focus)
{
	BView::MakeFocus(focus);
	Invalidate();
}

void BControl::KeyDown(const char* bytes, int32 numBytes)
{
	if (numBytes == 1 && (bytes[0] == B_SPACE || bytes[0] == B_ENTER)) {
		// A disabled control does nothing here but still consumes the key.
		if (IsEnabled()) {
			SetValue(Value() == B_CONTROL_OFF ? B_CONTROL_ON : B_CONTROL_OFF);
			Invoke();
		}
		return;
	}
	BView::KeyDown(bytes, numBytes);
}

void BControl::SetLabel(const char* label)
{
	if (label == NULL)
		fLabel.reset();
	else
		fLabel = label;
	Invalidate();
}

const char* BControl::Label() const
{
	// Null means that no label was set, which differs from an empty one. The pointer is good until
	// the label next changes.
	return fLabel ? fLabel->c_str() : NULL;
}

void BControl::SetValue(int32 value)
{
	if (value == fValue)
		return;
	fValue = value;
	Invalidate();
}

int32 BControl::Value() const
{
	return fValue;
}

void BControl::SetValueNoUpdate(int32 value)
{
	// For callers that must not cause a redraw, such as constructors.
	fValue = value;
}

void BControl::SetEnabled(bool enabled)
{
	if (enabled == fEnabled)
		return;
	fEnabled = enabled;
	// A disabled control gives up the focus.
	if (!enabled && IsFocus())
		MakeFocus(false);
	Invalidate();
}

bool BControl::IsEnabled() const
{
	return fEnabled;
}

void BControl::GetPreferredSize(float* width, float* height)
{
	if (width != NULL)
		*width = fLabel ? ceilf(StringWidth(fLabel->c_str())) : 0;
	if (height != NULL)
		*height = vorlane::FontLineHeight(this);
}

status_t BControl::Invoke(BMessage* message)
{
	// Null stands for the control's own message; with neither there is nothing to send and the
	// result is B_BAD_VALUE.
	if (message == NULL)
		message = Message();
	if (message == NULL)
		return B_BAD_VALUE;
	// BInvoker names itself as the source; a control's source is the control.
	BMessage copy(*message);
	// Added to the copy, so the caller's message and the stored one stay unchanged. Entries
	// already present win.
	if (!copy.HasInt64("when"))
		copy.AddInt64("when", system_time());
	// The pointer is stored without its type, as the address of the BControl part; a receiver must
	// cast it back to BControl.
	if (!copy.HasPointer("source"))
		copy.AddPointer("source", static_cast<BControl*>(this));
	return BInvoker::Invoke(&copy);
}

bool BControl::IsTracking() const
{
	return fTracking;
}

void BControl::SetTracking(bool tracking)
{
	fTracking = tracking;
}

bool BControl::ShowsFocus() const
{
	return IsFocus() && Window() != NULL && Window()->IsActive();
}
