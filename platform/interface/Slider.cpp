/*
 * Lets the user pick an integer between two limits by dragging a thumb along a bar or by keys. The
 * geometry is a chain computed from the bounds, font and labels: _ThumbZone gives BarFrame, and
 * these two give HashMarksFrame and ThumbFrame, which drawing and input share. Mouse input goes
 * through _TrackTo and ValueForPoint to SetValue; on the way the modification message is sent at a
 * limited rate, and the control's own message follows on release. The fields get their starting
 * values in _Init, which must run before SetValue or any archived setting is applied.
 */
#include <Slider.h>

#include <Window.h>

#include "interface/ControlLook.h"

#include <algorithm>
#include <cmath>

namespace {

// The thumb zone: the thumb rides in it on the bar.
constexpr float kZoneDepth = 14;
// An odd length gives the thumb a middle pixel with 6 on either side.
constexpr float kThumbLength = 13;
constexpr float kBarThickness = 6;
constexpr float kHashLength = 4;
// In microseconds: at most 50 modification messages a second during a drag.
constexpr int32 kDefaultSnooze = 20000;

}

BSlider::BSlider(BRect frame, const char* name, const char* label, BMessage* message,
	int32 minValue, int32 maxValue, thumb_style thumbType, uint32 resizingMode, uint32 flags)
	:
	BControl(frame, name, label, message, resizingMode, flags)
{
	// SetValue clamps to the limits, so they have to be set first.
	_Init(minValue, maxValue, B_HORIZONTAL, thumbType);
	SetValue(minValue);
}

BSlider::BSlider(BRect frame, const char* name, const char* label, BMessage* message,
	int32 minValue, int32 maxValue, orientation posture, thumb_style thumbType,
	uint32 resizingMode, uint32 flags)
	:
	BControl(frame, name, label, message, resizingMode, flags)
{
	_Init(minValue, maxValue, posture, thumbType);
	SetValue(minValue);
}

BSlider::BSlider(BMessage* archive)
	:
	BControl(archive)
{
	const int32 minimum = archive->GetInt32("_min", 0);
	const int32 maximum = archive->GetInt32("_max", 100);
	int32 value;
	// A missing or unknown value falls back to horizontal, and below to the block thumb.
	const orientation posture = archive->FindInt32("_orient", &value) == B_OK && value == B_VERTICAL
		? B_VERTICAL : B_HORIZONTAL;
	const thumb_style style = archive->FindInt32("_sstyle", &value) == B_OK
		&& value == B_TRIANGLE_THUMB ? B_TRIANGLE_THUMB : B_BLOCK_THUMB;
	// Resets the settings to their defaults, so the optional fields must be read after it; those
	// that are absent keep the default.
	_Init(minimum, maximum, posture, style);

	BMessage modification;
	if (archive->FindMessage("_mod_msg", &modification) == B_OK)
		fModificationMessage = std::make_unique<BMessage>(modification);
	if (archive->FindInt32("_sdelay", &value) == B_OK && value >= 0)
		fSnoozeAmount = value;
	if (archive->FindInt32("_bcolor", &value) == B_OK)
		fBarColor = vorlane::UnpackColor(value);
	// The presence of this field is also the flag: Archive writes it only while the fill color is
	// in use.
	if (archive->FindInt32("_fcolor", &value) == B_OK) {
		fFillColor = vorlane::UnpackColor(value);
		fUseFillColor = true;
	}
	const char* text;
	if (archive->FindString("_minlbl", &text) == B_OK)
		fMinLabel = text;
	if (archive->FindString("_maxlbl", &text) == B_OK)
		fMaxLabel = text;
	if (archive->FindInt32("_incrementvalue", &value) == B_OK)
		fKeyIncrement = value;
	if (archive->FindInt32("_hashcount", &value) == B_OK && value >= 0)
		fHashCount = value;
	int16 location;
	// The range is checked before the cast, so that a stray number never becomes a hash mark
	// location.
	if (archive->FindInt16("_hashloc", &location) == B_OK && location >= B_HASH_MARKS_NONE
		&& location <= B_HASH_MARKS_BOTH)
		fHashLocation = (hash_mark_location)location;
	// The value came with the control's fields, before the limits were known.
	SetValueNoUpdate(std::clamp(Value(), fMin, fMax));
}

BSlider::~BSlider() = default;

