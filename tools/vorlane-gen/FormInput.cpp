/*
 * Joins the commands to the designer's form reader and window maker, turning a failed read into
 * one line on standard error.
 */
#include "FormInput.h"

#include "Failure.h"

#include "FormCommands.h"
#include "FormFile.h"
#include "InfoTree.h"

#include <filesystem>


bool
ReadCompleteForm(const std::string& path, BMessage* archive, std::unique_ptr<CInfoNode>* info)
{
	FormDefect defect;
	if (LoadFormFile(path.c_str(), archive, info, &defect) == B_OK)
		return true;
	std::string detail;
	if (defect.kind == FormDefect::kTruncated)
		detail = " at byte " + std::to_string(defect.fileSize);
	else if (defect.kind == FormDefect::kDamagedArchive) {
		detail = defect.archiveSize == 0 ? ": its array holds no archive"
			: ": its archive is damaged";
	}
	// Fail's status is dropped; the false below tells the caller to stop.
	Fail(path + " " + FormDefectText(defect) + detail);
	return false;
}


MoveWindow*
MakeDesignWindow(const std::string& path, BMessage archive, std::unique_ptr<CInfoNode> info)
{
	const std::filesystem::path file(path);
	// For "/a/b.frm" the name is "b.frm" and the folder "/a".
	return MakeFormWindow(file.filename().c_str(), file.parent_path().c_str(), &archive,
		std::move(info));
}
