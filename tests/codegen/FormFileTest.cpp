// The form file: its exact text, its literals read back, and safe saving.
#include <FormFile.h>

#include <gtest/gtest.h>

#include <FormSave.h>
#include <InfoTree.h>
#include <Message.h>

#include "codegen/CodegenTestSupport.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using codegentest::Contents;
using codegentest::FileHandle;
using codegentest::ReadWhole;
using codegentest::TempDirectory;
using codegentest::WriteWhole;


// Gives what WriteFormFile puts into a temporary stream, so the text can be checked without a
// save. Without info, no FORM INFO block is expected in the result.
std::string
WrittenText(const char* name, const std::vector<char>& bytes, CInfoNode* info = NULL)
{
	FileHandle file(tmpfile());
	EXPECT_EQ(WriteFormFile(file.get(), name, bytes.data(), bytes.size(), FormInfoBlock(info)),
		B_OK);
	return Contents(file.get());
}


// The bytes the reader takes from text, from a buffer of exactly its size.
std::vector<char>
ReadBack(const std::string& text, ssize_t* treeOffset = NULL)
{
	// Holds no terminating null, so a reader that runs past the given size leaves the vector's
	// memory. The conversion works in place: the bytes overwrite the start of the text, which has
	// room because each literal is longer than the one byte it stands for.
	std::vector<char> buffer(text.begin(), text.end());
	const FormLiterals literals = ConvertFormLiterals(buffer.data(), buffer.size());
	if (treeOffset != NULL)
		*treeOffset = literals.treeOffset;
	// Cuts off what is left of the text behind the converted bytes.
	buffer.resize(literals.count);
	return buffer;
}


// The lines between the array's opening line and "};".
std::vector<std::string>
ArrayLines(const std::string& text)
{
	// The 4 skips "= {\n" itself, so the body starts at the first literal.
	size_t start = text.find("= {\n") + 4;
	// The first match is the array's end, whatever the bytes are: a '}' is written as '\x7d' and
	// so cannot form "};" inside a literal.
	size_t end = text.find("};\n");
	std::vector<std::string> lines;
	std::istringstream body(text.substr(start, end - start));
	for (std::string line; std::getline(body, line);)
		lines.push_back(line);
	return lines;
}


// Byte i stands at index i. Where char is signed, values from 128 up become negative, which
// catches code that uses them without a cast to unsigned.
std::vector<char>
AllByteValues()
{
	std::vector<char> bytes;
	for (int i = 0; i < 256; i++)
		bytes.push_back((char)i);
	return bytes;
}


// Gathers what could go wrong on the way through the text: a name with two values, characters that
// mean something in C, every byte value, and a message inside another.
BMessage
SampleArchive()
{
	std::vector<char> all = AllByteValues();
	BMessage archive('WIND');
	archive.AddString("class", "login");
	archive.AddString("class", "loginBase");
	archive.AddRect("_frame", BRect(100, 80, 420, 280));
	archive.AddString("_title", "Quote \" backslash \\ apostrophe ' semicolon ; brace }");
	archive.AddData("bytes", B_RAW_TYPE, all.data(), all.size());
	BMessage button('BTTN');
	button.AddString("class", "BButton");
	button.AddString("_name", "bOK");
	archive.AddMessage("_views", &button);
	return archive;
}


std::vector<char>
Flattened(const BMessage& message)
{
	std::vector<char> bytes(message.FlattenedSize());
	EXPECT_EQ(message.Flatten(bytes.data(), bytes.size()), B_OK);
	return bytes;
}


// HINTS has two children so that a reversed list shows in the written text, and bOK appears under
// both branches so that a lookup has to go by parent.
std::unique_ptr<CInfoNode>
SampleTree()
{
	auto form = std::make_unique<CInfoNode>((CInfoNode*)NULL, "FORM");
	CInfoNode* hints = new CInfoNode(form.get(), "HINTS");
	(new CInfoNode(hints, "bOK"))->SetValue("TEXT", "Closes the window");
	(new CInfoNode(hints, "bCancel"))->SetValue("TEXT", "Leaves it open");
	CInfoNode* messages = new CInfoNode(form.get(), "MESSAGES");
	(new CInfoNode(messages, "bOK"))->SetValue("NAME", "MSG_OK");
	return form;
}