void BSlider::_Init(int32 minValue, int32 maxValue, orientation posture, thumb_style style)
{
	// Limits given the wrong way round are swapped, which keeps fMin at or below fMax as the
	// clamping requires.
	fMin = std::min(minValue, maxValue);
	fMax = std::max(minValue, maxValue);
	fKeyIncrement = 1;
	fHashCount = 0;
	fHashLocation = B_HASH_MARKS_NONE;
	fStyle = style;
	fOrientation = posture;
	fBarColor = tint_color(ui_color(B_PANEL_BACKGROUND_COLOR), B_DARKEN_4_TINT);
	fFillColor = ui_color(B_KEYBOARD_NAVIGATION_COLOR);
	fUseFillColor = false;
	fSnoozeAmount = kDefaultSnooze;
	fGrabOffset = 0;
	fLastModification = 0;
}

BArchivable* BSlider::Instantiate(BMessage* archive)
{
	if (!validate_instantiation(archive, "BSlider"))
		return NULL;
	return new BSlider(archive);
}

status_t BSlider::Archive(BMessage* archive, bool deep) const
{
	status_t status = BControl::Archive(archive, deep);
	if (status == B_OK && fModificationMessage)
		status = archive->AddMessage("_mod_msg", fModificationMessage.get());
	if (status == B_OK)
		status = archive->AddInt32("_sdelay", fSnoozeAmount);
	if (status == B_OK)
		status = archive->AddInt32("_bcolor", vorlane::PackColor(fBarColor));
	if (status == B_OK && fUseFillColor)
		status = archive->AddInt32("_fcolor", vorlane::PackColor(fFillColor));
	if (status == B_OK && fMinLabel)
		status = archive->AddString("_minlbl", fMinLabel->c_str());
	if (status == B_OK && fMaxLabel)
		status = archive->AddString("_maxlbl", fMaxLabel->c_str());
	if (status == B_OK)
		status = archive->AddInt32("_min", fMin);
	if (status == B_OK)
		status = archive->AddInt32("_max", fMax);
	if (status == B_OK)
		status = archive->AddInt32("_incrementvalue", fKeyIncrement);
	if (status == B_OK)
		status = archive->AddInt32("_hashcount", fHashCount);
	if (status == B_OK)
		status = archive->AddInt16("_hashloc", (int16)fHashLocation);
	if (status == B_OK)
		status = archive->AddInt32("_sstyle", fStyle);
	if (status == B_OK)
		status = archive->AddInt32("_orient", fOrientation);
	return status;
}

// Values

void BSlider::SetValue(int32 value)
{
	// Callers need not check the range themselves: a value beyond a limit becomes that limit.
	BControl::SetValue(std::clamp(value, fMin, fMax));
}

void BSlider::SetPosition(float position)
{
	if (!std::isfinite(position))
		return;
	position = std::clamp(position, 0.0F, 1.0F);
	// Rounds to the nearest step: with limits 10 and 20, position 0.25 is 2.5 steps, rounded to 3,
	// so the value is 13 and Position then answers 0.3.
	SetValue(fMin + (int32)lround(position * ((double)fMax - fMin)));
}

float BSlider::Position() const
{
	// Equal limits leave no distance to divide by; the thumb rests at the minimum end.
	if (fMax == fMin)
		return 0;
	return (float)(((double)Value() - fMin) / ((double)fMax - fMin));
}

// Maps a point to the nearest value along the bar, ignoring the other axis. A vertical bar counts
// from the bottom up. With a bar from 6 to 206 and limits 0 and 100, x = 56 is a quarter of the
// way and gives 25. Points beyond the bar give the limit at that end, and a bar of no length gives
// the minimum.
int32 BSlider::ValueForPoint(BPoint point) const
{
	const BRect bar = BarFrame();
	float position;
	if (fOrientation == B_HORIZONTAL)
		position = bar.Width() > 0 ? (point.x - bar.left) / bar.Width() : 0;
	else
		position = bar.Height() > 0 ? (bar.bottom - point.y) / bar.Height() : 0;
	position = std::clamp(position, 0.0F, 1.0F);
	return fMin + (int32)lround(position * ((double)fMax - fMin));
}

void BSlider::SetLimits(int32 minimum, int32 maximum)
{
	fMin = std::min(minimum, maximum);
	fMax = std::max(minimum, maximum);
	// Setting the value again pulls it inside the new limits, which must already be stored.
	SetValue(Value());
	Invalidate();
}

