// The inspector window. Lock rule between the inspector and the design windows:
//
// The inspector's thread takes the inspector's lock and then a design window's
// (to archive the target, to apply an edit), and never the other way round. A
// design window's thread, which holds its own lock whenever it changes the
// selection or the form, never waits for the inspector: SetTarget and
// RefreshProperties called by a thread that does not hold the inspector's lock
// only leave a request for the inspector's thread and return. Requests that pile
// up before that thread gets to them are done once: the newest target, one
// refresh. So one order is ever waited on, inspector before design window, and
// no two threads can wait on each other. A thread that does hold the inspector's
// lock, the inspector's own among them, does the work at once; it may wait for a
// design window, as the inspector's thread does. A target asked for that is no
// longer its design window's selection when the inspector's thread takes it has
// been overtaken, by the window or by a view the inspector's thread rebuilt
// meanwhile, and is dropped.
//
// Lifetimes. A design window may delete the inspected view while a request to
// show it is on its way, and a window may close: the inspector and its editors
// touch a target only under its window's lock, after LockWindowHolding has found
// it there by pointer. Rows hold the editor found for them while the window was
// locked, so that drawing never asks a target. Every rebuild of the rows applies
// a pending in-place edit first, since the edit's property goes with them; an
// edit whose target has gone is dropped there.
//
// Requests reach the inspector through a record that outlives it, so that a
// thread calling an inspector that is being deleted finds it gone instead of
// touching it.
#include "InspectorWindow.h"

#include "CProperty.h"
#include "Globals.h"
#include "MoveWindow.h"
#include "PropertyEditor.h"
#include "PropertyEnumerator.h"
#include "PropertyItem.h"
#include "VorlaneOpenToolsAPI.h"

#include <Autolock.h>
#include <Font.h>
#include <List.h>
#include <ListView.h>
#include <Locker.h>
#include <Message.h>
#include <ScrollBar.h>
#include <View.h>

namespace {

// Posted to the inspector when another thread has left it a request.
const uint32 kTakeRequests = 'IREQ';

// What one or more calls from other threads ask: the newest target, a refresh.
struct Request {
	bool retarget = false;
	BArchivable* target = NULL;
	BWindow* window = NULL;
	bool refresh = false;
};

// The requests that the inspector's thread has not taken yet.
struct Requests {
	BLocker lock;
	InspectorWindow* inspector = NULL;
	bool posted = false;
	Request pending;
};

// Never freed: threads may still call in while the process ends.
Requests&
Pending()
{
	static Requests* requests = new Requests;
	return *requests;
}


// Whether a design window's selection has moved on from the target asked for.
bool
Overtaken(const Request& request)
{
	if (request.window == NULL || !request.window->Lock())
		return false;
	MoveWindow* form = dynamic_cast<MoveWindow*>(request.window);
	const bool overtaken = form != NULL && form->Target() != request.target;
	request.window->Unlock();
	return overtaken;
}


// The window whose lock guards target; the caller holds it.
BWindow*
WindowOf(BArchivable* target)
{
	if (BWindow* window = dynamic_cast<BWindow*>(target))
		return window;
	if (BView* view = dynamic_cast<BView*>(target))
		return view->Window();
	return NULL;
}

}


InspectorWindow::InspectorWindow(BRect frame)
	:
	BWindow(frame, "Inspector", B_TITLED_WINDOW, 0, B_CURRENT_WORKSPACE),
	target(NULL),
	targetWindow(NULL),
	nameWidth(100),
	currentEditor(NULL),
	list(NULL),
	scrollBar(NULL)
{
	{
		Requests& requests = Pending();
		BAutolock guard(requests.lock);
		requests.inspector = this;
		requests.posted = false;
		requests.pending = Request();
	}
	inspector = this;

	const float width = frame.Width();
	const float height = frame.Height();
	list = new BListView(BRect(0, 0, width - 15, height), "Properties",
		B_SINGLE_SELECTION_LIST, B_FOLLOW_ALL_SIDES, B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE);
	BFont font(be_plain_font);
	font.SetSize(12);
	list->SetFont(&font, B_FONT_ALL);
	list->SetSelectionMessage(new BMessage(kPropertySelected));
	list->SetInvocationMessage(new BMessage(kPropertyInvoked));
	AddChild(list);

	// The list keeps the range of the bar that targets it.
	scrollBar = new BScrollBar(BRect(width - 14, 0, width, height), "Scrollbar", list, 0, 0,
		B_VERTICAL);
	AddChild(scrollBar);
	Show();
}


InspectorWindow::~InspectorWindow()
{
	// Applied while this is still the inspector: the rebuilt view is then
	// selected without a new inspector being made for it.
	EndPendingEdit();
	{
		Requests& requests = Pending();
		BAutolock guard(requests.lock);
		if (requests.inspector == this)
			requests.inspector = NULL;
	}
	ClearIfCurrent(inspector, this);
	ApplyTarget(NULL, NULL);
}


