// Code generation hooks: each Do function calls its own hook on every registered
// object, newest first, with the generator's arguments.
#include <CodeGenerationPlugin.h>

#include <gtest/gtest.h>

#include <Archivable.h>

#include "codegen/CodegenTestSupport.h"

#include <cstdio>
#include <memory>
#include <string>

using codegentest::Contents;
using codegentest::FileHandle;

namespace {

// The hooks only pass the window along.
alignas(8) char sWindowTag;
BWindow* const kWindow = reinterpret_cast<BWindow*>(&sWindowTag);


// Writes the name of each hook it hears, with its own name and the arguments it got.
class RecordingPlugin : public CodeGenerationPlugin {
public:
	explicit RecordingPlugin(const char* name) : fName(name) {}

	void AfterHeaderIncludes(BWindow* w, FILE* f) override { Note(w, f, "AfterHeaderIncludes"); }
	void AfterIncludes(BWindow* w, FILE* f) override { Note(w, f, "AfterIncludes"); }
	void AfterClassItem(BWindow* w, BArchivable* v, FILE* f) override
	{
		Note(w, f, v != NULL ? "AfterClassItem(view)" : "AfterClassItem");
	}
	void BeforeClassItems(BWindow* w, FILE* f) override { Note(w, f, "BeforeClassItems"); }
	void AfterClassItems(BWindow* w, FILE* f) override { Note(w, f, "AfterClassItems"); }
	void BeforeConstructorItems(BWindow* w, FILE* f) override
	{
		Note(w, f, "BeforeConstructorItems");
	}
	void AfterConstructorItem(BWindow* w, BArchivable* v, FILE* f) override
	{
		Note(w, f, v != NULL ? "AfterConstructorItem(view)" : "AfterConstructorItem");
	}
	void AfterSave(BWindow* w, char* formName) override
	{
		if (w == kWindow)
			fprintf(sSaveLog, "%s AfterSave %s\n", fName, formName);
	}
	void BeforeClass(BWindow* w, FILE* f) override { Note(w, f, "BeforeClass"); }
	void AfterConstructorItems(BWindow* w, FILE* f) override
	{
		Note(w, f, "AfterConstructorItems");
	}

	static FILE* sSaveLog;

private:
	void Note(BWindow* window, FILE* file, const char* hook)
	{
		if (window == kWindow)
			fprintf(file, "%s %s\n", fName, hook);
	}

	const char* fName;
};

FILE* RecordingPlugin::sSaveLog = NULL;


// Overrides one hook only.
class ConstructorItemPlugin : public CodeGenerationPlugin {
public:
	void AfterConstructorItem(BWindow*, BArchivable*, FILE* file) override
	{
		fputs("\tone line\n", file);
	}
};

}


TEST(CodeGenerationPlugin, EachHookReachesTheNewestObjectFirst)
{
	// Registered objects live as long as the process, as the add-ons' do. The
	// oldest overrides only one hook and is called last there.
	new ConstructorItemPlugin;
	new RecordingPlugin("A");
	new RecordingPlugin("B");
	FileHandle file(tmpfile());
	FileHandle saveLog(tmpfile());
	RecordingPlugin::sSaveLog = saveLog.get();
	BArchivable view;
	char formName[] = "login";

	DoAfterHeaderIncludes(kWindow, file.get());
	DoAfterIncludes(kWindow, file.get());
	DoAfterClassItem(kWindow, &view, file.get());
	DoBeforeClassItems(kWindow, file.get());
	DoAfterClassItems(kWindow, file.get());
	DoBeforeConstructorItems(kWindow, file.get());
	DoAfterConstructorItem(kWindow, &view, file.get());
	DoBeforeClass(kWindow, file.get());
	DoAfterConstructorItems(kWindow, file.get());
	DoAfterSave(kWindow, formName);

	EXPECT_EQ(Contents(file.get()),
		"B AfterHeaderIncludes\nA AfterHeaderIncludes\n"
		"B AfterIncludes\nA AfterIncludes\n"
		"B AfterClassItem(view)\nA AfterClassItem(view)\n"
		"B BeforeClassItems\nA BeforeClassItems\n"
		"B AfterClassItems\nA AfterClassItems\n"
		"B BeforeConstructorItems\nA BeforeConstructorItems\n"
		"B AfterConstructorItem(view)\nA AfterConstructorItem(view)\n"
		"\tone line\n"
		"B BeforeClass\nA BeforeClass\n"
		"B AfterConstructorItems\nA AfterConstructorItems\n");
	EXPECT_EQ(Contents(saveLog.get()), "B AfterSave login\nA AfterSave login\n");
	RecordingPlugin::sSaveLog = NULL;
}
