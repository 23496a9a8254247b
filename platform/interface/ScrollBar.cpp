/*
 * Turns a value within a range into the place of a thumb in a trough, and keeps a target view
 * scrolled to match. A press is sorted by _PartAt into fPressed; arrows and trough then move by
 * _Step, repeated through a message runner, while the thumb follows the pointer. Both ways end in
 * SetValue, which calls ValueChanged to scroll the target, and _TargetScrolled carries a scroll of
 * the target back to the bar. The frames are computed anew from the bounds, range, value and
 * proportion, so a change to one of these needs only an Invalidate.
 */
#include <ScrollBar.h>

#include <AppDefs.h>
#include <ListView.h>
#include <Message.h>
#include <MessageRunner.h>

#include "interface/ControlLook.h"

#include <algorithm>
#include <cmath>

namespace {

// Sent to the bar itself while an arrow or the trough is held.
constexpr uint32 kRepeatMessage = '_sbR';
// In microseconds: a held part waits 0.3 seconds, then repeats 20 times a second.
constexpr bigtime_t kFirstRepeatDelay = 300000;
constexpr bigtime_t kRepeatInterval = 50000;
// Keeps the thumb large enough to grab however small the proportion is.
constexpr float kMinThumbLength = 15;
// Lines a notch of the wheel scrolls, as the platform did.
constexpr float kWheelLines = 3;

rgb_color Panel()
{
	return ui_color(B_PANEL_BACKGROUND_COLOR);
}

// The thumb and the arrows: a frame in the shadow colour around a filled inside
// with a light top-left edge and a dark bottom-right one.
void DrawRaisedBox(BView* view, BRect frame, rgb_color fill, rgb_color light, rgb_color dark)
{
	view->SetHighColor(tint_color(Panel(), B_DARKEN_2_TINT));
	view->StrokeRect(frame);
	const BRect inside = frame.InsetByCopy(1, 1);
	view->SetHighColor(fill);
	view->FillRect(inside);
	view->SetHighColor(light);
	view->StrokeLine(inside.LeftBottom(), inside.LeftTop());
	view->StrokeLine(inside.RightTop());
	view->SetHighColor(dark);
	view->StrokeLine(inside.RightBottom());
	view->StrokeLine(inside.LeftBottom());
}

}

// A maximum below the minimum gives an empty range at the minimum, which disables the bar. fTarget
// starts as NULL because SetTarget first lets go of the target it finds there.
BScrollBar::BScrollBar(BRect frame, const char* name, BView* target, float min, float max,
	orientation direction)
	:
	BView(frame, name,
		direction == B_VERTICAL ? B_FOLLOW_TOP_BOTTOM | B_FOLLOW_RIGHT
			: B_FOLLOW_LEFT_RIGHT | B_FOLLOW_BOTTOM,
		B_WILL_DRAW | B_FRAME_EVENTS),
	fTarget(NULL),
	fOrientation(direction),
	fMin(min),
	fMax(std::max(min, max)),
	fValue(min),
	fProportion(0),
	fSmallStep(1),
	fLargeStep(10),
	fPressed(Part::kNone),
	fGrabOffset(0)
{
	SetViewColor(Panel());
	SetTarget(target);
}

BScrollBar::BScrollBar(BMessage* archive)
	:
	BView(archive),
	fTarget(NULL),
	fOrientation(B_VERTICAL),
	fMin(0),
	fMax(0),
	fValue(0),
	fProportion(0),
	fSmallStep(1),
	fLargeStep(10),
	fPressed(Part::kNone),
	fGrabOffset(0)
{
	if (archive == NULL)
		return;
	// Both limits share one field name and are told apart by index, so Archive must add the
	// minimum first. They are put in order before the value is read, since std::clamp needs a
	// lower bound that is not above the upper one.
	archive->FindFloat("_range", 0, &fMin);
	archive->FindFloat("_range", 1, &fMax);
	fMax = std::max(fMin, fMax);
	float step;
	if (archive->FindFloat("_steps", 0, &step) == B_OK)
		fSmallStep = step;
	if (archive->FindFloat("_steps", 1, &step) == B_OK)
		fLargeStep = step;
	fValue = std::clamp(archive->GetFloat("_val", fMin), fMin, fMax);
	fOrientation = archive->GetInt32("_orient", B_VERTICAL) == B_HORIZONTAL
		? B_HORIZONTAL : B_VERTICAL;
	fProportion = std::clamp(archive->GetFloat("_prop", 0), 0.0F, 1.0F);
}

