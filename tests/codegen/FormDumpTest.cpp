// The readable text of forms: the checked-in fixtures dump as their expected texts,
// each kind of value reads as people write it, a one-label change is one changed
// line, and the information tree reads the same whichever way its lists run.
#include <FormDump.h>

#include <gtest/gtest.h>

#include <FormCommands.h>
#include <FormFile.h>
#include <InfoTree.h>
#include <MoveWindow.h>

#include <Button.h>
#include <Entry.h>
#include <Message.h>

#include "codegen/CodegenTestSupport.h"

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using codegentest::FixtureFormPath;
using codegentest::ReadWhole;
using codegentest::TempDirectory;


// A load that fails is recorded with its path but does not end the test here; the dump is still
// made from what the archive and tree then hold.
std::string
DumpOfFile(const std::string& path)
{
	BMessage archive;
	std::unique_ptr<CInfoNode> info;
	EXPECT_EQ(LoadFormFile(path.c_str(), &archive, &info), B_OK) << path;
	return DumpForm(archive, info.get());
}


// Splits at line feeds and drops them. A closing line feed adds no empty line, so "a\nb\n" gives
// two lines; the line counts checked below rely on that.
std::vector<std::string>
Lines(const std::string& text)
{
	std::vector<std::string> lines;
	std::istringstream stream(text);
	for (std::string line; std::getline(stream, line);)
		lines.push_back(line);
	return lines;
}


// The form file written by the designer's Save of the fixture, after edit has
// changed its live window.
std::string
SavedAfter(const std::string& fixture, const TempDirectory& folder,
	void (*edit)(MoveWindow* window))
{
	entry_ref ref;
	EXPECT_EQ(get_ref_for_path(FixtureFormPath(fixture).c_str(), &ref), B_OK);
	// Stays null when the open fails. EXPECT_EQ does not return, so the null check below is what
	// keeps edit from getting no window.
	MoveWindow* window = nullptr;
	EXPECT_EQ(OpenFormWindow(&ref, &window), B_OK);
	if (window == nullptr)
		return "";
	edit(window);
	// Must come before SaveForm: it sends the save into the temporary folder instead of the one
	// holding the fixture.
	window->setPath(folder.Path().c_str());
	std::string path;
	std::string reason;
	EXPECT_EQ(SaveForm(window, &path, &reason), B_OK) << reason;
	// Composed before Quit, which destroys the window and with it the name read here.
	const std::string form = folder.File(std::string(window->getWindowName()) + ".frm");
	window->Quit();
	return form;
}

}


TEST(FormDump, FixtureFormsDumpAsTheirCheckedInText)
{
	for (const char* form : {"Login", "Empty", "Volume"}) {
		SCOPED_TRACE(form);
		const std::string expected = ReadWhole(FixtureFormPath(std::string(form) + ".dump"));
		// An empty expected text would match an empty dump, so the test stops rather than pass on
		// nothing.
		ASSERT_FALSE(expected.empty());
		EXPECT_EQ(DumpOfFile(FixtureFormPath(std::string(form) + ".frm")), expected);
	}
}


