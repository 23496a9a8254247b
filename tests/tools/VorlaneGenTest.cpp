// vorlane-gen as a build system runs it: its exit status, its one-line messages
// and the files it writes.
#include <FormFile.h>
#include <FormSave.h>
#include <InfoTree.h>

#include "codegen/CodegenTestSupport.h"

#include <Button.h>
#include <Message.h>
#include <Window.h>

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using codegentest::LinesStartingWith;
using codegentest::ReadWhole;
using codegentest::TempDirectory;
using codegentest::WriteWhole;

namespace {

struct Outcome {
	int status;
	std::string out;
	std::string err;
};


Outcome
Generate(const std::string& arguments, const TempDirectory& scratch)
{
	const std::string out = scratch.File("stdout");
	const std::string err = scratch.File("stderr");
	const std::string command = std::string("'") + VORLANE_GEN + "' " + arguments + " > '"
		+ out + "' 2> '" + err + "'";
	int status = std::system(command.c_str());
	return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadWhole(out), ReadWhole(err)};
}


int
LineCount(const std::string& text)
{
	int lines = 0;
	for (char c : text)
		lines += c == '\n';
	return lines;
}


// A form file as the designer writes it: a window holding the button bOK, and
// what else the test adds to its archive and tree.
void
WriteLoginForm(const std::string& folder, const BMessage* extraView = NULL,
	CInfoNode* info = NULL)
{
	BWindow* window = new BWindow(BRect(100, 100, 300, 200), "Login", B_TITLED_WINDOW, 0);
	window->AddChild(new BButton(BRect(10, 10, 80, 34), "bOK", "OK", NULL));
	FormContent form;
	form.name = "login";
	form.directory = folder;
	ASSERT_EQ(ArchiveForm(window, info, &form), B_OK);
	window->Quit();
	form.archive.RemoveName("_name");
	if (extraView != NULL)
		form.archive.AddMessage("_views", extraView);
	std::string path;
	std::string reason;
	ASSERT_EQ(SaveFormFiles(NULL, form, kSaveFormFile, &path, &reason), B_OK) << reason;
}

}


TEST(VorlaneGen, HelpAndVersion)
{
	TempDirectory scratch;
	Outcome help = Generate("--help", scratch);
	EXPECT_EQ(help.status, 0);
	EXPECT_EQ(help.out.find("Usage: vorlane-gen [OPTION]... FORM.frm\n"), 0u) << help.out;
	for (const char* option : {"--out DIR", "--write-form", "--help", "--version"})
		EXPECT_NE(help.out.find("\n  " + std::string(option) + " "), std::string::npos) << option;
	EXPECT_EQ(help.err, "");

	Outcome version = Generate("--version", scratch);
	EXPECT_EQ(version.status, 0);
	EXPECT_EQ(version.out, std::string("vorlane-gen ") + VORLANE_VERSION + "\n");
}


TEST(VorlaneGen, RefusesWhatIsNoFormWithOneLine)
{
	TempDirectory scratch;
	WriteWhole(scratch.File("other.frm"), "#include <stdio.h>\nint main() { return 0; }\n");
	WriteLoginForm(scratch.Path());
	const std::string login = ReadWhole(scratch.File("login.frm"));
	WriteWhole(scratch.File("cut.frm"), login.substr(0, login.size() / 2));
	struct Case {
		std::string arguments;
		int status;
		std::string words;
	} cases[] = {
		{"'" + scratch.File("missing.frm") + "'", 1,
			scratch.File("missing.frm") + " cannot be read: No such file or directory"},
		{"'" + scratch.Path() + "'", 1, "cannot be read: Is a directory"},
		{"'" + scratch.File("other.frm") + "'", 1,
			scratch.File("other.frm") + " is not a Vorlane form"},
		{"'" + scratch.File("cut.frm") + "'", 1, scratch.File("cut.frm") + " is truncated"},
		{"", 2, "no form file given"},
		{"--bogus", 2, "unknown option --bogus"},
		{"'" + scratch.File("other.frm") + "' --out", 2, "--out needs DIR"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.arguments);
		Outcome run = Generate(c.arguments, scratch);
		EXPECT_EQ(run.status, c.status);
		EXPECT_EQ(LineCount(run.err), 1) << run.err;
		EXPECT_EQ(run.err.find("vorlane-gen: "), 0u) << run.err;
		EXPECT_NE(run.err.find(c.words), std::string::npos) << run.err;
		EXPECT_EQ(run.out, "");
	}
	EXPECT_EQ(scratch.Entries(), (std::vector<std::string>{"cut.frm", "login.frm", "other.frm",
		"stderr", "stdout"})) << "nothing was written for a file that is no form";
}


