// The code generation hooks at their points of a save. Hook objects cannot leave
// the chain, so they live in this program of their own: the class generator's
// other tests run with no hook registered.
#include <ClassGenerator.h>
#include <CodeGenerationPlugin.h>
#include <FormCommands.h>
#include <FormSave.h>
#include <InfoTree.h>
#include <MoveWindow.h>

#include "codegen/CodegenTestSupport.h"
#include "shell/AppEnvironment.h"

#include "VirtualInput.h"

#include <Box.h>
#include <Button.h>
#include <CheckBox.h>
#include <View.h>
#include <Window.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

using codegentest::ReadWhole;
using codegentest::TempDirectory;

namespace {

const char* ViewName(BArchivable* view)
{
	return static_cast<BView*>(view)->Name();
}


// Registered first: overrides one hook only.
class ConstructorItemHook : public CodeGenerationPlugin {
public:
	void AfterConstructorItem(BWindow*, BArchivable* view, FILE* file) override
	{
		fprintf(file, "\t// A %s\n", ViewName(view));
	}
};


// Registered second, so called first: writes a line at every point, and notes
// what it was given.
class EveryHook : public CodeGenerationPlugin {
public:
	void AfterHeaderIncludes(BWindow* window, FILE* file) override
	{
		Note(window, "AfterHeaderIncludes", false);
		fputs("// B AfterHeaderIncludes\n", file);
	}

	void AfterIncludes(BWindow* window, FILE* file) override
	{
		Note(window, "AfterIncludes", false);
		fputs("// B AfterIncludes\n", file);
	}

	void AfterClassItem(BWindow* window, BArchivable* view, FILE* file) override
	{
		Note(window, std::string("AfterClassItem ") + ViewName(view), true);
		if (static_cast<BView*>(view)->Window() != window)
			faults.push_back(std::string("AfterClassItem ") + ViewName(view) + ": no window");
		fprintf(file, "\t// B AfterClassItem %s\n", ViewName(view));
	}

	void BeforeClassItems(BWindow* window, FILE* file) override
	{
		Note(window, "BeforeClassItems", false);
		fputs("// B BeforeClassItems\n", file);
	}

	void AfterClassItems(BWindow* window, FILE* file) override
	{
		Note(window, "AfterClassItems", false);
		fputs("// B AfterClassItems\n", file);
	}

	void BeforeConstructorItems(BWindow* window, FILE* file) override
	{
		Note(window, "BeforeConstructorItems", true);
		fputs("// B BeforeConstructorItems\n", file);
	}

	void AfterConstructorItem(BWindow* window, BArchivable* view, FILE* file) override
	{
		Note(window, std::string("AfterConstructorItem ") + ViewName(view), true);
		fprintf(file, "\t// B AfterConstructorItem %s\n", ViewName(view));
	}

	void AfterSave(BWindow* window, char* formName) override
	{
		Note(window, std::string("AfterSave ") + formName, false);
		filesAtAfterSave.clear();
		for (const char* suffix : {"Base.h", "Base.cpp", ".h", ".cpp", ".frm"})
			filesAtAfterSave.push_back(ReadWhole(folder + "/" + formName + suffix));
	}

	void BeforeClass(BWindow* window, FILE* file) override
	{
		Note(window, "BeforeClass", false);
		fputs("// B BeforeClass\n", file);
	}

	void AfterConstructorItems(BWindow* window, FILE* file) override
	{
		Note(window, "AfterConstructorItems", false);
		fputs("// B AfterConstructorItems\n", file);
	}

