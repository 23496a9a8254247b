/*
 * Turns the views archived in a form into the text of its class files. ArchivedViews first copies
 * the archive into a tree of plain values. WriteClassFiles then checks four paths and runs one
 * writer per file through Prepare, stopping at the first failure and leaving finished files in
 * ClassFiles, not yet in place. The two base files walk the same tree in the same order, so their
 * member and FindView lines match. The walks share the components' written flags and, when hooks
 * are registered, a HookViews that lives only while the window is locked.
 */
#include "ClassGenerator.h"

#include "CodeGenerationPlugin.h"
#include "Component.h"
#include "FormFile.h"

#include <Autolock.h>
#include <Entry.h>
#include <Message.h>
#include <View.h>
#include <Window.h>

#include <cstring>
#include <optional>

namespace {

// Visits the view and its subtree depth first, parent before children, children
// in archive order. Kept off the call stack, as forms may nest deeply.
template<typename Visit>
void
WalkArchivedViews(const ArchivedView& root, Visit visit)
{
	// Holds pointers into the tree's own vectors, so visit must not add or remove children.
	std::vector<const ArchivedView*> pending(1, &root);
	while (!pending.empty()) {
		const ArchivedView* view = pending.back();
		pending.pop_back();
		visit(*view);
		// Pushed last to first, so the first child is popped next: for children A and B, A's whole
		// subtree is visited before B.
		for (size_t index = view->children.size(); index-- > 0;)
			pending.push_back(&view->children[index]);
	}
}


// What a view archive without "_resize_mode" means.
constexpr uint32 kDefaultResizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP;


void
AddArchivedViews(const BMessage& archive, std::vector<ArchivedView>* views)
{
	// One message is refilled for each index. The text pointers below refer to its data, so they
	// are copied into strings before the next round.
	BMessage child;
	for (int32 index = 0; archive.FindMessage("_views", index, &child) == B_OK; index++) {
		ArchivedView view;
		const char* text;
		// Without a "class" item the list stays empty, and HasMember later refuses the view while
		// its children are still walked.
		for (int32 item = 0; child.FindString("class", item, &text) == B_OK; item++)
			view.classes.push_back(text);
		if (child.FindString("_name", &text) == B_OK)
			view.name = text;
		view.frame = child.GetRect("_frame", BRect(0, 0, 0, 0));
		view.resizingMode = static_cast<uint32>(child.GetInt32("_resize_mode",
			kDefaultResizingMode));
		view.flags = static_cast<uint32>(child.GetInt32("_flags", 0));
		// Archives nest at most as deep as messages may.
		AddArchivedViews(child, &view.children);
		views->push_back(std::move(view));
	}
}


// The form's name as class and file names use it, and its upper-case form for the include guards.
struct FileNames {
	std::string name;
	std::string upperName;
};


// With the names Login and LOGIN this writes class LoginBase under the guard _VORLANE_LOGIN_BASE_.
// A failed lock returns with the file half written, and Prepare then discards it.
status_t
WriteBaseHeader(BWindow* window, const std::vector<ArchivedView>& views,
	const FileNames& names, FILE* file)
{
	const char* name = names.name.c_str();
	const char* upperName = names.upperName.c_str();

	fputs("// Vorlane generated header file - should not be modified\n", file);
	fputs("\n", file);
	fputs("#include <Window.h>\n", file);
	// These lines and those of the hook after them come before the guard, so they are read on each
	// inclusion.
	for (const ArchivedView& view : views)
		writeWrapperIncludeItem(file, view);
	DoAfterHeaderIncludes(window, file);
	fputs("\n", file);
	fprintf(file, "#ifndef _VORLANE_%s_BASE_\n", upperName);
	fprintf(file, "#define _VORLANE_%s_BASE_\n", upperName);
	DoBeforeClass(window, file);
	fprintf(file, "class %sBase : public BWindow {\n", name);
	DoBeforeClassItems(window, file);
	fputs("public:\n", file);
	// So that the next save writes every include line again.
	Component::ClearWrittenFlags();
	{
		// A walk without a window (no hook is registered) needs no lock.
		std::optional<BAutolock> lock;
		// The lock is built only for a real window. It can fail when the window has gone, and then
		// no view may be touched.
		if (window != NULL && !lock.emplace(window).IsLocked())
			return B_BAD_VALUE;
		HookViews hookViews(window);
		for (const ArchivedView& view : views)
			writeWrapperHeaderItem(file, view, &hookViews);
	}
	fputs("\n", file);
	fprintf(file, "\t%sBase();\n", name);
	DoAfterClassItems(window, file);
	fputs("};\n", file);
	fputs("#endif\n", file);
	return B_OK;
}


// For Login the generated file defines LoginArch, then LoginStatus, whose initialiser unflattens
// LoginFrm into it. Statics of one source file are initialised in order of definition, so the
// archive must come first; the constructor hands it to BWindow, which builds the views that the
// FindView lines look up.
status_t
WriteBaseSource(BWindow* window, const std::vector<ArchivedView>& views,
	const FileNames& names, FILE* file)
{
	const char* name = names.name.c_str();

	fputs("// Vorlane generated class file - should not be modified\n", file);
	fputs("\n", file);
	fputs("#include <Message.h>\n", file);
	fprintf(file, "#include \"%sBase.h\"\n", name);
	fprintf(file, "#include \"%s.frm\"\n", name);
	DoAfterIncludes(window, file);
	fputs("\n", file);
	fprintf(file, "BMessage %sArch;\n", name);
	fprintf(file, "status_t %sStatus = %sArch.Unflatten((char*)&%sFrm);\n", name, name, name);
	fputs("\n", file);
	fprintf(file, "%sBase::%sBase() : BWindow(&%sArch)\n", name, name, name);
	fputs("{\n", file);
	{
		// A walk without a window (no hook is registered) needs no lock.
		std::optional<BAutolock> lock;
		if (window != NULL && !lock.emplace(window).IsLocked())
			return B_BAD_VALUE;
		// This hook runs with the window locked, unlike the one after the constructor items.
		DoBeforeConstructorItems(window, file);
		// A new gathering for this walk: the lock was released after the header's walk, so views
		// found then may be gone.
		HookViews hookViews(window);
		for (const ArchivedView& view : views)
			writeWrapperClassItem(file, view, &hookViews);
	}
	DoAfterConstructorItems(window, file);
	// The constructor's body ends in a brace and a semicolon.
	fputs("};\n", file);
	return B_OK;
}


void
WriteHeader(const FileNames& names, FILE* file)
{
	const char* name = names.name.c_str();
	const char* upperName = names.upperName.c_str();

	fprintf(file, "#include \"%sBase.h\"\n", name);
	fputs("\n", file);
	fprintf(file, "#ifndef _%s_H_\n", upperName);
	fprintf(file, "#define _%s_H_\n", upperName);
	fputs("\n", file);
	fprintf(file, "class %s : public %sBase {\n", name, name);
	fputs("public:\n", file);
	fputs("\tvirtual\tvoid\tMessageReceived(BMessage* message);\n", file);
	fputs("};\n", file);
	fputs("#endif\n", file);
	fputs("\n", file);
}


// The sample switch is written inside a block comment, so until it is edited the skeleton passes
// each message on to BWindow.
void
WriteSource(const FileNames& names, FILE* file)
{
	const char* name = names.name.c_str();

	fprintf(file, "#include \"%s.h\"\n", name);
	fputs("\n", file);
	fprintf(file, "void %s::MessageReceived(BMessage* message) {\n", name);
	fputs("/*\n", file);
	fputs("\\\\ add you message handling code here\n", file);
	fputs("\tswitch(message->what) {\n", file);
	fputs("\tcase MY_MESSAGE:\n", file);
	fputs("\t\tDoSomething();\n", file);
	fputs("\t\treturn;\n", file);
	fputs("\t}\n", file);
	fputs("*/\n", file);
	fputs("\n", file);
	fputs("\tBWindow::MessageReceived(message);\n", file);
	fputs("}\n", file);
}


// A skeleton file is the developer's once it exists in any form, even one that
// cannot be read or a link that leads nowhere: it is never replaced.
bool
FileExists(const std::string& path)
{
	// False keeps the entry on the link itself, so a link without a target still counts as
	// existing.
	BEntry entry(path.c_str(), false);
	return entry.Exists();
}


// Writes one file through write into its temporary file; the status of the
// first step that failed, with *reason for it.
template<typename Write>
status_t
Prepare(ReplacementFile* file, const std::string& path, FileFlush flush, Write write,
	std::string* reason)
{
	status_t status = file->Open(path, flush);
	if (status != B_OK) {
		*reason = file->Reason();
		return status;
	}
	// Kept aside until the stream is closed, which happens even when write failed. An error from
	// Close takes precedence.
	status_t written = write(file->File());
	status = file->Close();
	if (status != B_OK) {
		*reason = file->Reason();
		return status;
	}
	// Only the base file writers can fail here, and only by not getting the window's lock, which
	// is why one fixed reason is enough.
	if (written != B_OK) {
		file->Discard();
		*reason = "the form's window has closed";
		return written;
	}
	return B_OK;
}

}


