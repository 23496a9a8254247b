// A scroll bar: a value in a range, shown as a thumb between two arrows, that
// scrolls its target view. SetValue (and the arrows, the thumb and clicks beside
// it) call ValueChanged, whose default scrolls the target with ScrollTo; when the
// target scrolls by other means, the bar's value follows.
#ifndef _SCROLL_BAR_H
#define _SCROLL_BAR_H

#include <View.h>

#include <memory>

#define B_V_SCROLL_BAR_WIDTH 14.0F
#define B_H_SCROLL_BAR_HEIGHT 14.0F

class BMessageRunner;

class BScrollBar : public BView {
public:
	BScrollBar(BRect frame, const char* name, BView* target, float min, float max,
		orientation direction);
	// Reads "_range", "_steps", "_val", "_orient" and "_prop"; the target is not
	// archived and is set again by whoever owns the bar.
	BScrollBar(BMessage* archive);
	virtual ~BScrollBar();

	static BArchivable* Instantiate(BMessage* archive);
	virtual status_t Archive(BMessage* archive, bool deep = true) const;

	virtual void Draw(BRect updateRect);
	virtual void MouseDown(BPoint where);
	virtual void MouseUp(BPoint where);
	virtual void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage);
	virtual void MessageReceived(BMessage* message);
	virtual void DetachedFromWindow();

	// The value is kept inside the range and on whole pixels.
	void SetValue(float value);
	float Value() const;
	// The visible part of the target's content, 0 to 1; it sizes the thumb.
	void SetProportion(float proportion);
	float Proportion() const;
	// The default scrolls the target so that its bounds start at the value.
	virtual void ValueChanged(float newValue);

	// A range with max not above min disables the bar.
	void SetRange(float min, float max);
	void GetRange(float* min, float* max) const;
	// The arrows move by smallStep, a click beside the thumb by largeStep.
	void SetSteps(float smallStep, float largeStep);
	void GetSteps(float* smallStep, float* largeStep) const;

	void SetTarget(BView* target);
	BView* Target() const;
	orientation Orientation() const;

private:
	enum class Part { kNone, kArrowBack, kArrowForward, kPageBack, kPageForward, kThumb };

	virtual void _TargetScrolled(BPoint origin);

	bool _IsEnabled() const;
	BRect _ArrowFrame(bool forward) const;
	BRect _TroughFrame() const;
	BRect _ThumbFrame() const;
	Part _PartAt(BPoint where) const;
	float _Along(BPoint where) const;
	// One step of the pressed arrow or page area; false once it has no effect.
	bool _Step();
	void _StopTracking();
	void _DrawArrow(BRect frame, bool forward, bool pressed);

	// The target's ScrollBar() of this orientation is this bar while it is set;
	// a target that is deleted sets it back to NULL.
	BView* fTarget;
	orientation fOrientation;
	float fMin;
	float fMax;
	float fValue;
	float fProportion;
	float fSmallStep;
	float fLargeStep;

	Part fPressed;
	// Where the pointer is while a press is tracked.
	BPoint fPointer;
	// From the thumb's start to the point where it was grabbed.
	float fGrabOffset;
	std::unique_ptr<BMessageRunner> fRepeater;
};

#endif
