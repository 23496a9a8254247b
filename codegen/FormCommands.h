// Saving and opening forms: the routines behind the toolbar's Save and Open, also
// used by vorlane-gen, which saves forms without a toolbar.
#ifndef _VORLANE_FORM_COMMANDS_H
#define _VORLANE_FORM_COMMANDS_H

#include "ClassGenerator.h"

#include <SupportDefs.h>

#include <memory>
#include <string>

class BMessage;
class CInfoNode;
class MoveWindow;
struct entry_ref;

// How long the toolbar waits for a busy design window before it tries again later.
constexpr bigtime_t kFormLockTimeout = 100000;

// Saves the design window under its form name into its form directory, all files
// or none (SaveFormFiles, FormSave.h). Its name, folder, archive and information tree
// are taken under its lock, waited for at most kFormLockTimeout.
//
// B_TIMED_OUT when the window stays busy, B_BAD_VALUE when there is no window or
// it has closed, B_NO_INIT for a form without name, each with *path empty. A form
// whose archive cannot be made completely is not saved: the status of archiving,
// with *path naming the form file. Otherwise as SaveFormFiles; skeleton says
// whether the developer's subclass is written while absent. The window is told
// how it went, when it was reached: kFormSavedNotice with the state saved, or
// kFormNotSavedNotice.
status_t SaveForm(MoveWindow* window, std::string* path, std::string* reason,
	SkeletonFiles skeleton = kSkeletonWhenAbsent);

// Builds, without showing it, the design window for the form file that ref names
// (a link is not followed), read with LoadFormFile and made by MakeFormWindow.
// *window is set only on B_OK; otherwise *problem (when not null) names the file
// and says why it cannot be opened ("<path> is not a Vorlane form").
status_t OpenFormWindow(const entry_ref* ref, MoveWindow** window,
	std::string* problem = NULL);

// The design window, not shown, for a form read from the file leaf in directory:
// the archive's views, the FORM INFO tree (when not null), the leaf as the form
// name and the directory as the form directory.
MoveWindow* MakeFormWindow(const char* leaf, const char* directory, BMessage* archive,
	std::unique_ptr<CInfoNode> info);

// What OpenFormWindow says of a file whose folder cannot be found.
std::string MissingFolderProblem(const char* file);

// Tell the user, in an alert that does not block the caller, that a save failed
// or that a file did not open (problem as OpenFormWindow words it).
void ShowSaveFailure(const std::string& path, const std::string& reason);
void ShowOpenFailure(const std::string& problem);

#endif