BScrollBar::~BScrollBar()
{
	// The target would otherwise keep a pointer to a deleted bar.
	if (fTarget != NULL)
		fTarget->_SetScrollBar(fOrientation, NULL, NULL);
}

BArchivable* BScrollBar::Instantiate(BMessage* archive)
{
	if (!validate_instantiation(archive, "BScrollBar"))
		return NULL;
	return new BScrollBar(archive);
}

status_t BScrollBar::Archive(BMessage* archive, bool deep) const
{
	status_t status = BView::Archive(archive, deep);
	if (status == B_OK)
		status = archive->AddFloat("_range", fMin);
	if (status == B_OK)
		status = archive->AddFloat("_range", fMax);
	if (status == B_OK)
		status = archive->AddFloat("_steps", fSmallStep);
	if (status == B_OK)
		status = archive->AddFloat("_steps", fLargeStep);
	if (status == B_OK)
		status = archive->AddFloat("_val", fValue);
	if (status == B_OK)
		status = archive->AddInt32("_orient", fOrientation);
	if (status == B_OK)
		status = archive->AddFloat("_prop", fProportion);
	return status;
}

void BScrollBar::Draw(BRect)
{
	// Drawing leaves the colours that the view archives as they were.
	vorlane::ScopedDrawingState state(this);
	const BRect bounds = Bounds();
	const rgb_color panel = Panel();
	const rgb_color shadow = tint_color(panel, B_DARKEN_2_TINT);
	const rgb_color deepShadow = tint_color(panel, B_DARKEN_3_TINT);

	const BRect trough = _TroughFrame();
	if (trough.IsValid()) {
		SetHighColor(_IsEnabled() ? tint_color(panel, B_DARKEN_1_TINT) : panel);
		FillRect(trough);
		if (_IsEnabled()) {
			// The trough lies a step below the arrows and the thumb.
			SetHighColor(deepShadow);
			if (fOrientation == B_VERTICAL)
				StrokeLine(trough.LeftTop(), trough.LeftBottom());
			else
				StrokeLine(trough.LeftTop(), trough.RightTop());
		}
	}

	// An arrow looks pressed only while the pointer is over it, the same test by which _Step
	// decides whether to scroll.
	_DrawArrow(_ArrowFrame(false), false, fPressed == Part::kArrowBack
		&& _ArrowFrame(false).Contains(fPointer));
	_DrawArrow(_ArrowFrame(true), true, fPressed == Part::kArrowForward
		&& _ArrowFrame(true).Contains(fPointer));

	if (_IsEnabled()) {
		DrawRaisedBox(this, _ThumbFrame(),
			fPressed == Part::kThumb ? tint_color(panel, B_DARKEN_1_TINT) : panel,
			ui_color(B_SHINE_COLOR), shadow);
	}

	// Drawn last, so that the outline covers the outer edges of the arrows and the thumb.
	SetHighColor(shadow);
	StrokeRect(bounds);
}

