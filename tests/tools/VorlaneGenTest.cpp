// vorlane-gen as a build system and a developer run it: its exit status, its
// one-line messages, the files it writes, and --dump and --check, which write none.
#include <FormFile.h>
#include <FormSave.h>
#include <InfoTree.h>

#include "codegen/CodegenTestSupport.h"

#include <Button.h>
#include <ListItem.h>
#include <Message.h>
#include <View.h>
#include <Window.h>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

using codegentest::FixtureFormPath;
using codegentest::LinesStartingWith;
using codegentest::ReadWhole;
using codegentest::SourceDirectory;
using codegentest::TempDirectory;
using codegentest::WriteWhole;

namespace {

// What one run left behind, filled by Generate: the exit status and the whole text of both output
// streams. Status is -1 when the command did not exit normally, a value no exit code (0 to 255)
// can equal.
struct Outcome {
	int status;
	std::string out;
	std::string err;
};


// environment: assignments the command runs with, "NAME=value ...".
Outcome
Generate(const std::string& arguments, const TempDirectory& scratch,
	const std::string& environment = "")
{
	// Both captures land in the scratch directory itself, so a test that lists that directory must
	// expect "stdout" and "stderr" among its entries. A second run with the same scratch
	// overwrites them, which is why their text is read into the Outcome before returning.
	const std::string out = scratch.File("stdout");
	const std::string err = scratch.File("stderr");
	// The assignments stand in front of the program name, so the shell sets them for this one
	// command only. The arguments go to the shell as they stand: a caller has to quote the paths
	// in them itself.
	const std::string command = environment + " '" + VORLANE_GEN + "' " + arguments + " > '"
		+ out + "' 2> '" + err + "'";
	int status = std::system(command.c_str());
	// std::system returns a packed wait status, not the exit code, so it has to be unpacked before
	// a test can compare it with 0, 1 or 2.
	return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadWhole(out), ReadWhole(err)};
}


// Single quotes keep the shell from splitting or expanding the path. The path must hold no single
// quote of its own, since that would end the quoting early.
std::string
Quoted(const std::string& path)
{
	return "'" + path + "'";
}


// Counts line ends, not pieces of text: "a\nb" gives 1 and a message without a final newline gives
// 0. A test expecting 1 therefore also expects the message to end its line.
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
	// The window is never shown; it exists only to be archived. It is ended with Quit, since a
	// BWindow must not be deleted directly.
	BWindow* window = new BWindow(BRect(100, 100, 300, 200), "Login", B_TITLED_WINDOW, 0);
	window->AddChild(new BButton(BRect(10, 10, 80, 34), "bOK", "OK", NULL));
	FormContent form;
	form.name = "login";
	form.directory = folder;
	// A fatal assertion returns from this helper only, and gtest allows it only in a function
	// returning void. The calling test goes on after a failure here.
	ASSERT_EQ(ArchiveForm(window, info, &form), B_OK);
	window->Quit();
	form.archive.RemoveName("_name");
	// The extra view is appended behind bOK, so in the saved archive bOK has index 0 in "_views"
	// and the extra view index 1.
	if (extraView != NULL)
		form.archive.AddMessage("_views", extraView);
	std::string path;
	std::string reason;
	ASSERT_EQ(SaveFormFiles(NULL, form, kSaveFormFile, &path, &reason), B_OK) << reason;
}


// Saves an archive the caller has put together, with no window built, as name.frm in folder. This
// lets a test store views whose classes do not exist here.
void
WriteForm(const std::string& folder, const char* name, const BMessage& archive,
	CInfoNode* info = NULL)
{
	FormContent form;
	form.name = name;
	form.directory = folder;
	form.archive = archive;
	form.info = FormInfoBlock(info);
	std::string path;
	std::string reason;
	ASSERT_EQ(SaveFormFiles(NULL, form, kSaveFormFile, &path, &reason), B_OK) << reason;
}


