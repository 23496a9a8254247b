// Saving and opening forms, for the toolbar's Save and Open and for vorlane-gen.
#include "FormCommands.h"

#include "DesignWindows.h"
#include "FormFile.h"
#include "FormSave.h"
#include "InfoTree.h"
#include "MoveWindow.h"

#include <Alert.h>
#include <Entry.h>
#include <Message.h>
#include <Path.h>

#include <memory>

namespace {

// An alert that does not block the caller.
void
ShowStopAlert(const char* title, const std::string& text)
{
	BAlert* alert = new BAlert(title, text.c_str(), "OK", NULL, NULL, B_WIDTH_AS_USUAL,
		B_STOP_ALERT);
	// With a null invoker Go returns at once, and the alert deletes itself when it is closed; that
	// is why it is made with new and not deleted here.
	alert->Go(nullptr);
}

}


status_t
SaveForm(MoveWindow* window, std::string* path, std::string* reason, SkeletonFiles skeleton)
{
	path->clear();
	if (window == nullptr)
		return B_BAD_VALUE;
	// A form that has closed is never touched.
	status_t status = DesignWindows::Lock(window, kFormLockTimeout);
	// A timeout is kept apart so that the caller can try again; any other failure counts as a
	// window that is gone.
	if (status != B_OK)
		return status == B_TIMED_OUT ? B_TIMED_OUT : B_BAD_VALUE;
	FormContent form;
	form.name = window->getWindowName();
	form.directory = window->getPath();
	if (form.name.empty()) {
		window->Unlock();
		return B_NO_INIT;
	}
	status = ArchiveForm(window, CInfoManager::FindInfo(window), &form);
	// Read under the same lock as the archive, so the step belongs to exactly the state that is
	// saved, even when the form is edited while the files are being written.
	const int64 step = window->CurrentStep();
	window->Unlock();
	if (status != B_OK) {
		*path = form.directory + "/" + form.name + ".frm";
		*reason = "the form's views could not be archived";
	} else
		status = SaveFormFiles(window, form, kSaveFormFile | kSaveClassFiles, path, reason, skeleton);

	// The lock is released by now and the window may have closed, so the notices go through
	// DesignWindows and not straight to the window. The early returns above send none.
	if (status == B_OK) {
		BMessage saved(kFormSavedNotice);
		saved.AddInt64("step", step);
		DesignWindows::Post(window, &saved);
	} else {
		BMessage notSaved(kFormNotSavedNotice);
		DesignWindows::Post(window, &notSaved);
	}
	return status;
}


status_t
OpenFormWindow(const entry_ref* ref, MoveWindow** window, std::string* problem)
{
	// Stands in for a null problem, so the code below can write the text without testing each
	// time.
	std::string ignored;
	if (problem == NULL)
		problem = &ignored;
	BEntry entry;
	status_t status = entry.SetTo(ref, false);
	BPath path;
	BPath directory;
	if (status == B_OK)
		status = entry.GetPath(&path);
	if (status == B_OK)
		status = path.GetParent(&directory);
	// A failure of any of the three steps ends here. ref itself may be null, and then the text
	// speaks of "a file".
	if (status != B_OK) {
		*problem = MissingFolderProblem(ref != NULL && ref->name != NULL ? ref->name : "a file");
		return status;
	}

	BMessage read;
	std::unique_ptr<CInfoNode> info;
	FormDefect defect;
	status = LoadFormFile(path.Path(), &read, &info, &defect);
	if (status != B_OK) {
		*problem = std::string(path.Path()) + " " + FormDefectText(defect);
		return status;
	}

	*window = MakeFormWindow(path.Leaf(), directory.Path(), &read, std::move(info));
	// The window has been neither shown nor run here; that is left to the caller.
	return B_OK;
}


MoveWindow*
MakeFormWindow(const char* leaf, const char* directory, BMessage* archive,
	std::unique_ptr<CInfoNode> info)
{
	// As read, tree and all, the form is its saved state.
	MoveWindow* form = new MoveWindow(archive, info.release());
	form->setWindowName(leaf);
	form->setPath(directory);
	return form;
}


std::string
MissingFolderProblem(const char* file)
{
	// Goes through FormDefectText to get the wording of other read failures: "a.frm cannot be
	// read: its folder cannot be found".
	FormDefect defect;
	defect.kind = FormDefect::kUnreadable;
	defect.reason = "its folder cannot be found";
	return std::string(file) + " " + FormDefectText(defect);
}


void
ShowSaveFailure(const std::string& path, const std::string& reason)
{
	ShowStopAlert("Save", "The form could not be saved to " + path + ": " + reason + ".");
}


void
ShowOpenFailure(const std::string& problem)
{
	ShowStopAlert("Open", problem);
}
