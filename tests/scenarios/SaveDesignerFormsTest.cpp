// Forms made in the designer: saved through the save panel's answer, opened again
// through the open panel's, renamed on disk, and saved where nothing can be written.
#include "scenarios/CodegenScenario.h"
#include "support/HomeFolder.h"
#include "support/PeakMemory.h"

#include <FormFile.h>
#include <InfoTree.h>

#include <Alert.h>
#include <TextView.h>
#include <Window.h>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using codegentest::ReadWhole;
using codegentest::TempDirectory;
namespace input = codegenscenario::input;

namespace {

const std::vector<std::string> kLoginFiles = {"login.cpp", "login.frm", "login.h",
	"loginBase.cpp", "loginBase.h"};


// The save panel starts in the home folder.
const testsupport::HomeFolder sHome;


std::string
FormInfo(const std::string& formFile)
{
	size_t start = formFile.find("/* FORM INFO\n");
	return start == std::string::npos ? std::string() : formFile.substr(start);
}


// A form with two views placed from the palette, retitled so that a window
// opened from its file can be told from others.
class SaveDesignerForms : public codegenscenario::SaveTest {
protected:
	void MakeLoginForm(const char* title)
	{
		PlaceFromPalette("Button.ini", BPoint(60, 40));
		PlaceFromPalette("CheckBox.ini", BPoint(100, 100));
		Retitle(title);
	}

	// Saves a changed form into a folder where nothing can be written; 0 when an
	// alert tells it and the files of the save before are as they were.
	int SaveIntoLockedFolder()
	{
		MakeLoginForm("Locked window");
		TempDirectory directory;
		AnswerSavePanel(directory.Path(), "login.frm");
		std::vector<std::string> before;
		for (const std::string& leaf : kLoginFiles)
			before.push_back(ReadWhole(directory.File(leaf)));

		// Root may write anywhere: the save runs as nobody, until the folder is
		// cleaned up.
		chmod(directory.Path().c_str(), 0555);
		const bool root = geteuid() == 0;
		if (root && seteuid(65534) != 0)
			return 2;
		PlaceFromPalette("Button.ini", BPoint(160, 40));
		Save();
		if (root && seteuid(0) != 0)
			return 3;

		std::string text;
		BAlert* alert = dynamic_cast<BAlert*>(input::FindWindow("Save"));
		if (alert != nullptr) {
			BAutolock lock(alert);
			if (!alert->IsHidden())
				text = alert->TextView()->Text();
		}
		bool kept = directory.Entries() == kLoginFiles;
		for (size_t index = 0; index < kLoginFiles.size(); index++)
			kept = kept && ReadWhole(directory.File(kLoginFiles[index])) == before[index];
		fprintf(stderr, "alert %s: %s; files %s\n", text.empty() ? "missing" : "shown",
			text.c_str(), kept ? "kept" : "changed");
		return !text.empty() && kept ? 0 : 1;
	}
};

}


