#include "ClassGenerator.h"

#include "CodeGenerationPlugin.h"
#include "Component.h"
#include "FormFile.h"
#include "ReplacementFile.h"

#include <Autolock.h>
#include <Entry.h>
#include <View.h>
#include <Window.h>

#include <cstring>
#include <vector>

namespace {

// Visits the view and its subtree depth first, parent before children, children
// in index order. Kept off the call stack, as forms may nest deeply.
template<typename Visit>
void
WalkViews(BView* root, Visit visit)
{
	if (root == NULL)
		return;
	std::vector<BView*> pending(1, root);
	while (!pending.empty()) {
		BView* view = pending.back();
		pending.pop_back();
		visit(view);
		for (int32 index = view->CountChildren(); index-- > 0;) {
			if (BView* child = view->ChildAt(index))
				pending.push_back(child);
		}
	}
}


bool
IsNamedView(BView* view)
{
	const char* name = view->Name();
	return name != NULL && name[0] != '\0' && name[0] != '_';
}


// Calls write for each top-level view of the window under its lock.
template<typename Write>
status_t
WalkWindow(BWindow* window, Write write)
{
	BAutolock lock(window);
	if (!lock.IsLocked())
		return B_BAD_VALUE;
	for (int32 index = 0; index < window->CountChildren(); index++)
		write(window->ChildAt(index));
	return B_OK;
}


struct ClassFiles {
	std::string name;
	std::string upperName;
	ReplacementFile baseHeader;
	ReplacementFile baseSource;
	ReplacementFile header;
	ReplacementFile source;
};


status_t
WriteBaseHeader(BWindow* window, ClassFiles* files)
{
	FILE* file = files->baseHeader.File();
	const char* name = files->name.c_str();
	const char* upperName = files->upperName.c_str();

	fputs("// Vorlane generated header file - should not be modified\n", file);
	fputs("\n", file);
	fputs("#include <Window.h>\n", file);
	status_t includes = WalkWindow(window, [file](BView* view) {
		writeWrapperIncludeItem(file, view);
	});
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
	if (includes != B_OK)
		return includes;
	status_t status = WalkWindow(window, [file](BView* view) {
		writeWrapperHeaderItem(file, view);
	});
	if (status != B_OK)
		return status;
	fputs("\n", file);
	fprintf(file, "\t%sBase();\n", name);
	DoAfterClassItems(window, file);
	fputs("};\n", file);
	fputs("#endif\n", file);
	return B_OK;
}


status_t
WriteBaseSource(BWindow* window, ClassFiles* files)
{
	FILE* file = files->baseSource.File();
	const char* name = files->name.c_str();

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
		BAutolock lock(window);
		if (!lock.IsLocked())
			return B_BAD_VALUE;
		DoBeforeConstructorItems(window, file);
		for (int32 index = 0; index < window->CountChildren(); index++)
			writeWrapperClassItem(file, window->ChildAt(index));
	}
	DoAfterConstructorItems(window, file);
	// The constructor's body ends in a brace and a semicolon.
	fputs("};\n", file);
	return B_OK;
}


void
WriteHeader(ClassFiles* files)
{
	FILE* file = files->header.File();
	const char* name = files->name.c_str();
	const char* upperName = files->upperName.c_str();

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


void
WriteSource(ClassFiles* files)
{
	FILE* file = files->source.File();
	const char* name = files->name.c_str();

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
	BEntry entry(path.c_str(), false);
	return entry.Exists();
}


bool
IsDirectory(const std::string& path)
{
	BEntry entry(path.c_str(), false);
	return entry.IsDirectory();
}


// Writes one file through write into its temporary file; the status of the
// first step that failed, with *reason for it.
template<typename Write>
status_t
Prepare(ReplacementFile* file, const std::string& path, Write write, std::string* reason)
{
	status_t status = file->Open(path);
	if (status != B_OK) {
		*reason = file->Reason();
		return status;
	}
	status_t written = write();
	status = file->Close();
	if (status != B_OK) {
		*reason = file->Reason();
		return status;
	}
	if (written != B_OK) {
		file->Discard();
		*reason = "the form's window has closed";
		return written;
	}
	return B_OK;
}

}


