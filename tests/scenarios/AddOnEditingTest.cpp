// The add-ons Glossa, Courier and Girder loaded as the designer loads them, and
// used through the inspector as a user uses them: hints, message names and
// frames typed into their rows, saved, and compiled into a program that has
// them; texts the form cannot keep refused with an alert; and the form's tree
// kept in step with renames and deletions across a save and an open.
#include "scenarios/GeneratedProgram.h"
#include "scenarios/InspectorScenario.h"

#include "AddOns.h"

#include <Box.h>
#include <InfoTree.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

using codegentest::LinesStartingWith;
using codegentest::ReadWhole;
using codegentest::TempDirectory;
using codegentest::WriteWhole;
using namespace inspectorscenario;

namespace {

// Typed as a user types it; the program must show it as it is. Its two
// question marks are apart here, where they would make a trigraph.
const char kSignInHint[] = "Signs you in \\o/ (C:\\Temp) ?" "?!";


class AddOnEditing : public InspectorTest {
protected:
	static void SetUpTestSuite()
	{
		// As the host does, before it builds the toolbar.
		LoadAddOns(VORLANE_BUILD_ADDON_DIR);
		InspectorTest::SetUpTestSuite();
	}

	// Every row in sight, as a user enlarges the inspector to see them all.
	void SetUp() override
	{
		InspectorTest::SetUp();
		InspectorWindow* window = inspector;
		ASSERT_NE(window, nullptr);
		{
			BAutolock lock(window);
			window->ResizeTo(392, 600);
		}
		ASSERT_TRUE(input::WaitIdle());
	}

	// Clicks the view, which selects it, and waits for its rows.
	void Select(const char* name)
	{
		BView* view = Named(name);
		ASSERT_NE(view, nullptr) << name;
		ClickAt(CentreOnScreen(view));
		Settle();
		ASSERT_EQ(Inspected(), Named(name));
	}

	void EditAndSettle(const char* row, const char* text)
	{
		EditRow(row, text);
		Settle();
	}

	// The lines of the saved form file's FORM INFO block, sorted: reading a
	// tree reverses its lists.
	static std::vector<std::string> InfoLines(const std::string& formFile)
	{
		const std::string form = ReadWhole(formFile);
		const size_t start = form.find("/* FORM INFO\n");
		std::vector<std::string> lines;
		if (start == std::string::npos)
			return lines;
		std::istringstream block(form.substr(start));
		for (std::string line; std::getline(block, line);)
			lines.push_back(line);
		std::sort(lines.begin(), lines.end());
		return lines;
	}
};


// Builds the developer's window and prints what its controls have: the
// constants, the messages they send, their tips as the pointer rests on them,
// and the frame of the first.
const char kMainSource[] =
	"#include <Application.h>\n"
	"#include <Button.h>\n"
	"#include <cstdio>\n"
	"#include <initializer_list>\n"
	"#include \"support/RestingTip.h\"\n"
	"#include \"Panel.h\"\n"
	"\n"
	"int main()\n"
	"{\n"
	"\tBApplication application(\"application/x-vnd.vorlane-add-ons-test\");\n"
	"\tPanel* window = new Panel();\n"
	"\tprintf(\"MSG_SIGN_IN %d MSG_LEAVE %d\\n\", MSG_SIGN_IN, MSG_LEAVE);\n"
	"\tfor (BButton* button : {window->BButton1, window->BButton2}) {\n"
	"\t\tconst BMessage* message = button->Message();\n"
	"\t\tprintf(\"%s sends %d\\n\", button->Name(), message != NULL ? (int)message->what : -1);\n"
	"\t}\n"
	"\tconst BRect frame = window->BButton1->Frame();\n"
	"\tprintf(\"BButton1 at (%g,%g)-(%g,%g)\\n\", frame.left, frame.top, frame.right,"
	" frame.bottom);\n"
	"\twindow->Show();\n"
	"\tfor (BButton* button : {window->BButton1, window->BButton2})\n"
	"\t\tprintf(\"%s tip: %s\\n\", button->Name(),"
	" testsupport::TipAfterResting(button).c_str());\n"
	"\twindow->Lock();\n"
	"\twindow->Quit();\n"
	"\treturn 0;\n"
	"}\n";

}