// A build step: the class files come out, the form file is read and left alone,
// and a second run writes the same files.
TEST(VorlaneGen, WritesTheClassFilesAndLeavesTheFormAlone)
{
	TempDirectory scratch;
	TempDirectory forms;
	CInfoNode tree(NULL, "FORM");
	CInfoNode* hints = new CInfoNode(&tree, "HINTS");
	(new CInfoNode(hints, "bOK"))->SetValue("TEXT", "Closes");
	(new CInfoNode(hints, "bCancel"))->SetValue("TEXT", "Stays");
	WriteLoginForm(forms.Path(), NULL, &tree);
	const std::string form = ReadWhole(forms.File("login.frm"));
	const std::string out = scratch.File("generated");

	Outcome run = Generate("'" + forms.File("login.frm") + "' --out '" + out + "'", scratch);
	ASSERT_EQ(run.status, 0) << run.err;
	EXPECT_EQ(run.err, "");
	const std::vector<std::string> classFiles = {"login.cpp", "login.h", "loginBase.cpp",
		"loginBase.h"};
	EXPECT_EQ(TempDirectory::EntriesOf(out), classFiles);
	// The catalogue was read: the button's include line is there.
	const std::string header = ReadWhole(out + "/loginBase.h");
	EXPECT_NE(header.find("#include <Window.h>\n#include <Button.h>\n"), std::string::npos)
		<< header;
	EXPECT_NE(header.find("\tBButton* bOK;\n"), std::string::npos) << header;
	EXPECT_NE(ReadWhole(out + "/loginBase.cpp").find("\tbOK = (BButton*)FindView(\"bOK\");\n"),
		std::string::npos);
	EXPECT_EQ(forms.Entries(), std::vector<std::string>{"login.frm"});
	EXPECT_EQ(ReadWhole(forms.File("login.frm")), form) << "the form file is never written";

	std::vector<std::string> first;
	for (const std::string& leaf : classFiles)
		first.push_back(ReadWhole(out + "/" + leaf));
	run = Generate("'" + forms.File("login.frm") + "' --out '" + out + "'", scratch);
	ASSERT_EQ(run.status, 0) << run.err;
	for (size_t index = 0; index < classFiles.size(); index++)
		EXPECT_EQ(ReadWhole(out + "/" + classFiles[index]), first[index]) << classFiles[index];
	EXPECT_EQ(ReadWhole(forms.File("login.frm")), form);

	// Asked for, the form file is written as the designer's Save writes it: the
	// same archive, the tree read and written again.
	run = Generate("--write-form '" + forms.File("login.frm") + "' --out '" + out + "'",
		scratch);
	ASSERT_EQ(run.status, 0) << run.err;
	const std::string written = ReadWhole(out + "/login.frm");
	EXPECT_EQ(written.substr(0, written.find("/* FORM INFO")), form.substr(0, form.find("/* FORM INFO")));
	EXPECT_NE(written.find("<bOK TEXT=\"Closes\"/>\n<bCancel TEXT=\"Stays\"/>\n"),
		std::string::npos) << written;
	EXPECT_NE(form.find("<bCancel TEXT=\"Stays\"/>\n<bOK TEXT=\"Closes\"/>\n"),
		std::string::npos) << form;
}


// A view of a class this process cannot build is named once on standard error,
// and keeps its member and its children's, from the archive as it is.
TEST(VorlaneGen, KeepsViewsWhoseClassCannotBeBuilt)
{
	TempDirectory scratch;
	TempDirectory forms;
	BMessage knob;
	knob.AddString("class", "ns::Knob");
	knob.AddString("_name", "knob");
	BMessage inner;
	ASSERT_EQ(BButton(BRect(0, 0, 40, 20), "inner", "In", NULL).Archive(&inner, true), B_OK);
	knob.AddMessage("_views", &inner);
	BMessage second(knob);
	second.ReplaceString("_name", "otherKnob");
	second.RemoveName("_views");
	knob.AddMessage("_views", &second);
	WriteLoginForm(forms.Path(), &knob);
	const std::string form = ReadWhole(forms.File("login.frm"));

	Outcome run = Generate("'" + forms.File("login.frm") + "'", scratch);
	ASSERT_EQ(run.status, 0) << run.err;
	EXPECT_EQ(LineCount(run.err), 1) << run.err;
	EXPECT_NE(run.err.find("ns::Knob"), std::string::npos) << run.err;
	EXPECT_EQ(LinesStartingWith(ReadWhole(forms.File("loginBase.h")), "\t"),
		(std::vector<std::string>{"\tBButton* bOK;", "\tns::Knob* knob;", "\tBButton* inner;",
			"\tns::Knob* otherKnob;", "\tloginBase();"}));
	EXPECT_NE(ReadWhole(forms.File("loginBase.cpp")).find("\tknob = (ns::Knob*)FindView(\"knob\");\n"),
		std::string::npos);
	EXPECT_EQ(ReadWhole(forms.File("login.frm")), form);

	run = Generate("--write-form '" + forms.File("login.frm") + "' --out '" + scratch.File("out")
		+ "'", scratch);
	ASSERT_EQ(run.status, 0) << run.err;
	BMessage archive;
	std::unique_ptr<CInfoNode> info;
	ASSERT_EQ(LoadFormFile(scratch.File("out/login.frm").c_str(), &archive, &info), B_OK);
	BMessage view;
	ASSERT_EQ(archive.FindMessage("_views", 1, &view), B_OK) << "the knob is kept";
	EXPECT_STREQ(view.GetString("class"), "ns::Knob");
	EXPECT_EQ(ReadWhole(scratch.File("out/login.frm")), form);
}
