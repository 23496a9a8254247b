// The class files of a form, with no code generation hooks registered: their exact
// text, the include lines once per catalogue class, the members in walk order, the
// skeleton rules and saves that fail.
#include <ClassGenerator.h>

#include "codegen/CodegenTestSupport.h"
#include "shell/AppEnvironment.h"

#include <MoveWindow.h>

#include <Box.h>
#include <Button.h>
#include <CheckBox.h>
#include <Message.h>
#include <StringView.h>
#include <TextControl.h>
#include <View.h>
#include <Window.h>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <csignal>
#include <string>
#include <vector>

using codegentest::LinesStartingWith;
using codegentest::ReadWhole;
using codegentest::TempDirectory;
using codegentest::WriteWhole;

// A view class that no component describes; outside any namespace, so that its
// run-time name is the bare class name.
class Dial : public BView {
public:
	Dial(BRect frame, const char* name) : BView(frame, name, B_FOLLOW_NONE, 0) {}
};

namespace controls {

// Like Dial it has no entry in the test catalogue, so its class name in the generated code cannot
// come from a component. The namespace is what this class adds to that case.
class Knob : public BView {
public:
	Knob(BRect frame, const char* name) : BView(frame, name, B_FOLLOW_NONE, 0) {}
};

}

namespace {

// Exact text of the base header for a form named login without views. Include lines from the
// catalogue go directly below Window.h, and members go between "public:" and the blank line before
// the constructor, so an empty form shows neither.
const char kEmptyBaseHeader[] =
	"// Vorlane generated header file - should not be modified\n"
	"\n"
	"#include <Window.h>\n"
	"\n"
	"#ifndef _VORLANE_LOGIN_BASE_\n"
	"#define _VORLANE_LOGIN_BASE_\n"
	"class loginBase : public BWindow {\n"
	"public:\n"
	"\n"
	"\tloginBase();\n"
	"};\n"
	"#endif\n";

// The order of the two globals matters: loginArch must be constructed before Unflatten fills it,
// and both come before the constructor that hands the archive to BWindow. Each FindView assignment
// for a named view goes between the braces, which are empty here.
const char kEmptyBaseSource[] =
	"// Vorlane generated class file - should not be modified\n"
	"\n"
	"#include <Message.h>\n"
	"#include \"loginBase.h\"\n"
	"#include \"login.frm\"\n"
	"\n"
	"BMessage loginArch;\n"
	"status_t loginStatus = loginArch.Unflatten((char*)&loginFrm);\n"
	"\n"
	"loginBase::loginBase() : BWindow(&loginArch)\n"
	"{\n"
	"};\n";

// The developer's own class derives from the generated one, so the base files can be rewritten on
// each save without touching this text.
const char kHeader[] =
	"#include \"loginBase.h\"\n"
	"\n"
	"#ifndef _LOGIN_H_\n"
	"#define _LOGIN_H_\n"
	"\n"
	"class login : public loginBase {\n"
	"public:\n"
	"\tvirtual\tvoid\tMessageReceived(BMessage* message);\n"
	"};\n"
	"#endif\n"
	"\n";

// The sample switch sits inside a block comment, so the skeleton compiles before MY_MESSAGE or
// DoSomething exist. The escaped backslashes give two in the file, and the comparison is byte for
// byte.
const char kSource[] =
	"#include \"login.h\"\n"
	"\n"
	"void login::MessageReceived(BMessage* message) {\n"
	"/*\n"
	"\\\\ add you message handling code here\n"
	"\tswitch(message->what) {\n"
	"\tcase MY_MESSAGE:\n"
	"\t\tDoSomething();\n"
	"\t\treturn;\n"
	"\t}\n"
	"*/\n"
	"\n"
	"\tBWindow::MessageReceived(message);\n"
	"}\n";


// A window that is never shown, so the test's thread holds its lock throughout.
class ClassGeneratorTest : public testing::Test {
protected:
	void SetUp() override
	{
		// Needed before any save, since the include lines come from the catalogue. Repeated calls
		// are harmless: the first one in the process builds it and later ones return at once.
		codegentest::MakeTestCatalogue();
		window = new BWindow(BRect(100, 100, 400, 300), "Form", B_TITLED_WINDOW, 0);
	}

	// Quit deletes the window together with the views attached to it, which is why the tests never
	// delete a view they have added. It requires the looper's lock, which the unshown window still
	// has.
	void TearDown() override { window->Quit(); }