TEST_F(AddOnEditing, HintsMessagesAndAFrameTypedInTheInspectorAreInTheProgram)
{
	PlaceFromPalette("Button.ini", BPoint(60, 40));
	Settle();
	// The frame as four numbers, after the view's own fields and the hint.
	EXPECT_EQ(RowIndex("_frame"), -1);
	std::vector<std::string> names = RowNames();
	ASSERT_GE(names.size(), 6u);
	EXPECT_EQ(std::vector<std::string>(names.end() - 6, names.end()),
		(std::vector<std::string>{"Hint", "Top", "Left", "Width", "Height", "Message"}));

	EditAndSettle("Hint", kSignInHint);
	EXPECT_EQ(ValueOf("Hint"), kSignInHint);
	EditAndSettle("Message", "MSG_SIGN_IN");
	EXPECT_EQ(ValueOf("Message"), "MSG_SIGN_IN");
	EditAndSettle("Left", "20");
	EditAndSettle("Top", "30");
	EditAndSettle("Width", "90");
	EditAndSettle("Height", "26");
	EXPECT_EQ(FrameOf(Named("BButton1")), BRect(20, 30, 110, 56));
	EXPECT_EQ(ValueOf("Width"), "90");

	PlaceFromPalette("Button.ini", BPoint(150, 130));
	Settle();
	EditAndSettle("Hint", "Leaves");
	EditAndSettle("Message", "MSG_LEAVE");

	TempDirectory directory;
	AnswerSavePanel(directory.Path(), "Panel.frm");
	const std::string header = ReadWhole(directory.File("PanelBase.h"));
	EXPECT_NE(header.find("#define _VORLANE_PANEL_BASE_\n\n// Messages\n#define MSG_LEAVE 1000\n"
		"#define MSG_SIGN_IN 1001\n\nclass PanelBase"), std::string::npos) << header;
	const std::string source = ReadWhole(directory.File("PanelBase.cpp"));
	EXPECT_NE(source.find("#include \"Panel.frm\"\n#include \"ToolTip.h\"\n"), std::string::npos);
	EXPECT_NE(source.find("\tBButton1 = (BButton*)FindView(\"BButton1\");\n"
		"\tWisp::ToolTip().SetTip(BButton1,\"Signs you in \\\\o/ (C:\\\\Temp) ?\\?!\");\n"
		"\tBButton1->SetMessage( new BMessage( MSG_SIGN_IN ) );\n"), std::string::npos) << source;

	WriteWhole(directory.File("main.cpp"), kMainSource);
	const std::string compile = generatedprogram::CompileCommand(directory.Path(),
		{"main.cpp", "PanelBase.cpp", "Panel.cpp"}, {},
		{VORLANE_TESTING_INCLUDE_DIR, VORLANE_TESTS_INCLUDE_DIR});
	ASSERT_EQ(std::system(compile.c_str()), 0) << compile << "\n"
		<< ReadWhole(directory.File("compile.log"));
	ASSERT_EQ(generatedprogram::RunProgram(directory.Path()), 0)
		<< ReadWhole(directory.File("output"));
	EXPECT_EQ(ReadWhole(directory.File("output")),
		"MSG_SIGN_IN 1001 MSG_LEAVE 1000\n"
		"BButton1 sends 1001\n"
		"BButton2 sends 1000\n"
		"BButton1 at (20,30)-(110,56)\n"
		"BButton1 tip: " + std::string(kSignInHint) + "\n"
		"BButton2 tip: Leaves\n");
}


