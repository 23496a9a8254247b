// The generated code is real code: a form placed through the design surface is
// saved, its base class and skeleton are compiled with a small main against the
// built headers and libVorlane, and the program rebuilds the window from the
// archive with every member bound to a view of its class.
#include "scenarios/codegen_scenario.h"

#include <FormFile.h>

#include <Box.h>
#include <Button.h>
#include <View.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

using codegentest::LinesStartingWith;
using codegentest::ReadWhole;
using codegentest::TempDirectory;
using codegentest::WriteWhole;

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


std::string
Quoted(const std::string& text)
{
	return "'" + text + "'";
}


// The compiler and flags a developer's build uses against the built tree.
std::string
CompileCommand(const std::string& folder, const char* form)
{
	std::string command = Quoted(VORLANE_CXX_COMPILER)
		+ " -std=c++20 -Wall -Wextra -Werror -Wno-multichar";
	std::istringstream includes(VORLANE_INCLUDE_DIRS);
	for (std::string dir; std::getline(includes, dir, ':');)
		command += " -I" + Quoted(dir);
	command += " -o " + Quoted(folder + "/program");
	for (const std::string& source : {std::string("main.cpp"), std::string(form) + "Base.cpp",
			std::string(form) + ".cpp"})
		command += " " + Quoted(folder + "/" + source);
	const std::string library = VORLANE_LIBRARY;
	const std::string libraryFolder = library.substr(0, library.rfind('/'));
	command += " " + Quoted(library) + " -Wl,-rpath," + Quoted(libraryFolder) + " "
		+ VORLANE_LINK_FLAGS + " -pthread";
	return command + " > " + Quoted(folder + "/compile.log") + " 2>&1";
}

}


class GeneratedCode : public codegenscenario::SaveTest {};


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
	EXPECT_EQ(declared, (std::vector<std::string>{"BBox BBox1", "BCheckBox BCheckBox1",
		"BTextControl BTextControl1", "BButton BButton1", "BButton BButton2", "BView canvas",
		"BButton inner"}));

	WriteWhole(directory.File("main.cpp"), MainSource("Login", members));
	const std::string compile = CompileCommand(directory.Path(), "Login");
	ASSERT_EQ(std::system(compile.c_str()), 0) << compile << "\n"
		<< ReadWhole(directory.File("compile.log"));
	const std::string run = "timeout 60 " + Quoted(directory.File("program")) + " > "
		+ Quoted(directory.File("output")) + " 2>&1";
	ASSERT_EQ(std::system(run.c_str()), 0) << ReadWhole(directory.File("output"));

	// Every member is bound to a view of its class, where the form put it. The
	// private box is no part of the archive, so its named child is not rebuilt
	// and its member is null.
	EXPECT_EQ(ReadWhole(directory.File("output")),
		"status 0\n"
		"BBox1 BBox BBox1 (window) -\n"
		"BCheckBox1 BCheckBox BCheckBox1 BBox1 Check box\n"
		"BTextControl1 BTextControl BTextControl1 BBox1 Label\n"
		"BButton1 BButton BButton1 (window) Button\n"
		"BButton2 BButton BButton2 (window) Button\n"
		"canvas BView canvas (window) -\n"
		"inner null\n"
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
	file.resize(ConvertFormLiterals(file.data(), file.size(), NULL));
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
