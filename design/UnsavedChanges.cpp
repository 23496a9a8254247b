// MoveWindow and its unsaved changes: what the toolbar shows of them, the
// question before closing, and the saves that answer it.
#include "MoveWindow.h"

#include "Globals.h"
#include "InfoTree.h"
#include "InspectorWindow.h"
#include "ToolbarMessages.h"

#include <Alert.h>
#include <Invoker.h>
#include <Message.h>

namespace {

// The question's buttons, left to right.
enum {
	kDontSave = 0,
	kCancel = 1,
	kSave = 2
};

}


std::string
MoveWindow::FileName() const
{
	if (windowName[0] == '\0')
		return "Untitled";
	return std::string(windowName) + ".frm";
}


void
MoveWindow::CloseWithoutSaving()
{
	if (!Lock())
		return;
	LetGo();
	const bool ownThread = Thread() == find_thread(NULL);
	// From another thread, Quit lets go of the lock and waits for the window.
	Quit();
	if (ownThread)
		Unlock();
}


void
MoveWindow::AnnounceState()
{
	BMessage state(kFormStateNotice);
	state.AddPointer("form", this);
	state.AddString("file", FileName().c_str());
	state.AddBool("unsaved", HasUnsavedChanges());
	state.AddBool("undo", history.CanUndo());
	state.AddBool("redo", history.CanRedo());
	PostToToolbar(&state);
}


void
MoveWindow::AskToSave(bool quitting)
{
	if (asking) {
		askingForQuit = askingForQuit || quitting;
		return;
	}
	asking = true;
	askingForQuit = quitting;
	const std::string question = "Save changes to " + FileName() + "?";
	BAlert* alert = new BAlert("Save Changes", question.c_str(), "Don't Save", "Cancel", "Save",
		B_WIDTH_AS_USUAL, B_OFFSET_SPACING, B_WARNING_ALERT);
	alert->SetShortcut(kCancel, B_ESCAPE);
	alert->Go(new BInvoker(new BMessage(kCloseAnswer), this));
}


void
MoveWindow::Answered(int32 choice)
{
	asking = false;
	const bool quitting = askingForQuit;
	switch (choice) {
		case kDontSave:
			CloseWithoutSaving();
			if (quitting)
				GoOnQuitting();
			break;
		case kSave:
		{
			BMessage request(kSaveFormRequest);
			request.AddPointer("form", this);
			closingAfterSave = PostToToolbar(&request) == B_OK;
			quittingAfterSave = quitting;
			break;
		}
		default:
			// Cancel keeps the window, and ends a quit.
			break;
	}
}


void
MoveWindow::Saved(int64 step)
{
	history.MarkSaved(step);
	HistoryChanged();
	if (!closingAfterSave)
		return;
	closingAfterSave = false;
	if (HasUnsavedChanges()) {
		// Changed while the save ran: what is new has not been saved.
		AskToSave(quittingAfterSave);
		return;
	}
	CloseWithoutSaving();
	if (quittingAfterSave)
		GoOnQuitting();
}


void
MoveWindow::LetGo()
{
	CInfoManager::RemoveInfo(this);
	if (InspectorWindow* current = inspector)
		current->SetTarget(NULL);
	// The document commands must never reach a closed design window.
	ClearIfCurrent(movewindow, this);
	unsaved.store(false);
	AnnounceState();
}


void
MoveWindow::GoOnQuitting()
{
	PostToToolbar(kQuitCommand);
}
