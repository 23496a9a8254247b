// Courier: the "Message" row of controls, the names in the form's tree as
// renames and deletions leave them, the defines and SetMessage lines a save
// writes, and the names it refuses.
#include "addons/AddOnFormFixture.h"

#include <Courier.h>

#include <Box.h>
#include <Button.h>
#include <CheckBox.h>
#include <StringView.h>
#include <View.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using codegentest::LinesStartingWith;

namespace {

// Each test places controls on a form, edits their "Message" rows, saves, and compares the text of
// the files written. The helpers read those files, so they show the state of the last Save and not
// later edits. Two orders meet here: defines and the form's tree run from the newest entry to the
// oldest, while the SetMessage lines follow the controls in the constructor.
class Courier : public AddOnFormTest {
protected:
	// What the header holds between the guard and the class head.
	std::string BeforeClass() const
	{
		const std::string header = Saved("Base.h");
		const std::string guard = "#define _VORLANE_FORM_BASE_\n";
		// Skips the guard line with its newline, so an empty result means that the class head
		// follows the guard directly.
		const size_t start = header.find(guard) + guard.size();
		return header.substr(start, header.find("class FormBase") - start);
	}

	std::vector<std::string> MessageLines() const
	{
		std::vector<std::string> lines;
		// Constructor statements are indented by one tab; the filter keeps their order in the
		// file.
		for (const std::string& line : LinesStartingWith(Saved("Base.cpp"), "\t")) {
			if (line.find("SetMessage") != std::string::npos)
				lines.push_back(line);
		}
		return lines;
	}
};

}


TEST_F(Courier, ConstantsAreNumberedFrom1000NewestFirstAndThePlatformsAreNotDefined)
{
	BButton* a = AddButton(NULL, BRect(10, 10, 80, 34), "a");
	BButton* ok = AddButton(NULL, BRect(10, 40, 80, 64), "ok");
	BButton* c = AddButton(NULL, BRect(10, 70, 80, 94), "c");
	EXPECT_EQ(Row(a, "Message"), "");
	Edit(a, "Message", "A");
	Edit(ok, "Message", "B_OK");
	Edit(c, "Message", "C");
	EXPECT_EQ(Row(c, "Message"), "C");
	Save();
	// C was entered last and gets 1000. B_OK is passed over without using up a number, so A gets
	// 1001.
	EXPECT_EQ(BeforeClass(), "\n// Messages\n#define C 1000\n#define A 1001\n\n");
	EXPECT_EQ(MessageLines(), (std::vector<std::string>{
		"\ta->SetMessage( new BMessage( A ) );",
		"\tok->SetMessage( new BMessage( B_OK ) );",
		"\tc->SetMessage( new BMessage( C ) );"}));
	// The SetMessage line must come after the assignment, because it uses the pointer set there.
	EXPECT_NE(Saved("Base.cpp").find("\tok = (BButton*)FindView(\"ok\");\n"
		"\tok->SetMessage( new BMessage( B_OK ) );\n"), std::string::npos);
	EXPECT_EQ(InfoBlock(), "<FORM>\n<MESSAGES>\n<c NAME=\"C\"/>\n<ok NAME=\"B_OK\"/>\n"
		"<a NAME=\"A\"/>\n</MESSAGES>\n</FORM>\n");

	// Only the platform's constants: the block without defines.
	Edit(a, "Message", "");
	Edit(c, "Message", "");
	Save();
	EXPECT_EQ(BeforeClass(), "\n// Messages\n\n");
	// None at all: no block, though "MESSAGES" stays.
	Edit(ok, "Message", "");
	Save();
	EXPECT_EQ(BeforeClass(), "");
	EXPECT_TRUE(MessageLines().empty());
	EXPECT_EQ(InfoBlock(), "<FORM>\n<MESSAGES/>\n</FORM>\n");
}


