/*
 * Saves a form in two phases: SaveFormFiles first writes the requested files as replacements, then
 * commits them together, so an error while writing returns before the commit. The name and path
 * are checked before leftovers are removed, so a refused form touches nothing. The file type and
 * the AfterSave hooks come after the commit, since both concern files that are in place.
 * NameFormArchive and ArchiveForm prepare the content that such a save flattens.
 */
#include "FormSave.h"

#include "ClassGenerator.h"
#include "CodeGenerationPlugin.h"
#include "CppNames.h"
#include "FormFile.h"
#include "InfoTree.h"
#include "ReplacementFile.h"

#include <Node.h>
#include <NodeInfo.h>
#include <Window.h>

#include <memory>
#include <new>
#include <vector>

namespace {

const char kFormFileType[] = "text/vorlane-form";
const char kDesignerSignature[] = "application/x-vnd.KZRT-IDE";

// The form file and the class files that may be written, for their leftovers.
std::vector<std::string>
TargetsOf(const FormContent& form)
{
	std::vector<std::string> targets;
	for (const char* suffix : {".frm", "Base.h", "Base.cpp", ".h", ".cpp"})
		targets.push_back(form.directory + "/" + form.name + suffix);
	return targets;
}

}


bool
IsFormName(const char* name, std::string* reason)
{
	std::string ignored;
	if (reason == NULL)
		reason = &ignored;
	if (name == NULL || name[0] == '\0') {
		*reason = "the form has no name";
		return false;
	}
	if (!IsIdentifierSpelling(name)) {
		*reason = std::string("the form name \"") + name + "\" is not a C identifier: a form"
			" name may hold only the letters a to z and A to Z, the digits 0 to 9 and '_',"
			" and may not begin with a digit";
		return false;
	}
	if (IsCppKeyword(name)) {
		*reason = std::string("the form name \"") + name + "\" is a C++ keyword";
		return false;
	}
	return true;
}


void
NameFormArchive(BMessage* archive, const char* name)
{
	const std::string baseClass = std::string(name) + "Base";
	// ReplaceString fails where the item does not exist, and AddString then appends it. The form
	// name must go first: for "Main" and an archive without "class", "Main" becomes item 0 and
	// "MainBase" item 1.
	if (archive->ReplaceString("class", 0, name) != B_OK)
		archive->AddString("class", name);
	if (archive->ReplaceString("class", 1, baseClass.c_str()) != B_OK)
		archive->AddString("class", baseClass.c_str());
}


status_t
ArchiveForm(BWindow* window, CInfoNode* info, FormContent* content)
{
	// The status is held back until the end, so the names and the info block are set even when
	// archiving fails.
	const status_t status = window->Archive(&content->archive, true);
	NameFormArchive(&content->archive, content->name.c_str());
	content->info = FormInfoBlock(info);
	return status;
}


status_t
SaveFormFiles(BWindow* window, const FormContent& form, uint32 files, std::string* path,
	std::string* reason, SkeletonFiles skeleton)
{
	const char* name = form.name.c_str();
	const char* directory = form.directory.c_str();
	*path = form.directory + "/" + form.name + ".frm";
	if (!IsFormName(name, reason))
		return B_BAD_VALUE;
	// The longest path of a save is its base class file's.
	std::string longest;
	status_t status = ComposeClassFilePath(directory, name, "Base.cpp", &longest);
	if (status != B_OK) {
		*path = form.directory + "/" + form.name + "Base.cpp";
		*reason = status == B_NAME_TOO_LONG
			? "the path is longer than " + std::to_string(kMaxFormSavePathLength)
				+ " characters"
			: "the form has no valid folder";
		return status;
	}
	std::string formPath;
	// The status needs no test: IsFormName has refused an empty name or one with '/', and the
	// longer path ending in "Base.cpp" has already been accepted.
	ComposeFormPath(directory, name, &formPath);

	ClearLeftovers(TargetsOf(form));

	ReplacementFile formFile;
	if ((files & kSaveFormFile) != 0) {
		const ssize_t size = form.archive.FlattenedSize();
		// A size of zero or less gives no buffer and takes the B_NO_MEMORY return below, as a
		// failed allocation does.
		std::unique_ptr<char[]> bytes(size > 0 ? new (std::nothrow) char[size] : NULL);
		if (bytes == nullptr || form.archive.Flatten(bytes.get(), size) != B_OK) {
			path->clear();
			return B_NO_MEMORY;
		}
		status = formFile.Open(formPath);
		if (status == B_OK) {
			status = WriteFormFile(formFile.File(), name, bytes.get(), size, form.info);
			// Closed even after a failed write, whose error, being the first, is the one kept.
			status_t closed = formFile.Close();
			if (status == B_OK)
				status = closed;
		}
		if (status != B_OK) {
			*reason = formFile.Reason().empty() ? "cannot write the file" : formFile.Reason();
			return status;
		}
	}

	ClassFiles classFiles;
	// This flag writes nothing by itself: class files are made only when kSaveClassFiles is set
	// too, as in 0x2 | 0x4 = 0x6.
	if ((files & kBaseFilesForBuild) != 0)
		classFiles.flush = kLeaveInCache;
	if ((files & kSaveClassFiles) != 0) {
		const std::vector<ArchivedView> made = form.views.empty()
			? ArchivedViews(form.archive) : std::vector<ArchivedView>();
		status = WriteClassFiles(window, form.views.empty() ? made : form.views, directory,
			name, &classFiles, path, reason, skeleton);
		if (status != B_OK)
			return status;
	}

	// The form file first: a save stopped halfway keeps the form, from which its
	// class files are made again.
	std::vector<ReplacementFile*> written = classFiles.Written();
	if (formFile.IsWritten())
		written.insert(written.begin(), &formFile);
	status = CommitReplacements(written, path, reason);
	if (status != B_OK)
		return status;
	path->clear();

	if ((files & kSaveFormFile) != 0) {
		// BNode opens the file that is at this path now, so the type is set after the commit to
		// land on the new file.
		BNode node(formPath.c_str());
		BNodeInfo info(&node);
		info.SetType(kFormFileType);
		info.SetPreferredApp(kDesignerSignature, B_OPEN);
	}
	if ((files & kSaveClassFiles) != 0) {
		std::string formName = form.name;
		DoAfterSave(window, formName.data());
	}
	return B_OK;
}
