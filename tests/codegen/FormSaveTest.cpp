// A save as a whole: the names it takes, all files or none, links and
// permissions kept, and what interrupted saves left behind.
#include <FormCommands.h>
#include <FormSave.h>

#include "codegen/CodegenTestSupport.h"
#include "shell/AppEnvironment.h"

#include <MoveWindow.h>

#include <Button.h>
#include <CheckBox.h>
#include <Message.h>
#include <View.h>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using codegentest::ReadWhole;
using codegentest::TempDirectory;
using codegentest::WriteWhole;

namespace {

const std::vector<std::string> kLoginFiles = {"login.cpp", "login.frm", "login.h",
	"loginBase.cpp", "loginBase.h"};


// A view whose archive cannot be made.
class Unarchivable : public BView {
public:
	Unarchivable() : BView(BRect(0, 0, 20, 20), "broken", B_FOLLOW_NONE, 0) {}

	status_t Archive(BMessage* archive, bool deep) const override
	{
		BView::Archive(archive, deep);
		return B_ERROR;
	}
};


// A design window that is never shown, so the test's thread holds its lock.
class FormSaveTest : public testing::Test {
protected:
	void SetUp() override
	{
		codegentest::MakeTestCatalogue();
		window = new MoveWindow(BRect(100, 100, 400, 300));
		window->AddChild(new BButton(BRect(10, 10, 70, 30), "ok", "OK", NULL));
		window->setWindowName("login");
		window->setPath(directory.Path().c_str());
	}

	void TearDown() override { window->Quit(); }

	status_t Save() { return SaveForm(window, &failedPath, &reason); }

	// The files of the last save, by leaf.
	std::vector<std::string> Contents()
	{
		std::vector<std::string> contents;
		for (const std::string& leaf : kLoginFiles)
			contents.push_back(ReadWhole(directory.File(leaf)));
		return contents;
	}

	// Changes the form, so that the next save writes other files.
	void Change()
	{
		window->AddChild(new BCheckBox(BRect(10, 40, 90, 60), "added", "Added", NULL));
	}

	MoveWindow* window = nullptr;
	TempDirectory directory;
	std::string failedPath;
	std::string reason;
};

}


// Every file, class and array of a form is named after it: a name that is no C
// identifier would save code that does not compile and a form that does not
// open again, so nothing is written.
TEST_F(FormSaveTest, RefusesFormNamesThatAreNoIdentifiers)
{
	const char* refused[] = {"it's", "a;b", "my-form", "2fast", "a+b", "\xc3\xa9t\xc3\xa9",
		"default", "class"};
	for (const char* name : refused) {
		SCOPED_TRACE(name);
		window->setWindowName(name);
		EXPECT_EQ(Save(), B_BAD_VALUE);
		EXPECT_EQ(failedPath, directory.Path() + "/" + window->getWindowName() + ".frm");
		EXPECT_NE(reason.find("the form name \""), std::string::npos) << reason;
		EXPECT_FALSE(IsFormName(window->getWindowName(), NULL));
		EXPECT_TRUE(directory.Entries().empty());
	}
	window->setWindowName("it's");
	Save();
	EXPECT_NE(reason.find("may hold only the letters a to z and A to Z, the digits 0 to 9 and "
		"'_', and may not begin with a digit"), std::string::npos) << reason;

	for (const char* name : {"login", "_private", "Form2", "My_Form", "classic"}) {
		SCOPED_TRACE(name);
		window->setWindowName(name);
		EXPECT_EQ(Save(), B_OK) << reason;
		EXPECT_TRUE(fs::exists(directory.File(std::string(name) + "Base.cpp")));
	}
}


// A partial archive is no form: the save stops with the reason for its alert.
TEST_F(FormSaveTest, AFormWhoseArchiveFailsIsNotSaved)
{
	window->AddChild(new Unarchivable);
	EXPECT_EQ(Save(), B_ERROR);
	EXPECT_EQ(failedPath, directory.File("login.frm"));
	EXPECT_EQ(reason, "the form's views could not be archived");
	EXPECT_TRUE(directory.Entries().empty());
}


// One file that cannot be replaced keeps every file as it was: the form file is
// never left declaring a view that the class files lack.
TEST_F(FormSaveTest, AFileThatCannotBeReplacedKeepsEveryFile)
{
	ASSERT_EQ(Save(), B_OK) << reason;
	fs::remove(directory.File("loginBase.h"));
	fs::create_directory(directory.File("loginBase.h"));
	const std::vector<std::string> before = Contents();
	Change();

	EXPECT_EQ(Save(), B_IS_A_DIRECTORY);
	EXPECT_EQ(failedPath, directory.File("loginBase.h"));
	EXPECT_EQ(reason, "a folder has the file's name");
	EXPECT_EQ(Contents(), before);
	EXPECT_EQ(directory.Entries(), kLoginFiles) << "no temporary or old file is left";
}