	BWindow* expectedWindow = nullptr;
	std::string folder;
	std::vector<std::string> calls;
	// Calls that got another window, or ran with the lock held or not held
	// against the rule.
	std::vector<std::string> faults;
	std::vector<std::string> filesAtAfterSave;

private:
	void Note(BWindow* window, const std::string& call, bool underLock)
	{
		calls.push_back(call);
		if (window != expectedWindow)
			faults.push_back(call + ": another window");
		if (window != nullptr && window->IsLocked() != underLock)
			faults.push_back(call + (underLock ? ": not locked" : ": locked"));
	}
};


// Set only in the copy of this program that a test starts to be killed while it
// saves into the folder named.
const char kKillFolder[] = "VORLANE_TEST_KILL_SAVE_IN";


// Registered third, so called first: in that copy, ends the process in the
// middle of a save, as a kill does.
class KillingHook : public CodeGenerationPlugin {
public:
	void AfterClassItems(BWindow*, FILE*) override
	{
		if (getenv(kKillFolder) != NULL)
			raise(SIGKILL);
	}
};


ConstructorItemHook* const sFirstHook = new ConstructorItemHook;
EveryHook* const sSecondHook = new EveryHook;
KillingHook* const sKillingHook = new KillingHook;


// A shown design window, so that its lock is only held while someone takes it.
class HooksTest : public testing::Test {
protected:
	void SetUp() override
	{
		codegentest::MakeTestCatalogue();
		window = new MoveWindow(BRect(420, 140, 640, 320));
		window->Show();
		ASSERT_TRUE(window->Lock());
		window->AddChild(new BButton(BRect(10, 10, 70, 30), "ok", "OK", NULL));
		BBox* group = new BBox(BRect(10, 40, 200, 100), "group");
		window->AddChild(group);
		group->AddChild(new BCheckBox(BRect(5, 5, 90, 20), "inner", "Inner", NULL));
		// Not archived, so none of it is in the class files.
		BBox* hidden = new BBox(BRect(10, 170, 200, 200), "_private");
		window->AddChild(hidden);
		hidden->AddChild(new BButton(BRect(5, 5, 60, 25), "hidden", "Hidden", NULL));
		BView* unnamed = new BView(BRect(10, 110, 60, 160), NULL, B_FOLLOW_NONE, 0);
		window->AddChild(unnamed);
		unnamed->AddChild(new BView(BRect(0, 0, 20, 20), "dial", B_FOLLOW_NONE, 0));
		window->setWindowName("hooked");
		window->setPath(directory.Path().c_str());
		window->Unlock();
		// Drawn: a save takes the lock for a limited time, which a first drawing
		// (the drawing libraries opened, the fonts found) may outlast in a slow build.
		ASSERT_TRUE(vorlane::testing::WaitIdle());

		sSecondHook->expectedWindow = window;
		sSecondHook->folder = directory.Path();
		sSecondHook->calls.clear();
		sSecondHook->faults.clear();
	}

	void TearDown() override
	{
		if (window->Lock())
			window->Quit();
	}

	// The form as a save takes it from the window.
	FormContent ArchivedForm()
	{
		FormContent form;
		form.name = "hooked";
		form.directory = directory.Path();
		EXPECT_TRUE(window->Lock());
		EXPECT_EQ(ArchiveForm(window, CInfoManager::FindInfo(window), &form), B_OK);
		window->Unlock();
		return form;
	}

	MoveWindow* window = nullptr;
	TempDirectory directory;
};

}


