// The generated code is real code: a form placed through the design surface and
// edited in the inspector is saved, its base class and skeleton are compiled
// with a small main against the built headers and libVorlane, and the program
// rebuilds the window from the archive with every member bound to a view of its
// class.
#include "scenarios/GeneratedProgram.h"
#include "scenarios/InspectorScenario.h"

#include "AddOns.h"

#include <FormFile.h>
#include <InfoTree.h>

#include <Bitmap.h>
#include <Box.h>
#include <Button.h>
#include <TextControl.h>
#include <TranslationUtils.h>
#include <View.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using codegentest::LinesStartingWith;
using codegentest::ReadWhole;
using codegentest::TempDirectory;
using codegentest::WriteWhole;
using generatedprogram::CompileCommand;
using generatedprogram::Quoted;
using generatedprogram::RunProgram;

namespace {

// One member of the generated base class, from its declaration line.
struct Member {
	std::string className;
	std::string name;
};


std::vector<Member>
DeclaredMembers(const std::string& header)
{
	std::vector<Member> members;
	for (const std::string& line : LinesStartingWith(header, "\t")) {
		size_t star = line.find("* ");
		if (star == std::string::npos || line.back() != ';')
			continue;
		members.push_back({line.substr(1, star - 1),
			line.substr(star + 2, line.size() - star - 3)});
	}
	return members;
}


// A main that builds the developer's window and prints, per member, its class
// by the run-time type, its name, its parent and its label, then the window's
// title and frame.
std::string
MainSource(const char* form, const std::vector<Member>& members)
{
	std::ostringstream text;
	text << "#include <Application.h>\n"
		"#include <Control.h>\n"
		"#include <cstdio>\n"
		"#include <typeinfo>\n"
		"#include \"" << form << ".h\"\n"
		"\n"
		"extern status_t " << form << "Status;\n"
		"\n"
		"static void Print(const char* member, BView* view)\n"
		"{\n"
		"\tif (view == NULL) {\n"
		"\t\tprintf(\"%s null\\n\", member);\n"
		"\t\treturn;\n"
		"\t}\n"
		"\tconst char* name = typeid(*view).name();\n"
		"\twhile (*name != '\\0' && *name < 'A')\n"
		"\t\tname++;\n"
		"\tBControl* control = dynamic_cast<BControl*>(view);\n"
		"\tprintf(\"%s %s %s %s %s\\n\", member, name, view->Name(),\n"
		"\t\tview->Parent() != NULL ? view->Parent()->Name() : \"(window)\",\n"
		"\t\tcontrol != NULL ? control->Label() : \"-\");\n"
		"}\n"
		"\n"
		"int main()\n"
		"{\n"
		"\tBApplication application(\"application/x-vnd.vorlane-generated-test\");\n"
		"\t" << form << "* window = new " << form << "();\n"
		"\tprintf(\"status %d\\n\", (int)" << form << "Status);\n";
	for (const Member& member : members)
		text << "\tPrint(\"" << member.name << "\", window->" << member.name << ");\n";
	text << "\tBRect frame = window->Frame();\n"
		"\tprintf(\"window %s %g %g %g %g\\n\", window->Title(), frame.left, frame.top,\n"
		"\t\tframe.right, frame.bottom);\n"
		"\twindow->Quit();\n"
		"\treturn 0;\n"
		"}\n";
	return text.str();
}

}


class GeneratedCode : public inspectorscenario::InspectorTest {
protected:
	// As the designer, and vorlane-gen, load them: the files of a save are the
	// ones vorlane-gen writes.
	static void SetUpTestSuite()
	{
		LoadAddOns(VORLANE_BUILD_ADDON_DIR);
		InspectorTest::SetUpTestSuite();
	}

	// Compiles the form's classes with a main that prints every member, and
	// runs the program, whose output goes to the folder's "output".
	void CompileAndRun(const TempDirectory& directory, const std::string& form,
		const std::vector<Member>& members)
	{
		WriteWhole(directory.File("main.cpp"), MainSource(form.c_str(), members));
		const std::string compile = CompileCommand(directory.Path(),
			{"main.cpp", form + "Base.cpp", form + ".cpp"});
		ASSERT_EQ(std::system(compile.c_str()), 0) << compile << "\n"
			<< ReadWhole(directory.File("compile.log"));
		ASSERT_EQ(RunProgram(directory.Path()), 0) << ReadWhole(directory.File("output"));
	}
};


