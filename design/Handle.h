// The eight black squares around the selected view of a design window: one at
// each corner and one in the middle of each edge. Dragging one resizes the view
// from that corner or edge. The other views of a selection of several get
// outlined squares, which resize nothing.
#ifndef _VORLANE_HANDLE_H
#define _VORLANE_HANDLE_H

#include <View.h>

// Drags of the selection and of a handle poll the pointer this often.
const bigtime_t kDragPollInterval = 30000;

class Handle : public BView {
public:
	// Spots, clockwise from the top-left corner.
	enum {
		kTopLeft = 0,
		kTop,
		kTopRight,
		kRight,
		kBottomRight,
		kBottom,
		kBottomLeft,
		kLeft,
		kCount
	};

	// A 5 x 5 view, filled black by its view colour, or white with a black
	// outline.
	Handle(int index, const char* name, bool outline = false);
	virtual ~Handle();

	// Makes the handle a sibling of the target, above it, centred on its spot
	// on the target's frame and shown; with no target the handle waits out of sight at
	// (-100, -100) in whatever parent it has.
	void SetTarget(BView* target);
	BView* Target() const;
	int32 Index() const;

	// Resizes the target, live, until every mouse button is released; an
	// outlined handle does nothing.
	virtual void MouseDown(BPoint where);
	virtual void Draw(BRect updateRect);

private:
	// The handle's spot on a target frame: the corner or edge middle that it
	// sits centred on.
	BPoint SpotOn(BRect frame) const;
	// Keeps the handle's new spot from turning the target inside out, and keeps
	// edge handles on their axis (start is the spot when the drag began).
	BPoint Constrained(BPoint spot, BPoint start, BRect frame) const;
	// The target's frame with the edges this handle moves taken from spot.
	BRect ResizedFrame(BPoint spot, BRect frame) const;

	BView* target;
	int32 index;
	bool outline;
};

#endif