// Empty rather than null without a class. The pointer belongs to this item and lasts while its
// classes are unchanged.
const char*
ArchivedView::ClassName() const
{
	return classes.empty() ? "" : classes.front().c_str();
}


// Both the member lines and the FindView lines ask this, so neither file names a member the other
// lacks.
bool
ArchivedView::HasMember() const
{
	return IsMemberName(name) && !classes.empty();
}


bool
IsMemberName(const std::string& name)
{
	return !name.empty() && name[0] != '_';
}


// Everything is copied, so the archive need not outlive the result.
std::vector<ArchivedView>
ArchivedViews(const BMessage& archive)
{
	std::vector<ArchivedView> views;
	AddArchivedViews(archive, &views);
	return views;
}


// Only notes the window, which may be null as long as ViewFor is not called.
HookViews::HookViews(BWindow* window)
	:
	fWindow(window),
	fGathered(false),
	fStandIn(NULL)
{
}


// Needs the window still locked. A view must be taken out of its window before it is deleted.
HookViews::~HookViews()
{
	if (fStandIn != NULL) {
		fStandIn->RemoveSelf();
		delete fStandIn;
	}
}


BWindow*
HookViews::Window() const
{
	return fWindow;
}


// Looks only at names: two items of the same name both get the first such view. Later calls reuse
// the gathered map.
BView*
HookViews::ViewFor(const ArchivedView& item)
{
	if (!fGathered) {
		fGathered = true;
		std::vector<BView*> pending;
		for (int32 index = fWindow->CountChildren(); index-- > 0;)
			pending.push_back(fWindow->ChildAt(index));
		while (!pending.empty()) {
			BView* view = pending.back();
			pending.pop_back();
			// The first of a name in walk order, as FindView finds it.
			if (view->Name() != NULL)
				fViews.emplace(view->Name(), view);
			for (int32 index = view->CountChildren(); index-- > 0;)
				pending.push_back(view->ChildAt(index));
		}
	}
	auto found = fViews.find(item.name);
	if (found != fViews.end())
		return found->second;
	// A view whose class this process cannot build, or any view of a form saved
	// without a designer: the hooks still find it by its name and window.
	if (fStandIn == NULL) {
		// Made after the gathering, so it is never found by name itself, and hidden before it is
		// added, so it never shows.
		fStandIn = new BView(BRect(), NULL, B_FOLLOW_NONE, 0);
		fStandIn->Hide();
		fWindow->AddChild(fStandIn);
	}
	// Each property is set anew, so nothing of the previous item remains. A frame from 10,10 to
	// 50,30 gives 40 and 20, the same measure ResizeTo takes.
	fStandIn->MoveTo(item.frame.LeftTop());
	fStandIn->ResizeTo(item.frame.Width(), item.frame.Height());
	fStandIn->SetResizingMode(item.resizingMode);
	fStandIn->SetFlags(item.flags);
	fStandIn->SetName(item.name.c_str());
	return fStandIn;
}