// The form file alone, as a save writes it.
status_t
SaveFormFile(const std::string& directory, const char* name, const BMessage& archive,
	CInfoNode* info, std::string* path, std::string* reason)
{
	FormContent form;
	// A std::string must not be built from a null pointer, so a NULL name is passed on as an empty
	// one; the save refuses both.
	form.name = name != NULL ? name : "";
	form.directory = directory;
	form.archive = archive;
	form.info = FormInfoBlock(info);
	return SaveFormFiles(NULL, form, kSaveFormFile, path, reason);
}


// Turns a tree into its saved text so that two trees can be compared. Unlike the dump's, this text
// follows the order of the lists, so a reversed tree compares as different.
std::string
TreeText(CInfoNode* node)
{
	FileHandle file(tmpfile());
	node->SaveToStream(file.get());
	return Contents(file.get());
}

}


TEST(FormFile, WritesTheWholeFile)
{
	// One byte for each way of writing: plain, null, escaped with a backslash, a printable
	// character past 'z' given as hex, and a high byte. The cast on 0xFF avoids a narrowing error
	// where char is signed.
	const std::vector<char> bytes = {0x41, 0x00, 0x5C, 0x7B, (char)0xFF};
	const std::string head =
		"// Vorlane form file - should not be modified\n"
		"\n"
		"#ifndef _VORLANE_LOGIN_FORM_\n"
		"#define _VORLANE_LOGIN_FORM_\n"
		"char loginFrm[] = {\n"
		"'A','\\x0','\\\\','\\x7b','\\xff'};\n"
		"#endif\n"
		"\n";

	// A root without children must give the same file as no tree at all, so no empty comment block
	// is written.
	CInfoNode tree(NULL, "FORM");
	EXPECT_EQ(WrittenText("login", bytes), head);
	EXPECT_EQ(WrittenText("login", bytes, &tree), head) << "a root without children";

	(new CInfoNode(new CInfoNode(&tree, "HINTS"), "bOK"))->SetValue("TEXT", "Closes");
	EXPECT_EQ(WrittenText("login", bytes, &tree), head
		+ "/* FORM INFO\n<FORM>\n<HINTS>\n<bOK TEXT=\"Closes\"/>\n</HINTS>\n</FORM>\n*/\n");

	// The guard takes the name in upper case while the array keeps it as it is; digits and
	// underscores pass unchanged into both.
	std::string mixed = WrittenText("My_Form2", bytes);
	EXPECT_NE(mixed.find("#ifndef _VORLANE_MY_FORM2_FORM_\n#define _VORLANE_MY_FORM2_FORM_\n"
		"char My_Form2Frm[] = {\n"), std::string::npos);
}


TEST(FormFile, BreaksLinesByTheWeightOfTheLiterals)
{
	// The limit goes by the kind of literal and not by its length in characters: '\x0' has five
	// and '\xff' six, yet both fit 11 to a line. The rows for one kind therefore share one count.
	struct Case {
		char byte;
		const char* literal;
		size_t perLine;
	} cases[] = {
		{'A', "'A'", 22},
		{' ', "' '", 22},
		{'z', "'z'", 22},
		{'\\', "'\\\\'", 17},
		{'"', "'\\\"'", 17},
		{'\'', "'\\''", 17},
		{0x00, "'\\x0'", 11},
		{0x0A, "'\\xa'", 11},
		{'{', "'\\x7b'", 11},
		{0x7F, "'\\x7f'", 11},
		{(char)0xFF, "'\\xff'", 11},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.literal);
		std::string full;
		for (size_t i = 0; i < c.perLine; i++)
			full += std::string(c.literal) + ",";

		// Full lines and one literal: enough lines that the writer's pieces of
		// 8,192 bytes end inside some, and the count goes on across them.
		const size_t fullLines = 2 * 8192 / c.perLine + 3;
		std::vector<char> bytes(fullLines * c.perLine + 1, c.byte);
		std::string text = WrittenText("f", bytes);
		std::vector<std::string> lines(fullLines, full);
		// The one byte beyond the full lines gives a last line of a single literal without a
		// comma.
		lines.push_back(c.literal);
		EXPECT_EQ(ArrayLines(text), lines);
		EXPECT_NE(text.find(std::string(c.literal) + "};\n#endif\n"), std::string::npos);
		EXPECT_EQ(ReadBack(text), bytes);

		// A last literal that fills its line puts the line feed before "};".
		bytes.resize(c.perLine);
		text = WrittenText("f", bytes);
		// The last literal has no comma after it, but its line still ends with a line feed because
		// it is full.
		full.pop_back();
		EXPECT_NE(text.find("{\n" + full + "\n};\n#endif\n"), std::string::npos);
	}
}