void BSlider::GetLimits(int32* minimum, int32* maximum) const
{
	if (minimum != NULL)
		*minimum = fMin;
	if (maximum != NULL)
		*maximum = fMax;
}

// Settings

void BSlider::SetLimitLabels(const char* minLabel, const char* maxLabel)
{
	// NULL leaves a label unset, and then _ThumbZone and GetPreferredSize keep no room for it.
	fMinLabel.reset();
	fMaxLabel.reset();
	if (minLabel != NULL)
		fMinLabel = minLabel;
	if (maxLabel != NULL)
		fMaxLabel = maxLabel;
	Invalidate();
}

const char* BSlider::MinLimitLabel() const
{
	return fMinLabel ? fMinLabel->c_str() : NULL;
}

const char* BSlider::MaxLimitLabel() const
{
	return fMaxLabel ? fMaxLabel->c_str() : NULL;
}

const char* BSlider::UpdateText() const
{
	// A subclass that returns text gets it drawn at the right end of the label's line. The
	// geometry asks for it on each call, so text that comes and goes also moves the thumb zone.
	return NULL;
}

void BSlider::SetModificationMessage(BMessage* message)
{
	// The slider owns the message and deletes the one it replaces. Setting the same pointer again
	// must do nothing, since reset would delete the very object it is to keep.
	if (message != fModificationMessage.get())
		fModificationMessage.reset(message);
}

BMessage* BSlider::ModificationMessage() const
{
	return fModificationMessage.get();
}

void BSlider::SetSnoozeAmount(int32 microseconds)
{
	// With zero, each change of value during a drag sends the modification message.
	fSnoozeAmount = std::max(microseconds, (int32)0);
}

int32 BSlider::SnoozeAmount() const
{
	return fSnoozeAmount;
}

void BSlider::SetKeyIncrementValue(int32 increment)
{
	fKeyIncrement = increment;
}

int32 BSlider::KeyIncrementValue() const
{
	return fKeyIncrement;
}

void BSlider::SetHashMarkCount(int32 count)
{
	fHashCount = std::max(count, (int32)0);
	Invalidate();
}

int32 BSlider::HashMarkCount() const
{
	return fHashCount;
}

void BSlider::SetHashMarks(hash_mark_location where)
{
	fHashLocation = where;
	Invalidate();
}

hash_mark_location BSlider::HashMarks() const
{
	return fHashLocation;
}

void BSlider::SetStyle(thumb_style style)
{
	fStyle = style;
	Invalidate();
}

thumb_style BSlider::Style() const
{
	return fStyle;
}

void BSlider::SetBarColor(rgb_color color)
{
	fBarColor = color;
	Invalidate();
}

rgb_color BSlider::BarColor() const
{
	return fBarColor;
}

void BSlider::UseFillColor(bool useFill, const rgb_color* color)
{
	fUseFillColor = useFill;
	// NULL keeps the earlier fill color, so the fill can be switched off and on without giving it
	// again.
	if (color != NULL)
		fFillColor = *color;
	Invalidate();
}

bool BSlider::FillColor(rgb_color* color) const
{
	// The caller's color is left untouched while the fill is off; the return value tells which
	// case holds.
	if (color != NULL && fUseFillColor)
		*color = fFillColor;
	return fUseFillColor;
}

void BSlider::SetOrientation(orientation posture)
{
	// The size of the view stays as it was; only the layout inside it turns.
	fOrientation = posture;
	Invalidate();
}

orientation BSlider::Orientation() const
{
	return fOrientation;
}

// Geometry

float BSlider::_TextHeight() const
{
	font_height height;
	GetFontHeight(&height);
	return ceilf(height.ascent + height.descent);
}

