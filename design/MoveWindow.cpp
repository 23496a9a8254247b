// MoveWindow: the document side of the design window and its selection.
#include "MoveWindow.h"

#include "ComponentListener.h"
#include "DesignWindows.h"
#include "Globals.h"
#include "Handle.h"
#include "InfoTree.h"
#include "InspectorWindow.h"
#include "ToolbarMessages.h"
#include "VorlaneOpenToolsAPI.h"

#include <Autolock.h>
#include <ListItem.h>
#include <ListView.h>
#include <Locker.h>
#include <Message.h>
#include <View.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Where the inspector opens.
const BRect kInspectorFrame(8, 140, 400, 500);

// The inspector, made on first need. Two design windows may select at once.
InspectorWindow*
SharedInspector()
{
	// The locker is made once even when two window threads arrive together, as a function's static
	// is, and it is not deleted here, so a window closing late in shutdown can still use it.
	static BLocker* making = new BLocker("inspector making");
	BAutolock guard(making);
	// Read under the lock: a thread that waited here looks at the global again instead of relying
	// on what it held before the wait.
	InspectorWindow* current = inspector;
	if (current == NULL)
		current = new InspectorWindow(kInspectorFrame);
	return current;
}


// A list view does not own its items, and nothing else in a form does: they go
// when the view goes.
void
DeleteItemsOf(BHandler* handler)
{
	if (BListView* list = dynamic_cast<BListView*>(handler)) {
		// Taken from the end, so that no remaining item has to move up.
		while (list->CountItems() > 0)
			delete list->RemoveItem(list->CountItems() - 1);
	}
}


// Walks the tree through ChildAt, because DeleteView calls it for a view already out of the
// window, whose handler list no longer reaches it. The destructor uses that list instead.
void
DeleteListItems(BView* view)
{
	DeleteItemsOf(view);
	for (int32 index = 0; BView* child = view->ChildAt(index); index++)
		DeleteListItems(child);
}

}


// "My form.frm" gives "My_form"; NULL, an empty text and ".frm" all give an empty name. The length
// is tested before each character is added, so the result has at most kNameLength characters.
std::string
FormNameOf(const char* text)
{
	std::string name;
	for (const char* c = text != NULL ? text : ""; *c != '\0' && *c != '.'
			&& name.size() < MoveWindow::kNameLength; c++)
		name.push_back(*c == ' ' || *c == '\t' ? '_' : *c);
	return name;
}


MoveWindow::MoveWindow(BRect frame)
	:
	BWindow(frame, "Form", B_TITLED_WINDOW, B_WILL_ACCEPT_FIRST_CLICK, B_CURRENT_WORKSPACE),
	bandPossible(false),
	keepOnRelease(false),
	unsaved(false),
	asking(false),
	askingForQuit(false),
	closingAfterSave(false),
	quittingAfterSave(false),
	quitsOnClose(false)
{
	Init();
}


// BWindow rebuilds the archived views before Init runs, so the handles are added after the form's
// own views.
MoveWindow::MoveWindow(BMessage* archive, CInfoNode* info)
	:
	BWindow(archive),
	bandPossible(false),
	keepOnRelease(false),
	unsaved(false),
	asking(false),
	askingForQuit(false),
	closingAfterSave(false),
	quittingAfterSave(false),
	quitsOnClose(false)
{
	Init(info);
}


MoveWindow::~MoveWindow()
{
	DesignWindows::Remove(this);
	// Every view of the window is one of its handlers: their flat list reaches
	// each without walking the tree, a trip to memory per view in a large form.
	for (int32 index = 0; BHandler* handler = HandlerAt(index); index++)
		DeleteItemsOf(handler);
	// Also for a window quit without being asked.
	CInfoManager::RemoveInfo(this);
	ClearIfCurrent(movewindow, this);
}


void
MoveWindow::Init(CInfoNode* info)
{
	for (int32 index = 0; index < kHandleCount; index++) {
		char name[32];
		snprintf(name, sizeof(name), "_handle%d", static_cast<int>(index));
		handles[index] = new Handle(index, name);
		// Hidden before they are attached, so that no handle shows until something is selected.
		handles[index]->Hide();
	}
	AttachHandles();
	// A form archive may have given the live window B_QUIT_ON_WINDOW_CLOSE. This moves the flag
	// into quitsOnClose and takes it off the window.
	SetFormFlags(Flags());

	// The name, the target and the information tree must be in place before ForgetHistory, whose
	// first snapshot reads all three.
	windowName[0] = '\0';
	path[0] = '\0';
	target = NULL;
	CInfoManager::SetInfo(this,
		info != NULL ? info : new CInfoNode(static_cast<CInfoNode*>(NULL), "FORM"));
	ForgetHistory();
	DesignWindows::Add(this);
}