TEST_F(Courier, AConstantSentByTwoControlsIsDefinedOnce)
{
	Edit(AddButton(NULL, BRect(10, 10, 80, 34), "go"), "Message", "MSG_GO");
	Edit(AddButton(NULL, BRect(10, 40, 80, 64), "start"), "Message", "MSG_GO");
	Edit(AddButton(NULL, BRect(10, 70, 80, 94), "stop"), "Message", "MSG_STOP");
	Save();
	// Newest first, the entries are MSG_STOP, MSG_GO and MSG_GO again. The repeat adds no define
	// and takes no number, yet all three controls keep their SetMessage line.
	EXPECT_EQ(BeforeClass(), "\n// Messages\n#define MSG_STOP 1000\n#define MSG_GO 1001\n\n");
	EXPECT_EQ(MessageLines().size(), 3u);
}


TEST_F(Courier, NamesFollowRenamesAndGoWithTheirControls)
{
	BButton* button = AddButton(NULL, BRect(10, 10, 80, 34), "bOK");
	Edit(button, "Message", "MSG_OK");
	// The test goes on with the view Rename returns and leaves the old pointer alone.
	BView* renamed = Rename(button, "bSend");
	ASSERT_NE(renamed, nullptr);
	EXPECT_EQ(Row(renamed, "Message"), "MSG_OK");

	BBox* box = AddBox(BRect(10, 50, 200, 150), "group");
	Edit(AddButton(box, BRect(5, 5, 60, 25), "inner"), "Message", "MSG_INNER");
	Delete(box);
	Save();
	// The constant of the control inside the deleted box is still defined, and
	// no control sends it.
	EXPECT_EQ(BeforeClass(), "\n// Messages\n#define MSG_INNER 1000\n#define MSG_OK 1001\n\n");
	EXPECT_EQ(MessageLines(), (std::vector<std::string>{
		"\tbSend->SetMessage( new BMessage( MSG_OK ) );"}));

	// A control placed under that name is new and sends nothing.
	BCheckBox* placed = new BCheckBox(BRect(10, 50, 80, 70), "inner", "Inner", NULL);
	Place(placed);
	EXPECT_EQ(Row(placed, "Message"), "");
	Delete(renamed);
	Save();
	// The entry left by the deleted "inner" would still show here if placing a control under that
	// name had not dropped it.
	EXPECT_EQ(InfoBlock(), "<FORM>\n<MESSAGES/>\n</FORM>\n");
}


TEST_F(Courier, OnlyInvokersHaveAMessageRow)
{
	EXPECT_EQ(Row(AddButton(NULL, BRect(10, 10, 80, 34), "bOK"), "Message"), "");
	// "(no row)" differs from the empty string, which stands for a row that is there but holds no
	// name.
	EXPECT_EQ(Row(AddBox(BRect(10, 50, 200, 150), "group"), "Message"), "(no row)");
	BStringView* text = new BStringView(BRect(10, 160, 100, 175), "label", "Text");
	window->AddChild(text);
	EXPECT_EQ(Row(text, "Message"), "(no row)");
	EXPECT_EQ(Row(window, "Message"), "(no row)");
}


TEST_F(Courier, RefusedAreNamesTheGeneratedCodeCannotTake)
{
	BButton* button = AddButton(NULL, BRect(10, 10, 80, 34), "bOK");
	// Placed only so that "bCancel" is taken: a constant may not share a name with a control of
	// the form, nor with the button itself.
	AddButton(NULL, BRect(10, 40, 80, 64), "bCancel");
	for (const char* name : {"2FAST", "not valid", "MSG-OK", "MSG\"OK", "a*/b", "class", "new",
			"Grüße", "bCancel", "bOK"})
		EXPECT_NE(MessagePropertyEditor::Refusal(button, name), nullptr) << name;
	// The empty name must pass, since entering it is how a message is removed. Platform constants
	// pass as well, though they are never defined in the header.
	for (const char* name : {"", "MSG_OK", "B_QUIT_REQUESTED", "_private", "x1"})
		EXPECT_EQ(MessagePropertyEditor::Refusal(button, name), nullptr) << name;
}
