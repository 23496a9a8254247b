// The toolbar's Save and Open of form files.
#include "FormCommands.h"

#include "ClassGenerator.h"
#include "CodeGenerationPlugin.h"
#include "FormFile.h"
#include "Globals.h"
#include "InfoTree.h"
#include "MoveWindow.h"
#include "ToolbarWindow.h"

#include <Alert.h>
#include <Entry.h>
#include <Message.h>
#include <Node.h>
#include <NodeInfo.h>
#include <Path.h>

#include <cstdio>
#include <memory>
#include <new>

namespace {

const char kFormFileType[] = "text/vorlane-form";
const char kDesignerSignature[] = "application/x-vnd.KZRT-IDE";

}


status_t
SaveForm(MoveWindow* window, std::string* path, std::string* reason, SkeletonFiles skeleton)
{
	path->clear();
	if (window == nullptr)
		return B_BAD_VALUE;
	char name[MoveWindow::kNameLength + 1];
	snprintf(name, sizeof(name), "%s", window->getWindowName());
	if (name[0] == '\0')
		return B_BAD_VALUE;
	char directory[MoveWindow::kPathLength + 1];
	snprintf(directory, sizeof(directory), "%s", window->getPath());

	// The longest path of a save is its base class file's.
	std::string longest;
	status_t status = ComposeClassFilePath(directory, name, "Base.cpp", &longest);
	if (status != B_OK) {
		*path = std::string(directory) + "/" + name + ".frm";
		*reason = status == B_NAME_TOO_LONG
			? "the paths of its files would be longer than "
				+ std::to_string(kMaxFormSavePathLength) + " characters"
			: "the form has no valid name or folder";
		return status;
	}

	BMessage archive;
	if (!window->Lock())
		return B_BAD_VALUE;
	window->Archive(&archive, true);
	window->Unlock();

	char baseClass[sizeof(name) + 4];
	snprintf(baseClass, sizeof(baseClass), "%sBase", name);
	archive.AddString("class", baseClass);

	// Freed only after the AfterSave hooks.
	const ssize_t size = archive.FlattenedSize();
	if (size <= 0)
		return B_NO_MEMORY;
	std::unique_ptr<char[]> bytes(new (std::nothrow) char[size]);
	if (bytes == nullptr || archive.Flatten(bytes.get(), size) != B_OK)
		return B_NO_MEMORY;

	status = SaveFormFile(directory, name, bytes.get(), size, CInfoManager::FindInfo(window),
		path, reason);
	if (status != B_OK) {
		if (path->empty())
			*path = std::string(directory) + "/" + name + ".frm";
		return status;
	}

	BNode node(path->c_str());
	BNodeInfo info(&node);
	info.SetType(kFormFileType);
	info.SetPreferredApp(kDesignerSignature, B_OPEN);

	status = WriteClassFiles(window, directory, name, path, reason, skeleton);
	if (status != B_OK)
		return status;

	DoAfterSave(window, name);
	return B_OK;
}


status_t
OpenFormWindow(const entry_ref* ref, MoveWindow** window, status_t* archiveStatus)
{
	BEntry entry;
	status_t status = entry.SetTo(ref, false);
	if (status != B_OK)
		return status;
	BPath path;
	BPath directory;
	status = entry.GetPath(&path);
	if (status == B_OK)
		status = path.GetParent(&directory);
	if (status != B_OK)
		return status;

	BMessage archive;
	std::unique_ptr<CInfoNode> info;
	status = LoadFormFile(path.Path(), &archive, &info, archiveStatus);
	if (status != B_OK)
		return status;

	MoveWindow* form = new MoveWindow(&archive);
	form->setWindowName(path.Leaf());
	form->setPath(directory.Path());
	// Before the window's thread runs, which reads the tree.
	if (info != nullptr)
		CInfoManager::SetInfo(form, info.release());
	*window = form;
	return B_OK;
}


void
ShowSaveFailure(const std::string& path, const std::string& reason)
{
	std::string text = "The form could not be saved to " + path + ": " + reason + ".";
	BAlert* alert = new BAlert("Save", text.c_str(), "OK", NULL, NULL, B_WIDTH_AS_USUAL,
		B_STOP_ALERT);
	alert->Go(nullptr);
}


void
ToolbarWindow::DoSave()
{
	MoveWindow* window = movewindow;
	if (window == nullptr)
		return;
	if (window->getWindowName()[0] == '\0') {
		DoSaveAs();
		return;
	}
	std::string path;
	std::string reason;
	// Without memory for the archive the save stops silently.
	if (SaveForm(window, &path, &reason) != B_OK && !path.empty())
		ShowSaveFailure(path, reason);
}


status_t
ToolbarWindow::LoadForm(entry_ref* ref)
{
	BEntry entry;
	status_t status = entry.SetTo(ref, false);
	if (status != B_OK)
		return status;
	// A file that cannot be read shows nothing.
	MoveWindow* window;
	if (OpenFormWindow(ref, &window) == B_OK)
		window->Show();
	return B_OK;
}