TEST(FormDump, ValuesReadAsPeopleWriteThem)
{
	// Just the start of a PNG: 8 bytes of signature, 4 of chunk length, "IHDR", then width 0x0140
	// = 320, height 0xF0 = 240 and 5 more bytes, 29 in all. The dump must find the size without
	// any image data.
	const unsigned char png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13,
		'I', 'H', 'D', 'R', 0, 0, 0x01, 0x40, 0, 0, 0, 0xF0, 8, 6, 0, 0, 0};
	// Shares the first four bytes with a PNG but lacks the full signature, so it must read as
	// plain data with a length and a hash.
	const char raw[] = {'\x89', 'P', 'N', 'G', 1, 2, 3};
	BMessage message;
	message.AddBool("_disable", true);
	message.AddInt8("int8", -8);
	message.AddUInt8("uint8", 200);
	message.AddInt16("_hashloc", -16);
	message.AddUInt16("uint16", 65535);
	message.AddInt32("_val", -7);
	// Too large for a signed 32-bit value, hence the cast. _val is also an int32 yet reads as -7,
	// so the field's name decides between decimal and eight hex digits.
	message.AddInt32("_color", (int32)0xD8D8D8FF);
	message.AddInt32("_resize_mode", 0x1212);
	message.AddUInt32("uint32", 4000000000u);
	message.AddInt64("_pulse", -5000000000LL);
	message.AddUInt64("uint64", 18000000000000000000ull);
	message.AddFloat("_divide", 0.1f);
	// Two values under one name read with [0] and [1]; a name with a single value gets no index.
	message.AddFloat("_fflt", 10);
	message.AddFloat("_fflt", -2.5f);
	message.AddDouble("double", 1e100);
	message.AddRect("_frame", BRect(10, 10.5, 80, 34));
	message.AddPoint("_origin", BPoint(-3, 4.25));
	// The blank after \x7F is needed: without it the compiler would take "caf" as further hex
	// digits. The two bytes of the valid UTF-8 letter stay as they are, while the lone 0xFF is
	// escaped.
	message.AddString("_label", "Say \"hi\"\\\tnow\n\x01\x7F caf\xC3\xA9 \xFF");
	message.AddString("a name with blanks", "");
	message.AddData("picture", B_RAW_TYPE, png, sizeof(png));
	message.AddData("bytes", B_RAW_TYPE, raw, sizeof(raw));
	// The last byte of this type code is not printable, so the code reads as hex, 0x4f444401,
	// rather than as four quoted characters.
	message.AddData("odd", 'ODD\x01', raw, 3);
	BMessage empty('OkOk');
	message.AddMessage("_msg", &empty);
	BMessage nested;
	nested.AddString("class", "BButton");
	nested.AddMessage("_msg", &empty);
	message.AddMessage("_views", &nested);

	EXPECT_EQ(DumpMessage(message),
		"_disable bool true\n"
		"int8 int8 -8\n"
		"uint8 uint8 200\n"
		"_hashloc int16 -16\n"
		"uint16 uint16 65535\n"
		"_val int32 -7\n"
		"_color int32 0xD8D8D8FF\n"
		"_resize_mode int32 0x00001212\n"
		"uint32 uint32 4000000000\n"
		"_pulse int64 -5000000000\n"
		"uint64 uint64 18000000000000000000\n"
		"_divide float 0.1\n"
		"_fflt[0] float 10\n"
		"_fflt[1] float -2.5\n"
		"double double 1e+100\n"
		"_frame rect BRect(10, 10.5, 80, 34)\n"
		"_origin point BPoint(-3, 4.25)\n"
		"_label string \"Say \\\"hi\\\"\\\\\\tnow\\n\\x01\\x7f caf\xC3\xA9 \\xff\"\n"
		"\"a name with blanks\" string \"\"\n"
		"picture raw png 320x240, 29 bytes\n"
		"bytes raw 7 bytes, hash 3e3f0ffd\n"
		"odd 0x4f444401 3 bytes, hash a66ccf16\n"
		"_msg message 'OkOk' {}\n"
		"_views message {\n"
		"\tclass string \"BButton\"\n"
		"\t_msg message 'OkOk' {}\n"
		"}\n");

	// A top-level code gets a line of its own. The message above has the default code 0, and its
	// dump has no such line.
	BMessage coded('VIEW');
	EXPECT_EQ(DumpMessage(coded), "what 'VIEW'\n");
}


// The designer's own Save of the same form, once as it was and once with one
// button's label changed: the dumps differ in that label's line alone.
TEST(FormDump, OneLabelChangedIsOneLineChanged)
{
	TempDirectory before;
	TempDirectory after;
	const std::string unchanged = SavedAfter("Login.frm", before, [](MoveWindow*) {});
	const std::string relabelled = SavedAfter("Login.frm", after, [](MoveWindow* window) {
		BButton* button = dynamic_cast<BButton*>(window->FindView("bOK"));
		// A failed ASSERT leaves this lambda alone; SavedAfter still saves and closes the window.
		ASSERT_NE(button, nullptr);
		button->SetLabel("Sign in");
	});
	ASSERT_NE(ReadWhole(unchanged), ReadWhole(relabelled));

	const std::vector<std::string> first = Lines(DumpOfFile(unchanged));
	const std::vector<std::string> second = Lines(DumpOfFile(relabelled));
	// The loop below indexes both lists by the first one's length, so unequal lengths must stop
	// the test.
	ASSERT_EQ(first.size(), second.size());
	std::vector<std::pair<std::string, std::string>> changed;
	for (size_t index = 0; index < first.size(); index++) {
		if (first[index] != second[index])
			changed.emplace_back(first[index], second[index]);
	}
	ASSERT_EQ(changed.size(), 1u);
	EXPECT_EQ(changed[0].first, "\t_label string \"OK\"");
	EXPECT_EQ(changed[0].second, "\t_label string \"Sign in\"");
}