void
writeWrapperIncludeItem(FILE* file, BView* view)
{
	WalkViews(view, [file](BView* item) {
		Component* component = Component::FindComponent(item);
		if (component == NULL || component->IsWritten())
			return;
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
writeWrapperHeaderItem(FILE* file, BView* view)
{
	WalkViews(view, [file](BView* item) {
		if (!IsNamedView(item))
			return;
		fprintf(file, "\t%s* %s;\n", RuntimeClassName(item), item->Name());
		DoAfterClassItem(item->Window(), item, file);
	});
}


void
writeWrapperClassItem(FILE* file, BView* view)
{
	WalkViews(view, [file](BView* item) {
		if (!IsNamedView(item))
			return;
		const char* name = item->Name();
		fprintf(file, "\t%s = (%s*)FindView(\"%s\");\n", name, RuntimeClassName(item), name);
		DoAfterConstructorItem(item->Window(), item, file);
	});
}


status_t
ComposeClassFilePath(const char* directory, const char* name, const char* suffix,
	std::string* path)
{
	if (directory == NULL || name == NULL || name[0] == '\0' || strchr(name, '/') != NULL
		|| suffix == NULL)
		return B_BAD_VALUE;
	std::string composed = std::string(directory) + "/" + name + suffix;
	if (composed.size() > kMaxFormSavePathLength)
		return B_NAME_TOO_LONG;
	*path = composed;
	return B_OK;
}


status_t
WriteClassFiles(BWindow* window, const char* directory, const char* name, std::string* path,
	std::string* reason, SkeletonFiles skeleton)
{
	if (window == NULL) {
		*reason = "there is no form to save";
		return B_BAD_VALUE;
	}
	const char* const suffixes[] = {"Base.h", "Base.cpp", ".h", ".cpp"};
	std::string paths[4];
	for (int index = 0; index < 4; index++) {
		status_t status = ComposeClassFilePath(directory, name, suffixes[index],
			&paths[index]);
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

	ClassFiles files;
	files.name = name;
	files.upperName = UpperCaseFormName(name);

	*path = paths[0];
	status_t status = Prepare(&files.baseHeader, paths[0],
		[&] { return WriteBaseHeader(window, &files); }, reason);
	if (status != B_OK)
		return status;
	*path = paths[1];
	status = Prepare(&files.baseSource, paths[1],
		[&] { return WriteBaseSource(window, &files); }, reason);
	if (status != B_OK)
		return status;

	const bool writeHeader = skeleton == kSkeletonWhenAbsent && !FileExists(paths[2]);
	const bool writeSource = writeHeader && !FileExists(paths[3]);
	if (writeHeader) {
		*path = paths[2];
		status = Prepare(&files.header, paths[2],
			[&] { WriteHeader(&files); return B_OK; }, reason);
		if (status != B_OK)
			return status;
	}
	if (writeSource) {
		*path = paths[3];
		status = Prepare(&files.source, paths[3],
			[&] { WriteSource(&files); return B_OK; }, reason);
		if (status != B_OK)
			return status;
	}

	ReplacementFile* prepared[] = {&files.baseHeader, &files.baseSource,
		writeHeader ? &files.header : NULL, writeSource ? &files.source : NULL};
	// A folder in a file's place would stop the renames halfway.
	for (ReplacementFile* file : prepared) {
		if (file != NULL && IsDirectory(file->Target())) {
			*path = file->Target();
			*reason = "a folder has the file's name";
			return B_IS_A_DIRECTORY;
		}
	}
	for (ReplacementFile* file : prepared) {
		if (file == NULL)
			continue;
		*path = file->Target();
		status = file->Commit();
		if (status != B_OK) {
			*reason = file->Reason();
			return status;
		}
	}
	return B_OK;
}