BRect BSlider::_ThumbZone() const
{
	const BRect bounds = Bounds();
	const float text = _TextHeight();
	// Label and update text share one line at the top, so either of them reserves it.
	const bool topText = Label() != NULL || UpdateText() != NULL;
	float top = bounds.top + (topText ? text + 2 : 0);
	if (fOrientation == B_HORIZONTAL) {
		// Room for hash marks is kept even when none are shown, so switching them on does not move
		// the bar. With a text height of 12 and a label, the zone starts at 14 + 4 = 18 and ends
		// at 31, rectangles including their last row.
		top += kHashLength;
		return BRect(bounds.left, top, bounds.right, top + kZoneDepth - 1);
	}
	// The maximum's label stands at the top of a vertical slider and the minimum's at the bottom,
	// matching a bar whose values grow upwards.
	if (fMaxLabel)
		top += text + 2;
	top += kHashLength;
	float bottom = bounds.bottom - kHashLength;
	if (fMinLabel)
		bottom -= text + 2;
	// Centers the zone across the view: in a width of 49, which is 50 pixels, it covers 18 to 31.
	const float left = floorf(bounds.left + (bounds.Width() + 1 - kZoneDepth) / 2);
	// In a view too short for its labels the zone shrinks to one row instead of turning inside
	// out.
	return BRect(left, top, left + kZoneDepth - 1, std::max(top, bottom));
}

BRect BSlider::BarFrame() const
{
	const BRect zone = _ThumbZone();
	// The bar stops half a thumb short of the zone at both ends, so the thumb's middle can reach
	// each limit without the thumb leaving the zone. In a zone from 0 to 199 the bar runs from 6
	// to 193, and the thumb covers 0 to 12 at the minimum and 187 to 199 at the maximum.
	const float half = floorf(kThumbLength / 2);
	// A block thumb straddles the bar, so the bar lies in the middle of the zone, floor((14 - 6) /
	// 2) = 4 in. A triangle points at the bar from one side and needs the rest of the depth for
	// itself.
	const float offset = fStyle == B_TRIANGLE_THUMB ? 1 : floorf((kZoneDepth - kBarThickness) / 2);
	if (fOrientation == B_HORIZONTAL) {
		return BRect(zone.left + half, zone.top + offset, std::max(zone.left + half, zone.right - half),
			zone.top + offset + kBarThickness - 1);
	}
	return BRect(zone.left + offset, zone.top + half, zone.left + offset + kBarThickness - 1,
		std::max(zone.top + half, zone.bottom - half));
}

// Spans the marks on both sides of the thumb zone, so its near and far edges are where the marks
// begin and end. Along the slider it matches the bar, which puts the first and last marks at the
// limits.
BRect BSlider::HashMarksFrame() const
{
	const BRect zone = _ThumbZone();
	const BRect bar = BarFrame();
	if (fOrientation == B_HORIZONTAL)
		return BRect(bar.left, zone.top - kHashLength, bar.right, zone.bottom + kHashLength);
	return BRect(zone.left - kHashLength, bar.top, zone.right + kHashLength, bar.bottom);
}

BRect BSlider::ThumbFrame() const
{
	const BRect zone = _ThumbZone();
	const BRect bar = BarFrame();
	const float half = floorf(kThumbLength / 2);
	const float position = Position();
	if (fOrientation == B_HORIZONTAL) {
		const float x = roundf(bar.left + position * bar.Width());
		// The triangle starts one pixel inside the bar's edge so that its tip touches the bar; the
		// block covers the zone's full depth.
		const float top = fStyle == B_TRIANGLE_THUMB ? bar.bottom - 1 : zone.top;
		return BRect(x - half, top, x + half, zone.bottom);
	}
	// Measured from the bottom, in keeping with ValueForPoint.
	const float y = roundf(bar.bottom - position * bar.Height());
	const float left = fStyle == B_TRIANGLE_THUMB ? bar.right - 1 : zone.left;
	return BRect(left, y - half, zone.right, y + half);
}

void BSlider::GetPreferredSize(float* width, float* height)
{
	const float text = _TextHeight();
	const bool topText = Label() != NULL || UpdateText() != NULL;
	float labelsWidth = 0;
	if (Label() != NULL)
		labelsWidth += ceilf(StringWidth(Label()));
	if (UpdateText() != NULL)
		labelsWidth += ceilf(StringWidth(UpdateText())) + 8;
	float limitsWidth = 0;
	// Each limit label brings 8 pixels of spacing, so that the two do not run together on their
	// shared line.
	for (const auto& limit : {fMinLabel, fMaxLabel}) {
		if (limit)
			limitsWidth += ceilf(StringWidth(limit->c_str())) + 8;
	}
	const float limitsHeight = fMinLabel || fMaxLabel ? text + 2 : 0;
	if (fOrientation == B_HORIZONTAL) {
		// A horizontal slider never asks for less than its present width, and a vertical one keeps
		// its present height below, because the length of the bar is the caller's choice.
		if (width != NULL)
			*width = std::max({Bounds().Width(), labelsWidth, limitsWidth});
		// With a text height of 12, a label and limit labels, this is 14 + 8 + 14 + 14 = 50.
		if (height != NULL)
			*height = (topText ? text + 2 : 0) + 2 * kHashLength + kZoneDepth + limitsHeight;
	} else {
		if (width != NULL)
			*width = std::max({labelsWidth, limitsWidth, kZoneDepth + 2 * kHashLength});
		if (height != NULL)
			*height = Bounds().Height();
	}
}

