// Handle: placement around the target and the resize drag.
#include "Handle.h"

#include "MoveWindow.h"

#include <Message.h>
#include <OS.h>
#include <Window.h>

#include <algorithm>

namespace {

// Where a handle waits while it surrounds nothing.
const BPoint kOutOfSight(-100, -100);
// A handle's centre pixel, from its left-top corner: the handle sits with it on
// its spot, the corner or edge middle of the target's frame.
const BPoint kCentre(2, 2);

}


Handle::Handle(int index, const char* name, bool outline)
	:
	BView(BRect(0, 0, 4, 4), name, B_FOLLOW_TOP | B_FOLLOW_LEFT, B_WILL_DRAW),
	target(NULL),
	index(index),
	outline(outline)
{
	if (outline)
		SetViewColor(255, 255, 255, 255);
	else
		SetViewColor(0, 0, 0, 255);
	SetHighColor(0, 0, 0, 255);
}


Handle::~Handle()
{
}


void
Handle::SetTarget(BView* newTarget)
{
	// Only the pointer is kept, and MouseDown uses it later: a view must not be deleted while a
	// handle still has it as target.
	target = newTarget;
	BView* parent = target != NULL ? target->Parent() : NULL;
	BWindow* window = target != NULL ? target->Window() : NULL;
	if (window == NULL) {
		MoveTo(kOutOfSight);
		return;
	}

	const BRect frame = target->Frame();
	// The frame is in the coordinates of the target's parent, so the handle must share that
	// parent. It has to leave its old one before it can be added again, and being added last puts
	// it above the target.
	RemoveSelf();
	if (parent != NULL)
		parent->AddChild(this);
	else
		window->AddChild(this);
	MoveTo(SpotOn(frame) - kCentre);
	if (IsHidden(Parent()))
		Show();
}


BView*
Handle::Target() const
{
	return target;
}


int32
Handle::Index() const
{
	return index;
}


void
Handle::Draw(BRect)
{
	if (outline)
		StrokeRect(Bounds());
}


void
Handle::MouseDown(BPoint where)
{
	BWindow* window = Window();
	if (outline || target == NULL || window == NULL)
		return;

	// Where the handle was grabbed, from its centre: the spot stays that far
	// from the pointer.
	const BPoint grab = where - kCentre;
	const BPoint start = Frame().LeftTop() + kCentre;
	int32 buttons = 0;
	if (window->CurrentMessage() != NULL)
		window->CurrentMessage()->FindInt32("buttons", &buttons);

	MoveWindow* designWindow = dynamic_cast<MoveWindow*>(window);
	// Kept in the parent's coordinates, since the handle's own shift each time it moves with the
	// drag.
	BPoint last = ConvertToParent(where);
	bool changed = false;
	while (buttons != 0) {
		snooze(kDragPollInterval);
		BPoint pointer;
		uint32 held = 0;
		// The first call takes up mouse messages waiting in the queue, the second reads the
		// pointer and buttons as they are now, so that the drag does not trail behind.
		GetMouse(&pointer, &held, true);
		GetMouse(&pointer, &held, false);
		buttons = static_cast<int32>(held);

		const BPoint inParent = ConvertToParent(pointer);
		if (inParent == last)
			continue;
		last = inParent;

		if (!window->Lock())
			break;
		const BRect frame = target->Frame();
		const BPoint spot = Constrained(inParent - grab, start, frame);
		MoveTo(spot - kCentre);
		const BRect resized = ResizedFrame(spot, frame);
		// These three leave the left-top corner alone. The others need the move as well as the
		// resize: with kLeft, a frame from 10 to 50 and the spot at 20, the target moves to 20 and
		// gets width 30, so its right edge stays at 50.
		if (index != kRight && index != kBottomRight && index != kBottom)
			target->MoveTo(resized.LeftTop());
		target->ResizeTo(resized.Width(), resized.Height());
		if (resized != frame)
			changed = true;

		if (designWindow != NULL) {
			for (int32 other = 0; other < kCount; other++) {
				Handle* handle = designWindow->getHandle(other);
				// This handle is already on its spot, and SetTarget would take it out of its
				// parent in the middle of its own drag.
				if (handle != this)
					handle->SetTarget(target);
			}
		}
		target->Invalidate();
		window->Unlock();
	}
	// Told once, after the release, and not at each poll of the drag.
	if (changed && designWindow != NULL)
		designWindow->FormChanged();
}


BPoint
Handle::SpotOn(BRect frame) const
{
	const float middleX = frame.left + (frame.right - frame.left) / 2;
	const float middleY = frame.top + (frame.bottom - frame.top) / 2;
	switch (index) {
		case kTopLeft:
			return frame.LeftTop();
		case kTop:
			return BPoint(middleX, frame.top);
		case kTopRight:
			return frame.RightTop();
		case kRight:
			return BPoint(frame.right, middleY);
		case kBottomRight:
			return frame.RightBottom();
		case kBottom:
			return BPoint(middleX, frame.bottom);
		case kBottomLeft:
			return frame.LeftBottom();
		case kLeft:
		default:
			return BPoint(frame.left, middleY);
	}
}


BPoint
Handle::Constrained(BPoint spot, BPoint start, BRect frame) const
{
	// A moved edge may meet the opposite one but not pass it: with kTopLeft and a right edge at
	// 50, a spot at x 70 becomes 50, which leaves width 0, one pixel.
	switch (index) {
		case kTopLeft:
			return BPoint(std::min(spot.x, frame.right), std::min(spot.y, frame.bottom));
		case kTop:
			return BPoint(start.x, std::min(spot.y, frame.bottom));
		case kTopRight:
			return BPoint(std::max(spot.x, frame.left), std::min(spot.y, frame.bottom));
		case kRight:
			return BPoint(std::max(spot.x, frame.left), start.y);
		case kBottomRight:
			return BPoint(std::max(spot.x, frame.left), std::max(spot.y, frame.top));
		case kBottom:
			return BPoint(start.x, std::max(spot.y, frame.top));
		case kBottomLeft:
			return BPoint(std::min(spot.x, frame.right), std::max(spot.y, frame.top));
		case kLeft:
		default:
			return BPoint(std::min(spot.x, frame.right), start.y);
	}
}


BRect
Handle::ResizedFrame(BPoint spot, BRect frame) const
{
	// frame is a copy, so the caller can still compare the result with the old one. The spot must
	// have been through Constrained, as nothing here keeps the edges from crossing.
	switch (index) {
		case kTopLeft:
			frame.left = spot.x;
			frame.top = spot.y;
			break;
		case kTop:
			frame.top = spot.y;
			break;
		case kTopRight:
			frame.top = spot.y;
			frame.right = spot.x;
			break;
		case kRight:
			frame.right = spot.x;
			break;
		case kBottomRight:
			frame.right = spot.x;
			frame.bottom = spot.y;
			break;
		case kBottom:
			frame.bottom = spot.y;
			break;
		case kBottomLeft:
			frame.left = spot.x;
			frame.bottom = spot.y;
			break;
		case kLeft:
		default:
			frame.left = spot.x;
			break;
	}
	return frame;
}