	// Attaches the view to parent, or directly to the window when parent is NULL, and returns it
	// with its own type so that a container can be kept as the parent of later views. Ownership
	// passes to the view tree.
	template<typename ViewType>
	ViewType* Add(BView* parent, ViewType* view)
	{
		if (parent != NULL)
			parent->AddChild(view);
		else
			window->AddChild(view);
		return view;
	}

	BButton* AddButton(BView* parent, const char* name)
	{
		return Add(parent, new BButton(BRect(0, 0, 60, 20), name, "Button", NULL));
	}

	// Saves into the test's own folder with the default skeleton rule. The path and reason of a
	// failure land in the fixture's members, where the test can check them after the call.
	status_t Save(const char* name = "login")
	{
		return codegentest::SaveClassFiles(window, directory.Path(), name, &failedPath,
			&reason);
	}

	std::string File(const char* leaf) { return ReadWhole(directory.File(leaf)); }

	BWindow* window = nullptr;
	// The framework builds a new fixture object for each test, so each one starts with an empty
	// folder, which the destructor removes.
	TempDirectory directory;
	std::string failedPath;
	std::string reason;
};

}


TEST_F(ClassGeneratorTest, EmptyFormGivesTheFourFiles)
{
	ASSERT_EQ(Save(), B_OK) << reason;
	EXPECT_EQ(File("loginBase.h"), kEmptyBaseHeader);
	EXPECT_EQ(File("loginBase.cpp"), kEmptyBaseSource);
	EXPECT_EQ(File("login.h"), kHeader);
	EXPECT_EQ(File("login.cpp"), kSource);
	// The form file login.frm is absent although loginBase.cpp includes it: this save asks for the
	// class files only. An exact list also catches leftover temporary files.
	EXPECT_EQ(directory.Entries(),
		(std::vector<std::string>{"login.cpp", "login.h", "loginBase.cpp", "loginBase.h"}));
}


TEST_F(ClassGeneratorTest, WritesMembersAndIncludesInWalkOrder)
{
	// The walk goes depth first, a parent before its children and siblings in the order they were
	// added. That gives box, check, ok, dial, field, caption.
	BBox* box = Add(NULL, new BBox(BRect(0, 0, 200, 100), "box"));
	Add(box, new BCheckBox(BRect(5, 5, 90, 20), "check", "Check", NULL));
	// A private view and what it holds are no part of the archive: the named view
	// inside gets no member, as FindView could never find it at run time.
	BBox* privateBox = Add(box, new BBox(BRect(5, 30, 150, 90), "_frame"));
	AddButton(privateBox, "inner");
	AddButton(NULL, "ok");
	// A view without a name gets no member, but its children are still visited, unlike those of
	// the private box. Dial therefore appears in the expected text.
	BView* unnamed = Add(NULL, new BView(BRect(0, 110, 50, 150), NULL, B_FOLLOW_NONE, 0));
	Add(unnamed, new Dial(BRect(0, 0, 20, 20), "dial"));
	Add(NULL, new BTextControl(BRect(0, 160, 150, 180), "field", "Name", "", NULL));
	Add(NULL, new BStringView(BRect(0, 190, 100, 205), "caption", "Caption"));

	ASSERT_EQ(Save(), B_OK) << reason;
	const std::string header = File("loginBase.h");
	// Dial has no component and BStringView's component has no include entry, so both get a member
	// without an include line. CheckBox.h is quoted because its entry has no angle brackets, while
	// the other entries are copied with theirs.
	EXPECT_EQ(header,
		"// Vorlane generated header file - should not be modified\n"
		"\n"
		"#include <Window.h>\n"
		"#include <Box.h>\n"
		"#include \"CheckBox.h\"\n"
		"#include <Button.h>\n"
		"#include <TextControl.h>\n"
		"\n"
		"#ifndef _VORLANE_LOGIN_BASE_\n"
		"#define _VORLANE_LOGIN_BASE_\n"
		"class loginBase : public BWindow {\n"
		"public:\n"
		"\tBBox* box;\n"
		"\tBCheckBox* check;\n"
		"\tBButton* ok;\n"
		"\tDial* dial;\n"
		"\tBTextControl* field;\n"
		"\tBStringView* caption;\n"
		"\n"
		"\tloginBase();\n"
		"};\n"
		"#endif\n");
	// The assignments follow the same order as the members. FindView returns a BView*, so each one
	// needs the cast to the member's class.
	EXPECT_EQ(File("loginBase.cpp"),
		"// Vorlane generated class file - should not be modified\n"
		"\n"
		"#include <Message.h>\n"
		"#include \"loginBase.h\"\n"
		"#include \"login.frm\"\n"
		"\n"
		"BMessage loginArch;\n"
		"status_t loginStatus = loginArch.Unflatten((char*)&loginFrm);\n"
		"\n"
		"loginBase::loginBase() : BWindow(&loginArch)\n"
		"{\n"
		"\tbox = (BBox*)FindView(\"box\");\n"
		"\tcheck = (BCheckBox*)FindView(\"check\");\n"
		"\tok = (BButton*)FindView(\"ok\");\n"
		"\tdial = (Dial*)FindView(\"dial\");\n"
		"\tfield = (BTextControl*)FindView(\"field\");\n"
		"\tcaption = (BStringView*)FindView(\"caption\");\n"
		"};\n");

	// The written flags were cleared: the next save writes every include again.
	ASSERT_EQ(Save(), B_OK) << reason;
	EXPECT_EQ(File("loginBase.h"), header);
}


