/*
 * Turns a form description into source files on disk, and archives views whose real class is not
 * loaded. WriteForm makes the folder, builds a hidden design window, lets the description add its
 * views and hands the window to SaveForm. ForeignView appends the fields it was given to the
 * ordinary view archive.
 */
#include "FormPipeline.h"

#include "FormCommands.h"
#include "MoveWindow.h"

#include <filesystem>
#include <system_error>


status_t
WriteForm(const FormDescription& form, const std::string& root, std::string* path,
	std::string* reason)
{
	const std::filesystem::path folder = std::filesystem::path(root) / form.folder;
	std::error_code error;
	std::filesystem::create_directories(folder, error);
	if (error) {
		*path = folder.string();
		*reason = error.message();
		return B_ERROR;
	}

	// Never shown: this thread holds its lock from here until Quit deletes it.
	MoveWindow* window = new MoveWindow(form.frame);
	window->SetTitle(form.title);
	window->SetLook(form.look);
	window->SetFeel(form.feel);
	window->SetFlags(form.flags);
	window->setWindowName(form.name);
	window->setPath(folder.c_str());
	status_t status = form.addViews(window, reason);
	if (status != B_OK) {
		*path = (folder / form.name).string() + ".frm";
		// The window must be quit on this path too, as nothing else deletes it.
		window->Quit();
		return status;
	}

	status = SaveForm(window, path, reason, kNoSkeleton);
	window->Quit();
	// Fills in a path and a reason only when the failed save left the path empty, so details it
	// did report survive.
	if (status != B_OK && path->empty()) {
		*path = (folder / form.name).string() + ".frm";
		*reason = "the form could not be archived";
	}
	return status;
}


ForeignView::ForeignView(BRect frame, const char* name, uint32 resizingMode, uint32 flags,
	const BMessage& ownFields)
	:
	BView(frame, name, resizingMode, flags),
	fOwnFields(ownFields)
{
}


status_t
ForeignView::Archive(BMessage* archive, bool deep) const
{
	status_t status = BView::Archive(archive, deep);
	const char* name;
	type_code type;
	int32 count;
	// Walks the field names by index until GetInfo finds no more; the first error ends both loops
	// and is returned.
	for (int32 index = 0; status == B_OK
			&& fOwnFields.GetInfo(B_ANY_TYPE, index, &name, &type, &count) == B_OK;
			index++) {
		bool fixedSize = true;
		// AddData needs to know whether items have a fixed size, which only this form of GetInfo
		// tells.
		fOwnFields.GetInfo(name, &type, &fixedSize);
		for (int32 item = 0; status == B_OK && item < count; item++) {
			const void* data;
			ssize_t size;
			status = fOwnFields.FindData(name, type, item, &data, &size);
			if (status == B_OK)
				status = archive->AddData(name, type, data, size, fixedSize);
		}
	}
	return status;
}
