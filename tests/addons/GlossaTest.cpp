// Glossa: the "Hint" row of views, the hints in the form's tree as renames and
// deletions leave them, the lines a save writes for them, and the texts it
// refuses or escapes.
#include "addons/AddOnFormFixture.h"

#include <Glossa.h>
#include <InfoTree.h>

#include <Box.h>
#include <Button.h>
#include <View.h>
#include <Window.h>

#include <gtest/gtest.h>

#include <string>

using codegentest::LinesStartingWith;

namespace {

class Glossa : public AddOnFormTest {
protected:
	std::vector<std::string> TipLines() const
	{
		return LinesStartingWith(Saved("Base.cpp"), "\tWisp::");
	}

	bool IncludesToolTip() const
	{
		return Saved("Base.cpp").find("#include \"ToolTip.h\"\n") != std::string::npos;
	}
};

}


TEST_F(Glossa, AHintIsEditedInTheTreeAndSavedAsATipAfterItsViewsLine)
{
	BButton* button = AddButton(NULL, BRect(10, 10, 80, 34), "bOK");
	EXPECT_EQ(Row(button, "Hint"), "");
	Edit(button, "Hint", "Closes the window");
	EXPECT_EQ(Row(button, "Hint"), "Closes the window");
	Save();
	EXPECT_EQ(InfoBlock(),
		"<FORM>\n<HINTS>\n<bOK TEXT=\"Closes the window\"/>\n</HINTS>\n</FORM>\n");
	const std::string source = Saved("Base.cpp");
	EXPECT_NE(source.find("#include \"Form.frm\"\n#include \"ToolTip.h\"\n\n"), std::string::npos)
		<< source;
	EXPECT_NE(source.find("\tbOK = (BButton*)FindView(\"bOK\");\n"
		"\tWisp::ToolTip().SetTip(bOK,\"Closes the window\");\n"), std::string::npos) << source;

	// Emptied, the last hint takes the include line with it; "HINTS" stays.
	Edit(button, "Hint", "");
	EXPECT_EQ(Row(button, "Hint"), "");
	Save();
	EXPECT_EQ(InfoBlock(), "<FORM>\n<HINTS/>\n</FORM>\n");
	EXPECT_FALSE(IncludesToolTip());
	EXPECT_TRUE(TipLines().empty());
}


TEST_F(Glossa, AnEmptyHintOnAViewWithoutOneMakesOnlyTheGroup)
{
	BButton* button = AddButton(NULL, BRect(10, 10, 80, 34), "bOK");
	Save();
	EXPECT_EQ(InfoBlock(), "(no block)");
	Edit(button, "Hint", "");
	Save();
	EXPECT_EQ(InfoBlock(), "<FORM>\n<HINTS/>\n</FORM>\n");
	EXPECT_FALSE(IncludesToolTip());
}


TEST_F(Glossa, HintsFollowRenamesAndGoWithTheirViews)
{
	BButton* button = AddButton(NULL, BRect(10, 10, 80, 34), "bOK");
	Edit(button, "Hint", "Sends");
	BView* renamed = Rename(button, "bSend");
	ASSERT_NE(renamed, nullptr);
	EXPECT_EQ(Row(renamed, "Hint"), "Sends");

	BBox* box = AddBox(BRect(10, 50, 200, 150), "group");
	BButton* inner = AddButton(box, BRect(5, 5, 60, 25), "inner");
	Edit(box, "Hint", "The group");
	Edit(inner, "Hint", "Inside");
	Save();
	EXPECT_EQ(TipLines(), (std::vector<std::string>{"\tWisp::ToolTip().SetTip(bSend,\"Sends\");",
		"\tWisp::ToolTip().SetTip(group,\"The group\");",
		"\tWisp::ToolTip().SetTip(inner,\"Inside\");"}));

	// Only the deleted view's own hint goes; the one inside it stays in the
	// tree and the form file, and gives no tip.
	Delete(box);
	Save();
	EXPECT_EQ(InfoBlock(), "<FORM>\n<HINTS>\n<inner TEXT=\"Inside\"/>\n<bSend TEXT=\"Sends\"/>\n"
		"</HINTS>\n</FORM>\n");
	EXPECT_EQ(TipLines(), (std::vector<std::string>{"\tWisp::ToolTip().SetTip(bSend,\"Sends\");"}));
	EXPECT_TRUE(IncludesToolTip()) << "the group has children";

	// The hint left behind never becomes another view's: not one placed under
	// its name, nor one renamed to it.
	BButton* placed = new BButton(BRect(10, 50, 80, 74), "inner", "New", NULL);
	Place(placed);
	EXPECT_EQ(Row(placed, "Hint"), "");
	Edit(placed, "Hint", "Placed");
	Delete(placed);
	Edit(renamed, "Hint", "Sends");
	BBox* second = AddBox(BRect(10, 50, 200, 150), "second");
	Edit(AddButton(second, BRect(5, 5, 60, 25), "left"), "Hint", "Left behind");
	Delete(second);
	renamed = Rename(renamed, "left");
	EXPECT_EQ(Row(renamed, "Hint"), "Sends");
	Save();
	EXPECT_EQ(InfoBlock(), "<FORM>\n<HINTS>\n<left TEXT=\"Sends\"/>\n</HINTS>\n</FORM>\n");
}


TEST_F(Glossa, OnlyViewsInAWindowWithATreeHaveAHintRow)
{
	EXPECT_EQ(Row(window, "Hint"), "(no row)") << "the window itself";
	BView* loose = new BView(BRect(0, 0, 10, 10), "loose", B_FOLLOW_NONE, 0);
	EXPECT_EQ(Row(loose, "Hint"), "(no row)");
	delete loose;

	BWindow* plain = new BWindow(BRect(0, 0, 100, 100), "plain", B_TITLED_WINDOW, 0);
	BButton* button = new BButton(BRect(10, 10, 80, 34), "bOK", "OK", NULL);
	plain->AddChild(button);
	EXPECT_EQ(Row(button, "Hint"), "(no row)");
	plain->Quit();
}


TEST(GlossaTexts, RefusedAreTheTextsTheFormFileCannotKeep)
{
	for (const char* text : {"Say \"hi\"", "two\nlines", "carriage\rreturn", "ends */ here",
			"opens /* here"})
		EXPECT_NE(HintPropertyEditor::Refusal(text), nullptr) << text;
	for (const char* text : {"", "a/b", "*", "/", "C:\\Temp", "\\o/", "tab\there", "What?" "?!",
			"Grüße, 挨拶"})
		EXPECT_EQ(HintPropertyEditor::Refusal(text), nullptr) << text;
}


TEST(GlossaTexts, TipTextsAreEscapedToHoldEveryCharacter)
{
	struct Case {
		const char* text;
		const char* written;
	} cases[] = {
		{"Closes the window", "Closes the window"},
		{"C:\\Temp\\", "C:\\\\Temp\\\\"},
		{"\\o/", "\\\\o/"},
		{"a \"b\"", "a \\\"b\\\""},
		// Apart, so that this file holds no trigraph either.
		{"What?" "?!", "What?\\?!"},
		{"???", "?\\?\\?"},
		{"tab\tand\x01" "7", "tab\\011and\\0017"},
		{"Grüße", "Grüße"},
	};
	for (const Case& c : cases)
		EXPECT_EQ(HintCodeGenerator::Escaped(c.text), c.written) << c.text;
}
