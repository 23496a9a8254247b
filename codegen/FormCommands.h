// Saving and opening forms: the routines behind the toolbar's Save and Open, also
// used by vorlane-gen, which saves forms without a toolbar.
#ifndef _VORLANE_FORM_COMMANDS_H
#define _VORLANE_FORM_COMMANDS_H

#include "ClassGenerator.h"

#include <SupportDefs.h>

#include <string>

class MoveWindow;
struct entry_ref;

// Saves the design window under its form name into its form directory: the form
// file, its file type, the class files, then the AfterSave hooks. Each file is
// written beside its target and renamed over it when complete.
//
// A save stops at the first file that cannot be written, and then calls no
// AfterSave hook: *path names that file and *reason says why. The form file is
// written first, so when a class file fails the new form file is already in place
// while every class file stays as it was; the old class files still compile
// against it. Paths too long for a save are refused before anything is written.
// With no memory for the archive's bytes the save writes nothing and *path stays
// empty. B_BAD_VALUE, with *path empty, for a window without form name.
// skeleton says whether the developer's subclass is written while absent.
status_t SaveForm(MoveWindow* window, std::string* path, std::string* reason,
	SkeletonFiles skeleton = kSkeletonWhenAbsent);

// Builds, without showing it, the design window for the form file that ref names
// (a link is not followed): the archive's views, the FORM INFO tree, the file's
// leaf as the form name and its folder as the form directory. The status of
// setting up the entry or of reading the file; *window is set only on B_OK.
// *archiveStatus (when not null) receives the status of unflattening the archive:
// bytes that are no archive still give a window, an empty one.
status_t OpenFormWindow(const entry_ref* ref, MoveWindow** window,
	status_t* archiveStatus = NULL);

// Tells the user, in an alert that does not block the caller, that a save failed.
void ShowSaveFailure(const std::string& path, const std::string& reason);

#endif