// Drawing

void BSlider::Draw(BRect)
{
	vorlane::ScopedDrawingState state(this);
	// The order matters: the thumb must cover the bar and its fill.
	_DrawBar();
	_DrawHashMarks();
	_DrawThumb();
	_DrawText();
	if (ShowsFocus())
		_DrawFocusMark();
}

void BSlider::_DrawBar()
{
	const rgb_color background = LowColor();
	const BRect bar = BarFrame();
	const bool enabled = IsEnabled();
	const rgb_color barColor = enabled ? fBarColor : tint_color(fBarColor, B_LIGHTEN_1_TINT);
	SetHighColor(barColor);
	FillRect(bar);
	if (fUseFillColor) {
		// The fill runs from the minimum's end to the middle of the thumb, which hides the seam:
		// from the left when horizontal, from the bottom when vertical.
		BRect filled = bar;
		const BRect thumb = ThumbFrame();
		if (fOrientation == B_HORIZONTAL)
			filled.right = std::min(bar.right, floorf((thumb.left + thumb.right) / 2));
		else
			filled.top = std::max(bar.top, floorf((thumb.top + thumb.bottom) / 2));
		SetHighColor(enabled ? fFillColor : tint_color(fFillColor, B_LIGHTEN_1_TINT));
		if (filled.IsValid())
			FillRect(filled);
	}
	// The bevel lies one pixel outside the bar, so it does not cover the fill.
	vorlane::DrawBevel(this, bar.InsetByCopy(-1, -1), tint_color(background, B_DARKEN_2_TINT),
		make_color(255, 255, 255));
}

void BSlider::_DrawHashMarks()
{
	if (fHashCount <= 0 || fHashLocation == B_HASH_MARKS_NONE)
		return;
	const BRect frame = HashMarksFrame();
	const BRect bar = BarFrame();
	const rgb_color dark = tint_color(LowColor(), B_DARKEN_3_TINT);
	const rgb_color light = make_color(255, 255, 255);
	const bool horizontal = fOrientation == B_HORIZONTAL;
	const float length = horizontal ? bar.Width() : bar.Height();
	// Each mark takes a dark and a light line on each of two sides, hence at most four; with marks
	// on one side only, fewer are added.
	BeginLineArray(fHashCount * 4);
	for (int32 i = 0; i < fHashCount; i++) {
		// Spreads the marks evenly with one at each end: five marks on a bar from 6 to 206 stand
		// at 6, 56, 106, 156 and 206. A single mark goes to the middle, which also avoids dividing
		// by zero.
		const float fraction = fHashCount == 1 ? 0.5F : (float)i / (float)(fHashCount - 1);
		const float along = floorf((horizontal ? bar.left : bar.top) + fraction * length);
		if (horizontal) {
			if (fHashLocation & B_HASH_MARKS_TOP) {
				AddLine(BPoint(along, frame.top), BPoint(along, frame.top + kHashLength - 1), dark);
				AddLine(BPoint(along + 1, frame.top), BPoint(along + 1, frame.top + kHashLength - 1), light);
			}
			if (fHashLocation & B_HASH_MARKS_BOTTOM) {
				AddLine(BPoint(along, frame.bottom - kHashLength + 1), BPoint(along, frame.bottom), dark);
				AddLine(BPoint(along + 1, frame.bottom - kHashLength + 1), BPoint(along + 1, frame.bottom),
					light);
			}
		} else {
			if (fHashLocation & B_HASH_MARKS_LEFT) {
				AddLine(BPoint(frame.left, along), BPoint(frame.left + kHashLength - 1, along), dark);
				AddLine(BPoint(frame.left, along + 1), BPoint(frame.left + kHashLength - 1, along + 1), light);
			}
			if (fHashLocation & B_HASH_MARKS_RIGHT) {
				AddLine(BPoint(frame.right - kHashLength + 1, along), BPoint(frame.right, along), dark);
				AddLine(BPoint(frame.right - kHashLength + 1, along + 1), BPoint(frame.right, along + 1),
					light);
			}
		}
	}
	EndLineArray();
}

