// MoveWindow's history: a snapshot of the form at each change, and undo and redo
// that put an earlier snapshot back into the same window.
#include "MoveWindow.h"

#include "Globals.h"
#include "InfoTree.h"
#include "InspectorWindow.h"

#include <Autolock.h>
#include <Message.h>
#include <View.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <utility>

namespace {

// What a window that has no such field in its archive takes (BWindow::Archive
// leaves them out then).
const float kNoZoomLimit = 32768;
// In the order SetSizeLimits takes them: least and greatest width, then least and greatest height.
const float kNoSizeLimits[4] = {0, 32768, 0, 32768};
const bigtime_t kDefaultPulseRate = 500000;

}


void
MoveWindow::Undo()
{
	BAutolock lock(this);
	// NULL when there is no step to go back to, and the form is then left alone.
	if (const FormHistory::Snapshot* snapshot = history.Undo()) {
		Restore(*snapshot);
		// Restore announces the selection while unsaved still has its old value; this updates it
		// and announces again.
		HistoryChanged();
	}
}


void
MoveWindow::Redo()
{
	BAutolock lock(this);
	if (const FormHistory::Snapshot* snapshot = history.Redo()) {
		Restore(*snapshot);
		HistoryChanged();
	}
}


void
MoveWindow::ForgetHistory()
{
	BAutolock lock(this);
	FormHistory::Snapshot snapshot;
	// A snapshot that could not be taken whole still replaces the former states, and the history
	// is then abandoned.
	const bool whole = TakeSnapshot(&snapshot);
	history.Reset(std::move(snapshot));
	if (!whole)
		history.Abandon();
	HistoryChanged();
}


int64
MoveWindow::CurrentStep() const
{
	return history.CurrentStep();
}


bool
MoveWindow::HasUnsavedChanges() const
{
	return unsaved.load();
}


const FormHistory&
MoveWindow::History() const
{
	return history;
}


void
MoveWindow::RecordStep(bool frameOnly)
{
	FormHistory::Snapshot snapshot;
	// A failed snapshot changes the history too, so it goes on to HistoryChanged. When Record
	// returns false, there is nothing to announce.
	if (!TakeSnapshot(&snapshot))
		history.Abandon();
	else if (!history.Record(std::move(snapshot), frameOnly))
		return;
	HistoryChanged();
}


void
MoveWindow::HistoryChanged()
{
	// Stored before the announcement, so that whoever asks HasUnsavedChanges after it gets the new
	// value. Being atomic, it can be read without the window's lock.
	unsaved.store(history.IsUnsaved());
	AnnounceState();
}


bool
MoveWindow::TakeSnapshot(FormHistory::Snapshot* snapshot)
{
	// Taken in the middle of the user's input, the snapshot leaves the handles
	// alone: one that is being dragged holds the pointer until it is released.
	BMessage archive;
	const status_t status = FormArchive(&archive, true);
	// The form name belongs to the window, not to its history: Save As changes
	// it, and undo keeps it.
	archive.ReplaceString("class", 0, "");
	// Measured after the class has been replaced, because the buffer must fit the message as it is
	// flattened.
	const ssize_t size = archive.FlattenedSize();
	if (status != B_OK || size <= 0)
		return false;
	snapshot->archive.resize(static_cast<size_t>(size));
	if (archive.Flatten(snapshot->archive.data(), size) != B_OK)
		return false;

	if (CInfoNode* info = CInfoManager::FindInfo(this)) {
		// The live tree goes on changing after this step, so the snapshot fills a root of its own
		// instead of pointing to the live one.
		snapshot->info = std::make_unique<CInfoNode>(static_cast<CInfoNode*>(NULL), "");
		snapshot->info->Assign(info);
		info->SaveToString(&snapshot->infoText);
	}
	snapshot->selection = SelectionNow();
	return true;
}