// Each of the 256 byte values as the form file's table gives it, one line at a time.
TEST(FormFile, EveryByteValueIsWrittenAsTheTableSays)
{
	for (int value = 0; value < 256; value++) {
		char body[8];
		// These three lie within the printable range tested next, so they must be picked out first
		// or they would be expected without their backslash.
		if (value == '\\' || value == '"' || value == '\'')
			snprintf(body, sizeof(body), "\\%c", value);
		else if (value >= 0x20 && value <= 0x7A)
			snprintf(body, sizeof(body), "%c", value);
		else
			snprintf(body, sizeof(body), "\\x%x", value);
		const std::string literal = std::string("'") + body + "'";
		// Two bytes show the comma between literals as well, and fit on one line whatever their
		// kind.
		const std::vector<char> bytes(2, (char)value);
		EXPECT_EQ(ArrayLines(WrittenText("b", bytes)),
			(std::vector<std::string>{literal + "," + literal})) << value;
	}
}


TEST(FormFile, EveryByteValueReadsBack)
{
	std::vector<char> bytes = AllByteValues();
	std::string text = WrittenText("all", bytes);
	ssize_t treeOffset;
	EXPECT_EQ(ReadBack(text, &treeOffset), bytes);
	// -1 says that the text has no tree, which sets it apart from an offset of 0.
	EXPECT_EQ(treeOffset, -1);

	// Every kind of literal after every other, and up to the buffer's end.
	std::mt19937 random(18);
	// The generator's seed is fixed, so each run tests the same 5,000 bytes and a failure can be
	// repeated.
	std::vector<char> mixed(5000);
	for (char& byte : mixed)
		byte = (char)(random() % 256);
	for (size_t size : {mixed.size(), (size_t)1, (size_t)2, (size_t)3}) {
		const std::vector<char> some(mixed.begin(), mixed.begin() + size);
		EXPECT_EQ(ReadBack(WrittenText("mixed", some)), some) << size;
	}

	// A semicolon or an apostrophe inside a literal ends nothing.
	std::unique_ptr<CInfoNode> tree = SampleTree();
	// The '<' is here because a tree's text starts with one: the offset must point behind the
	// array, not into this literal.
	const std::vector<char> tricky = {';', '\'', ';', '<', '\\', '\''};
	text = WrittenText("tricky", tricky, tree.get());
	EXPECT_EQ(ReadBack(text, &treeOffset), tricky);
	ASSERT_GE(treeOffset, 0);
	// The offset counts in the text as written. ReadBack converted a copy, so text can still be
	// indexed with it.
	EXPECT_EQ(text.compare(treeOffset, 7, "<FORM>\n"), 0);
}


TEST(FormFile, ReaderTakesOtherSpellingsOfTheSameBytes)
{
	// The writer gives lower-case hex without leading zeros; the reader also accepts upper case
	// and a leading zero. An escape it does not know gives the character itself, so '\q' is 'q'.
	const std::string text = "char xFrm[] = {'\\xFF','\\x0a','\\x0A','\\xa','\\x0','\\x00','\\x7B',"
		"'A','\\q'};";
	EXPECT_EQ(ReadBack(text),
		(std::vector<char>{(char)0xFF, 0x0A, 0x0A, 0x0A, 0x00, 0x00, 0x7B, 'A', 'q'}));

	for (char digit : std::string("0123456789"))
		EXPECT_EQ(HexDigit(digit), digit - '0');
	for (char digit : std::string("abcdef"))
		EXPECT_EQ(HexDigit(digit), digit - 'a' + 10);
	for (char digit : std::string("ABCDEF"))
		EXPECT_EQ(HexDigit(digit), digit - 'A' + 10);
}