TEST_F(GeneratedCode, FormMadeOnTheDesignSurfaceCompilesAndRebuildsItself)
{
	// A box holding a check box and a text control, and two buttons under it.
	PlaceFromPalette("Box.ini", BPoint(110, 60));
	PlaceFromPalette("CheckBox.ini", BPoint(80, 40));
	PlaceFromPalette("TextControl.ini", BPoint(110, 88));
	PlaceFromPalette("Button.ini", BPoint(60, 150));
	PlaceFromPalette("Button.ini", BPoint(160, 150));

	// No component places a view of a class outside the catalogue, or a private
	// view: they are added as a placement adds its view.
	ASSERT_NE(Named("BBox1"), nullptr);
	ASSERT_EQ(Named("BCheckBox1")->Parent(), Named("BBox1"));
	ASSERT_EQ(Named("BTextControl1")->Parent(), Named("BBox1"));
	Add(new BView(BRect(190, 4, 215, 29), "canvas", B_FOLLOW_NONE, B_WILL_DRAW));
	BBox* group = Add(new BBox(BRect(2, 164, 40, 178), "_group"));
	Add(new BButton(BRect(1, 1, 30, 12), "inner", "Inner", NULL), group);

	TempDirectory directory;
	AnswerSavePanel(directory.Path(), "Login.frm");
	const std::string header = ReadWhole(directory.File("LoginBase.h"));
	ASSERT_FALSE(header.empty()) << "the save wrote LoginBase.h";
	EXPECT_EQ(LinesStartingWith(header, "#include"),
		(std::vector<std::string>{"#include <Window.h>", "#include <Box.h>",
			"#include <CheckBox.h>", "#include <TextControl.h>", "#include <Button.h>"}));
	const std::vector<Member> members = DeclaredMembers(header);
	std::vector<std::string> declared;
	for (const Member& member : members)
		declared.push_back(member.className + " " + member.name);
	// The private box is no part of the archive, so neither is its named child:
	// it gets no member.
	EXPECT_EQ(declared, (std::vector<std::string>{"BBox BBox1", "BCheckBox BCheckBox1",
		"BTextControl BTextControl1", "BButton BButton1", "BButton BButton2",
		"BView canvas"}));

	ASSERT_NO_FATAL_FAILURE(CompileAndRun(directory, "Login", members));

	// Every member is bound to a view of its class, where the form put it.
	EXPECT_EQ(ReadWhole(directory.File("output")),
		"status 0\n"
		"BBox1 BBox BBox1 (window) -\n"
		"BCheckBox1 BCheckBox BCheckBox1 BBox1 Check box\n"
		"BTextControl1 BTextControl BTextControl1 BBox1 Label\n"
		"BButton1 BButton BButton1 (window) Button\n"
		"BButton2 BButton BButton2 (window) Button\n"
		"canvas BView canvas (window) -\n"
		"window Form 420 140 640 320\n");

	// The compiler, reading the form file alone, gives the bytes of the archive
	// that the reader takes from it.
	WriteWhole(directory.File("print.cpp"),
		"#include <cstdio>\n"
		"#include \"Login.frm\"\n"
		"int main()\n"
		"{\n"
		"\treturn fwrite(LoginFrm, 1, sizeof LoginFrm, stdout) == sizeof LoginFrm ? 0 : 1;\n"
		"}\n");
	const std::string compilePrint = Quoted(VORLANE_CXX_COMPILER) + " -Wall -Wextra -Werror -o "
		+ Quoted(directory.File("print")) + " " + Quoted(directory.File("print.cpp")) + " > "
		+ Quoted(directory.File("print.log")) + " 2>&1";
	ASSERT_EQ(std::system(compilePrint.c_str()), 0) << ReadWhole(directory.File("print.log"));
	const std::string print = Quoted(directory.File("print")) + " > "
		+ Quoted(directory.File("array"));
	ASSERT_EQ(std::system(print.c_str()), 0);
	const std::string array = ReadWhole(directory.File("array"));
	std::string file = ReadWhole(directory.File("Login.frm"));
	file.resize(ConvertFormLiterals(file.data(), file.size()).count);
	EXPECT_EQ(array, file) << "the reader and the compiler agree";

	// And those are the bytes of the design window's archive.
	BMessage archive;
	{
		BAutolock lock(form);
		ASSERT_EQ(form->Archive(&archive, true), B_OK);
	}
	archive.AddString("class", "LoginBase");
	std::string flattened(archive.FlattenedSize(), '\0');
	ASSERT_EQ(archive.Flatten(flattened.data(), flattened.size()), B_OK);
	EXPECT_EQ(array, flattened);
}