// A form file named name whose window holds the one view archived as view.
void
WriteFormOfView(const std::string& folder, const char* name, const BMessage& view)
{
	BMessage archive;
	// One field holds both values in order: the form's class first, then its base class. For
	// "unknown" these are "unknown" and "unknownBase".
	archive.AddString("class", name);
	archive.AddString("class", (std::string(name) + "Base").c_str());
	// A BRect includes both its edges, so 100 to 299 is 200 pixels wide and 100 to 199 is 100
	// high.
	archive.AddRect("_frame", BRect(100, 100, 299, 199));
	archive.AddMessage("_views", &view);
	WriteForm(folder, name, archive);
}


// The Login fixture written into folder with the label of its bOK button changed.
void
WriteRelabelledLogin(const std::string& folder, const char* label)
{
	BMessage archive;
	std::unique_ptr<CInfoNode> info;
	ASSERT_EQ(LoadFormFile(FixtureFormPath("Login.frm").c_str(), &archive, &info), B_OK);
	BMessage view;
	// FindMessage fails for the first index past the last view, which ends the loop. Only the
	// window's direct children are looked at, not views nested inside them.
	for (int32 index = 0; archive.FindMessage("_views", index, &view) == B_OK; index++) {
		const char* name = "";
		if (view.FindString("_name", &name) == B_OK && strcmp(name, "bOK") == 0) {
			// view is a copy taken out of the archive, so changing it alone would alter nothing.
			// Putting it back at the same index keeps the order of the views, and a diff then
			// shows the label alone.
			ASSERT_EQ(view.ReplaceString("_label", label), B_OK);
			ASSERT_EQ(archive.ReplaceMessage("_views", index, &view), B_OK);
		}
	}
	// The tree read from the fixture is saved along with the archive. The name "Login" makes this
	// replace a Login.frm already in the folder, as the git test needs.
	WriteForm(folder, "Login", archive, info.get());
}


// A file's bytes and time of change, to see that nothing wrote it.
struct FileState {
	// Bytes alone would miss a file rewritten with the same contents; the time of change shows
	// that as well.
	std::string bytes;
	int64 changed;

	// The defaulted comparison covers both members, so two states are equal only if contents and
	// time both match.
	bool operator==(const FileState&) const = default;
};


FileState
StateOf(const std::string& path)
{
	struct stat status = {};
	stat(path.c_str(), &status);
	// Seconds and nanoseconds are joined into one count: 2 s and 5 ns give 2000000005. The cast
	// comes before the multiplication so that it is done in 64 bits.
	return {ReadWhole(path), (int64)status.st_mtim.tv_sec * 1000000000 + status.st_mtim.tv_nsec};
}

}


TEST(VorlaneGen, HelpAndVersion)
{
	TempDirectory scratch;
	Outcome help = Generate("--help", scratch);
	EXPECT_EQ(help.status, 0);
	EXPECT_EQ(help.out.find("Usage: vorlane-gen [OPTION]... FORM.frm\n"), 0u) << help.out;
	// The newline and two spaces in front, and the space behind, make sure that each option starts
	// a line of its own in the list and is not just mentioned in some sentence.
	for (const char* option : {"--out DIR", "--write-form", "--dump", "--check", "--help",
			"--version"})
		EXPECT_NE(help.out.find("\n  " + std::string(option) + " "), std::string::npos) << option;
	EXPECT_EQ(help.err, "");

	Outcome version = Generate("--version", scratch);
	EXPECT_EQ(version.status, 0);
	EXPECT_EQ(version.out, std::string("vorlane-gen ") + VORLANE_VERSION + "\n");
}


TEST(VorlaneGen, ReachesForNoDesktopWhateverTheEnvironmentSays)
{
	// A desktop that does not answer, asked for by name: reaching for it, as
	// the library loads, would end the run with an error.
	TempDirectory scratch;
	Outcome run = Generate("--check '" + FixtureFormPath("Login.frm") + "'", scratch,
		"DISPLAY=:4242 WAYLAND_DISPLAY= SDL_VIDEODRIVER=x11 VORLANE_DISPLAY=sdl");
	EXPECT_EQ(run.status, 0) << run.err;
	EXPECT_EQ(run.err, "");
}