void BScrollBar::_DrawArrow(BRect frame, bool forward, bool pressed)
{
	if (!frame.IsValid())
		return;
	const rgb_color panel = Panel();
	const rgb_color shadow = tint_color(panel, B_DARKEN_2_TINT);
	const rgb_color shine = ui_color(B_SHINE_COLOR);
	// Swapping the light and dark edges makes the raised box look pushed in.
	DrawRaisedBox(this, frame, pressed ? tint_color(panel, B_DARKEN_1_TINT) : panel,
		pressed ? shadow : shine, pressed ? shine : shadow);

	const BPoint center((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2);
	// For an arrow frame from 0 to 14 both ways, half is floor(14 / 4) = 3. A forward vertical
	// arrow then has its tip at (7, 10) and its base corners at (4, 6) and (10, 6), the base's 5.5
	// being rounded up.
	const float half = std::max(1.0F, floorf(std::min(frame.Width(), frame.Height()) / 4));
	const float direction = forward ? 1 : -1;
	BPoint tip;
	BPoint first;
	BPoint second;
	if (fOrientation == B_VERTICAL) {
		tip = BPoint(center.x, center.y + direction * half);
		first = BPoint(center.x - half, center.y - direction * half / 2);
		second = BPoint(center.x + half, center.y - direction * half / 2);
	} else {
		tip = BPoint(center.x + direction * half, center.y);
		first = BPoint(center.x - direction * half / 2, center.y - half);
		second = BPoint(center.x - direction * half / 2, center.y + half);
	}
	SetHighColor(vorlane::LabelColor(panel, _IsEnabled()));
	FillTriangle(tip, BPoint(roundf(first.x), roundf(first.y)),
		BPoint(roundf(second.x), roundf(second.y)));
}

void BScrollBar::MouseDown(BPoint where)
{
	if (!_IsEnabled())
		return;
	fPressed = _PartAt(where);
	fPointer = where;
	if (fPressed == Part::kNone)
		return;
	SetMouseEventMask(B_POINTER_EVENTS);
	if (fPressed == Part::kThumb) {
		const BRect thumb = _ThumbFrame();
		// Remembers how far into the thumb it was grabbed, so that the thumb does not jump to the
		// pointer at the first move.
		fGrabOffset = _Along(where) - (fOrientation == B_VERTICAL ? thumb.top : thumb.left);
	} else if (_Step()) {
		// The first step has been taken already; this runner sends one message after the long
		// delay. When _Step reports that nothing moved, as at the end of the range, no runner is
		// started.
		BMessage repeat(kRepeatMessage);
		fRepeater = std::make_unique<BMessageRunner>(BMessenger(this), &repeat,
			kFirstRepeatDelay, 1);
	}
	Invalidate();
}

void BScrollBar::MouseUp(BPoint)
{
	_StopTracking();
}

void BScrollBar::MouseMoved(BPoint where, uint32, const BMessage*)
{
	if (fPressed == Part::kNone)
		return;
	fPointer = where;
	// For arrows and trough only the pointer's position matters: the next repeat reads it, and the
	// redraw updates the pressed look.
	if (fPressed != Part::kThumb) {
		Invalidate();
		return;
	}
	const BRect trough = _TroughFrame();
	const BRect thumb = _ThumbFrame();
	const float troughStart = fOrientation == B_VERTICAL ? trough.top : trough.left;
	const float travel = fOrientation == B_VERTICAL ? trough.Height() - thumb.Height()
		: trough.Width() - thumb.Width();
	// A thumb that fills the trough has nowhere to go, and the division below would be by zero.
	if (travel <= 0)
		return;
	// This reverses _ThumbFrame. With a trough from 15, a travel of 85 and a range of 0 to 100, a
	// thumb grabbed 10 below its top and dragged to 59 gives an offset of 34 and so the value 40.
	const float offset = _Along(where) - fGrabOffset - troughStart;
	SetValue(fMin + offset / travel * (fMax - fMin));
}

void BScrollBar::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case kRepeatMessage:
			// A repeat may still be queued when the press has ended, and must not scroll then.
			if (fPressed == Part::kNone || fPressed == Part::kThumb)
				break;
			// The end of the range, or the thumb reaching the pointer, ends the repeats for this
			// press.
			if (!_Step()) {
				fRepeater.reset();
				break;
			}
			// A failing GetInfo is taken to mean that the single delayed message is spent. The
			// endless runner that replaces it answers B_OK and is kept, so the interval is not
			// restarted at each step.
			if (fRepeater != nullptr) {
				bigtime_t interval = 0;
				int32 count = 0;
				// The first repeat came after the long delay; the rest come quickly.
				if (fRepeater->GetInfo(&interval, &count) != B_OK) {
					BMessage repeat(kRepeatMessage);
					fRepeater = std::make_unique<BMessageRunner>(BMessenger(this), &repeat,
						kRepeatInterval);
				}
			}
			break;
		case B_MOUSE_WHEEL_CHANGED: {
			float delta = 0;
			const char* axis = fOrientation == B_VERTICAL ? "be:wheel_delta_y"
				: "be:wheel_delta_x";
			// A horizontal bar with no horizontal movement to act on follows the vertical wheel
			// instead.
			if (message->FindFloat(axis, &delta) != B_OK || delta == 0)
				message->FindFloat("be:wheel_delta_y", &delta);
			if (_IsEnabled())
				SetValue(fValue + delta * fSmallStep * kWheelLines);
			break;
		}
		default:
			BView::MessageReceived(message);
	}
}

void BScrollBar::DetachedFromWindow()
{
	// The runner must not go on sending to a bar that has left its window, where no MouseUp will
	// come to stop it.
	_StopTracking();
	BView::DetachedFromWindow();
}

void BScrollBar::SetValue(float value)
{
	if (std::isnan(value))
		return;
	// Rounding comes before clamping, so a limit that is not a whole number can still be reached:
	// with a maximum of 99.5, 99.6 becomes 100 and then 99.5.
	value = std::clamp(roundf(value), fMin, fMax);
	if (value == fValue)
		return;
	// Stored before ValueChanged, so that a report of the same position through _TargetScrolled
	// finds nothing new and the round trip ends.
	fValue = value;
	Invalidate();
	ValueChanged(value);
}

