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

}


Handle::Handle(int index, const char* name)
	:
	BView(BRect(0, 0, 4, 4), name, B_FOLLOW_TOP | B_FOLLOW_LEFT, B_WILL_DRAW),
	target(NULL),
	index(index)
{
	SetViewColor(0, 0, 0, 255);
}


Handle::~Handle()
{
}


void
Handle::SetTarget(BView* newTarget)
{
	target = newTarget;
	BView* parent = target != NULL ? target->Parent() : NULL;
	BWindow* window = target != NULL ? target->Window() : NULL;
	if (window == NULL) {
		MoveTo(kOutOfSight);
		return;
	}

	const BRect frame = target->Frame();
	RemoveSelf();
	if (parent != NULL)
		parent->AddChild(this);
	else
		window->AddChild(this);
	MoveTo(SpotOn(frame));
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
Handle::MouseDown(BPoint where)
{
	BWindow* window = Window();
	if (target == NULL || window == NULL)
		return;

	const BPoint grab = where;
	const BPoint start = Frame().LeftTop();
	int32 buttons = 0;
	if (window->CurrentMessage() != NULL)
		window->CurrentMessage()->FindInt32("buttons", &buttons);

	BPoint last = ConvertToParent(where);
	while (buttons != 0) {
		snooze(kDragPollInterval);
		BPoint pointer;
		uint32 held = 0;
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
		const BPoint corner = Constrained(inParent - grab, start, frame);
		MoveTo(corner);
		const BRect resized = ResizedFrame(corner, frame);
		if (index != kRight && index != kBottomRight && index != kBottom)
			target->MoveTo(resized.LeftTop());
		target->ResizeTo(resized.Width(), resized.Height());

		if (MoveWindow* designWindow = dynamic_cast<MoveWindow*>(window)) {
			for (int32 other = 0; other < kCount; other++) {
				Handle* handle = designWindow->getHandle(other);
				if (handle != this)
					handle->SetTarget(target);
			}
		}
		target->Invalidate();
		window->Unlock();
	}
	// The inspector will show the new frame here once it exists.
}


BPoint
Handle::SpotOn(BRect frame) const
{
	const float centreX = frame.left + (frame.right - frame.left) / 2 - 2;
	const float centreY = frame.top + (frame.bottom - frame.top) / 2 - 2;
	switch (index) {
		case kTopLeft:
			return BPoint(frame.left - 4, frame.top - 4);
		case kTop:
			return BPoint(centreX, frame.top - 4);
		case kTopRight:
			return BPoint(frame.right, frame.top - 4);
		case kRight:
			return BPoint(frame.right, centreY);
		case kBottomRight:
			return BPoint(frame.right, frame.bottom);
		case kBottom:
			return BPoint(centreX, frame.bottom);
		case kBottomLeft:
			return BPoint(frame.left - 4, frame.bottom);
		case kLeft:
		default:
			return BPoint(frame.left - 4, centreY);
	}
}


BPoint
Handle::Constrained(BPoint corner, BPoint start, BRect frame) const
{
	switch (index) {
		case kTopLeft:
			return BPoint(std::min(corner.x, frame.right), std::min(corner.y, frame.bottom));
		case kTop:
			return BPoint(start.x, std::min(corner.y, frame.bottom));
		case kTopRight:
			return BPoint(std::max(corner.x, frame.left), std::min(corner.y, frame.bottom));
		case kRight:
			return BPoint(std::max(corner.x, frame.left), start.y);
		case kBottomRight:
			return BPoint(std::max(corner.x, frame.left), std::max(corner.y, frame.top));
		case kBottom:
			return BPoint(start.x, std::max(corner.y, frame.top));
		case kBottomLeft:
			return BPoint(std::min(corner.x, frame.right), std::max(corner.y, frame.top));
		case kLeft:
		default:
			return BPoint(std::min(corner.x, frame.right), start.y);
	}
}


BRect
Handle::ResizedFrame(BPoint corner, BRect frame) const
{
	switch (index) {
		case kTopLeft:
			frame.left = corner.x;
			frame.top = corner.y;
			break;
		case kTop:
			frame.top = corner.y;
			break;
		case kTopRight:
			frame.top = corner.y;
			frame.right = corner.x;
			break;
		case kRight:
			frame.right = corner.x;
			break;
		case kBottomRight:
			frame.right = corner.x;
			frame.bottom = corner.y;
			break;
		case kBottom:
			frame.bottom = corner.y;
			break;
		case kBottomLeft:
			frame.left = corner.x;
			frame.bottom = corner.y;
			break;
		case kLeft:
		default:
			frame.left = corner.x;
			break;
	}
	return frame;
}