TEST(VorlaneGen, RefusesWhatIsNoFormWithOneLine)
{
	TempDirectory scratch;
	WriteWhole(scratch.File("other.frm"), "#include <stdio.h>\nint main() { return 0; }\n");
	WriteLoginForm(scratch.Path());
	const std::string login = ReadWhole(scratch.File("login.frm"));
	// The first half of a form that was just saved whole: it starts like a form, so it must be
	// reported as truncated, not as something else.
	WriteWhole(scratch.File("cut.frm"), login.substr(0, login.size() / 2));
	// Status 1 goes with a file that cannot be used, 2 with a command line that cannot be
	// understood. The words may stand anywhere in the message.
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
	// Three files the test wrote and the two captures. No missing.frm has appeared, and no class
	// files for any of the refused forms.
	EXPECT_EQ(scratch.Entries(), (std::vector<std::string>{"cut.frm", "login.frm", "other.frm",
		"stderr", "stdout"})) << "nothing was written for a file that is no form";
}


// A build step: the class files come out, the form file is read and left alone,
// and a second run writes the same files.
TEST(VorlaneGen, WritesTheClassFilesAndLeavesTheFormAlone)
{
	// The captures go to scratch, so the forms directory can be listed later and must hold the
	// form file alone.
	TempDirectory scratch;
	TempDirectory forms;
	CInfoNode tree(NULL, "FORM");
	CInfoNode* hints = new CInfoNode(&tree, "HINTS");
	(new CInfoNode(hints, "bOK"))->SetValue("TEXT", "Closes");
	(new CInfoNode(hints, "bCancel"))->SetValue("TEXT", "Stays");
	WriteLoginForm(forms.Path(), NULL, &tree);
	const std::string form = ReadWhole(forms.File("login.frm"));
	// The test does not create this folder; the run has to.
	const std::string out = scratch.File("generated");

	Outcome run = Generate("'" + forms.File("login.frm") + "' --out '" + out + "'", scratch);
	ASSERT_EQ(run.status, 0) << run.err;
	EXPECT_EQ(run.err, "");
	const std::vector<std::string> classFiles = {"login.cpp", "login.h", "loginBase.cpp",
		"loginBase.h"};
	// The list is exact, so it also shows that a run without --write-form puts no login.frm beside
	// the class files.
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

	// The second run writes into the same folder, so the first run's contents have to be kept in
	// memory to compare with.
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
	// Only the part before the tree is compared, because the tree's order differs. The hints were
	// created as bOK, bCancel; the first save wrote bCancel, bOK; reading that and writing it
	// again gives bOK, bCancel, as the next two checks expect.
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
	// The archive is put together by hand, since there is no ns::Knob class to make an object of
	// and archive.
	BMessage knob;
	knob.AddString("class", "ns::Knob");
	knob.AddString("_name", "knob");
	BMessage inner;
	ASSERT_EQ(BButton(BRect(0, 0, 40, 20), "inner", "In", NULL).Archive(&inner, true), B_OK);
	knob.AddMessage("_views", &inner);
	// The copy is taken while knob already holds inner, so its own "_views" is removed to leave it
	// without children. It is then added to knob, which ends up with two children: inner and
	// otherKnob.
	BMessage second(knob);
	second.ReplaceString("_name", "otherKnob");
	second.RemoveName("_views");
	knob.AddMessage("_views", &second);
	WriteLoginForm(forms.Path(), &knob);
	const std::string form = ReadWhole(forms.File("login.frm"));

	Outcome run = Generate("'" + forms.File("login.frm") + "'", scratch);
	ASSERT_EQ(run.status, 0) << run.err;
	// Two views have the class ns::Knob, knob and otherKnob, yet a single line is expected.
	EXPECT_EQ(LineCount(run.err), 1) << run.err;
	EXPECT_NE(run.err.find("ns::Knob"), std::string::npos) << run.err;
	// Members come in the order of the tree, a view before its children: bOK, knob, then inner and
	// otherKnob from inside knob. The constructor's line is also indented by a tab and so ends the
	// list.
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
	// This form was saved without a tree, so there are no hints to change places and the whole
	// file can be compared byte for byte.
	EXPECT_EQ(ReadWhole(scratch.File("out/login.frm")), form);
}