TEST(FormFile, ReaderStopsAtTheEndOfTheBuffer)
{
	// A literal counts once its value is known, even if its closing apostrophe is cut off: "'\x41"
	// gives 'A' and "'C" gives 'C'. With a single hex digit, as in "'\x4", the end of the buffer
	// comes too early and no byte is given.
	struct Case {
		const char* tail;
		std::vector<char> bytes;
	} cases[] = {
		{"'", {'A', 'B'}},
		{"'\\", {'A', 'B'}},
		{"'\\x", {'A', 'B'}},
		{"'\\x4", {'A', 'B'}},
		{"'\\x41", {'A', 'B', 'A'}},
		{"'C", {'A', 'B', 'C'}},
		{"", {'A', 'B'}},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.tail);
		ssize_t treeOffset;
		EXPECT_EQ(ReadBack(std::string("char xFrm[] = {\n'A','B',") + c.tail, &treeOffset),
			c.bytes);
		EXPECT_EQ(treeOffset, -1);
	}

	// The reader needs no declaration before the first literal: the text may start right at an
	// apostrophe.
	ssize_t treeOffset;
	EXPECT_EQ(ReadBack("'A'};\n#endif\n", &treeOffset), std::vector<char>{'A'});
	EXPECT_EQ(treeOffset, -1) << "no '<' after the array";
	// The vector is empty here, so its data pointer may be null; a size of 0 must keep the reader
	// from using it.
	EXPECT_EQ(ReadBack("", &treeOffset), std::vector<char>{});
}


TEST(FormFile, SavesAndLoadsTheArchiveAndTheTree)
{
	TempDirectory directory;
	BMessage archive = SampleArchive();
	std::vector<char> bytes = Flattened(archive);
	std::unique_ptr<CInfoNode> tree = SampleTree();
	const std::string path = directory.File("login.frm");

	std::string failed;
	std::string reason;
	ASSERT_EQ(SaveFormFile(directory.Path(), "login", archive, tree.get(), &failed, &reason),
		B_OK) << reason;
	// Besides the form file nothing may be left in the folder, so a temporary file would fail the
	// comparison.
	EXPECT_EQ(directory.Entries(), std::vector<std::string>{"login.frm"});
	EXPECT_EQ(ReadWhole(path), WrittenText("login", bytes, tree.get()));

	BMessage loaded;
	std::unique_ptr<CInfoNode> info;
	ASSERT_EQ(LoadFormFile(path.c_str(), &loaded, &info), B_OK);
	// The messages are compared by their flattened bytes, which covers the code, the names, the
	// types and the order of the fields together.
	EXPECT_EQ(Flattened(loaded), bytes);
	ASSERT_NE(info, nullptr);
	// Read back, the lists are reversed; read back twice, they are as they were.
	CInfoNode* hints = info->Find("HINTS");
	ASSERT_NE(hints, nullptr);
	EXPECT_STREQ(hints->Find("bCancel")->Value("TEXT"), "Leaves it open");

	// Saving again replaces the file.
	ASSERT_EQ(SaveFormFile(directory.Path(), "login", archive, info.get(), &failed, &reason),
		B_OK) << reason;
	ASSERT_EQ(LoadFormFile(path.c_str(), &loaded, &info), B_OK);
	// The first load reversed the lists, and that tree was saved and loaded again, which reversed
	// them back; only now does the text equal the original's.
	EXPECT_EQ(TreeText(info.get()), TreeText(tree.get()));
	EXPECT_EQ(directory.Entries(), std::vector<std::string>{"login.frm"});

	// A form without a FORM INFO block gives no tree.
	ASSERT_EQ(SaveFormFile(directory.Path(), "bare", archive, NULL, &failed, &reason), B_OK)
		<< reason;
	ASSERT_EQ(LoadFormFile(directory.File("bare.frm").c_str(), &loaded, &info), B_OK);
	// info still held the tree of the load before, so null here shows that a load replaces the old
	// tree even when the file has none.
	EXPECT_EQ(info, nullptr);
	EXPECT_EQ(Flattened(loaded), bytes);
}