namespace {

struct ScriptLabel {
	const char* member;
	const char* label;
};

const char* const kScriptTitle = "Gr\u00f6\u00dfe \u2713 \u65e5\u672c\u8a9e \U0001f600";
const ScriptLabel kScriptLabels[] = {
	{"BButton1", "Gr\u00f6\u00dfe \u2713 \u65e5\u672c\u8a9e \U0001f600"},
	{"BCheckBox1", "\u041f\u0440\u0438\u0432\u0435\u0442 \u2605 \U0001f44d"},
	{"BTextControl1", "\u540d\u524d \ud55c\uad6d\uc5b4 \U0001f600"},
};


// A main that builds the window, prints the title and each control's label,
// shows it and writes what it shows to shown.png.
std::string
ShowingMainSource(const char* form)
{
	std::ostringstream text;
	text << "#include <Application.h>\n"
		"#include <Control.h>\n"
		"#include <VirtualInput.h>\n"
		"#include <cstdio>\n"
		"#include \"" << form << ".h\"\n"
		"\n"
		"int main()\n"
		"{\n"
		"\tBApplication application(\"application/x-vnd.vorlane-generated-test\");\n"
		"\t" << form << "* window = new " << form << "();\n"
		"\tprintf(\"%s\\n\", window->Title());\n";
	for (const ScriptLabel& control : kScriptLabels)
		text << "\tprintf(\"%s\\n\", window->" << control.member << "->Label());\n";
	text << "\twindow->Show();\n"
		"\tif (!vorlane::testing::WaitIdle()\n"
		"\t\t|| vorlane::testing::SnapshotWindow(window, \"shown.png\") != B_OK)\n"
		"\t\treturn 1;\n"
		"\twindow->Lock();\n"
		"\twindow->Quit();\n"
		"\treturn 0;\n"
		"}\n";
	return text.str();
}


// Whether the picture holds, inside the rect, the yellow that only an emoji
// brings.
bool
ShowsEmoji(const BBitmap& picture, BRect rect)
{
	const BRect bounds = picture.Bounds();
	for (int32 y = int32(std::max(rect.top, bounds.top)); y <= int32(std::min(rect.bottom,
			bounds.bottom)); y++) {
		for (int32 x = int32(std::max(rect.left, bounds.left)); x <= int32(std::min(rect.right,
				bounds.right)); x++) {
			const uint8* pixel = static_cast<const uint8*>(picture.Bits())
				+ y * picture.BytesPerRow() + x * 4;
			if (pixel[2] > 0xC0 && pixel[1] > 0x90 && pixel[0] < 0x60)
				return true;
		}
	}
	return false;
}

}