// A rename that fails once others have been done puts the old files back. Only
// root can make one: a folder where anybody may add files but only owners may
// replace them, and a class file that root owns, saved over by nobody.
TEST_F(FormSaveTest, AFailedRenameGivesTheOldFilesBack)
{
	if (geteuid() != 0)
		GTEST_SKIP() << "needs root, to save as another user";
	ASSERT_EQ(Save(), B_OK) << reason;
	for (const std::string& leaf : kLoginFiles) {
		if (leaf != "loginBase.cpp") {
			ASSERT_EQ(chown(directory.File(leaf).c_str(), 65534, 65534), 0);
		}
	}
	ASSERT_EQ(chmod(directory.Path().c_str(), 01777), 0);
	const std::vector<std::string> before = Contents();
	Change();

	// The child runs this test afresh, in a folder of its own, and judges there.
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	EXPECT_EXIT({
		if (seteuid(65534) != 0)
			_exit(2);
		status_t status = Save();
		const bool kept = Contents() == before && directory.Entries() == kLoginFiles;
		fprintf(stderr, "%s: %s; files %s\n", failedPath.c_str(), reason.c_str(),
			kept ? "kept" : "changed");
		_exit(status == B_PERMISSION_DENIED && kept ? 0 : 1);
	}, testing::ExitedWithCode(0), "loginBase.cpp: cannot replace the file: .*; files kept");
}


// A link is followed to the file it names, which is replaced while the link
// stays; each file keeps the permissions it had.
TEST_F(FormSaveTest, KeepsLinksAndPermissions)
{
	TempDirectory elsewhere;
	WriteWhole(elsewhere.File("real.frm"), "old form");
	ASSERT_EQ(chmod(elsewhere.File("real.frm").c_str(), 0640), 0);
	fs::create_symlink(elsewhere.File("real.frm"), directory.File("login.frm"));
	ASSERT_EQ(Save(), B_OK) << reason;
	ASSERT_EQ(chmod(directory.File("loginBase.h").c_str(), 0604), 0);
	const std::string formFile = ReadWhole(directory.File("login.frm"));
	Change();

	ASSERT_EQ(Save(), B_OK) << reason;
	EXPECT_TRUE(fs::is_symlink(directory.File("login.frm")));
	EXPECT_EQ(fs::read_symlink(directory.File("login.frm")), elsewhere.File("real.frm"));
	const std::string saved = ReadWhole(elsewhere.File("real.frm"));
	EXPECT_NE(saved, formFile);
	EXPECT_NE(saved.find("char loginFrm[] = {"), std::string::npos);
	struct stat status;
	ASSERT_EQ(stat(elsewhere.File("real.frm").c_str(), &status), 0);
	EXPECT_EQ(status.st_mode & 07777, 0640u);
	ASSERT_EQ(stat(directory.File("loginBase.h").c_str(), &status), 0);
	EXPECT_EQ(status.st_mode & 07777, 0604u);
	EXPECT_EQ(elsewhere.Entries(), std::vector<std::string>{"real.frm"});
	EXPECT_EQ(directory.Entries(), kLoginFiles);
}


// Saves that were stopped leave their temporary and old files; the next save of
// the same files removes them, and never runs out of names for its own.
TEST_F(FormSaveTest, ClearsWhatInterruptedSavesLeft)
{
	std::vector<std::string> leftovers = {".loginBase.h.0123456789abcdef.new",
		".login.frm.fedcba9876543210.old"};
	for (int number = 0; number < 100; number++)
		leftovers.push_back(".login.frm." + std::to_string(number) + ".tmp");
	const std::vector<std::string> others = {".login.frm.notes", ".other.frm.3.tmp",
		".loginBase.h.0123456789abcdef.new.txt", "login.frm.0.tmp"};
	for (const std::string& leaf : leftovers)
		WriteWhole(directory.File(leaf), "left");
	for (const std::string& leaf : others)
		WriteWhole(directory.File(leaf), "someone's");

	ASSERT_EQ(Save(), B_OK) << reason;
	std::vector<std::string> expected = kLoginFiles;
	expected.insert(expected.end(), others.begin(), others.end());
	std::sort(expected.begin(), expected.end());
	EXPECT_EQ(directory.Entries(), expected);
}
