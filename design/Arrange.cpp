// MoveWindow's Arrange menu: the selected views lined up, sized alike, spread
// out, or moved in their parent's order of children.
#include "MoveWindow.h"

#include "ToolbarMessages.h"

#include <Autolock.h>
#include <View.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

void
SetFrame(BView* view, BRect frame)
{
	const BRect now = view->Frame();
	if (frame.LeftTop() != now.LeftTop())
		view->MoveTo(frame.LeftTop());
	if (frame.Width() != now.Width() || frame.Height() != now.Height())
		view->ResizeTo(frame.Width(), frame.Height());
	view->Invalidate();
}


// The frame moved so that its left edge, or its top one when vertical, is at.
BRect
MovedAlong(BRect frame, float at, bool vertical)
{
	return vertical ? frame.OffsetToCopy(frame.left, at) : frame.OffsetToCopy(at, frame.top);
}


// Equal gaps between neighbours, from the first to the last in the order of
// their left (or top) edges, which both stay; the views move by whole pixels
// from the first one's end.
void
Distribute(std::vector<BView*> views, bool vertical)
{
	if (views.size() < 3)
		return;
	auto start = [vertical](BView* view) {
		return vertical ? view->Frame().top : view->Frame().left;
	};
	auto extent = [vertical](BView* view) {
		return vertical ? view->Frame().Height() : view->Frame().Width();
	};
	std::stable_sort(views.begin(), views.end(),
		[&](BView* one, BView* other) { return start(one) < start(other); });
	float inner = 0;
	for (size_t index = 1; index + 1 < views.size(); index++)
		inner += extent(views[index]);
	const float firstEnd = start(views.front()) + extent(views.front());
	const float gap = (start(views.back()) - firstEnd - inner) / (views.size() - 1);
	float at = firstEnd + gap;
	for (size_t index = 1; index + 1 < views.size(); index++) {
		const float moved = firstEnd + std::round(at - firstEnd);
		SetFrame(views[index], MovedAlong(views[index]->Frame(), moved, vertical));
		at += extent(views[index]) + gap;
	}
}


// Takes the view out and puts it back before the given sibling, or last.
void
Reinsert(BView* view, BView* before)
{
	BView* parent = view->Parent();
	BWindow* window = view->Window();
	view->RemoveSelf();
	if (parent != NULL)
		parent->AddChild(view, before);
	else
		window->AddChild(view, before);
}

}


std::vector<BView*>
MoveWindow::InChildOrder(std::vector<BView*> views)
{
	auto indexOf = [](BView* view) {
		BView* parent = view->Parent();
		BWindow* window = view->Window();
		const int32 count = parent != NULL ? parent->CountChildren() : window->CountChildren();
		for (int32 index = 0; index < count; index++) {
			if ((parent != NULL ? parent->ChildAt(index) : window->ChildAt(index)) == view)
				return index;
		}
		return count;
	};
	std::stable_sort(views.begin(), views.end(),
		[&](BView* one, BView* other) { return indexOf(one) < indexOf(other); });
	return views;
}


void
MoveWindow::Arrange(uint32 command)
{
	BAutolock lock(this);
	const std::vector<BView*> views = SelectedViews();
	if (views.empty())
		return;
	const BRect first = views.front()->Frame();
	const float centreX = (first.left + first.right) / 2;
	const float centreY = (first.top + first.bottom) / 2;

	for (BView* view : views) {
		BRect frame = view->Frame();
		switch (command) {
			case kAlignLeftCommand:
				frame.OffsetTo(first.left, frame.top);
				break;
			case kAlignRightCommand:
				frame.OffsetTo(first.right - frame.Width(), frame.top);
				break;
			case kAlignTopCommand:
				frame.OffsetTo(frame.left, first.top);
				break;
			case kAlignBottomCommand:
				frame.OffsetTo(frame.left, first.bottom - frame.Height());
				break;
			case kAlignHorizontalCentreCommand:
				frame.OffsetTo(centreX - frame.Width() / 2, frame.top);
				break;
			case kAlignVerticalCentreCommand:
				frame.OffsetTo(frame.left, centreY - frame.Height() / 2);
				break;
			case kSameWidthCommand:
				frame.right = frame.left + first.Width();
				break;
			case kSameHeightCommand:
				frame.bottom = frame.top + first.Height();
				break;
		}
		if (view != views.front())
			SetFrame(view, frame);
	}

	switch (command) {
		case kDistributeHorizontallyCommand:
		case kDistributeVerticallyCommand:
			Distribute(views, command == kDistributeVerticallyCommand);
			break;
		case kBringToFrontCommand:
			for (BView* view : InChildOrder(views))
				Reinsert(view, NULL);
			break;
		case kSendToBackCommand:
		{
			// Each goes before the first child, the last of them first, so that
			// they keep the order they have.
			const std::vector<BView*> ordered = InChildOrder(views);
			BView* parent = ordered.front()->Parent();
			for (auto at = ordered.rbegin(); at != ordered.rend(); ++at) {
				BView* head = parent != NULL ? parent->ChildAt(0) : ChildAt(0);
				if (head != *at)
					Reinsert(*at, head);
			}
			break;
		}
	}
	PlaceHandles();
	FormChanged();
}
