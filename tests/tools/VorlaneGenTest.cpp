// vorlane-gen as a build system runs it: its exit status, its one-line messages
// and the files it writes.
#include <FormFile.h>

#include "codegen/CodegenTestSupport.h"

#include <Button.h>
#include <Message.h>
#include <Window.h>

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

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


// A form file as the designer writes it: a window holding the button bOK.
void
WriteLoginForm(const std::string& folder)
{
	BWindow* window = new BWindow(BRect(100, 100, 300, 200), "Login", B_TITLED_WINDOW, 0);
	window->AddChild(new BButton(BRect(10, 10, 80, 34), "bOK", "OK", NULL));
	BMessage archive;
	ASSERT_EQ(window->Archive(&archive, true), B_OK);
	window->Quit();
	archive.RemoveName("_name");
	archive.ReplaceString("class", "login");
	archive.AddString("class", "loginBase");
	std::vector<char> bytes(archive.FlattenedSize());
	ASSERT_EQ(archive.Flatten(bytes.data(), bytes.size()), B_OK);
	std::string path;
	std::string reason;
	ASSERT_EQ(SaveFormFile(folder.c_str(), "login", bytes.data(), bytes.size(), NULL, &path,
		&reason), B_OK) << reason;
}

}


TEST(VorlaneGen, HelpAndVersion)
{
	TempDirectory scratch;
	Outcome help = Generate("--help", scratch);
	EXPECT_EQ(help.status, 0);
	EXPECT_EQ(help.out.find("Usage: vorlane-gen FORM.frm [--out DIR]\n"), 0u) << help.out;
	EXPECT_EQ(help.err, "");

	Outcome version = Generate("--version", scratch);
	EXPECT_EQ(version.status, 0);
	EXPECT_EQ(version.out, std::string("vorlane-gen ") + VORLANE_VERSION + "\n");
}


TEST(VorlaneGen, RefusesWhatIsNoFormWithOneLine)
{
	TempDirectory scratch;
	WriteWhole(scratch.File("other.frm"), "#include <stdio.h>\nint main() { return 0; }\n");
	struct Case {
		std::string arguments;
		int status;
		const char* words;
	} cases[] = {
		{"'" + scratch.File("missing.frm") + "'", 1, "No such file or directory"},
		{"'" + scratch.Path() + "'", 1, "Is a directory"},
		{"'" + scratch.File("other.frm") + "'", 1, "not a form file"},
		{"", 2, "no form file given"},
		{"--bogus", 2, "unknown option --bogus"},
		{"'" + scratch.File("other.frm") + "' --out", 2, "--out needs a folder"},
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
	EXPECT_EQ(scratch.Entries(), (std::vector<std::string>{"other.frm", "stderr", "stdout"}))
		<< "nothing was written for a file that is no form";
}


TEST(VorlaneGen, WritesTheFormsFilesIntoTheFolder)
{
	TempDirectory scratch;
	TempDirectory forms;
	WriteLoginForm(forms.Path());
	const std::string out = scratch.File("generated");

	Outcome run = Generate("'" + forms.File("login.frm") + "' --out '" + out + "'", scratch);
	ASSERT_EQ(run.status, 0) << run.err;
	EXPECT_EQ(run.err, "");
	for (const char* leaf : {"login.frm", "loginBase.h", "loginBase.cpp", "login.h",
			"login.cpp"})
		EXPECT_FALSE(ReadWhole(out + "/" + leaf).empty()) << leaf;
	// The catalogue was read: the button's include line is there.
	const std::string header = ReadWhole(out + "/loginBase.h");
	EXPECT_NE(header.find("#include <Window.h>\n#include <Button.h>\n"), std::string::npos)
		<< header;
	EXPECT_NE(header.find("\tBButton* bOK;\n"), std::string::npos) << header;
	EXPECT_NE(ReadWhole(out + "/loginBase.cpp").find("\tbOK = (BButton*)FindView(\"bOK\");\n"),
		std::string::npos);
	EXPECT_EQ(forms.Entries(), std::vector<std::string>{"login.frm"})
		<< "the form's own folder is left alone";

	// Run on its own output, it writes the same files: the refreshed form file
	// reads back into the same form. The skeletons, now there, stay as they are.
	const std::vector<std::string> leaves = {"login.frm", "loginBase.h", "loginBase.cpp"};
	std::vector<std::string> first;
	for (const std::string& leaf : leaves)
		first.push_back(ReadWhole(out + "/" + leaf));
	codegentest::WriteWhole(out + "/login.cpp", "the developer's code\n");
	run = Generate("'" + out + "/login.frm'", scratch);
	ASSERT_EQ(run.status, 0) << run.err;
	for (size_t index = 0; index < leaves.size(); index++)
		EXPECT_EQ(ReadWhole(out + "/" + leaves[index]), first[index]) << leaves[index];
	EXPECT_EQ(ReadWhole(out + "/login.cpp"), "the developer's code\n");
}
