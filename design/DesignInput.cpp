// MoveWindow's design-time input: which messages the form's views never see, and
// what the surface makes of them instead.
#include "MoveWindow.h"

#include "Component.h"
#include "ComponentChoice.h"
#include "ComponentListener.h"
#include "Globals.h"
#include "Handle.h"
#include "InspectorWindow.h"
#include "ToolbarMessages.h"

#include <AppDefs.h>
#include <InterfaceDefs.h>
#include <Message.h>
#include <OS.h>
#include <View.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// The number n that a view name made with "%s%d" from prefix and n carries, or 0.
int32
NumberAfter(const char* name, const char* prefix, size_t prefixLength)
{
	if (name == NULL || strncmp(name, prefix, prefixLength) != 0)
		return 0;
	const char* digits = name + prefixLength;
	if (digits[0] < '1' || digits[0] > '9')
		return 0;
	int32 number = 0;
	for (int32 count = 0; digits[count] != '\0'; count++) {
		if (digits[count] < '0' || digits[count] > '9' || count == 9)
			return 0;
		number = number * 10 + (digits[count] - '0');
	}
	return number;
}


// The rectangle with corners at the two points, whichever way they lie.
BRect
BandBetween(BPoint one, BPoint other)
{
	return BRect(std::min(one.x, other.x), std::min(one.y, other.y), std::max(one.x, other.x),
		std::max(one.y, other.y));
}

}


void
MoveWindow::DispatchMessage(BMessage* message, BHandler* handler)
{
	switch (message->what) {
		case B_MOUSE_MOVED:
		{
			int32 buttons = 0;
			message->FindInt32("buttons", &buttons);
			if ((buttons & B_PRIMARY_MOUSE_BUTTON) == 0)
				break;
			BView* view = dynamic_cast<BView*>(handler);
			if (view != NULL && IsSelected(view)) {
				BView* dragged = PublicView(view, true);
				if (dragged == NULL)
					return;
				DragTarget(view, dragged);
			} else if (handler == this && bandPossible)
				SelectWithBand();
			break;
		}

		case B_KEY_DOWN:
			HandleKeyPressed(message);
			return;

		case B_KEY_UP:
			return;

		case B_MOUSE_DOWN:
		case B_MOUSE_UP:
			if (!HandleClick(message, &handler))
				return;
			break;
	}

	const uint32 what = message->what;
	BWindow::DispatchMessage(message, handler);

	// After the window's own handling, which makes the views that follow its
	// edges follow.
	if (what == B_WINDOW_RESIZED && TargetView() != NULL)
		PlaceHandles();
	if (what == B_WINDOW_MOVED || what == B_WINDOW_RESIZED) {
		// The window's frame is the form's: a step, one however many moves it takes.
		RecordStep(true);
		// It is one of the selected window's properties.
		InspectorWindow* current = inspector;
		if (handler == target && current != NULL)
			current->RefreshProperties();
	}
}


bool
MoveWindow::HandleClick(BMessage* message, BHandler** handler)
{
	const bool press = message->what == B_MOUSE_DOWN;
	if (press) {
		message->FindPoint("screen_where", &pressPoint);
		bandPossible = false;
		keepOnRelease = false;
	}
	if (IsHandle(*handler)) {
		BWindow::DispatchMessage(message, *handler);
		return false;
	}
	BView* clicked = dynamic_cast<BView*>(*handler);
	BArchivable* selected = *handler;
	ComponentChoice* palette = Palette();
	Component* component = NULL;
	if (palette != NULL) {
		BView* receiver = clicked != NULL ? PublicView(clicked, false) : NULL;
		if (receiver != NULL)
			selected = receiver;
		else if (clicked != NULL)
			selected = this;
		component = palette->CurrentComponent();
		if (!press && component != NULL && Lock()) {
			BView* placed = PlaceComponent(component, message, clicked, receiver);
			if (placed != NULL)
				FormChanged();
			Unlock();
			// The toolbar gives up waiting for its own lock when a save
			// holds it while waiting for this window, and resets later.
			palette->ClearCurrentComponent();
			if (placed != NULL)
				selected = placed;
		}
	}

	BView* selectedView = dynamic_cast<BView*>(selected);
	// In selection mode, Shift+click, a band and drags of several views work.
	const bool selecting = palette != NULL && component == NULL;
	const bool shift = (message->GetInt32("modifiers", 0) & B_SHIFT_KEY) != 0;
	if (!press && keepOnRelease) {
		// What the press began, a drag or a band, or a Shift+click, stays.
	} else if (press && selecting && shift && selectedView != NULL) {
		ToggleSelected(selectedView);
		keepOnRelease = true;
	} else if (press && selecting && !others.empty() && IsSelected(selectedView)) {
		// A press on a view of several selected may drag them all; its release
		// without a drag selects that view alone.
	} else {
		SetTarget(selected);
		bandPossible = press && selecting && selected == this;
	}
	KeepSelection();
	// The form's views never receive clicks.
	if (selectedView != NULL)
		return false;
	if (selected == this)
		*handler = this;
	return true;
}