float BScrollBar::Value() const
{
	return fValue;
}

void BScrollBar::SetProportion(float proportion)
{
	if (std::isnan(proportion))
		return;
	proportion = std::clamp(proportion, 0.0F, 1.0F);
	if (proportion == fProportion)
		return;
	fProportion = proportion;
	Invalidate();
}

float BScrollBar::Proportion() const
{
	return fProportion;
}

void BScrollBar::ValueChanged(float newValue)
{
	if (fTarget == NULL)
		return;
	// Only this bar's axis is replaced; the other keeps the target's present position.
	BPoint origin = fTarget->Bounds().LeftTop();
	if (fOrientation == B_VERTICAL)
		origin.y = newValue;
	else
		origin.x = newValue;
	fTarget->ScrollTo(origin);
}

void BScrollBar::SetRange(float min, float max)
{
	if (std::isnan(min) || std::isnan(max))
		return;
	max = std::max(min, max);
	if (min == fMin && max == fMax)
		return;
	// The limits must be in place before SetValue clamps to them. Shrinking 0 to 100 down to 0 to
	// 50 at value 80 moves the value to 50 and scrolls the target. The Invalidate is needed even
	// if the value stays, because the thumb's place and size depend on the range and proportion.
	fMin = min;
	fMax = max;
	Invalidate();
	SetValue(fValue);
	if (!_IsEnabled())
		_StopTracking();
}

void BScrollBar::GetRange(float* min, float* max) const
{
	if (min != NULL)
		*min = fMin;
	if (max != NULL)
		*max = fMax;
}

void BScrollBar::SetSteps(float smallStep, float largeStep)
{
	if (!std::isnan(smallStep))
		fSmallStep = std::max(0.0F, smallStep);
	if (!std::isnan(largeStep))
		fLargeStep = std::max(0.0F, largeStep);
}

void BScrollBar::GetSteps(float* smallStep, float* largeStep) const
{
	if (smallStep != NULL)
		*smallStep = fSmallStep;
	if (largeStep != NULL)
		*largeStep = fLargeStep;
}

void BScrollBar::SetTarget(BView* target)
{
	// The old target is released under the current orientation before the new one is taken.
	if (fTarget != NULL)
		fTarget->_SetScrollBar(fOrientation, NULL, NULL);
	fTarget = target;
	if (target == NULL)
		return;
	// A view has one bar of each orientation: the one it had lets go of it.
	BScrollBar* previous = target->ScrollBar(fOrientation);
	// Without this the displaced bar would keep scrolling the view, and its destructor would
	// unregister the bar that took its place.
	if (previous != NULL && previous != this)
		previous->fTarget = NULL;
	target->_SetScrollBar(fOrientation, this, this);
	// The bar adopts the view's position without calling ValueChanged, so attaching it does not
	// itself scroll the view.
	fValue = fOrientation == B_VERTICAL ? target->Bounds().top : target->Bounds().left;
	// A list sizes the bar from its items at once, not only at its next change.
	if (BListView* list = dynamic_cast<BListView*>(target))
		list->_FixupScrollBars();
	Invalidate();
}

BView* BScrollBar::Target() const
{
	return fTarget;
}

orientation BScrollBar::Orientation() const
{
	return fOrientation;
}

void BScrollBar::_TargetScrolled(BPoint origin)
{
	const float value = fOrientation == B_VERTICAL ? origin.y : origin.x;
	if (value == fValue)
		return;
	// Taken as it is, neither rounded nor clamped, so that the bar agrees with where the view
	// really is.
	fValue = value;
	Invalidate();
	ValueChanged(value);
}

bool BScrollBar::_IsEnabled() const
{
	return fMax > fMin;
}

BRect BScrollBar::_ArrowFrame(bool forward) const
{
	const BRect bounds = Bounds();
	if (fOrientation == B_VERTICAL) {
		// Arrows are square until the bar gets too short, then share its length. With a width of
		// 14, a height of 199 gives frames 0 to 14 and 185 to 199; a height of 20 gives 0 to 9 and
		// 11 to 20, leaving one row between them.
		const float length = std::min(bounds.Width(), floorf((bounds.Height() - 1) / 2));
		if (length < 0)
			return BRect();
		if (forward)
			return BRect(bounds.left, bounds.bottom - length, bounds.right, bounds.bottom);
		return BRect(bounds.left, bounds.top, bounds.right, bounds.top + length);
	}
	const float length = std::min(bounds.Height(), floorf((bounds.Width() - 1) / 2));
	if (length < 0)
		return BRect();
	if (forward)
		return BRect(bounds.right - length, bounds.top, bounds.right, bounds.bottom);
	return BRect(bounds.left, bounds.top, bounds.left + length, bounds.bottom);
}