// A view archived without a class has no type to give a member: it gets no member
// and no FindView line, while the views inside it get theirs.
TEST(VorlaneGen, GivesAViewWithoutAClassNoMember)
{
	TempDirectory scratch;
	TempDirectory forms;
	// A name and a frame, but no "class" field.
	BMessage loose;
	loose.AddString("_name", "loose");
	loose.AddRect("_frame", BRect(0, 40, 100, 80));
	BMessage inner;
	ASSERT_EQ(BButton(BRect(0, 0, 40, 20), "inner", "In", NULL).Archive(&inner, true), B_OK);
	loose.AddMessage("_views", &inner);
	WriteLoginForm(forms.Path(), &loose);

	Outcome run = Generate(Quoted(forms.File("login.frm")), scratch);
	ASSERT_EQ(run.status, 0) << run.err;
	// loose is missing from the list while inner, archived inside it, is there: the view is passed
	// over, its children are not.
	EXPECT_EQ(LinesStartingWith(ReadWhole(forms.File("loginBase.h")), "\t"),
		(std::vector<std::string>{"\tBButton* bOK;", "\tBButton* inner;", "\tloginBase();"}));
	EXPECT_EQ(LinesStartingWith(ReadWhole(forms.File("loginBase.cpp")), "\t"),
		(std::vector<std::string>{"\tbOK = (BButton*)FindView(\"bOK\");",
			"\tinner = (BButton*)FindView(\"inner\");"}));
}

// A view whose own class is missing is built as its base class, which lacks what
// the class adds: that class is named too.
TEST(VorlaneGen, NamesAClassBuiltOnlyAsItsBase)
{
	TempDirectory scratch;
	TempDirectory forms;
	BMessage gauge;
	ASSERT_EQ(BView(BRect(0, 0, 40, 20), "gauge", 0, 0).Archive(&gauge, true), B_OK);
	// Archiving a plain BView leaves "BView" as the class. Replacing it and then adding it again
	// gives the order ns::Gauge, BView, with the derived class first. Adding without replacing
	// would put BView in front.
	gauge.ReplaceString("class", "ns::Gauge");
	gauge.AddString("class", "BView");
	WriteLoginForm(forms.Path(), &gauge);

	Outcome run = Generate(Quoted(forms.File("login.frm")), scratch);
	ASSERT_EQ(run.status, 0) << run.err;
	EXPECT_EQ(run.err, "vorlane-gen: " + forms.File("login.frm") + ": class ns::Gauge cannot be"
		" built here; the class files are written from the archive as it is\n");
	// The member keeps the class the archive names, ns::Gauge, and does not fall back to BView.
	EXPECT_NE(ReadWhole(forms.File("loginBase.h")).find("\tns::Gauge* gauge;\n"),
		std::string::npos);
}


TEST(VorlaneGen, DumpPrintsTheFormAsTextAndWritesNothing)
{
	TempDirectory scratch;
	for (const char* form : {"Login", "Empty", "Volume"}) {
		SCOPED_TRACE(form);
		const std::string path = scratch.File(std::string(form) + ".frm");
		// The runs work on copies, so a run that did write its form would not spoil the fixture.
		fs::copy_file(FixtureFormPath(std::string(form) + ".frm"), path);
		const FileState before = StateOf(path);
		Outcome run = Generate("--dump " + Quoted(path), scratch);
		EXPECT_EQ(run.status, 0) << run.err;
		EXPECT_EQ(run.err, "");
		// Volume holds a view of the class Dial, which --check refuses below as unknown. The dump
		// still succeeds with nothing on standard error.
		EXPECT_EQ(run.out, ReadWhole(FixtureFormPath(std::string(form) + ".dump")));
		EXPECT_TRUE(StateOf(path) == before) << "the form was written";
	}
	EXPECT_EQ(scratch.Entries(), (std::vector<std::string>{"Empty.frm", "Login.frm",
		"Volume.frm", "stderr", "stdout"}));

	const std::string login = Quoted(scratch.File("Login.frm"));
	// --dump excludes both --out and --check. Either pair counts as a wrong command line, so the
	// status is 2 and nothing is dumped.
	for (const std::string& arguments : {"--dump " + login + " --out " + scratch.Path(),
			"--dump --check " + login}) {
		SCOPED_TRACE(arguments);
		Outcome run = Generate(arguments, scratch);
		EXPECT_EQ(run.status, 2);
		EXPECT_EQ(LineCount(run.err), 1) << run.err;
		EXPECT_EQ(run.out, "");
	}
}