void
MoveWindow::HandleKeyPressed(BMessage* message)
{
	int32 modifiers = 0;
	int8 byte = 0;
	message->FindInt32("modifiers", &modifiers);
	message->FindInt8("byte", &byte);
	BView* view = TargetView();

	if ((modifiers & B_COMMAND_KEY) != 0) {
		float dx = 0;
		float dy = 0;
		switch (byte) {
			case B_LEFT_ARROW:
				dx = -1;
				break;
			case B_RIGHT_ARROW:
				dx = 1;
				break;
			case B_UP_ARROW:
				dy = -1;
				break;
			case B_DOWN_ARROW:
				dy = 1;
				break;
			default:
				// The form's own Command keys are the arrows; the others are
				// the toolbar's, as if pressed there.
				ForwardShortcut(message);
				return;
		}
		const std::vector<BView*> views = SelectedViews();
		if (views.empty())
			return;
		SetTarget(NULL);
		bool changed = false;
		for (BView* selected : views) {
			const BRect frame = selected->Frame();
			if ((modifiers & B_SHIFT_KEY) != 0) {
				// As with the handles, a view is never narrower or lower than one pixel.
				selected->ResizeBy(std::max(dx, -frame.Width()), std::max(dy, -frame.Height()));
			} else
				selected->MoveBy(dx, dy);
			selected->Invalidate();
			changed = changed || selected->Frame() != frame;
		}
		SelectViews(views);
		if (changed)
			FormChanged();
		return;
	}

	switch (byte) {
		case B_ESCAPE:
			if (view != NULL) {
				if (view->Parent() != NULL)
					SetTarget(view->Parent());
				else
					SetTarget(this);
				KeepSelection();
			}
			break;
		case B_DELETE:
			DeleteTarget();
			break;
	}
}


void
MoveWindow::ForwardShortcut(BMessage* message)
{
	BMessage shortcut(*message);
	shortcut.what = kDesignShortcut;
	PostToToolbar(&shortcut);
}


BView*
MoveWindow::PublicView(BView* view, bool report) const
{
	while (view->Name() != NULL && view->Name()[0] == '_') {
		if (report)
			printf(" :%s\n", view->Name());
		view = view->Parent();
		if (view == NULL)
			return NULL;
	}
	return view;
}


void
MoveWindow::DragTarget(BView* view, BView* dragged)
{
	// The outline surrounds every selected view, siblings of the dragged one.
	BRect outline = dragged->Frame();
	for (BView* selected : SelectedViews())
		outline = outline | selected->Frame();
	outline = dragged->ConvertFromParent(outline);

	// The first move that starts the drag comes when the pointer has already
	// left the press point: the outline starts that far along.
	BPoint pointer;
	uint32 buttons = 0;
	view->GetMouse(&pointer, &buttons, false);
	const BPoint start = pressPoint;
	const BPoint travelled = view->ConvertToScreen(pointer) - start;

	dragged->BeginRectTracking(outline.OffsetByCopy(travelled), B_TRACK_WHOLE_RECT);
	while (buttons != 0) {
		snooze(kDragPollInterval);
		view->GetMouse(&pointer, &buttons, true);
		view->GetMouse(&pointer, &buttons, false);
	}
	dragged->EndRectTracking();
	keepOnRelease = true;

	const BPoint end = view->ConvertToScreen(pointer);
	if (end != start) {
		for (BView* selected : SelectedViews())
			selected->MoveBy(end.x - start.x, end.y - start.y);
	}
	PlaceHandles();
	if (end != start)
		FormChanged();
}