void
writeWrapperIncludeItem(FILE* file, const ArchivedView& view)
{
	WalkArchivedViews(view, [file](const ArchivedView& item) {
		Component* component = Component::FindComponent(item.ClassName());
		if (component == NULL || component->IsWritten())
			return;
		// A header that brings its own angle bracket is written as it is; others get quotes. A
		// component without a header is marked as well and not looked at again.
		if (const char* header = component->GetIncludeFile()) {
			if (header[0] == '<')
				fprintf(file, "#include %s\n", header);
			else
				fprintf(file, "#include \"%s\"\n", header);
		}
		component->SetWritten(true);
	});
}


void
writeWrapperHeaderItem(FILE* file, const ArchivedView& view, HookViews* views)
{
	WalkArchivedViews(view, [file, views](const ArchivedView& item) {
		if (!item.HasMember())
			return;
		fprintf(file, "\t%s* %s;\n", item.ClassName(), item.name.c_str());
		// Views is used only when a hook is registered, so a walk without hooks never reaches the
		// window.
		if (HasCodeGenerationHooks())
			DoAfterClassItem(views->Window(), views->ViewFor(item), file);
	});
}


// A BButton named ok gives ok = (BButton*)FindView("ok"); in the constructor's body. Items without
// a member are skipped, but not the views below them.
void
writeWrapperClassItem(FILE* file, const ArchivedView& view, HookViews* views)
{
	WalkArchivedViews(view, [file, views](const ArchivedView& item) {
		if (!item.HasMember())
			return;
		const char* name = item.name.c_str();
		fprintf(file, "\t%s = (%s*)FindView(\"%s\");\n", name, item.ClassName(), name);
		if (HasCodeGenerationHooks())
			DoAfterConstructorItem(views->Window(), views->ViewFor(item), file);
	});
}