// A form much larger than what the reader holds at a time reads back whole,
// whatever literal a piece ends inside, and so does a comment block whose "*/"
// is cut between two pieces; cut there, it is truncated.
TEST(FormFile, LargeFormsReadBackWhereverThePiecesEnd)
{
	TempDirectory directory;
	std::mt19937 random(18);
	// A literal and its comma take at least 4 characters, so 60,000 bytes make 240,000 or more,
	// over three times 64 KiB.
	std::vector<char> raw(60000);
	for (char& byte : raw)
		byte = (char)(random() % 256);
	BMessage archive('WIND');
	archive.AddData("bytes", B_RAW_TYPE, raw.data(), raw.size());
	const std::vector<char> bytes = Flattened(archive);
	std::unique_ptr<CInfoNode> tree = SampleTree();
	// The tree as it reads back (its lists reversed), from a form of one piece.
	const std::vector<char> small = Flattened(SampleArchive());
	WriteWhole(directory.File("small.frm"), WrittenText("small", small, tree.get()));
	BMessage smallArchive;
	std::unique_ptr<CInfoNode> readBack;
	ASSERT_EQ(LoadFormFile(directory.File("small.frm").c_str(), &smallArchive, &readBack), B_OK);
	// Names of other lengths move every literal against the pieces' ends.
	for (const char* name : {"a", "ab", "abc", "abcd", "abcde", "abcdef", "abcdefg"}) {
		// Each added letter shifts the array by 3 characters, as the name stands twice in the
		// guard and once in the declaration. The seven shifts 0, 3 up to 18 leave seven different
		// remainders by 7, the length of the longest literal with its comma, so a piece's end
		// meets every position in it.
		SCOPED_TRACE(name);
		const std::string path = directory.File(std::string(name) + ".frm");
		WriteWhole(path, WrittenText(name, bytes, tree.get()));
		BMessage loaded;
		std::unique_ptr<CInfoNode> info;
		ASSERT_EQ(LoadFormFile(path.c_str(), &loaded, &info), B_OK);
		EXPECT_EQ(Flattened(loaded), bytes);
		ASSERT_NE(info, nullptr);
		// Compared with the tree that was read from the small file, not with the one built here,
		// because one load reverses the lists.
		EXPECT_EQ(TreeText(info.get()), TreeText(readBack.get()));
	}

	// A hint long enough that the block's "*/" begins at the last character of
	// the first 64 KiB.
	CInfoNode longTree(NULL, "FORM");
	CInfoNode* hint = new CInfoNode(new CInfoNode(&longTree, "HINTS"), "bOK");
	hint->SetValue("TEXT", "x");
	// Measured with a hint of one character; each further 'x' then moves the block's end by
	// exactly one.
	const size_t end = WrittenText("l", small, &longTree).rfind("*/");
	const size_t pieceEnd = 64 * 1024 - 1;
	// The sizes are unsigned, so an end already past the piece would make the subtraction below
	// wrap to a huge length.
	ASSERT_LT(end, pieceEnd);
	// Were the end at 5,000, the hint would get 1 + 65,535 - 5,000 = 60,536 characters, 60,535
	// more than before, and '*' would land at index 65,535 with '/' opening the next piece.
	hint->SetValue("TEXT", std::string(1 + pieceEnd - end, 'x').c_str());
	const std::string text = WrittenText("l", small, &longTree);
	ASSERT_EQ(text.rfind("*/"), pieceEnd);
	WriteWhole(directory.File("l.frm"), text);
	BMessage loaded;
	std::unique_ptr<CInfoNode> info;
	ASSERT_EQ(LoadFormFile(directory.File("l.frm").c_str(), &loaded, &info), B_OK);
	// Each list in this tree has one entry, so the reversal on loading changes nothing and the
	// original serves for comparison.
	EXPECT_EQ(TreeText(info.get()), TreeText(&longTree));
	// Keeps 65,536 characters, the last of them the '*', so the comment never closes.
	WriteWhole(directory.File("l.frm"), text.substr(0, pieceEnd + 1));
	FormDefect defect;
	EXPECT_EQ(LoadFormFile(directory.File("l.frm").c_str(), &loaded, &info, &defect),
		B_PARTIAL_READ);
	EXPECT_EQ(defect.kind, FormDefect::kTruncated);
	EXPECT_EQ(defect.fileSize, pieceEnd + 1);
}