TEST_F(HooksTest, EachHookWritesAtItsPointNewestFirst)
{
	std::string path;
	std::string reason;
	ASSERT_EQ(SaveForm(window, &path, &reason), B_OK) << reason;

	const std::string header = ReadWhole(directory.File("hookedBase.h"));
	EXPECT_EQ(header,
		"// Vorlane generated header file - should not be modified\n"
		"\n"
		"#include <Window.h>\n"
		"#include <Button.h>\n"
		"#include <Box.h>\n"
		"#include \"CheckBox.h\"\n"
		"// B AfterHeaderIncludes\n"
		"\n"
		"#ifndef _VORLANE_HOOKED_BASE_\n"
		"#define _VORLANE_HOOKED_BASE_\n"
		"// B BeforeClass\n"
		"class hookedBase : public BWindow {\n"
		"// B BeforeClassItems\n"
		"public:\n"
		"\tBButton* ok;\n"
		"\t// B AfterClassItem ok\n"
		"\tBBox* group;\n"
		"\t// B AfterClassItem group\n"
		"\tBCheckBox* inner;\n"
		"\t// B AfterClassItem inner\n"
		"\tBView* dial;\n"
		"\t// B AfterClassItem dial\n"
		"\n"
		"\thookedBase();\n"
		"// B AfterClassItems\n"
		"};\n"
		"#endif\n");
	const std::string source = ReadWhole(directory.File("hookedBase.cpp"));
	EXPECT_EQ(source,
		"// Vorlane generated class file - should not be modified\n"
		"\n"
		"#include <Message.h>\n"
		"#include \"hookedBase.h\"\n"
		"#include \"hooked.frm\"\n"
		"// B AfterIncludes\n"
		"\n"
		"BMessage hookedArch;\n"
		"status_t hookedStatus = hookedArch.Unflatten((char*)&hookedFrm);\n"
		"\n"
		"hookedBase::hookedBase() : BWindow(&hookedArch)\n"
		"{\n"
		"// B BeforeConstructorItems\n"
		"\tok = (BButton*)FindView(\"ok\");\n"
		"\t// B AfterConstructorItem ok\n"
		"\t// A ok\n"
		"\tgroup = (BBox*)FindView(\"group\");\n"
		"\t// B AfterConstructorItem group\n"
		"\t// A group\n"
		"\tinner = (BCheckBox*)FindView(\"inner\");\n"
		"\t// B AfterConstructorItem inner\n"
		"\t// A inner\n"
		"\tdial = (BView*)FindView(\"dial\");\n"
		"\t// B AfterConstructorItem dial\n"
		"\t// A dial\n"
		"// B AfterConstructorItems\n"
		"};\n");

	// Private and unnamed views are never handed to the item hooks; AfterSave
	// comes last, once every file is in place.
	EXPECT_EQ(sSecondHook->calls, (std::vector<std::string>{"AfterHeaderIncludes",
		"BeforeClass", "BeforeClassItems", "AfterClassItem ok", "AfterClassItem group",
		"AfterClassItem inner", "AfterClassItem dial", "AfterClassItems", "AfterIncludes",
		"BeforeConstructorItems", "AfterConstructorItem ok", "AfterConstructorItem group",
		"AfterConstructorItem inner", "AfterConstructorItem dial",
		"AfterConstructorItems", "AfterSave hooked"}));
	EXPECT_TRUE(sSecondHook->faults.empty()) << testing::PrintToString(sSecondHook->faults);
	ASSERT_EQ(sSecondHook->filesAtAfterSave.size(), 5u);
	EXPECT_EQ(sSecondHook->filesAtAfterSave[0], header);
	EXPECT_EQ(sSecondHook->filesAtAfterSave[1], source);

	// No hook writes into the form file or the skeletons.
	const std::string skeletons = sSecondHook->filesAtAfterSave[2]
		+ sSecondHook->filesAtAfterSave[3] + sSecondHook->filesAtAfterSave[4];
	EXPECT_EQ(skeletons.find("// A"), std::string::npos);
	EXPECT_EQ(skeletons.find("// B"), std::string::npos);
	EXPECT_NE(sSecondHook->filesAtAfterSave[2].find("class hooked : public hookedBase {"),
		std::string::npos);
}


TEST_F(HooksTest, FailedSaveCallsNoAfterSave)
{
	std::filesystem::create_directory(directory.File("hookedBase.cpp"));
	std::string path;
	std::string reason;
	EXPECT_NE(SaveForm(window, &path, &reason), B_OK);
	EXPECT_EQ(path, directory.File("hookedBase.cpp"));
	ASSERT_FALSE(sSecondHook->calls.empty());
	EXPECT_NE(sSecondHook->calls.back(), "AfterSave hooked");

	// A form without name stops before anything: no hook at all.
	sSecondHook->calls.clear();
	ASSERT_TRUE(window->Lock());
	window->setWindowName("");
	window->Unlock();
	EXPECT_EQ(SaveForm(window, &path, &reason), B_NO_INIT);
	EXPECT_TRUE(path.empty());
	EXPECT_TRUE(sSecondHook->calls.empty());
}