status_t
ComposeClassFilePath(const char* directory, const char* name, const char* suffix,
	std::string* path)
{
	// The null tests come first because strchr needs a string. Refusing a slash keeps the file
	// directly in the directory.
	if (directory == NULL || name == NULL || name[0] == '\0' || strchr(name, '/') != NULL
		|| suffix == NULL)
		return B_BAD_VALUE;
	std::string composed = std::string(directory) + "/" + name + suffix;
	// A path of exactly the limit is accepted. On either error *path is left untouched.
	if (composed.size() > kMaxFormSavePathLength)
		return B_NAME_TOO_LONG;
	*path = composed;
	return B_OK;
}


// The pointers refer into this object, which must outlive the list and stay where it is.
std::vector<ReplacementFile*>
ClassFiles::Written()
{
	std::vector<ReplacementFile*> written;
	for (ReplacementFile* file : {&baseHeader, &baseSource, &header, &source}) {
		if (file->IsWritten())
			written.push_back(file);
	}
	return written;
}


status_t
WriteClassFiles(BWindow* window, const std::vector<ArchivedView>& views, const char* directory,
	const char* name, ClassFiles* files, std::string* path, std::string* reason,
	SkeletonFiles skeleton)
{
	// Item hooks would need a view from the window, so a null one is refused before anything is
	// opened.
	if (window == NULL && HasCodeGenerationHooks()) {
		*reason = "there is no form to save";
		return B_BAD_VALUE;
	}
	const char* const suffixes[] = {"Base.h", "Base.cpp", ".h", ".cpp"};
	std::string paths[4];
	// All four paths are checked before any file is opened. Base.cpp is two characters longer than
	// Base.h, so the first path can fit and the second fail.
	for (int index = 0; index < 4; index++) {
		status_t status = ComposeClassFilePath(directory, name, suffixes[index],
			&paths[index]);
		// The failed call stored no path, so it is composed again for the message. Directory and
		// name are not null here, as that gives the other error.
		if (status == B_NAME_TOO_LONG) {
			*path = std::string(directory) + "/" + name + suffixes[index];
			*reason = "the path is longer than " + std::to_string(kMaxFormSavePathLength)
				+ " characters";
			return status;
		}
		if (status != B_OK) {
			*path = name != NULL ? name : "";
			*reason = "the form has no valid name or folder";
			return status;
		}
	}

	const FileNames names = {name, UpperCaseFormName(name)};

	*path = paths[0];
	status_t status = Prepare(&files->baseHeader, paths[0], files->flush,
		[&](FILE* file) { return WriteBaseHeader(window, views, names, file); }, reason);
	if (status != B_OK)
		return status;
	*path = paths[1];
	status = Prepare(&files->baseSource, paths[1], files->flush,
		[&](FILE* file) { return WriteBaseSource(window, views, names, file); }, reason);
	if (status != B_OK)
		return status;

	// If only the .h exists, neither is written; if only the .cpp exists, the .h alone is.
	const bool writeHeader = skeleton == kSkeletonWhenAbsent && !FileExists(paths[2]);
	const bool writeSource = writeHeader && !FileExists(paths[3]);
	if (writeHeader) {
		*path = paths[2];
		status = Prepare(&files->header, paths[2], kFlushToDevice,
			[&](FILE* file) { WriteHeader(names, file); return B_OK; }, reason);
		if (status != B_OK)
			return status;
	}
	if (writeSource) {
		*path = paths[3];
		status = Prepare(&files->source, paths[3], kFlushToDevice,
			[&](FILE* file) { WriteSource(names, file); return B_OK; }, reason);
		if (status != B_OK)
			return status;
	}
	// An empty path tells the caller that no file failed.
	path->clear();
	return B_OK;
}