TEST_F(AddOnEditing, TextsTheFormCannotKeepAreRefusedAndTheOldValueStays)
{
	PlaceFromPalette("Button.ini", BPoint(60, 40));
	Settle();
	EditAndSettle("Hint", "Old");
	EditAndSettle("Message", "MSG_OLD");

	struct Case {
		const char* row;
		const char* text;
		const char* title;
		const char* words;
	} cases[] = {
		{"Hint", "Say \"hi\"", "Bad Hint", "double quotes"},
		{"Hint", "ends */ here", "Bad Hint", "\"*/\""},
		{"Hint", "opens /* here", "Bad Hint", "\"/*\""},
		{"Message", "not valid", "Bad Message Name", "valid C++ identifiers"},
		{"Message", "2FAST", "Bad Message Name", "valid C++ identifiers"},
		{"Message", "BButton1", "Bad Message Name", "names of components"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.text);
		EXPECT_NE(EditRowIntoAlert(c.row, c.text, c.title).find(c.words), std::string::npos);
		Settle();
		EXPECT_EQ(ValueOf("Hint"), "Old");
		EXPECT_EQ(ValueOf("Message"), "MSG_OLD");
	}
}


TEST_F(AddOnEditing, RenamesAndDeletionsKeepTheFormInfoInStepThroughSaveAndOpen)
{
	PlaceFromPalette("Button.ini", BPoint(45, 20));
	Settle();
	EditAndSettle("Hint", "First");
	EditAndSettle("Message", "MSG_FIRST");
	EditAndSettle("_name", "bFirst");
	EXPECT_EQ(ValueOf("Hint"), "First");
	EXPECT_EQ(ValueOf("Message"), "MSG_FIRST");

	PlaceFromPalette("Box.ini", BPoint(140, 110));
	Settle();
	EditAndSettle("Hint", "Group");
	BBox* box = dynamic_cast<BBox*>(Named("BBox1"));
	ASSERT_NE(box, nullptr);
	// A button inside the box, placed with a click into it.
	PlaceFromPalette("Button.ini", BPoint(140, 110));
	Settle();
	{
		BAutolock lock(form);
		ASSERT_EQ(Named("BButton1")->Parent(), box);
	}
	EditAndSettle("Hint", "Inside");
	EditAndSettle("Message", "MSG_INSIDE");

	// Deleting the box takes its own hint; the button's inside it stay.
	ClickAt(OnScreen(BPoint(75, 150)));
	Settle();
	ASSERT_EQ(Inspected(), Named("BBox1"));
	Key("Delete");
	Settle();
	ASSERT_EQ(Named("BBox1"), nullptr);

	TempDirectory directory;
	AnswerSavePanel(directory.Path(), "Steps.frm");
	const std::vector<std::string> saved = InfoLines(directory.File("Steps.frm"));
	EXPECT_EQ(saved, (std::vector<std::string>{"*/", "/* FORM INFO", "</FORM>", "</HINTS>",
		"</MESSAGES>", "<BButton1 NAME=\"MSG_INSIDE\"/>", "<BButton1 TEXT=\"Inside\"/>", "<FORM>",
		"<HINTS>", "<MESSAGES>", "<bFirst NAME=\"MSG_FIRST\"/>", "<bFirst TEXT=\"First\"/>"}));
	const std::string source = ReadWhole(directory.File("StepsBase.cpp"));
	EXPECT_EQ(LinesStartingWith(source, "\tWisp::"),
		(std::vector<std::string>{"\tWisp::ToolTip().SetTip(bFirst,\"First\");"}));

	// Opened again, the views have what they had, and a save writes it again.
	CloseForm();
	AnswerOpenPanel(directory.File("Steps.frm"));
	ASSERT_NE(OpenedForm("Form", BPoint(200, 170)), nullptr);
	Select("bFirst");
	EXPECT_EQ(ValueOf("Hint"), "First");
	EXPECT_EQ(ValueOf("Message"), "MSG_FIRST");
	Save();
	EXPECT_EQ(InfoLines(directory.File("Steps.frm")), saved);

	// A button placed under the left-behind name starts with nothing.
	PlaceFromPalette("Button.ini", BPoint(150, 130));
	Settle();
	EXPECT_EQ(ValueOf("_name"), "BButton1");
	EXPECT_EQ(ValueOf("Hint"), "");
	EXPECT_EQ(ValueOf("Message"), "");
	Select("bFirst");
	Key("Delete");
	Settle();
	Save();
	EXPECT_EQ(InfoLines(directory.File("Steps.frm")),
		(std::vector<std::string>{"*/", "/* FORM INFO", "</FORM>", "<FORM>", "<HINTS/>",
			"<MESSAGES/>"}));
}