void BSlider::_DrawThumb()
{
	const rgb_color background = LowColor();
	const bool enabled = IsEnabled();
	const BRect thumb = ThumbFrame();
	const rgb_color face = tint_color(background, B_LIGHTEN_1_TINT);
	const rgb_color outline = tint_color(background, enabled ? B_DARKEN_4_TINT : B_DARKEN_2_TINT);
	const rgb_color shadow = tint_color(background, B_DARKEN_2_TINT);
	const rgb_color white = make_color(255, 255, 255);

	if (fStyle == B_BLOCK_THUMB) {
		SetHighColor(face);
		FillRect(thumb);
		SetHighColor(outline);
		StrokeRect(thumb);
		const BRect inner = thumb.InsetByCopy(1, 1);
		vorlane::DrawBevel(this, inner, white, shadow);
		// A groove across the middle, along which the thumb is gripped.
		BeginLineArray(2);
		if (fOrientation == B_HORIZONTAL) {
			const float x = floorf((thumb.left + thumb.right) / 2);
			AddLine(BPoint(x, inner.top + 2), BPoint(x, inner.bottom - 2), shadow);
			AddLine(BPoint(x + 1, inner.top + 2), BPoint(x + 1, inner.bottom - 2), white);
		} else {
			const float y = floorf((thumb.top + thumb.bottom) / 2);
			AddLine(BPoint(inner.left + 2, y), BPoint(inner.right - 2, y), shadow);
			AddLine(BPoint(inner.left + 2, y + 1), BPoint(inner.right - 2, y + 1), white);
		}
		EndLineArray();
		return;
	}

	// The triangle points up at a horizontal bar, or left at a vertical one, with its base along
	// the far edge of the thumb zone.
	BPoint tip;
	BPoint left;
	BPoint right;
	if (fOrientation == B_HORIZONTAL) {
		tip = BPoint(floorf((thumb.left + thumb.right) / 2), thumb.top);
		left = thumb.LeftBottom();
		right = thumb.RightBottom();
	} else {
		tip = BPoint(thumb.left, floorf((thumb.top + thumb.bottom) / 2));
		left = thumb.RightTop();
		right = thumb.RightBottom();
	}
	SetHighColor(face);
	FillTriangle(tip, left, right);
	SetHighColor(outline);
	StrokeTriangle(tip, left, right);
}

void BSlider::_DrawText()
{
	const rgb_color color = vorlane::LabelColor(LowColor(), IsEnabled());
	SetHighColor(color);
	const BRect bounds = Bounds();
	font_height height;
	GetFontHeight(&height);
	const float ascent = ceilf(height.ascent);
	if (Label() != NULL)
		DrawString(Label(), BPoint(bounds.left, bounds.top + ascent));
	// The right edge is itself a pixel of the view, so one is added before taking off the width to
	// end the text flush with it.
	if (const char* update = UpdateText())
		DrawString(update, BPoint(bounds.right + 1 - StringWidth(update), bounds.top + ascent));

	if (fOrientation == B_HORIZONTAL) {
		const float baseline = HashMarksFrame().bottom + 2 + ascent;
		if (fMinLabel)
			DrawString(fMinLabel->c_str(), BPoint(bounds.left, baseline));
		if (fMaxLabel)
			DrawString(fMaxLabel->c_str(), BPoint(bounds.right + 1 - StringWidth(fMaxLabel->c_str()),
				baseline));
		return;
	}
	const float center = bounds.left + (bounds.Width() + 1) / 2;
	if (fMaxLabel) {
		// Undoes the sums of _ThumbZone to find the line reserved there. With a text height of 12
		// and a label above, the zone starts at 32 and this gives 14, just under the label's line.
		// A change to one has to be made in the other.
		const float top = _ThumbZone().top - kHashLength - _TextHeight() - 2;
		DrawString(fMaxLabel->c_str(),
			BPoint(floorf(center - StringWidth(fMaxLabel->c_str()) / 2), top + ascent));
	}
	if (fMinLabel) {
		const float top = _ThumbZone().bottom + kHashLength + 2;
		DrawString(fMinLabel->c_str(),
			BPoint(floorf(center - StringWidth(fMinLabel->c_str()) / 2), top + ascent));
	}
}