// A class inside a namespace is named as C++ names it, as its archive does.
TEST_F(ClassGeneratorTest, ClassesInNamespacesKeepTheirQualifiedNames)
{
	Add(NULL, new controls::Knob(BRect(0, 0, 20, 20), "knob"));
	ASSERT_EQ(Save(), B_OK) << reason;
	// The tab and line end in the searched text pin the whole line, so an extra qualifier or a
	// bare "Knob" would not match.
	EXPECT_NE(File("loginBase.h").find("\tcontrols::Knob* knob;\n"), std::string::npos);
	EXPECT_NE(File("loginBase.cpp").find("\tknob = (controls::Knob*)FindView(\"knob\");\n"),
		std::string::npos);
}


// With no hook registered nothing looks at a window: the archive alone makes the
// same files.
TEST_F(ClassGeneratorTest, WithoutHooksTheArchiveAloneMakesTheFiles)
{
	BBox* box = Add(NULL, new BBox(BRect(0, 0, 200, 100), "box"));
	AddButton(box, "ok");
	ASSERT_EQ(Save(), B_OK) << reason;
	const std::string header = File("loginBase.h");
	const std::string source = File("loginBase.cpp");

	FormContent form;
	form.name = "login";
	form.directory = directory.Path();
	// NULL stands in for the info that the shared helper looks up with FindInfo, and the save
	// below gets NULL for the window as well. Whatever the files contain must then come from the
	// archive in form.
	ASSERT_EQ(ArchiveForm(window, NULL, &form), B_OK);
	// A second folder keeps the files of the first save from passing for the new ones. Only the
	// directory in form changes; the archive made above is used as it is.
	TempDirectory other;
	form.directory = other.Path();
	ASSERT_EQ(SaveFormFiles(NULL, form, kSaveClassFiles, &failedPath, &reason), B_OK) << reason;
	EXPECT_EQ(ReadWhole(other.File("loginBase.h")), header);
	EXPECT_EQ(ReadWhole(other.File("loginBase.cpp")), source);
}


TEST_F(ClassGeneratorTest, NamesFilesClassesAndGuardsAfterTheForm)
{
	AddButton(NULL, "bOK");
	ASSERT_EQ(Save("My_Form2"), B_OK) << reason;
	const std::string header = File("My_Form2Base.h");
	// The guard is the form name in upper case, so My_Form2 becomes MY_FORM2 with its underscore
	// and digit kept. Class, variable and file names keep the original case.
	EXPECT_NE(header.find("#ifndef _VORLANE_MY_FORM2_BASE_\n#define _VORLANE_MY_FORM2_BASE_\n"
		"class My_Form2Base : public BWindow {\n"), std::string::npos);
	EXPECT_NE(File("My_Form2Base.cpp").find("BMessage My_Form2Arch;\n"
		"status_t My_Form2Status = My_Form2Arch.Unflatten((char*)&My_Form2Frm);\n\n"
		"My_Form2Base::My_Form2Base() : BWindow(&My_Form2Arch)\n"), std::string::npos);
	EXPECT_NE(File("My_Form2.h").find("#ifndef _MY_FORM2_H_\n"), std::string::npos);
	EXPECT_NE(File("My_Form2.cpp").find("void My_Form2::MessageReceived"), std::string::npos);
}