TEST_F(SaveDesignerForms, SavedFormOpensAgainWithTheSameArchiveAndTree)
{
	MakeLoginForm("Login window");
	// What the hint and message add-ons keep about the views.
	CInfoNode* root = CInfoManager::FindInfo(form);
	ASSERT_NE(root, nullptr);
	CInfoNode* hints = new CInfoNode(root, "HINTS");
	CInfoNode* button = new CInfoNode(hints, "BButton1");
	button->SetValue("TEXT", "Closes the window");
	button->SetValue("LANG", "en");
	(new CInfoNode(hints, "BCheckBox1"))->SetValue("TEXT", "Remembers you");
	(new CInfoNode(new CInfoNode(root, "MESSAGES"), "BButton1"))->SetValue("NAME", "MSG_OK");

	TempDirectory first;
	AnswerSavePanel(first.Path(), "login.frm");
	EXPECT_EQ(first.Entries(), kLoginFiles);
	const std::string saved = ReadWhole(first.File("login.frm"));
	EXPECT_EQ(FormInfo(saved),
		"/* FORM INFO\n"
		"<FORM>\n"
		"<MESSAGES>\n"
		"<BButton1 NAME=\"MSG_OK\"/>\n"
		"</MESSAGES>\n"
		"<HINTS>\n"
		"<BCheckBox1 TEXT=\"Remembers you\"/>\n"
		"<BButton1 LANG=\"en\" TEXT=\"Closes the window\"/>\n"
		"</HINTS>\n"
		"</FORM>\n"
		"*/\n");
	CloseForm();

	AnswerOpenPanel(first.File("login.frm"));
	MoveWindow* opened = OpenedForm("Login window", BPoint(200, 170));
	ASSERT_NE(opened, nullptr);
	EXPECT_STREQ(opened->getWindowName(), "login");
	EXPECT_EQ(opened->getPath(), first.Path());

	// Saved again elsewhere: the same archive, the same class files, and the
	// tree with every list reversed, as reading puts each item in front.
	TempDirectory second;
	AnswerSavePanel(second.Path(), "login.frm");
	EXPECT_EQ(second.Entries(), kLoginFiles);
	const std::string again = ReadWhole(second.File("login.frm"));
	EXPECT_EQ(again.substr(0, again.find("/* FORM INFO")),
		saved.substr(0, saved.find("/* FORM INFO")));
	for (const char* leaf : {"loginBase.h", "loginBase.cpp", "login.h", "login.cpp"})
		EXPECT_EQ(ReadWhole(second.File(leaf)), ReadWhole(first.File(leaf))) << leaf;
	EXPECT_EQ(FormInfo(again),
		"/* FORM INFO\n"
		"<FORM>\n"
		"<HINTS>\n"
		"<BButton1 TEXT=\"Closes the window\" LANG=\"en\"/>\n"
		"<BCheckBox1 TEXT=\"Remembers you\"/>\n"
		"</HINTS>\n"
		"<MESSAGES>\n"
		"<BButton1 NAME=\"MSG_OK\"/>\n"
		"</MESSAGES>\n"
		"</FORM>\n"
		"*/\n");
}


TEST_F(SaveDesignerForms, RenamedFormFileOpensUnderItsNewName)
{
	MakeLoginForm("Renamed window");
	TempDirectory directory;
	AnswerSavePanel(directory.Path(), "login.frm");
	CloseForm();
	std::filesystem::rename(directory.File("login.frm"), directory.File("My Dialog.frm"));

	AnswerOpenPanel(directory.File("My Dialog.frm"));
	MoveWindow* opened = OpenedForm("Renamed window", BPoint(200, 170));
	ASSERT_NE(opened, nullptr);
	EXPECT_STREQ(opened->getWindowName(), "My_Dialog");

	// File > Save, with the name and folder that opening gave.
	Save();
	for (const char* leaf : {"My_Dialog.frm", "My_DialogBase.h", "My_DialogBase.cpp",
			"My_Dialog.h", "My_Dialog.cpp"})
		EXPECT_TRUE(std::filesystem::exists(directory.File(leaf))) << leaf;
	const std::string formFile = ReadWhole(directory.File("My_Dialog.frm"));
	EXPECT_NE(formFile.find("char My_DialogFrm[] = {\n"), std::string::npos);
	BMessage archive;
	std::unique_ptr<CInfoNode> info;
	ASSERT_EQ(LoadFormFile(directory.File("My_Dialog.frm").c_str(), &archive, &info), B_OK);
	const char* classes[2] = {"", ""};
	archive.FindString("class", 0, &classes[0]);
	archive.FindString("class", 1, &classes[1]);
	EXPECT_STREQ(classes[0], "My_Dialog");
	EXPECT_STREQ(classes[1], "My_DialogBase");
	EXPECT_NE(ReadWhole(directory.File("My_DialogBase.cpp"))
		.find("#include \"My_Dialog.frm\"\n"), std::string::npos);
}