void BSlider::_DrawFocusMark()
{
	// The mark lies two pixels outside the thumb, within the room kept for the hash marks, and
	// moves along with the thumb.
	const BRect thumb = ThumbFrame();
	SetHighColor(ui_color(B_KEYBOARD_NAVIGATION_COLOR));
	if (fOrientation == B_HORIZONTAL)
		StrokeLine(BPoint(thumb.left, thumb.bottom + 2), BPoint(thumb.right, thumb.bottom + 2));
	else
		StrokeLine(BPoint(thumb.right + 2, thumb.top), BPoint(thumb.right + 2, thumb.bottom));
}

// Input

void BSlider::MouseDown(BPoint where)
{
	if (!IsEnabled())
		return;
	const BRect thumb = ThumbFrame();
	const BPoint center((thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2);
	if (thumb.Contains(where)) {
		// Distance from the thumb's middle, which _TrackTo takes off again. Grabbing the thumb off
		// center therefore leaves the value alone until the pointer moves.
		fGrabOffset = fOrientation == B_HORIZONTAL ? where.x - center.x : where.y - center.y;
	} else {
		// A press on the bar brings the thumb there.
		fGrabOffset = 0;
		// Forgets the last sending time, so that the jump is reported at once and not held back by
		// the snooze.
		fLastModification = 0;
		_TrackTo(where);
	}
	SetTracking(true);
	SetMouseEventMask(B_POINTER_EVENTS, B_LOCK_WINDOW_FOCUS);
}

void BSlider::MouseMoved(BPoint where, uint32, const BMessage*)
{
	if (IsTracking())
		_TrackTo(where);
}

void BSlider::MouseUp(BPoint where)
{
	if (!IsTracking())
		return;
	// The final position must not be lost to the snooze either. If it changes the value, the
	// modification message goes out first and then the control's own, which is sent even when the
	// value ended where it began.
	fLastModification = 0;
	_TrackTo(where);
	SetTracking(false);
	Invoke();
}

void BSlider::_TrackTo(BPoint where)
{
	if (fOrientation == B_HORIZONTAL)
		where.x -= fGrabOffset;
	else
		where.y -= fGrabOffset;
	const int32 value = ValueForPoint(where);
	// Moves too small to reach another value send nothing and do not restart the snooze.
	if (value == Value())
		return;
	SetValue(value);
	const bigtime_t now = system_time();
	// Changes that come too soon still move the thumb but send no message; a later change or the
	// release reports the value reached by then.
	if (fModificationMessage && now - fLastModification >= fSnoozeAmount) {
		fLastModification = now;
		Invoke(fModificationMessage.get());
	}
}

void BSlider::KeyDown(const char* bytes, int32 numBytes)
{
	// Keys of more than one byte, and all keys while disabled, go on to BView.
	if (numBytes != 1 || !IsEnabled()) {
		BView::KeyDown(bytes, numBytes);
		return;
	}
	int32 value = Value();
	switch (bytes[0]) {
		case B_LEFT_ARROW:
		case B_DOWN_ARROW:
			// Computed in 64 bits, since a step taken near the ends of the int32 range would
			// overflow before it could be clamped.
			value = (int32)std::max((int64)fMin, (int64)value - fKeyIncrement);
			break;
		case B_RIGHT_ARROW:
		case B_UP_ARROW:
			value = (int32)std::min((int64)fMax, (int64)value + fKeyIncrement);
			break;
		case B_HOME:
			value = fMin;
			break;
		case B_END:
			value = fMax;
			break;
		default:
			// Not BControl's: Space does not toggle a slider.
			BView::KeyDown(bytes, numBytes);
			return;
	}
	// At a limit the key is still consumed, but no message is sent because nothing changed.
	if (value == Value())
		return;
	SetValue(value);
	Invoke();
}

void BSlider::FrameResized(float width, float height)
{
	BControl::FrameResized(width, height);
	// Zone, bar and thumb all follow from the bounds, so a new size can move the whole drawing.
	Invalidate();
}