TEST_F(ClassGeneratorTest, WritesSkeletonsOnlyWhileAbsent)
{
	// The header decides for both skeletons. If it exists, neither is written, even when the
	// source is missing; if it is absent, it is written, and the source only when that is absent
	// too.
	struct Case {
		bool headerExists;
		bool sourceExists;
		bool headerWritten;
		bool sourceWritten;
	} cases[] = {
		{false, false, true, true},
		{true, false, false, false},
		{false, true, true, false},
		{true, true, false, false},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(testing::Message() << "header exists " << c.headerExists
			<< ", source exists " << c.sourceExists);
		// A new folder for each row, since the skeletons written for one row would count as
		// existing in the next.
		TempDirectory folder;
		const std::string header = folder.File("login.h");
		const std::string source = folder.File("login.cpp");
		if (c.headerExists)
			WriteWhole(header, "the developer's header");
		if (c.sourceExists)
			WriteWhole(source, "the developer's source");
		ASSERT_EQ(codegentest::SaveClassFiles(window, folder.Path(), "login", &failedPath,
			&reason), B_OK) << reason;
		EXPECT_EQ(ReadWhole(header), c.headerWritten ? kHeader : "the developer's header");
		// In the row where only the header exists, the source must not appear at all. ReadWhole
		// gives an empty string for a missing file as well as an empty one, so that row needs the
		// check for existence.
		if (c.sourceWritten || c.sourceExists)
			EXPECT_EQ(ReadWhole(source), c.sourceWritten ? kSource : "the developer's source");
		else
			EXPECT_FALSE(std::filesystem::exists(source));
		// The base class is written in every row, whatever the skeletons do.
		EXPECT_EQ(ReadWhole(folder.File("loginBase.h")), kEmptyBaseHeader);
	}

	// A skeleton that exists but cannot be read, or a link that leads nowhere, is
	// still the developer's.
	TempDirectory folder;
	// The link's target is never created. A check that follows links would report login.h as
	// absent, so the generator has to look at the link itself. The missing login.cpp then shows
	// that the link counted as an existing header.
	std::filesystem::create_symlink(folder.File("nowhere.h"), folder.File("login.h"));
	ASSERT_EQ(codegentest::SaveClassFiles(window, folder.Path(), "login", &failedPath, &reason),
		B_OK) << reason;
	EXPECT_TRUE(std::filesystem::is_symlink(folder.File("login.h")));
	EXPECT_FALSE(std::filesystem::exists(folder.File("login.cpp")));
}


TEST_F(ClassGeneratorTest, WithoutSkeletonWritesOnlyTheBaseClass)
{
	ASSERT_EQ(codegentest::SaveClassFiles(window, directory.Path(), "login", &failedPath,
		&reason, kNoSkeleton), B_OK) << reason;
	EXPECT_EQ(File("loginBase.h"), kEmptyBaseHeader);
	EXPECT_EQ(File("loginBase.cpp"), kEmptyBaseSource);
	EXPECT_EQ(directory.Entries(), (std::vector<std::string>{"loginBase.cpp", "loginBase.h"}));
}


TEST(ClassGeneratorDesign, ViewRebuiltByAnEditComesLast)
{
	// This test does not use the fixture, so it must build the catalogue and quit its window
	// itself.
	codegentest::MakeTestCatalogue();
	MoveWindow* window = new MoveWindow(BRect(420, 140, 640, 320));
	BButton* first = new BButton(BRect(0, 0, 60, 20), "first", "First", NULL);
	window->AddChild(first);
	window->AddChild(new BButton(BRect(0, 30, 60, 50), "second", "Second", NULL));
	window->AddChild(new BCheckBox(BRect(0, 60, 60, 80), "third", "Third", NULL));

	// Replays an edit of a property: the target is archived, its label changed in the archive, and
	// the view built again from that. The rebuilt view ends up behind its siblings, so the walk
	// order changes from first, second, third to second, third, first.
	window->SetTarget(first);
	BMessage archive;
	ASSERT_EQ(first->Archive(&archive, true), B_OK);
	archive.ReplaceString("_label", "Edited");
	window->ReCreateTarget(&archive);

	TempDirectory directory;
	std::string path;
	std::string reason;
	ASSERT_EQ(codegentest::SaveClassFiles(window, directory.Path(), "edited", &path, &reason),
		B_OK) << reason;
	// The tab prefix picks the member lines and the constructor's declaration and drops the guards
	// and class lines. In the source file it leaves just the FindView assignments.
	EXPECT_EQ(LinesStartingWith(ReadWhole(directory.File("editedBase.h")), "\t"),
		(std::vector<std::string>{"\tBButton* second;", "\tBCheckBox* third;",
			"\tBButton* first;", "\teditedBase();"}));
	EXPECT_EQ(LinesStartingWith(ReadWhole(directory.File("editedBase.cpp")), "\t"),
		(std::vector<std::string>{"\tsecond = (BButton*)FindView(\"second\");",
			"\tthird = (BCheckBox*)FindView(\"third\");",
			"\tfirst = (BButton*)FindView(\"first\");"}));
	window->Quit();
}