// Every fixture, and forms damaged in the ways files get damaged: the exit status,
// one line saying what is found, and the file left as it was.
TEST(VorlaneGen, CheckSaysInOneLineWhetherTheDesignerCanOpenAForm)
{
	TempDirectory scratch;
	TempDirectory forms;
	for (const char* form : {"Login.frm", "Empty.frm", "Volume.frm"})
		fs::copy_file(FixtureFormPath(form), forms.File(form));
	fs::copy_file(SourceDirectory() / "examples/hello/Hello.frm", forms.File("Hello.frm"));
	const std::string login = ReadWhole(FixtureFormPath("Login.frm"));
	// Writes the first length bytes of the Login form and returns the line ending the check must
	// print for it: a length of 20 gives " is truncated at byte 20". The files are therefore
	// written while the table of cases is being built, before the loop runs.
	auto cut = [&](const char* leaf, size_t length) {
		WriteWhole(forms.File(leaf), login.substr(0, length));
		return std::string(" is truncated at byte ") + std::to_string(length);
	};
	// The searched text is four characters long, so this is the offset of the first byte after the
	// line that opens the array.
	const size_t firstLiteral = login.find("= {\n") + 4;
	const size_t arrayEnd = login.find("};\n");
	// The search starts at the end of the array, so that nothing earlier in the file can match.
	// The cut three bytes further on leaves "#en".
	const size_t guardEnd = login.find("#endif", arrayEnd);
	const size_t treeStart = login.find("<HINTS>");

	std::string changed = login;
	const size_t title = changed.find("'S','i','g','n'");
	ASSERT_NE(title, std::string::npos);
	// The offset title is that of the opening quote, so the letter S is one further on. One letter
	// replaces another: the text stays valid and as long as before, and only the archived bytes
	// differ.
	changed[title + 1] = 'T';
	WriteWhole(forms.File("changed.frm"), changed);
	// Everything up to the opening of the array, then its end at once: complete as text, with
	// nothing inside.
	WriteWhole(forms.File("hollow.frm"), login.substr(0, firstLiteral)
		+ "};\n#endif\n\n");
	WriteWhole(forms.File("empty.frm"), "");
	WriteWhole(forms.File("source.frm"), "int main() { return 0; }\n");
	WriteWhole(forms.File("words.frm"), "it's a 'form', they said\n");
	fs::copy_file(SourceDirectory() / "host/desktop/icons/vorlane-48.png",
		forms.File("picture.frm"));

	BMessage unknown;
	unknown.AddString("class", "NoSuchView");
	unknown.AddString("_name", "mystery");
	WriteFormOfView(forms.Path(), "unknown", unknown);
	// A BStringItem can be archived and built like a view but is not one, which is a different
	// refusal from an unknown class.
	BMessage item;
	ASSERT_EQ(BStringItem("not a view").Archive(&item, true), B_OK);
	WriteFormOfView(forms.Path(), "item", item);
	BMessage nameless;
	nameless.AddString("_name", "nothing");
	WriteFormOfView(forms.Path(), "classless", nameless);

	struct Case {
		// leaf is the file in forms, and line is what must follow its full path in the message.
		std::string leaf;
		int status;
		std::string line;
	} cases[] = {
		{"Login.frm", 0, ": 9 views, 9 named members, no add-on classes"},
		{"Empty.frm", 0, ": 0 views, 0 named members, no add-on classes"},
		{"Volume.frm", 1, ": unknown class Dial"},
		{"Hello.frm", 0, ": 3 views, 3 named members, no add-on classes"},
		{"header.frm", 1, cut("header.frm", 20)},
		{"literal.frm", 1, cut("literal.frm", firstLiteral + 50)},
		{"array.frm", 1, cut("array.frm", arrayEnd)},
		{"guard.frm", 1, cut("guard.frm", guardEnd + 3)},
		{"tree.frm", 1, cut("tree.frm", treeStart + 2)},
		{"comment.frm", 1, cut("comment.frm", login.size() - 2)},
		{"changed.frm", 1, " is not a Vorlane form: its archive is damaged"},
		{"hollow.frm", 1, " is not a Vorlane form: its array holds no archive"},
		{"empty.frm", 1, " is not a Vorlane form"},
		{"source.frm", 1, " is not a Vorlane form"},
		{"words.frm", 1, " is not a Vorlane form"},
		{"picture.frm", 1, " is not a Vorlane form"},
		{"unknown.frm", 1, ": unknown class NoSuchView"},
		{"item.frm", 1, ": class BStringItem is not a view"},
		{"classless.frm", 1, ": an archived view has no class"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.leaf);
		const std::string path = forms.File(c.leaf);
		const FileState before = StateOf(path);
		Outcome run = Generate("--check " + Quoted(path), scratch);
		EXPECT_EQ(run.status, c.status);
		// A form that opens is reported on standard output, a refused one on standard error behind
		// the program's name. The other stream must stay empty.
		if (c.status == 0) {
			EXPECT_EQ(run.out, path + c.line + "\n");
			EXPECT_EQ(run.err, "");
		} else {
			EXPECT_EQ(run.err, "vorlane-gen: " + path + c.line + "\n");
			EXPECT_EQ(run.out, "");
		}
		EXPECT_TRUE(StateOf(path) == before) << "the form was written";
	}
	// Each of the 19 cases has a file of its own, and the captures go to scratch. Empty.frm and
	// empty.frm are two of them, so the temporary directory must be on a file system that tells
	// upper from lower case.
	EXPECT_EQ(forms.Entries().size(), std::size(cases)) << "the check wrote files";
}