void
MoveWindow::Restore(const FormHistory::Snapshot& snapshot)
{
	// Unflattened before anything is taken down, so an archive that cannot be read leaves the form
	// as it is.
	BMessage archive;
	if (archive.Unflatten(snapshot.archive.data(),
			static_cast<ssize_t>(snapshot.archive.size())) != B_OK)
		return;

	// Clears target and others before the views they point to are deleted.
	SetTarget(NULL);
	// The handles may be inside views that go.
	AttachHandles();
	// Backwards, because deleting a child moves those behind it to lower indexes. The handles are
	// passed over and stay attached.
	for (int32 index = CountChildren() - 1; index >= 0; index--) {
		BView* child = ChildAt(index);
		if (!IsHandle(child))
			DeleteView(child);
	}

	// The window gets its size before the views are added: resizing it afterwards would move or
	// stretch the views that follow its edges, away from their archived frames.
	RestoreWindowFields(archive);
	BMessage child;
	// Only the window's direct children are listed here; each one's archive brings the views
	// inside it. Adding them in this order lets the recorded paths find them again.
	for (int32 index = 0; archive.FindMessage("_views", index, &child) == B_OK; index++) {
		BArchivable* object = instantiate_object(&child);
		BView* view = dynamic_cast<BView*>(object);
		// A view that cannot be made is left out and the rest are still restored.
		if (view == NULL) {
			delete object;
			continue;
		}
		AddShown(view, NULL);
	}

	// The root stays the same element: add-ons find the tree through it.
	CInfoNode* info = CInfoManager::FindInfo(this);
	if (snapshot.info != nullptr) {
		if (info != NULL)
			info->Assign(snapshot.info.get());
		else {
			info = new CInfoNode(static_cast<CInfoNode*>(NULL), "");
			info->Assign(snapshot.info.get());
			CInfoManager::SetInfo(this, info);
		}
	}

	// Looked up only now, since the paths lead to the newly made views; the old pointers are gone.
	BArchivable* first = Selected(snapshot.selection);
	std::vector<BView*> rest;
	BView* firstView = dynamic_cast<BView*>(first);
	for (const std::vector<int32>& path : snapshot.selection.others) {
		BView* view = ViewAt(path);
		// Keeps the rule that the selected views are siblings, also when a view left out above has
		// shifted what a path finds.
		if (firstView != NULL && view != NULL && view->Parent() == firstView->Parent())
			rest.push_back(view);
	}
	SetSelection(first, std::move(rest));
	// The same target, the window, shows other values now.
	if (InspectorWindow* current = inspector)
		current->RefreshProperties();
}


void
MoveWindow::RestoreWindowFields(const BMessage& archive)
{
	const char* title = archive.GetString("_title", "");
	if (strcmp(title, Title()) != 0)
		SetTitle(title);
	int32 value;
	if (archive.FindInt32("_wlook", &value) == B_OK && value != Look())
		SetLook(static_cast<window_look>(value));
	if (archive.FindInt32("_wfeel", &value) == B_OK && value != Feel())
		SetFeel(static_cast<window_feel>(value));
	// Compared with FormFlags, not Flags: the archived value may carry B_QUIT_ON_WINDOW_CLOSE,
	// which the live window does not have.
	if (archive.FindInt32("_flags", &value) == B_OK && static_cast<uint32>(value) != FormFlags())
		SetFormFlags(static_cast<uint32>(value));

	float zoom[2];
	for (int32 index = 0; index < 2; index++) {
		if (archive.FindFloat("_zoom", index, &zoom[index]) != B_OK)
			zoom[index] = kNoZoomLimit;
	}
	SetZoomLimits(zoom[0], zoom[1]);
	float limits[4];
	bool haveLimits = true;
	// All four or none: once one is missing the rest are not read, and the defaults then replace
	// those already found.
	for (int32 index = 0; index < 4; index++)
		haveLimits = haveLimits && archive.FindFloat("_sizel", index, &limits[index]) == B_OK;
	if (!haveLimits)
		std::copy(std::begin(kNoSizeLimits), std::end(kNoSizeLimits), limits);
	float now[4];
	GetSizeLimits(&now[0], &now[1], &now[2], &now[3]);
	if (!std::equal(std::begin(limits), std::end(limits), std::begin(now)))
		SetSizeLimits(limits[0], limits[1], limits[2], limits[3]);
	int64 pulse;
	if (archive.FindInt64("_pulse", &pulse) != B_OK)
		pulse = kDefaultPulseRate;
	if (pulse != PulseRate())
		SetPulseRate(pulse);

	// Moved only when it has to: the window manager may place it a little
	// otherwise, and that would be a change of its own.
	const BRect frame = archive.GetRect("_frame", Frame());
	const BRect shown = Frame();
	if (frame.LeftTop() != shown.LeftTop())
		MoveTo(frame.LeftTop());
	// The size limits are the snapshot's by now, so the limits of the state being left do not hold
	// back this resize.
	if (frame.Width() != shown.Width() || frame.Height() != shown.Height())
		ResizeTo(frame.Width(), frame.Height());
}