// A view whose class this process cannot build is in the archive but not in the
// window: the item hooks still get a view of its name in the window, which
// leaves the window again once the walk is over.
TEST_F(HooksTest, ItemHooksGetViewsTheWindowCannotBuild)
{
	FormContent form = ArchivedForm();
	BMessage knob;
	knob.AddString("class", "ns::Knob");
	knob.AddString("_name", "knob");
	form.archive.AddMessage("_views", &knob);

	std::string path;
	std::string reason;
	ASSERT_EQ(SaveFormFiles(window, form, kSaveClassFiles, &path, &reason), B_OK) << reason;
	const std::string source = ReadWhole(directory.File("hookedBase.cpp"));
	EXPECT_NE(source.find("\tknob = (ns::Knob*)FindView(\"knob\");\n"
		"\t// B AfterConstructorItem knob\n"
		"\t// A knob\n"), std::string::npos) << source;
	EXPECT_NE(ReadWhole(directory.File("hookedBase.h")).find("\tns::Knob* knob;\n"
		"\t// B AfterClassItem knob\n"), std::string::npos);
	EXPECT_TRUE(sSecondHook->faults.empty()) << testing::PrintToString(sSecondHook->faults);
	ASSERT_TRUE(window->Lock());
	EXPECT_EQ(window->FindView("knob"), nullptr);
	window->Unlock();
}


// The hooks are given a window: a save without one writes nothing.
TEST_F(HooksTest, WithHooksASaveWithoutWindowWritesNothing)
{
	FormContent form = ArchivedForm();
	TempDirectory empty;
	form.directory = empty.Path();
	sSecondHook->calls.clear();
	std::string path;
	std::string reason;
	EXPECT_EQ(SaveFormFiles(NULL, form, kSaveClassFiles, &path, &reason), B_BAD_VALUE);
	EXPECT_EQ(reason, "there is no form to save");
	EXPECT_TRUE(sSecondHook->calls.empty());
	EXPECT_TRUE(empty.Entries().empty());
}


// A save killed halfway, here while it writes the class files, leaves the files
// of the save before it; the next save clears what the killed one left.
TEST_F(HooksTest, ASaveKilledHalfwayLeavesTheFilesOfTheSaveBefore)
{
	auto addView = [this] {
		ASSERT_TRUE(window->Lock());
		window->AddChild(new BButton(BRect(80, 10, 140, 30), "added", "Added", NULL));
		window->Unlock();
	};
	std::string path;
	std::string reason;
	if (const char* folder = getenv(kKillFolder)) {
		ASSERT_TRUE(window->Lock());
		window->setPath(folder);
		window->Unlock();
		addView();
		SaveForm(window, &path, &reason);
		FAIL() << "the save was not killed";
	}

	ASSERT_EQ(SaveForm(window, &path, &reason), B_OK) << reason;
	const std::vector<std::string> leaves = {"hooked.cpp", "hooked.frm", "hooked.h",
		"hookedBase.cpp", "hookedBase.h"};
	std::vector<std::string> before;
	for (const std::string& leaf : leaves)
		before.push_back(ReadWhole(directory.File(leaf)));

	const std::string command = std::string(kKillFolder) + "='" + directory.Path() + "' '"
		+ std::filesystem::read_symlink("/proc/self/exe").string() + "' --gtest_filter=HooksTest.ASaveKilledHalfwayLeavesTheFilesOfTheSaveBefore"
		" > /dev/null 2>&1";
	const int status = std::system(command.c_str());
	ASSERT_TRUE(WIFEXITED(status));
	ASSERT_EQ(WEXITSTATUS(status), 128 + SIGKILL) << "the copy was killed while it saved";
	for (size_t index = 0; index < leaves.size(); index++)
		EXPECT_EQ(ReadWhole(directory.File(leaves[index])), before[index]) << leaves[index];
	EXPECT_GT(directory.Entries().size(), leaves.size()) << "the killed save left its files";

	addView();
	ASSERT_EQ(SaveForm(window, &path, &reason), B_OK) << reason;
	EXPECT_EQ(directory.Entries(), leaves);
	EXPECT_NE(ReadWhole(directory.File("hookedBase.h")).find("\tBButton* added;"),
		std::string::npos);
}
