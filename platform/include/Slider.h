// Sliders: a bar with a thumb that picks a value between two limits, with an
// optional label, limit labels and hash marks.
//
// Dragging the thumb or pressing on the bar moves the value and sends the
// modification message at each change; releasing the mouse invokes. The arrow
// keys step the value by the key increment and invoke. Horizontal sliders grow
// to the right, vertical ones upward.
//
// Archives: BControl's fields, "_mod_msg" MESSAGE when there is one, "_sdelay"
// INT32, "_bcolor" INT32 bar colour and "_fcolor" INT32 fill colour (when the
// fill colour is used) as 0xRRGGBBAA, "_minlbl" and "_maxlbl" STRING when set,
// "_min", "_max", "_incrementvalue", "_hashcount" INT32, "_hashloc" INT16,
// "_sstyle" INT32 thumb style, "_orient" INT32.
#ifndef _SLIDER_H
#define _SLIDER_H

#include <Control.h>

#include <memory>
#include <optional>
#include <string>

enum hash_mark_location {
	B_HASH_MARKS_NONE = 0,
	B_HASH_MARKS_TOP = 1,
	B_HASH_MARKS_LEFT = 1,
	B_HASH_MARKS_BOTTOM = 2,
	B_HASH_MARKS_RIGHT = 2,
	B_HASH_MARKS_BOTH = 3
};

enum thumb_style {
	B_BLOCK_THUMB,
	B_TRIANGLE_THUMB
};

class BSlider : public BControl {
public:
	BSlider(BRect frame, const char* name, const char* label, BMessage* message,
		int32 minValue, int32 maxValue, thumb_style thumbType = B_BLOCK_THUMB,
		uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
		uint32 flags = B_NAVIGABLE | B_WILL_DRAW | B_FRAME_EVENTS);
	BSlider(BRect frame, const char* name, const char* label, BMessage* message,
		int32 minValue, int32 maxValue, orientation posture,
		thumb_style thumbType = B_TRIANGLE_THUMB,
		uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
		uint32 flags = B_NAVIGABLE | B_WILL_DRAW | B_FRAME_EVENTS);
	BSlider(BMessage* archive);
	virtual ~BSlider();

	static BArchivable* Instantiate(BMessage* archive);
	virtual status_t Archive(BMessage* archive, bool deep = true) const;

	virtual void Draw(BRect updateRect);
	virtual void MouseDown(BPoint where);
	virtual void MouseUp(BPoint where);
	virtual void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage);
	virtual void KeyDown(const char* bytes, int32 numBytes);
	virtual void FrameResized(float width, float height);

	// Clamped to the limits.
	virtual void SetValue(int32 value);
	int32 ValueForPoint(BPoint point) const;
	// The value as a fraction of the range, 0 to 1.
	virtual void SetPosition(float position);
	float Position() const;

	virtual void SetLimitLabels(const char* minLabel, const char* maxLabel);
	const char* MinLimitLabel() const;
	const char* MaxLimitLabel() const;
	// Drawn right of the label (above a vertical slider); NULL for none.
	virtual const char* UpdateText() const;

	// The slider owns the message and deletes the one it replaces.
	virtual void SetModificationMessage(BMessage* message);
	BMessage* ModificationMessage() const;
	// Microseconds between modification messages while dragging.
	virtual void SetSnoozeAmount(int32 microseconds);
	int32 SnoozeAmount() const;

	virtual void SetKeyIncrementValue(int32 increment);
	int32 KeyIncrementValue() const;
	virtual void SetHashMarkCount(int32 count);
	int32 HashMarkCount() const;
	virtual void SetHashMarks(hash_mark_location where);
	hash_mark_location HashMarks() const;
	virtual void SetStyle(thumb_style style);
	thumb_style Style() const;
	virtual void SetBarColor(rgb_color color);
	rgb_color BarColor() const;
	// The part of the bar below the value in the fill colour; NULL keeps the
	// colour.
	virtual void UseFillColor(bool useFill, const rgb_color* color = NULL);
	bool FillColor(rgb_color* color) const;
	virtual void SetOrientation(orientation posture);
	orientation Orientation() const;
	// The value is clamped into the new limits.
	virtual void SetLimits(int32 minimum, int32 maximum);
	void GetLimits(int32* minimum, int32* maximum) const;

	BRect BarFrame() const;
	BRect HashMarksFrame() const;
	BRect ThumbFrame() const;

	virtual void GetPreferredSize(float* width, float* height);

private:
	void _Init(int32 minValue, int32 maxValue, orientation posture, thumb_style style);
	// The bar's thumb zone: the bar and the thumb that rides on it.
	BRect _ThumbZone() const;
	float _TextHeight() const;
	void _DrawBar();
	void _DrawHashMarks();
	void _DrawThumb();
	void _DrawText();
	void _DrawFocusMark();
	// Moves the value to follow the pointer while dragging.
	void _TrackTo(BPoint where);

	std::unique_ptr<BMessage> fModificationMessage;
	std::optional<std::string> fMinLabel;
	std::optional<std::string> fMaxLabel;
	int32 fMin;
	int32 fMax;
	int32 fKeyIncrement;
	int32 fHashCount;
	hash_mark_location fHashLocation;
	thumb_style fStyle;
	orientation fOrientation;
	rgb_color fBarColor;
	rgb_color fFillColor;
	bool fUseFillColor;
	int32 fSnoozeAmount;
	// While dragging: where in the thumb it was grabbed, and when the last
	// modification message went.
	float fGrabOffset;
	bigtime_t fLastModification;
};

#endif