TEST_F(GeneratedCode, LabelsInEveryScriptSurviveSavingOpeningAndTheGeneratedCode)
{
	PlaceFromPalette("Button.ini", BPoint(60, 30));
	PlaceFromPalette("CheckBox.ini", BPoint(60, 70));
	PlaceFromPalette("TextControl.ini", BPoint(110, 110));
	std::vector<BRect> frames;
	{
		BAutolock lock(form);
		form->ResizeTo(300, 180);
		for (const ScriptLabel& control : kScriptLabels) {
			BControl* view = dynamic_cast<BControl*>(form->FindView(control.member));
			ASSERT_NE(view, nullptr) << control.member;
			view->SetLabel(control.label);
			if (BTextControl* field = dynamic_cast<BTextControl*>(view))
				field->SetDivider(ceilf(field->StringWidth(control.label)) + 6);
			view->ResizeTo(260, view->Bounds().Height());
			view->MoveTo(10, view->Frame().top);
			frames.push_back(view->Frame());
		}
	}
	Retitle(kScriptTitle);
	{
		// Under the form's lock, as the hint add-on writes: the form's thread
		// records the resize as a step, reading the tree.
		BAutolock lock(form);
		CInfoNode* hints = new CInfoNode(CInfoManager::FindInfo(form), "HINTS");
		(new CInfoNode(hints, "BButton1"))->SetValue("TEXT", kScriptLabels[0].label);
	}

	// The form file holds the labels' bytes as they are, in the archive and
	// in the hints.
	TempDirectory directory;
	AnswerSavePanel(directory.Path(), "Scripts.frm");
	std::string file = ReadWhole(directory.File("Scripts.frm"));
	ASSERT_FALSE(file.empty());
	EXPECT_NE(file.find(std::string("<BButton1 TEXT=\"") + kScriptLabels[0].label + "\"/>"),
		std::string::npos);
	file.resize(ConvertFormLiterals(file.data(), file.size()).count);
	EXPECT_NE(file.find(kScriptTitle), std::string::npos);
	for (const ScriptLabel& control : kScriptLabels)
		EXPECT_NE(file.find(control.label), std::string::npos) << control.member;

	// Opened again, the controls have the same labels.
	CloseForm();
	AnswerOpenPanel(directory.File("Scripts.frm"));
	MoveWindow* opened = OpenedForm(kScriptTitle, BPoint(280, 170));
	ASSERT_NE(opened, nullptr);
	{
		BAutolock lock(opened);
		for (const ScriptLabel& control : kScriptLabels) {
			BControl* view = dynamic_cast<BControl*>(opened->FindView(control.member));
			ASSERT_NE(view, nullptr) << control.member;
			EXPECT_STREQ(view->Label(), control.label);
		}
	}

	// vorlane-gen writes the same files from the form file, that too when asked.
	const std::string generated = directory.File("generated");
	const std::string gen = Quoted(VORLANE_GEN) + " --write-form "
		+ Quoted(directory.File("Scripts.frm"))
		+ " --out " + Quoted(generated) + " > " + Quoted(directory.File("gen.log")) + " 2>&1";
	ASSERT_EQ(std::system(gen.c_str()), 0) << ReadWhole(directory.File("gen.log"));
	for (const char* leaf : {"Scripts.frm", "ScriptsBase.h", "ScriptsBase.cpp"})
		EXPECT_EQ(ReadWhole(generated + "/" + leaf), ReadWhole(directory.File(leaf))) << leaf;

	// The generated code rebuilds the window with the labels, byte for byte,
	// and shows them.
	WriteWhole(directory.File("main.cpp"), ShowingMainSource("Scripts"));
	const std::string compile = CompileCommand(directory.Path(),
		{"main.cpp", "ScriptsBase.cpp", "Scripts.cpp"}, {}, {VORLANE_TESTING_INCLUDE_DIR});
	ASSERT_EQ(std::system(compile.c_str()), 0) << compile << "\n"
		<< ReadWhole(directory.File("compile.log"));
	const std::string run = "cd " + Quoted(directory.Path()) + " && timeout 60 ./program > output"
		" 2>&1";
	ASSERT_EQ(std::system(run.c_str()), 0) << ReadWhole(directory.File("output"));
	std::string expected = std::string(kScriptTitle) + "\n";
	for (const ScriptLabel& control : kScriptLabels)
		expected += std::string(control.label) + "\n";
	EXPECT_EQ(ReadWhole(directory.File("output")), expected);

	std::unique_ptr<BBitmap> shown(BTranslationUtils::GetBitmapFile(
		directory.File("shown.png").c_str()));
	ASSERT_NE(shown, nullptr);
	for (size_t index = 0; index < frames.size(); index++)
		EXPECT_TRUE(ShowsEmoji(*shown, frames[index])) << kScriptLabels[index].member;
}


TEST_F(GeneratedCode, ShowsWhatTheInspectorChanged)
{
	PlaceFromPalette("Button.ini", BPoint(100, 60));
	Settle();
	EditRow("_label", "Sign in");
	Settle();
	EditRow("_name", "signIn");
	Settle();
	ClickAt(OnScreen(BPoint(200, 160)));
	Settle();
	EditRow("_title", "Welcome");
	Settle();

	TempDirectory directory;
	AnswerSavePanel(directory.Path(), "Welcome.frm");
	const std::vector<Member> members = DeclaredMembers(ReadWhole(directory.File("WelcomeBase.h")));
	ASSERT_EQ(members.size(), 1u);
	ASSERT_NO_FATAL_FAILURE(CompileAndRun(directory, "Welcome", members));
	EXPECT_EQ(ReadWhole(directory.File("output")),
		"status 0\n"
		"signIn BButton signIn (window) Sign in\n"
		"window Welcome 420 140 640 320\n");
}