void
MoveWindow::Show()
{
	// Not for a window that is never shown, like a generator's stand-in.
	SharedInspector();
	BWindow::Show();
}


void
MoveWindow::AttachHandles()
{
	// The outlined handles are deleted rather than moved; a caller that keeps a selection calls
	// PlaceHandles afterwards to get them back.
	DropOutlines();
	for (Handle* handle : handles) {
		// A handle may be a child of the window or of some view. Taking it out first works for
		// both, and AddChild then puts it last among the window's children.
		handle->RemoveSelf();
		AddChild(handle);
	}
}


void
MoveWindow::DetatchHandles()
{
	for (Handle* handle : handles)
		handle->RemoveSelf();
}


void
MoveWindow::SetTarget(BArchivable* newTarget)
{
	SetSelection(newTarget, {});
}


void
MoveWindow::SetSelection(BArchivable* first, std::vector<BView*> rest)
{
	// Compared before target is overwritten. The inspector is told only of a new first-selected
	// view, while a change in the others alone just moves the handles.
	const bool newTarget = first != target;
	if (newTarget || rest != others) {
		target = first;
		others = std::move(rest);
		PlaceHandles();
	}
	if (newTarget)
		SharedInspector()->SetTarget(target);
	// Done even when the selection is the same, since selecting in a window also makes it the
	// current one.
	movewindow = this;
	AnnounceState();
}


void
MoveWindow::ToggleSelected(BView* view)
{
	BView* first = TargetView();
	// Views directly in the window have a NULL parent, so two of them count as siblings here.
	if (first == NULL || view->Parent() != first->Parent()) {
		SetTarget(view);
		return;
	}
	// The first-selected comes first in this list, so erasing it promotes the next: from A, B, C,
	// toggling A leaves B, C with B as target. A new view goes to the end and the target stays.
	std::vector<BView*> views = SelectedViews();
	const auto found = std::find(views.begin(), views.end(), view);
	if (found != views.end())
		views.erase(found);
	else
		views.push_back(view);
	SelectViews(views);
}


void
MoveWindow::SelectViews(const std::vector<BView*>& views)
{
	if (views.empty())
		SetTarget(this);
	else
		SetSelection(views.front(), std::vector<BView*>(views.begin() + 1, views.end()));
}


std::vector<BView*>
MoveWindow::SelectedViews() const
{
	std::vector<BView*> views;
	if (BView* first = TargetView()) {
		views.push_back(first);
		views.insert(views.end(), others.begin(), others.end());
	}
	return views;
}


bool
MoveWindow::IsSelected(const BHandler* handler) const
{
	// TargetView is NULL when the window is selected, so without this test a NULL handler would
	// count as selected.
	if (handler == NULL)
		return false;
	return handler == TargetView()
		|| std::find(others.begin(), others.end(), handler) != others.end();
}


BArchivable*
MoveWindow::Target() const
{
	return target;
}


Handle*
MoveWindow::getHandle(int index) const
{
	return handles[index];
}


char*
MoveWindow::getWindowName()
{
	return windowName;
}


char*
MoveWindow::getPath()
{
	return path;
}


void
MoveWindow::setWindowName(const char* name)
{
	const std::string formName = FormNameOf(name);
	// The terminator is copied too: at most 127 + 1 bytes, which is just what windowName holds.
	memcpy(windowName, formName.c_str(), formName.size() + 1);
}


void
MoveWindow::setPath(const char* newPath)
{
	if (newPath == NULL)
		newPath = "";
	// "/boot/home/" becomes "/boot/home", and "/" alone becomes empty. The cut leaves room for the
	// terminator in path.
	size_t length = strlen(newPath);
	if (length > 0 && newPath[length - 1] == '/')
		length--;
	if (length > kPathLength)
		length = kPathLength;
	memcpy(path, newPath, length);
	path[length] = '\0';
}


void
MoveWindow::ReCreateTarget(BMessage* archive)
{
	// A window's lock nests, so ReCreateView can take it again. Holding it here keeps the
	// selection from changing between TargetView and the call.
	BAutolock lock(this);
	ReCreateView(TargetView(), archive);
}


