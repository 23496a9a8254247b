// MoveWindow's design-time input: which messages the form's views never see, and
// what the surface makes of them instead.
#include "MoveWindow.h"

#include "Component.h"
#include "ComponentListener.h"
#include "Globals.h"
#include "Handle.h"
#include "InspectorWindow.h"
#include "ToolbarWindow.h"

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

}


void
MoveWindow::DispatchMessage(BMessage* message, BHandler* handler)
{
	switch (message->what) {
		case B_MOUSE_MOVED:
		{
			BView* view = TargetView();
			int32 buttons = 0;
			message->FindInt32("buttons", &buttons);
			if (view != NULL && handler == view && (buttons & B_PRIMARY_MOUSE_BUTTON) != 0) {
				BView* dragged = PublicView(view, true);
				if (dragged == NULL)
					return;
				DragTarget(view, dragged);
			}
			break;
		}

		case B_KEY_DOWN:
			HandleKeyPressed(message);
			return;

		case B_KEY_UP:
			return;

		case B_MOUSE_DOWN:
		case B_MOUSE_UP:
		{
			if (message->what == B_MOUSE_DOWN)
				message->FindPoint("screen_where", &pressPoint);
			if (IsHandle(handler)) {
				BWindow::DispatchMessage(message, handler);
				return;
			}
			BView* clicked = dynamic_cast<BView*>(handler);
			BArchivable* selected = handler;
			ToolbarWindow* palette = toolbar;
			if (palette != NULL) {
				BView* receiver = clicked != NULL ? PublicView(clicked, false) : NULL;
				if (receiver != NULL)
					selected = receiver;
				else if (clicked != NULL)
					selected = this;
				Component* component = palette->CurrentComponent();
				if (message->what == B_MOUSE_UP && component != NULL && Lock()) {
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
			SetTarget(selected);
			KeepSelection();
			if (dynamic_cast<BView*>(selected) != NULL)
				return;
			if (selected == this)
				handler = this;
			break;
		}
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
		if (view == NULL)
			return;
		SetTarget(NULL);
		const BRect frame = view->Frame();
		if ((modifiers & B_SHIFT_KEY) != 0) {
			// As with the handles, a view is never narrower or lower than one pixel.
			view->ResizeBy(std::max(dx, -frame.Width()), std::max(dy, -frame.Height()));
		} else
			view->MoveBy(dx, dy);
		view->Invalidate();
		SetTarget(view);
		if (view->Frame() != frame)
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
	ToolbarWindow* bar = toolbar;
	if (bar == NULL)
		return;
	BMessage shortcut(*message);
	shortcut.what = kDesignShortcut;
	bar->PostMessage(&shortcut);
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
	// The first move that starts the drag comes when the pointer has already
	// left the press point: the outline starts that far along.
	BPoint pointer;
	uint32 buttons = 0;
	view->GetMouse(&pointer, &buttons, false);
	const BPoint start = pressPoint;
	const BPoint travelled = view->ConvertToScreen(pointer) - start;

	dragged->BeginRectTracking(dragged->Bounds().OffsetByCopy(travelled), B_TRACK_WHOLE_RECT);
	while (buttons != 0) {
		snooze(kDragPollInterval);
		view->GetMouse(&pointer, &buttons, true);
		view->GetMouse(&pointer, &buttons, false);
	}
	dragged->EndRectTracking();

	const BPoint end = view->ConvertToScreen(pointer);
	if (end != start)
		dragged->MoveBy(end.x - start.x, end.y - start.y);
	PlaceHandles();
	if (end != start)
		FormChanged();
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
MoveWindow::FreeName(const char* className) const
{
	const size_t prefixLength = strlen(className);
	std::vector<int32> taken;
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