// A name typed into the save panel that cannot name a form is refused before
// anything is written, in an alert that says which characters may be used; the
// panel then saves under a name typed anew.
TEST_F(SaveDesignerForms, ARefusedFormNameLeavesTheSavePanelUsable)
{
	ASSERT_FALSE(sHome.path.empty());
	MakeLoginForm("Typed window");
	auto typeIntoSavePanel = [](const char* name) {
		ASSERT_EQ(toolbar.load()->PostMessage(kSaveAsCommand), B_OK);
		ASSERT_TRUE(scenario::RoundTrip(toolbar));
		ASSERT_TRUE(input::WaitIdle());
		BWindow* panel = input::FindWindow("Save File");
		ASSERT_NE(panel, nullptr);
		ASSERT_FALSE(panel->IsHidden());
		input::Type(name);
		input::Key("Enter");
		ASSERT_TRUE(input::WaitIdle());
		ASSERT_TRUE(scenario::RoundTrip(toolbar));
		ASSERT_TRUE(input::WaitIdle());
	};

	typeIntoSavePanel("it's.frm");
	BAlert* alert = dynamic_cast<BAlert*>(input::FindWindow("Save"));
	ASSERT_NE(alert, nullptr);
	{
		BAutolock lock(alert);
		EXPECT_EQ(std::string(alert->TextView()->Text()),
			"The form could not be saved to " + sHome.path + "/it's.frm: the form name "
			"\"it's\" is not a C identifier: a form name may hold only the letters a to z and "
			"A to Z, the digits 0 to 9 and '_', and may not begin with a digit.");
	}
	EXPECT_TRUE(TempDirectory::EntriesOf(sHome.path).empty());
	input::Key("Enter");
	ASSERT_TRUE(input::WaitIdle());

	typeIntoSavePanel("login.frm");
	EXPECT_EQ(TempDirectory::EntriesOf(sHome.path), kLoginFiles);
	for (const std::string& leaf : kLoginFiles)
		std::filesystem::remove(sHome.path + "/" + leaf);
}


// One suite for all: the toolbar's tool tips outlive no application, so the
// designer is started once per program.
TEST_F(SaveDesignerForms, SaveIntoAFolderThatCannotBeWrittenShowsAnAlert)
{
	// The child runs this test afresh, with an application of its own.
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	EXPECT_EXIT(_exit(SaveIntoLockedFolder()), testing::ExitedWithCode(0),
		"alert shown: The form could not be saved to .*/login.frm: cannot create a file in"
		".*; files kept");
}


// A 13 KB form whose window is 30000 by 30000 pixels: opening it costs a screen
// of pixels, not the window's 3.6 GB (twice: drawn and shown).
TEST_F(SaveDesignerForms, AFormOfAHugeWindowOpensInBoundedMemory)
{
	CloseForm();
	const int64 before = testsupport::PeakResidentBytes();
	AnswerOpenPanel(std::string(SCENARIO_FIXTURES) + "/Huge.frm");
	MoveWindow* opened = OpenedForm("Huge", BPoint(5, 5));
	ASSERT_NE(opened, nullptr);
	const int64 cost = testsupport::PeakResidentBytes() - before;
	EXPECT_LT(cost, int64(300) << 20);
	printf("opening the form of a 30000 by 30000 window took %lld MB at its peak\n",
		static_cast<long long>(cost >> 20));

	// What the screen shows of it is drawn: the edge of the button near the
	// window's corner stands out of the box around it.
	BPoint edge;
	BPoint inside;
	{
		BAutolock lock(opened);
		edge = opened->FindView("BButton1")->ConvertToScreen(BPoint(0, 12));
		inside = opened->FindView("BBox1")->ConvertToScreen(BPoint(200, 200));
	}
	const vorlane::testing::Capture screen = vorlane::testing::Capture::OfScreen();
	EXPECT_NE(screen.At(int32(edge.x), int32(edge.y)), screen.At(int32(inside.x), int32(inside.y)));
}