// Only a whole form is read; anything else says what it is, and leaves the
// archive and the tree alone.
TEST(FormFile, LoadsNothingButWholeForms)
{
	TempDirectory directory;
	std::vector<char> bytes = Flattened(SampleArchive());
	std::unique_ptr<CInfoNode> tree = SampleTree();
	const std::string whole = WrittenText("cut", bytes, tree.get());
	// Ends right after the array's opening line; the 2 keeps "{\n".
	const std::string header = whole.substr(0, whole.find("{\n") + 2);
	constexpr FormDefect::Kind kNotAForm = FormDefect::kNotAForm;
	constexpr FormDefect::Kind kTruncated = FormDefect::kTruncated;
	constexpr FormDefect::Kind kDamagedArchive = FormDefect::kDamagedArchive;
	// A non-empty file that stops partway through a form is truncated. One whose text departs from
	// a form's, and an empty one, is no form. One that is whole as text but whose bytes make no
	// message has a damaged archive: its kind differs, though its wording and status are those of
	// a file that is no form.
	struct Case {
		const char* what;
		std::string text;
		FormDefect::Kind kind;
		const char* problem;
		status_t status;
	} cases[] = {
		{"an empty file", "", kNotAForm, "is not a Vorlane form", B_BAD_DATA},
		{"a file of another kind", "#include <stdio.h>\nint main() { return 'x'; }\n",
			kNotAForm, "is not a Vorlane form", B_BAD_DATA},
		{"a picture", std::string("\x89PNG\r\n\x1a\n';'\0\0", 13), kNotAForm,
			"is not a Vorlane form", B_BAD_DATA},
		{"another kind of file under the form's first line",
			whole.substr(0, whole.find('\n') + 1) + "int main() { return 0; }\n", kNotAForm,
			"is not a Vorlane form", B_BAD_DATA},
		{"an archive announcing more bytes than the literals gave",
			WrittenText("cut", std::vector<char>(bytes.begin(), bytes.end() - 10)),
			kDamagedArchive, "is not a Vorlane form", B_BAD_DATA},
		{"an empty array", header + "};\n#endif\n\n", kDamagedArchive, "is not a Vorlane form",
			B_BAD_DATA},
		{"a file cut inside its first line", whole.substr(0, 20), kTruncated, "is truncated",
			B_PARTIAL_READ},
		{"a file cut before its first literal", header, kTruncated, "is truncated",
			B_PARTIAL_READ},
		{"a file cut inside a literal", whole.substr(0, whole.find("'\\x", whole.size() / 2) + 3),
			kTruncated, "is truncated", B_PARTIAL_READ},
		{"a file cut inside the guard's end", whole.substr(0, whole.find("#endif") + 3),
			kTruncated, "is truncated", B_PARTIAL_READ},
		{"a file cut inside its FORM INFO block", whole.substr(0, whole.find("</HINTS>")),
			kTruncated, "is truncated", B_PARTIAL_READ},
		{"a file cut before the end of its comment", whole.substr(0, whole.size() - 3),
			kTruncated, "is truncated", B_PARTIAL_READ},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.what);
		std::string path = directory.Path() + "/cut.frm";
		WriteWhole(path, c.text);
		// A code that the sample archive does not use, so any write to the message by a failed
		// load would show.
		BMessage loaded('KEEP');
		std::unique_ptr<CInfoNode> info;
		FormDefect defect;
		EXPECT_EQ(LoadFormFile(path.c_str(), &loaded, &info, &defect), c.status);
		EXPECT_EQ(defect.kind, c.kind);
		EXPECT_EQ(FormDefectText(defect), c.problem);
		// The size is that of the whole file, however early the reader gave up.
		EXPECT_EQ(defect.fileSize, c.text.size());
		EXPECT_EQ(loaded.what, 'KEEP');
		EXPECT_EQ(info, nullptr);
	}

	// One defect serves all the loads that follow, so each of them has to overwrite what the one
	// before reported.
	FormDefect defect;
	BMessage loaded;
	std::unique_ptr<CInfoNode> info;
	EXPECT_EQ(LoadFormFile(directory.File("missing.frm").c_str(), &loaded, &info, &defect),
		B_ENTRY_NOT_FOUND);
	EXPECT_EQ(FormDefectText(defect), "cannot be read: No such file or directory");
	EXPECT_EQ(LoadFormFile(directory.Path().c_str(), &loaded, &info, &defect),
		B_IS_A_DIRECTORY);
	EXPECT_EQ(FormDefectText(defect), "cannot be read: Is a directory");
	// The whole file, for contrast.
	WriteWhole(directory.File("whole.frm"), whole);
	EXPECT_EQ(LoadFormFile(directory.File("whole.frm").c_str(), &loaded, &info, &defect), B_OK);
	// The folder's error was still in defect; a load that succeeds must clear it.
	EXPECT_EQ(defect.kind, FormDefect::kNone);
	EXPECT_NE(info, nullptr);
}


