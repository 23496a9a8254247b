// One save of a form: its form file and its class files, put in place all
// together or not at all, made from the form archive alone. The designer's Save
// takes the archive from the design window (SaveForm, FormCommands.h);
// vorlane-gen takes it from the form file.
#ifndef _VORLANE_FORM_SAVE_H
#define _VORLANE_FORM_SAVE_H

#include "ClassGenerator.h"

#include <Message.h>
#include <SupportDefs.h>

#include <string>
#include <vector>

class BWindow;
class CInfoNode;

// A form as a save writes it.
struct FormContent {
	// The form name and the folder its files go into.
	std::string name;
	std::string directory;
	// The form archive; its "class" holds the form name, then "<Name>Base".
	BMessage archive;
	// The views of archive as ArchivedViews gives them, for a caller that has
	// made them already; a save makes them itself while there are none here.
	std::vector<ArchivedView> views;
	// The FORM INFO block (FormInfoBlock), or empty.
	std::string info;
};

// The files a save writes.
enum {
	kSaveFormFile = 0x1,
	kSaveClassFiles = 0x2,
	// The base class files are a build's, made again from the form by the next
	// build: put in place whole, but left in the system's cache (FileFlush).
	kBaseFilesForBuild = 0x4
};

// Whether name can name a form, whose files, classes and arrays are named after
// it: a C identifier (letters a to z and A to Z, digits and '_', not beginning with
// a digit) that is no C++ keyword. Otherwise *reason (when not null) says so.
bool IsFormName(const char* name, std::string* reason);

// Makes "class" hold the form name and then "<name>Base", in the items that are
// there: a design window's archive names its form in the first, and a saved
// form names the old ones in both.
void NameFormArchive(BMessage* archive, const char* name);

// Fills content's archive, which is empty, with the window's deep archive under
// content's name, and its FORM INFO block from info. The caller holds the
// window's lock and has set content->name. Returns the status of archiving,
// which leaves the archive incomplete when it is not B_OK.
status_t ArchiveForm(BWindow* window, CInfoNode* info, FormContent* content);

// Writes the files of the form into its folder: the form file (kSaveFormFile)
// with its file type, then the class files (kSaveClassFiles), for whose hooks
// window stands, and calls the AfterSave hooks when the class files are in
// place. Earlier saves' leftovers of these files are removed first. A name that
// IsFormName refuses, a path too long, or a file that cannot be written or put
// in place leaves every file as it was: *path names the file and *reason says
// why, in words for an alert. B_NO_MEMORY, with *path empty, when there is no
// memory for the archive's bytes. skeleton says whether the developer's
// subclass is written while absent.
status_t SaveFormFiles(BWindow* window, const FormContent& form, uint32 files,
	std::string* path, std::string* reason, SkeletonFiles skeleton = kSkeletonWhenAbsent);

#endif