void
MoveWindow::ReCreateView(BView* view, BMessage* archive)
{
	if (view == NULL || IsHandle(view) || !Lock())
		return;
	if (view->Window() != this) {
		Unlock();
		return;
	}
	// The views inside it go with it. The rebuilt view takes its place in a
	// selection of several.
	bool selected = false;
	// Climbing from the first-selected is enough. The others are its siblings, so a view around
	// one of them is around all; the view being one of the others is looked up separately below.
	for (BView* inside = TargetView(); inside != NULL; inside = inside->Parent()) {
		if (inside == view)
			selected = true;
	}
	// When selected is true and first is not, the view lies around the selection, and the rebuilt
	// one is then selected alone.
	const bool first = view == TargetView();
	std::vector<BView*> rest = others;
	const auto place = std::find(rest.begin(), rest.end(), view);
	const bool other = place != rest.end();
	// Taken before the erase, which makes the iterator invalid.
	const size_t otherIndex = static_cast<size_t>(place - rest.begin());
	if (other)
		rest.erase(place);
	BView* parent = view->Parent();
	// The selection lets go of the view before it is deleted, so that neither target nor others
	// points to freed memory.
	if (selected)
		SetTarget(NULL);
	else
		SetSelection(target, rest);
	// The handles may be inside it too.
	AttachHandles();
	DeleteView(view);

	// The old view is already gone: an archive that makes nothing leaves the form without it. An
	// object that is no view is deleted, since nothing else would own it.
	BArchivable* object = instantiate_object(archive);
	BView* rebuilt = dynamic_cast<BView*>(object);
	if (rebuilt == NULL)
		delete object;
	else
		AddShown(rebuilt, parent);
	if (first && rebuilt != NULL)
		SetSelection(rebuilt, rest);
	else if (selected)
		SetTarget(rebuilt);
	else if (other && rebuilt != NULL) {
		// With others B, C, D and C rebuilt, otherIndex is 1 and rest is B, D; inserting at 1
		// restores the order.
		rest.insert(rest.begin() + static_cast<std::ptrdiff_t>(otherIndex), rebuilt);
		SetSelection(target, rest);
	} else
		PlaceHandles();
	// Comes after the selection is settled, because the snapshot it takes records the selection as
	// well.
	FormChanged();
	Unlock();
}


status_t
MoveWindow::Archive(BMessage* archive, bool deep) const
{
	// The handles belong to the editing surface, never to the form.
	MoveWindow* self = const_cast<MoveWindow*>(this);
	self->DetatchHandles();
	const status_t status = FormArchive(archive, deep);
	// AttachHandles also drops the outlined handles, so PlaceHandles must follow to make them
	// again and put all handles back on the selection.
	self->AttachHandles();
	self->PlaceHandles();
	return status;
}


status_t
MoveWindow::FormArchive(BMessage* archive, bool deep) const
{
	const status_t status = BWindow::Archive(archive, deep);
	archive->RemoveName("_name");
	archive->ReplaceString("class", 0, windowName[0] != '\0' ? windowName : "Untitled");
	const int32 flags = static_cast<int32>(FormFlags());
	// Replacing fails when the archive has no such field, so it is added then. The status returned
	// stays that of the window's own archiving.
	if (archive->ReplaceInt32("_flags", flags) != B_OK)
		archive->AddInt32("_flags", flags);
	// A window built from the form takes the platform's defaults for these.
	for (const char* name : {"_wspace", "_prio", "_port_cap"}) {
		if (archive->HasInt32(name))
			archive->RemoveName(name);
	}
	return status;
}


uint32
MoveWindow::FormFlags() const
{
	return quitsOnClose ? Flags() | B_QUIT_ON_WINDOW_CLOSE : Flags();
}


void
MoveWindow::SetFormFlags(uint32 flags)
{
	// The form's wish is kept before the bit is masked out; FormFlags puts it back for the
	// archive.
	quitsOnClose = (flags & B_QUIT_ON_WINDOW_CLOSE) != 0;
	SetFlags(flags & ~B_QUIT_ON_WINDOW_CLOSE);
}


void
MoveWindow::DeleteTarget()
{
	// A copy, whose first view also gives the parent for all, as they are siblings. The parent is
	// read before the views are deleted.
	const std::vector<BView*> views = SelectedViews();
	if (views.empty())
		return;
	if (!Lock())
		return;
	BView* parent = views.front()->Parent();
	for (BView* view : views) {
		// Told while the view still exists and is in the form.
		ComponentListener::InformDeleted(view);
		DeleteView(view);
	}
	if (parent != NULL)
		SetTarget(parent);
	else
		SetTarget(this);
	// Called once after the loop, so that deleting several views is one step to undo.
	FormChanged();
	Unlock();
}