TEST(FormFile, RefusesBadNamesAndLongPaths)
{
	std::string path = "unchanged";
	std::string reason;
	BMessage form('FORM');
	const char* badNames[] = {NULL, "", "a/b"};
	for (const char* name : badNames) {
		// The save in the last round was given path too and may have set it, so it is reset before
		// the next check that ComposeFormPath leaves it alone.
		path = "unchanged";
		EXPECT_EQ(ComposeFormPath("/tmp", name, &path), B_BAD_VALUE);
		EXPECT_EQ(path, "unchanged");
		EXPECT_EQ(SaveFormFile("/tmp", name, form, NULL, &path, &reason), B_BAD_VALUE);
		EXPECT_FALSE(reason.empty());
	}

	// "<directory>/f.frm" is 1023 characters, the longest a save takes.
	std::string directory = "/" + std::string(1023 - 7, 'd');
	ASSERT_EQ(ComposeFormPath(directory.c_str(), "f", &path), B_OK);
	EXPECT_EQ(path.size(), 1023u);
	directory += "d";
	EXPECT_EQ(ComposeFormPath(directory.c_str(), "f", &path), B_NAME_TOO_LONG);
	// Emptied so that the text of the earlier refusals cannot satisfy the check below.
	reason.clear();
	EXPECT_EQ(SaveFormFile(directory, "f", form, NULL, &path, &reason), B_NAME_TOO_LONG);
	EXPECT_FALSE(reason.empty());

	BMessage archive('KEEP');
	std::unique_ptr<CInfoNode> info;
	std::string loadPath = "/nonexistent_dir";
	// Grows from 16 characters by 100 a turn, through 116, 216 and 316 to 416. The last part then
	// adds "/" and 510 - 416 = 94 letters, 511 in all. Splitting it keeps each part short, so that
	// only the whole length is tested.
	while (loadPath.size() < 411)
		loadPath += "/" + std::string(99, 'p');
	loadPath += "/" + std::string(510 - loadPath.size(), 'p');
	ASSERT_EQ(loadPath.size(), 511u);
	// That the file is reported as not found shows that a path of 511 characters got past the
	// length check.
	EXPECT_EQ(LoadFormFile(loadPath.c_str(), &archive, &info), B_ENTRY_NOT_FOUND);
	loadPath += "p";
	// The folder does not exist for this path either, so the length must be checked before the
	// file is looked up.
	EXPECT_EQ(LoadFormFile(loadPath.c_str(), &archive, &info), B_NAME_TOO_LONG);
	EXPECT_EQ(LoadFormFile(NULL, &archive, &info), B_BAD_VALUE);
	EXPECT_EQ(LoadFormFile(testing::TempDir().c_str(), &archive, &info), B_IS_A_DIRECTORY);
	EXPECT_EQ(archive.what, 'KEEP');
}