void
InspectorWindow::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case kPropertyInvoked:
			DoPropertyInvoked();
			break;
		case kPropertySelected:
			DoPropertySelected();
			break;
		case kTakeRequests:
			TakeRequests();
			break;
		default:
			if (PluginHolder::Handle(kInspectorWindowKind, message))
				BWindow::MessageReceived(message);
			break;
	}
}


void
InspectorWindow::DispatchMessage(BMessage* message, BHandler* handler)
{
	if (currentEditor != NULL && message->what == B_KEY_DOWN) {
		int32 key = 0;
		message->FindInt32("raw_char", &key);
		if (key == B_ENTER) {
			currentEditor->Done();
			return;
		}
		if (key == B_ESCAPE) {
			currentEditor->Cancel();
			return;
		}
	}
	BWindow::DispatchMessage(message, handler);
}


void
InspectorWindow::SetTarget(BArchivable* newTarget)
{
	BWindow* window = WindowOf(newTarget);
	if (!Defer(true, newTarget, window))
		ApplyTarget(newTarget, window);
}


BArchivable*
InspectorWindow::Target() const
{
	return target;
}


void
InspectorWindow::RefreshProperties()
{
	if (!Defer(false, NULL, NULL))
		Rebuild();
}


void
InspectorWindow::SetNameWidth(int width)
{
	nameWidth = width;
}


int
InspectorWindow::GetNameWidth() const
{
	return nameWidth;
}


void
InspectorWindow::SetCurrentEditor(CPropertyEditView* editor)
{
	EndPendingEdit();
	currentEditor = editor;
}


CPropertyEditView*
InspectorWindow::GetCurrentEditor() const
{
	return currentEditor;
}


void
InspectorWindow::DoPropertySelected()
{
	EndPendingEdit();
}


void
InspectorWindow::DoPropertyInvoked()
{
	// Applying a pending edit rebuilds the rows, so the row is looked up after.
	EndPendingEdit();
	const int32 index = list->CurrentSelection();
	// The first row, the class name, never opens an editor.
	if (index <= 0 || index >= list->CountItems())
		return;
	PropertyItem* row = dynamic_cast<PropertyItem*>(list->ItemAt(index));
	if (row == NULL || row->Editor() == NULL)
		return;
	BRect cell = list->ItemFrame(index);
	cell.left += nameWidth;
	row->Editor()->Edit(archive.get(), row->Property(), list, cell);
}


bool
InspectorWindow::Defer(bool retarget, BArchivable* newTarget, BWindow* window)
{
	Requests& requests = Pending();
	BAutolock guard(requests.lock);
	if (requests.inspector != this)
		return true;
	if (IsLocked())
		return false;
	if (retarget) {
		requests.pending.retarget = true;
		requests.pending.target = newTarget;
		requests.pending.window = window;
	} else {
		requests.pending.refresh = true;
	}
	if (!requests.posted)
		requests.posted = PostMessage(kTakeRequests) == B_OK;
	return true;
}


void
InspectorWindow::TakeRequests()
{
	Request taken;
	{
		Requests& requests = Pending();
		BAutolock guard(requests.lock);
		taken = requests.pending;
		requests.pending = Request();
		requests.posted = false;
	}
	if (taken.retarget && !Overtaken(taken) && ApplyTarget(taken.target, taken.window))
		return;
	if (taken.refresh)
		Rebuild();
}


bool
InspectorWindow::ApplyTarget(BArchivable* newTarget, BWindow* window)
{
	if (newTarget == target)
		return false;
	// The pending edit belongs to the old target.
	EndPendingEdit();
	target = newTarget;
	targetWindow = newTarget != NULL ? window : NULL;
	Rebuild();
	return true;
}


void
InspectorWindow::Rebuild()
{
	BAutolock lock(this);
	EndPendingEdit();
	RemoveRows();
	if (target == NULL)
		return;
	if (!LockWindowHolding(targetWindow, target)) {
		// Deleted, or its window gone, before the window's word of it came.
		target = NULL;
		targetWindow = NULL;
		return;
	}

	archive = std::make_unique<BMessage>();
	target->Archive(archive.get(), false);
	PropertyEnumerator::Scan(target, archive.get());
	const int32 fields = archive->CountNames(B_ANY_TYPE);
	for (int32 field = 0; field < fields; field++) {
		const char* name = NULL;
		type_code type = 0;
		int32 count = 0;
		if (archive->GetInfo(B_ANY_TYPE, field, &name, &type, &count) != B_OK)
			continue;
		for (int32 item = 0; item < count; item++) {
			CProperty* property = new CProperty(targetWindow, target, name, item, type);
			rows.push_back(std::make_unique<PropertyItem>(archive.get(), field, property,
				CPropertyEditor::Find(target, name, type)));
		}
	}
	targetWindow->Unlock();

	BList shown(static_cast<int32>(rows.size()));
	for (const std::unique_ptr<PropertyItem>& row : rows)
		shown.AddItem(row.get());
	list->AddList(&shown);
}


void
InspectorWindow::RemoveRows()
{
	list->MakeEmpty();
	rows.clear();
	// The rows' names point into it.
	archive.reset();
}


void
InspectorWindow::EndPendingEdit()
{
	if (currentEditor != NULL)
		currentEditor->Done();
}