// Loading and saving reverse the tree's lists; its text does not change with them.
TEST(FormDump, TreeReadsTheSameWhicheverWayItsListsRun)
{
	// The cast is needed because make_unique forwards NULL as a number, which does not convert to
	// a pointer.
	auto first = std::make_unique<CInfoNode>((CInfoNode*)NULL, "FORM");
	CInfoNode* hints = new CInfoNode(first.get(), "HINTS");
	(new CInfoNode(hints, "bOK"))->SetValue("TEXT", "Closes\tit");
	(new CInfoNode(hints, "bCancel"))->SetValue("TEXT", "Leaves it open");
	CInfoNode* messages = new CInfoNode(first.get(), "MESSAGES");
	CInfoNode* ok = new CInfoNode(messages, "bOK");
	ok->SetValue("NAME", "MSG_OK");
	ok->SetValue("KIND", "command");

	// The same nodes and values, made in the opposite order at each level: MESSAGES before HINTS,
	// KIND before NAME, bCancel before bOK.
	auto second = std::make_unique<CInfoNode>((CInfoNode*)NULL, "FORM");
	messages = new CInfoNode(second.get(), "MESSAGES");
	ok = new CInfoNode(messages, "bOK");
	ok->SetValue("KIND", "command");
	ok->SetValue("NAME", "MSG_OK");
	hints = new CInfoNode(second.get(), "HINTS");
	(new CInfoNode(hints, "bCancel"))->SetValue("TEXT", "Leaves it open");
	(new CInfoNode(hints, "bOK"))->SetValue("TEXT", "Closes\tit");

	// Siblings and values stand in alphabetical order here, which neither tree was built in
	// throughout. A node without children closes in its own tag, and the tab in a value is
	// escaped.
	const std::string expected =
		"<FORM>\n"
		"\t<HINTS>\n"
		"\t\t<bCancel TEXT=\"Leaves it open\"/>\n"
		"\t\t<bOK TEXT=\"Closes\\tit\"/>\n"
		"\t</HINTS>\n"
		"\t<MESSAGES>\n"
		"\t\t<bOK KIND=\"command\" NAME=\"MSG_OK\"/>\n"
		"\t</MESSAGES>\n"
		"</FORM>\n";
	EXPECT_EQ(DumpInfoTree(first.get()), expected);
	EXPECT_EQ(DumpInfoTree(second.get()), expected);
	EXPECT_EQ(DumpInfoTree(NULL), "");

	BMessage archive;
	archive.AddString("class", "login");
	EXPECT_EQ(DumpForm(archive, first.get()), "class string \"login\"\n\nFORM INFO\n" + expected);
	// A root with neither children nor values adds no blank line and no FORM INFO heading.
	CInfoNode bare((CInfoNode*)NULL, "FORM");
	EXPECT_EQ(DumpForm(archive, &bare), "class string \"login\"\n");
}


// A tree read from a file may be far deeper than the stack allows recursion.
TEST(FormDump, DeepTreesNeedNoDeepStack)
{
	constexpr int kDepth = 200000;
	auto root = std::make_unique<CInfoNode>((CInfoNode*)NULL, "FORM");
	CInfoNode* node = root.get();
	for (int level = 0; level < kDepth; level++)
		node = new CInfoNode(node, "e");
	const std::string text = DumpInfoTree(root.get());
	// The innermost "e" takes one line, the other 199,999 take two each and FORM takes two: 1 +
	// 399,998 + 2 = 400,001.
	EXPECT_EQ(Lines(text).size(), 2u * kDepth + 1);
	EXPECT_EQ(text.substr(text.size() - 8), "</FORM>\n");
}