// The library's and the add-ons' own dialogs are forms made with the system: each
// opens, with the add-ons of the build (the About box's picture view is one).
TEST(VorlaneGen, CheckOpensTheLibrarysOwnForms)
{
	TempDirectory scratch;
	std::vector<fs::path> forms;
	for (const auto& entry : fs::directory_iterator(SourceDirectory() / "forms"))
		forms.push_back(entry.path());
	for (const auto& entry : fs::recursive_directory_iterator(SourceDirectory() / "addons"))
		forms.push_back(entry.path());
	// Counts the forms really checked; without it the test would pass if the folders held none.
	int checked = 0;
	for (const fs::path& form : forms) {
		if (form.extension() != ".frm")
			continue;
		SCOPED_TRACE(form.string());
		checked++;
		Outcome run = Generate("--check " + Quoted(form.string()), scratch);
		EXPECT_EQ(run.status, 0) << run.err;
		// regex_match has to cover the whole output, and "." does not match a newline, so exactly
		// one line is accepted. The optional "s" allows for "1 view".
		EXPECT_TRUE(std::regex_match(run.out, std::regex(".*: [0-9]+ views?, [0-9]+ named "
			"members?, (no add-on classes|add-on classes [^\n]+)\n"))) << run.out;
	}
	EXPECT_GT(checked, 0);
}