void
MoveWindow::SelectWithBand()
{
	bandPossible = false;
	keepOnRelease = true;
	// Tracking belongs to views: a handle is the one view a form always has.
	BView* tracker = handles[0];
	const BPoint start = pressPoint;
	BPoint pointer;
	uint32 buttons = 0;
	tracker->GetMouse(&pointer, &buttons, false);
	BPoint end = tracker->ConvertToScreen(pointer);
	BPoint shown(-1, -1);
	while (buttons != 0) {
		// Drawn anew from the press to the pointer, so that it grows in every
		// direction.
		if (end != shown) {
			tracker->BeginRectTracking(tracker->ConvertFromScreen(BandBetween(start, end)),
				B_TRACK_WHOLE_RECT);
			shown = end;
		}
		snooze(kDragPollInterval);
		tracker->GetMouse(&pointer, &buttons, true);
		tracker->GetMouse(&pointer, &buttons, false);
		end = tracker->ConvertToScreen(pointer);
	}
	tracker->EndRectTracking();

	const BRect band = ConvertFromScreen(BandBetween(start, end));
	std::vector<BView*> touched;
	for (int32 index = 0; BView* child = ChildAt(index); index++) {
		if (!IsHandle(child) && !child->IsHidden(NULL) && child->Frame().Intersects(band))
			touched.push_back(child);
	}
	if (!touched.empty())
		SelectViews(touched);
	KeepSelection();
}


BView*
MoveWindow::PlaceComponent(Component* component, BMessage* message, BView* clicked,
	BView* receiver)
{
	BMessage* archive = component->GetMessage();
	const char* className = NULL;
	if (archive == NULL || archive->FindString("class", &className) != B_OK)
		return NULL;
	const std::string name = FreeName(className);

	BArchivable* object = component->NewInstance();
	BView* view = dynamic_cast<BView*>(object);
	if (view == NULL) {
		delete object;
		return NULL;
	}
	view->SetName(name.c_str());
	if (receiver != NULL)
		receiver->AddChild(view);
	else
		AddChild(view);

	// "where" is in the coordinates of the view under the pointer, which the
	// climb past private views may have left behind.
	BPoint where;
	message->FindPoint("where", &where);
	if (clicked != receiver) {
		const BPoint screen = clicked != NULL ? clicked->ConvertToScreen(where)
			: ConvertToScreen(where);
		where = receiver != NULL ? receiver->ConvertFromScreen(screen)
			: ConvertFromScreen(screen);
	}
	// Centred, but on whole pixels: half of an odd width would leave the view's
	// edges between two pixels.
	const BRect bounds = view->Bounds();
	view->MoveTo(floorf(where.x - bounds.Width() / 2), floorf(where.y - bounds.Height() / 2));
	if (view->IsHidden(receiver))
		view->Show();
	ComponentListener::InformAdded(view);
	return view;
}


std::string
MoveWindow::FreeName(const char* className, const std::set<std::string>& reserved) const
{
	const size_t prefixLength = strlen(className);
	std::vector<int32> taken;
	for (const std::string& name : reserved) {
		const int32 number = NumberAfter(name.c_str(), className, prefixLength);
		if (number > 0)
			taken.push_back(number);
	}
	std::vector<const BView*> pending;
	for (int32 index = CountChildren() - 1; index >= 0; index--)
		pending.push_back(ChildAt(index));
	while (!pending.empty()) {
		const BView* view = pending.back();
		pending.pop_back();
		const int32 number = NumberAfter(view->Name(), className, prefixLength);
		if (number > 0)
			taken.push_back(number);
		for (int32 index = view->CountChildren() - 1; index >= 0; index--)
			pending.push_back(view->ChildAt(index));
	}

	// With k numbers taken, one of 1 to k + 1 is free.
	std::vector<bool> used(taken.size() + 2, false);
	for (int32 number : taken) {
		if (static_cast<size_t>(number) < used.size())
			used[number] = true;
	}
	int32 free = 1;
	while (used[free])
		free++;

	char number[16];
	snprintf(number, sizeof(number), "%d", static_cast<int>(free));
	return std::string(className) + number;
}