BRect BScrollBar::_TroughFrame() const
{
	const BRect back = _ArrowFrame(false);
	const BRect forward = _ArrowFrame(true);
	BRect trough = Bounds();
	if (fOrientation == B_VERTICAL) {
		// When the arrows meet, the top ends up below the bottom and the rectangle is invalid,
		// which callers test for.
		trough.top = back.bottom + 1;
		trough.bottom = forward.top - 1;
	} else {
		trough.left = back.right + 1;
		trough.right = forward.left - 1;
	}
	return trough;
}

BRect BScrollBar::_ThumbFrame() const
{
	const BRect trough = _TroughFrame();
	if (!trough.IsValid() || !_IsEnabled())
		return BRect();
	const bool vertical = fOrientation == B_VERTICAL;
	// Lengths count pixels, one more than Height or Width. A trough from 15 to 184 is 170 long; at
	// proportion 0.5 the thumb is 85 and its travel 85. Value 40 in 0 to 100 starts it at 34, so
	// it covers 49 to 133.
	const float troughLength = (vertical ? trough.Height() : trough.Width()) + 1;
	float length = std::max(kMinThumbLength, roundf(troughLength * fProportion));
	// Applied after the minimum, so that in a very short trough the thumb fills it rather than
	// sticking out.
	length = std::min(length, troughLength);
	const float travel = troughLength - length;
	const float start = roundf(travel * (fValue - fMin) / (fMax - fMin));
	BRect thumb = trough;
	if (vertical) {
		thumb.top = trough.top + start;
		thumb.bottom = thumb.top + length - 1;
	} else {
		thumb.left = trough.left + start;
		thumb.right = thumb.left + length - 1;
	}
	return thumb;
}

// The arrows are tested first and the thumb before the trough it lies in, so what remains of the
// trough is a page area on one side of the thumb or the other.
BScrollBar::Part BScrollBar::_PartAt(BPoint where) const
{
	if (_ArrowFrame(false).Contains(where))
		return Part::kArrowBack;
	if (_ArrowFrame(true).Contains(where))
		return Part::kArrowForward;
	const BRect thumb = _ThumbFrame();
	if (thumb.Contains(where))
		return Part::kThumb;
	if (!_TroughFrame().Contains(where))
		return Part::kNone;
	const float along = _Along(where);
	return along < (fOrientation == B_VERTICAL ? thumb.top : thumb.left)
		? Part::kPageBack : Part::kPageForward;
}

float BScrollBar::_Along(BPoint where) const
{
	return fOrientation == B_VERTICAL ? where.y : where.x;
}

// Makes one step for the held part and tells whether to go on: true if the value moved or an arrow
// is waiting for the pointer, false once nothing can move.
bool BScrollBar::_Step()
{
	const float old = fValue;
	switch (fPressed) {
		case Part::kArrowBack:
		case Part::kArrowForward:
			// Held outside its arrow, the press waits for the pointer to come back.
			if (!_ArrowFrame(fPressed == Part::kArrowForward).Contains(fPointer))
				return true;
			SetValue(fValue + (fPressed == Part::kArrowForward ? fSmallStep : -fSmallStep));
			break;
		case Part::kPageBack:
		case Part::kPageForward: {
			// Pages until the thumb reaches the pointer.
			const BRect thumb = _ThumbFrame();
			const float along = _Along(fPointer);
			const bool vertical = fOrientation == B_VERTICAL;
			if (fPressed == Part::kPageBack && along < (vertical ? thumb.top : thumb.left))
				SetValue(fValue - fLargeStep);
			else if (fPressed == Part::kPageForward
				&& along > (vertical ? thumb.bottom : thumb.right))
				SetValue(fValue + fLargeStep);
			break;
		}
		case Part::kNone:
		case Part::kThumb:
			break;
	}
	return fValue != old;
}

// Ends a press however it came to end: by release, by detaching, or by a range that became empty.
// It can be called when nothing is held.
void BScrollBar::_StopTracking()
{
	fRepeater.reset();
	if (fPressed == Part::kNone)
		return;
	fPressed = Part::kNone;
	Invalidate();
}