// A copy of vorlane-gen in an installed layout loads the add-ons there: a form that
// needs one of their classes opens, and the check names the class.
TEST(VorlaneGen, CheckNamesTheClassesThatComeFromAddOns)
{
	TempDirectory scratch;
	const fs::path prefix = scratch.File("prefix");
	fs::create_directories(prefix / "bin");
	// Joining paths with "/" drops the left side when the right one is absolute, so both install
	// directories have to be relative to land under the prefix.
	fs::create_directories(prefix / VORLANE_INSTALL_ADDON_DIR);
	fs::create_directories(prefix / VORLANE_INSTALL_DATA_DIR);
	fs::copy_file(VORLANE_GEN, prefix / "bin/vorlane-gen");
	fs::copy(SourceDirectory() / "components",
		prefix / VORLANE_INSTALL_DATA_DIR / "components", fs::copy_options::recursive);
	// This add-on provides Dial. Without it the same form is refused with "unknown class Dial", as
	// in the test of damaged forms.
	fs::copy_file(VORLANE_DIAL_ADDON, prefix / VORLANE_INSTALL_ADDON_DIR / "dial.so");
	const std::string form = scratch.File("Volume.frm");
	fs::copy_file(FixtureFormPath("Volume.frm"), form);

	// Generate cannot be used here, as it runs the program at its build path and not the copy
	// under the prefix.
	const std::string command = Quoted((prefix / "bin/vorlane-gen").string()) + " --check "
		+ Quoted(form) + " > " + Quoted(scratch.File("out")) + " 2> "
		+ Quoted(scratch.File("err"));
	const int status = std::system(command.c_str());
	EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadWhole(scratch.File("err"));
	EXPECT_EQ(ReadWhole(scratch.File("out")),
		form + ": 2 views, 2 named members, add-on classes Dial\n");
}


// The README's textconv driver: git diff of a form whose button label changed shows
// that label's line and nothing else.
TEST(VorlaneGen, GitDiffOfAFormShowsTheChangedValue)
{
	TempDirectory scratch;
	const std::string repository = scratch.File("repository");
	fs::create_directories(repository);
	fs::copy_file(FixtureFormPath("Login.frm"), repository + "/Login.frm");
	WriteWhole(repository + "/.gitattributes", "*.frm diff=vorlane\n");
	// HOME and GIT_CONFIG_NOSYSTEM keep the settings of the user and the machine out of the
	// result. The generator's folder goes first in PATH because the driver calls it by its bare
	// name, and the name and address are given because a commit needs them.
	const std::string git = "cd " + Quoted(repository) + " && env HOME=" + Quoted(scratch.Path())
		+ " GIT_CONFIG_NOSYSTEM=1 PATH=" + Quoted(fs::path(VORLANE_GEN).parent_path().string())
		+ ":\"$PATH\" git -c user.name=Vorlane -c user.email=vorlane@localhost ";
	// The steps are joined by "&&", so the first one to fail gives the status checked below. The
	// form is committed with its old label; it must be changed only afterwards, or there would be
	// no difference to show.
	const std::string setUp = git + "init -q && " + git
		+ "config diff.vorlane.textconv \"vorlane-gen --dump\" && " + git + "add . && " + git
		+ "commit -q -m form";
	ASSERT_EQ(std::system(setUp.c_str()), 0);
	WriteRelabelledLogin(repository, "Sign in");

	// The result is written outside the repository, away from the files being compared.
	const std::string diff = scratch.File("diff");
	ASSERT_EQ(std::system((git + "diff > " + Quoted(diff)).c_str()), 0);
	std::vector<std::string> changes;
	// An empty prefix matches each line, so this splits the whole diff into lines.
	for (const std::string& line : codegentest::LinesStartingWith(ReadWhole(diff), "")) {
		// Keeps the removed and added lines, and leaves out the "---" and "+++" lines that name
		// the two files.
		if ((line[0] == '-' || line[0] == '+') && line.rfind("---", 0) != 0
				&& line.rfind("+++", 0) != 0)
			changes.push_back(line);
	}
	EXPECT_EQ(changes, (std::vector<std::string>{"-\t_label string \"OK\"",
		"+\t_label string \"Sign in\""})) << ReadWhole(diff);
}