FormHistory::Selection
MoveWindow::SelectionNow() const
{
	FormHistory::Selection selection;
	if (target == this) {
		selection.kind = FormHistory::Selection::kWindow;
		return selection;
	}
	BView* view = TargetView();
	// A target that is no longer in this window has no path, so the selection is returned as it
	// was constructed.
	if (view == NULL || view->Window() != this)
		return selection;
	selection.kind = FormHistory::Selection::kView;
	selection.path = PathOf(view);
	for (BView* other : others)
		selection.others.push_back(PathOf(other));
	return selection;
}


BArchivable*
MoveWindow::Selected(const FormHistory::Selection& selection)
{
	switch (selection.kind) {
		case FormHistory::Selection::kWindow:
			return this;
		case FormHistory::Selection::kNothing:
			return NULL;
		case FormHistory::Selection::kView:
			break;
	}
	return ViewAt(selection.path);
}


// The second child of the window's third view gives {2, 1}. Indexes are used because undo deletes
// and rebuilds the views, which makes pointers useless. Handles are not counted, as they come and
// go without the form changing.
std::vector<int32>
MoveWindow::PathOf(BView* view) const
{
	std::vector<int32> path;
	for (BView* at = view; at != NULL; at = at->Parent()) {
		BView* parent = at->Parent();
		const int32 count = parent != NULL ? parent->CountChildren() : CountChildren();
		int32 index = 0;
		for (int32 sibling = 0; sibling < count; sibling++) {
			BView* child = parent != NULL ? parent->ChildAt(sibling) : ChildAt(sibling);
			if (child == at)
				break;
			if (!IsHandle(child))
				index++;
		}
		path.push_back(index);
	}
	// The climb collects the innermost index first, while ViewAt reads from the window inwards.
	std::reverse(path.begin(), path.end());
	return path;
}


BView*
MoveWindow::ViewAt(const std::vector<int32>& path) const
{
	BView* view = NULL;
	for (int32 wanted : path) {
		const int32 count = view != NULL ? view->CountChildren() : CountChildren();
		BView* found = NULL;
		// index runs over all children, seen over those that are not handles. With children
		// handle, A, B and wanted 1, the handle is skipped, A raises seen to 1 and B is found.
		for (int32 index = 0, seen = 0; index < count && found == NULL; index++) {
			BView* child = view != NULL ? view->ChildAt(index) : ChildAt(index);
			if (IsHandle(child))
				continue;
			if (seen++ == wanted)
				found = child;
		}
		// A path that leads nowhere gives NULL rather than the last view reached. An empty path
		// gives NULL as well.
		if (found == NULL)
			return NULL;
		view = found;
	}
	return view;
}


void
MoveWindow::KeepSelection()
{
	// Hands over the selection alone, with no new snapshot of the form.
	history.KeepSelection(SelectionNow());
}