void
MoveWindow::AddShown(BView* view, BView* parent)
{
	if (parent != NULL)
		parent->AddChild(view);
	else
		AddChild(view);
	// Asked as seen from the parent, so that a hidden parent does not make the view itself count
	// as hidden.
	if (view->IsHidden(parent))
		view->Show();
}


void
MoveWindow::DeleteView(BView* view)
{
	// The items go before the view, as they can be reached only through its lists.
	view->RemoveSelf();
	DeleteListItems(view);
	delete view;
}


void
MoveWindow::FormChanged()
{
	RecordStep(false);
	// Reads the global instead of calling SharedInspector: a change of the form does not make an
	// inspector just to refresh it.
	if (InspectorWindow* current = inspector)
		current->RefreshProperties();
}


void
MoveWindow::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case kUndoCommand:
			Undo();
			return;
		case kRedoCommand:
			Redo();
			return;
		case kCutCommand:
			CutSelection();
			return;
		case kCopyCommand:
			CopySelection();
			return;
		case kPasteCommand:
			Paste();
			return;
		case kDuplicateCommand:
			DuplicateSelection();
			return;
		case kFormSavedNotice:
		{
			int64 step = -1;
			message->FindInt64("step", &step);
			Saved(step);
			return;
		}
		case kFormNotSavedNotice:
			// The window stays open when the save it was waiting for did not happen.
			closingAfterSave = false;
			// A Save As that failed may have named the form all the same.
			AnnounceState();
			return;
		case kCloseForQuitRequest:
			if (HasUnsavedChanges())
				AskToSave(true);
			else
				GoOnQuitting();
			return;
		case kCloseAnswer:
			Answered(message->GetInt32("which", -1));
			return;
	}
	if (IsArrangeCommand(message->what))
		Arrange(message->what);
	else if (PluginHolder::Handle(kDesignWindowKind, message))
		BWindow::MessageReceived(message);
}


bool
MoveWindow::QuitRequested()
{
	// Returning false keeps the window; the answer comes later as kCloseAnswer, so this thread
	// does not wait for it.
	if (HasUnsavedChanges()) {
		AskToSave(false);
		return false;
	}
	LetGo();
	return true;
}


void
MoveWindow::WindowActivated(bool active)
{
	BWindow::WindowActivated(active);
	// Each window handles its activation in its own thread: a notice that arrives
	// after another window has become active must not take the selection back.
	if (!active || !IsActive())
		return;
	// The inspector is shared and may show another window's view, so it is given the target here
	// even though this window's selection has not changed.
	movewindow = this;
	PlaceHandles();
	SharedInspector()->SetTarget(target);
	AnnounceState();
}


BView*
MoveWindow::TargetView() const
{
	if (target == NULL || target == this)
		return NULL;
	return dynamic_cast<BView*>(target);
}


bool
MoveWindow::IsHandle(const BHandler* handler) const
{
	for (const Handle* handle : handles) {
		if (handler == handle)
			return true;
	}
	return std::find(outlines.begin(), outlines.end(), handler) != outlines.end();
}


void
MoveWindow::PlaceHandles()
{
	BView* view = TargetView();
	for (Handle* handle : handles)
		handle->SetTarget(view);
	PlaceOutlines();
}


void
MoveWindow::PlaceOutlines()
{
	// Each of the others has eight handles in a row. With two others there are 16: number 11 is
	// made with index 3 (11 % 8) and belongs to others[1] (11 / 8).
	const size_t wanted = others.size() * kHandleCount;
	while (outlines.size() > wanted) {
		Handle* handle = outlines.back();
		outlines.pop_back();
		handle->RemoveSelf();
		delete handle;
	}
	while (outlines.size() < wanted) {
		const int32 index = static_cast<int32>(outlines.size() % kHandleCount);
		char name[32];
		snprintf(name, sizeof(name), "_outline%d", static_cast<int>(index));
		Handle* handle = new Handle(index, name, true);
		AddChild(handle);
		outlines.push_back(handle);
	}
	// All are assigned again, since the handles kept from an earlier selection may still be on
	// other views.
	for (size_t index = 0; index < outlines.size(); index++)
		outlines[index]->SetTarget(others[index / kHandleCount]);
}


void
MoveWindow::DropOutlines()
{
	for (Handle* handle : outlines) {
		handle->RemoveSelf();
		delete handle;
	}
	outlines.clear();
}