TEST(FormFile, FailedReplaceLeavesTheTargetAndNoTemporaryFile)
{
	TempDirectory directory;
	std::string target = directory.Path() + "/login.frm";
	// A folder under the form file's name, with something in it, cannot be replaced by a file, not
	// even by root.
	std::filesystem::create_directory(target);
	WriteWhole(target + "/inside", "kept");
	std::string path;
	std::string reason;
	EXPECT_NE(SaveFormFile(directory.Path(), "login", SampleArchive(), NULL, &path, &reason),
		B_OK);
	EXPECT_FALSE(reason.empty());
	// The path of the file that failed is handed back along with the reason, so that a caller can
	// name it.
	EXPECT_EQ(path, target);
	EXPECT_EQ(directory.Entries(), std::vector<std::string>{"login.frm"});
	EXPECT_EQ(ReadWhole(target + "/inside"), "kept");
}


TEST(FormFileDeathTest, SaveIntoAReadOnlyDirectoryKeepsTheOldFile)
{
	TempDirectory directory;
	std::string target = directory.Path() + "/login.frm";
	WriteWhole(target, "the old form");
	const BMessage archive = SampleArchive();
	// Without write permission on the folder no entry can be added or renamed in it, so the save
	// fails before it reaches the old file.
	ASSERT_EQ(chmod(directory.Path().c_str(), 0555), 0);

	// In a child process that, when it runs as root, gives up root, as root may
	// write anywhere.
	EXPECT_EXIT({
		if (geteuid() == 0 && setuid(65534) != 0)
			_exit(2);
		std::string path;
		std::string reason;
		status_t status = SaveFormFile(directory.Path(), "login", archive, NULL, &path,
			&reason);
		fprintf(stderr, "status %d, reason: %s\n", (int)status, reason.c_str());
		_exit(status == B_PERMISSION_DENIED && path == target ? 0 : 1);
	}, testing::ExitedWithCode(0), "reason: cannot create a file in .*: .+");

	// The child has its own copy of the variables but shares the folder, so the files are checked
	// from here.
	EXPECT_EQ(ReadWhole(target), "the old form");
	EXPECT_EQ(directory.Entries(), std::vector<std::string>{"login.frm"});
}


TEST(FormFile, CompilerReadsTheLiteralsAsTheArchive)
{
	TempDirectory directory;
	std::vector<char> bytes = Flattened(SampleArchive());
	std::unique_ptr<CInfoNode> tree = SampleTree();
	std::string path;
	std::string reason;
	ASSERT_EQ(SaveFormFile(directory.Path(), "login", SampleArchive(), tree.get(), &path,
		&reason), B_OK) << reason;

	const std::string& dir = directory.Path();
	// Includes the form file as C++ source, found beside it in the same folder. The array takes
	// its size from its literals and has no terminating null, so sizeof is the archive's length.
	WriteWhole(dir + "/print.cpp",
		"#include <cstdio>\n"
		"#include \"login.frm\"\n"
		"int main()\n"
		"{\n"
		"\treturn fwrite(loginFrm, 1, sizeof(loginFrm), stdout) == sizeof(loginFrm) ? 0 : 1;\n"
		"}\n");
	// With -Werror a form file that merely draws a warning fails too. The apostrophes keep the
	// shell from splitting paths, and the compiler's messages go to a log that is shown on
	// failure.
	std::string compile = std::string("'") + VORLANE_CXX_COMPILER + "' -std=c++17 -Wall -Wextra"
		" -Werror -o '" + dir + "/print' '" + dir + "/print.cpp' 2> '" + dir + "/compile.log'";
	ASSERT_EQ(std::system(compile.c_str()), 0) << ReadWhole(dir + "/compile.log");
	std::string run = "'" + dir + "/print' > '" + dir + "/printed'";
	ASSERT_EQ(std::system(run.c_str()), 0);

	std::string printed = ReadWhole(dir + "/printed");
	// Equal bytes mean that the compiler and the form reader agree on each literal of the sample.
	EXPECT_EQ(std::vector<char>(printed.begin(), printed.end()), bytes);
}