TEST_F(ClassGeneratorTest, FailedSaveLeavesEveryFileAsItWas)
{
	// Enough views that the constructor's lines outgrow the member lines.
	for (int index = 0; index < 60; index++)
		AddButton(NULL, ("b" + std::to_string(100 + index)).c_str());
	// Sorted, because Entries returns sorted names and the two lists are compared directly.
	const std::vector<std::string> leaves = {"login.cpp", "login.h", "loginBase.cpp",
		"loginBase.h"};
	for (const std::string& leaf : leaves)
		WriteWhole(directory.File(leaf), "old " + leaf);

	// A file size limit between the two base files' sizes: the header is written,
	// the class file is not, and neither replaces its old version.
	struct rlimit saved;
	ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
	struct rlimit limit = saved;
	// Sixty member lines of 16 bytes plus the fixed text make a header of about 1,200 bytes, while
	// sixty assignments of 36 bytes already take 2,160. Names from b100 to b159 have equal length,
	// which keeps these sizes steady. Changing the button count or the generated text means
	// checking the limit again.
	limit.rlim_cur = 2000;
	// Exceeding the limit raises SIGXFSZ, which ends the process by default. Ignoring it turns the
	// event into a failed write that the save can report.
	void (*oldHandler)(int) = signal(SIGXFSZ, SIG_IGN);
	ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
	status_t status = Save();
	// Restored before any expectation runs, since the limit covers every file the process writes,
	// including redirected test output. Only the soft limit was lowered, so raising it again needs
	// no privilege.
	setrlimit(RLIMIT_FSIZE, &saved);
	signal(SIGXFSZ, oldHandler);

	EXPECT_NE(status, B_OK);
	EXPECT_EQ(failedPath, directory.File("loginBase.cpp"));
	EXPECT_EQ(reason.find("cannot write the file: "), 0u) << reason;
	EXPECT_EQ(directory.Entries(), leaves) << "no temporary file is left";
	for (const std::string& leaf : leaves)
		EXPECT_EQ(ReadWhole(directory.File(leaf)), "old " + leaf);

	// A folder that does not exist, and a class file's place taken by a folder.
	status = codegentest::SaveClassFiles(window, directory.File("missing"), "login",
		&failedPath, &reason);
	EXPECT_EQ(status, B_ENTRY_NOT_FOUND);
	// The base header is the first file to be created, so it is the one named when the folder is
	// missing.
	EXPECT_EQ(failedPath, directory.File("missing/loginBase.h"));
	EXPECT_EQ(reason.find("cannot create a file in "), 0u) << reason;

	std::filesystem::remove(directory.File("loginBase.cpp"));
	// The folder takes the same name as the file, so the list of entries stays equal to leaves.
	// The old header must survive here too, although the failure concerns the other base file.
	std::filesystem::create_directory(directory.File("loginBase.cpp"));
	EXPECT_NE(Save(), B_OK);
	EXPECT_EQ(failedPath, directory.File("loginBase.cpp"));
	EXPECT_EQ(ReadWhole(directory.File("loginBase.h")), "old loginBase.h");
	EXPECT_EQ(directory.Entries(), leaves);
}


TEST_F(ClassGeneratorTest, RefusesPathsPastTheLimit)
{
	// "<folder>/fBase.cpp" one character too long; the form file's path would fit.
	const std::string folder = "/" + std::string(1023 - 10, 'd');
	std::string path;
	EXPECT_EQ(ComposeClassFilePath(folder.c_str(), "f", ".frm", &path), B_OK);
	EXPECT_EQ(ComposeClassFilePath(folder.c_str(), "f", "Base.cpp", &path), B_NAME_TOO_LONG);
	EXPECT_EQ(codegentest::SaveClassFiles(window, folder, "f", &failedPath, &reason),
		B_NAME_TOO_LONG);
	// The folder does not exist, yet the error is the length of the class file's path and not a
	// failure to create the header. The paths are thus checked before any file is created.
	EXPECT_EQ(failedPath, folder + "/fBase.cpp");
	EXPECT_FALSE(reason.empty());

	const char* badNames[] = {NULL, "", "a/b"};
	for (const char* name : badNames) {
		EXPECT_EQ(ComposeClassFilePath("/tmp", name, "Base.h", &path), B_BAD_VALUE);
		// NULL can only go to ComposeClassFilePath, which takes a plain pointer. SaveClassFiles
		// takes a std::string, and building one from NULL is undefined behaviour.
		if (name != NULL) {
			EXPECT_EQ(codegentest::SaveClassFiles(window, directory.Path(), name, &failedPath,
				&reason), B_BAD_VALUE);
		}
	}
	EXPECT_TRUE(directory.Entries().empty());
}
