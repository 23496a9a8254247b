// The INI reader: value types, sections, hexadecimal sections and bad input.
#include <INIFile.h>

#include <gtest/gtest.h>

#include <Message.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Deleter for the stream in ReadText. unique_ptr calls it only for a pointer that is not null, so
// a failed tmpfile() never reaches fclose().
struct FileCloser {
	void operator()(FILE* file) const { fclose(file); }
};


// Reads text as an INI file through a temporary stream.
std::unique_ptr<INIFile>
ReadText(const std::string& text)
{
	// tmpfile() opens in binary update mode, so "\r\n" and control bytes reach the reader as
	// written, and the file disappears once it is closed.
	std::unique_ptr<FILE, FileCloser> file(tmpfile());
	EXPECT_NE(file, nullptr);
	// Written by length and not as a C string, because GarbageLinesAreSkipped passes text with a
	// NUL inside.
	fwrite(text.data(), 1, text.size(), file.get());
	// Without this the stream would stand at its end and the reader would find nothing.
	rewind(file.get());
	auto ini = std::make_unique<INIFile>(nullptr);
	ini->read(file.get());
	return ini;
}


std::vector<char>
Flattened(const BMessage& message)
{
	std::vector<char> bytes(message.FlattenedSize());
	EXPECT_EQ(message.Flatten(bytes.data(), bytes.size()), B_OK);
	return bytes;
}


// Two lower-case digits for each byte, with a line break after every bytesPerLine bytes and after
// the last one: 5 bytes at 2 per line give lines of 4, 4 and 2 digits. bytesPerLine must not be 0,
// as it is a divisor.
std::string
HexLines(const std::vector<char>& bytes, size_t bytesPerLine)
{
	std::string text;
	char pair[3];
	for (size_t i = 0; i < bytes.size(); i++) {
		// Without the cast a negative char would be widened to an int: 0x80 would print as
		// ffffff80 and be cut to "ff".
		snprintf(pair, sizeof(pair), "%02x", (unsigned char)bytes[i]);
		text += pair;
		// One condition for both cases, so a last byte that also fills its line gets a single
		// break.
		if ((i + 1) % bytesPerLine == 0 || i + 1 == bytes.size())
			text += "\n";
	}
	return text;
}


// The 600 characters of _text make the flattened message long enough that its digits, written on
// one line, exceed the 1023 bytes the reader takes at a time.
BMessage
SampleMessage()
{
	BMessage message('smpl');
	message.AddString("class", "BButton");
	message.AddRect("_frame", BRect(0, 0, 74, 23));
	message.AddInt32("_flags", 0x22000000);
	message.AddString("_label", "OK");
	message.AddString("_text", std::string(600, 't').c_str());
	return message;
}


// The field "k" of both messages: same type, same items, byte for byte.
void
ExpectSameField(const BMessage& actual, const BMessage& expected)
{
	type_code expectedType;
	int32 expectedCount;
	ASSERT_EQ(expected.GetInfo("k", &expectedType, &expectedCount), B_OK);
	type_code type;
	int32 count;
	ASSERT_EQ(actual.GetInfo("k", &type, &count), B_OK);
	EXPECT_EQ(type, expectedType);
	ASSERT_EQ(count, expectedCount);
	for (int32 i = 0; i < count; i++) {
		const void* data;
		ssize_t size;
		const void* expectedData;
		ssize_t expectedSize;
		ASSERT_EQ(actual.FindData("k", type, i, &data, &size), B_OK);
		ASSERT_EQ(expected.FindData("k", type, i, &expectedData, &expectedSize), B_OK);
		// Must stop here on a difference, or memcmp could read past the end of the shorter item.
		ASSERT_EQ(size, expectedSize);
		EXPECT_EQ(memcmp(data, expectedData, size), 0) << "item " << i;
	}
}


struct ValueCase {
	const char* value;
	// Adds the expected item to "k"; null when the line is ignored.
	void (*expect)(BMessage*);
};

// For integers the number of digits picks the type, leading zeros included: 1 or 2 give int8, 3 or
// 4 int16, 5 to 8 int32, 9 to 16 int64, and 17 are ignored. So 0x01 and 0x001 hold the same number
// in different types, and 0xff is the int8 -1. A malformed point is still stored, as (-1,-1),
// whereas an unclosed string or a bad number adds nothing.
const ValueCase kValueCases[] = {
	{"\"abc\"", [](BMessage* m) { m->AddString("k", "abc"); }},
	{"\"a b\"tail", [](BMessage* m) { m->AddString("k", "a b"); }},
	{"\"\"", [](BMessage* m) { m->AddString("k", ""); }},
	{"\"abc", nullptr},
	{"(5,6)", [](BMessage* m) { m->AddPoint("k", BPoint(5, 6)); }},
	{"(0x10,010)", [](BMessage* m) { m->AddPoint("k", BPoint(16, 8)); }},
	{"(-3, 4)", [](BMessage* m) { m->AddPoint("k", BPoint(-3, 4)); }},
	{"(5,6", [](BMessage* m) { m->AddPoint("k", BPoint(-1, -1)); }},
	{"(a,b)", [](BMessage* m) { m->AddPoint("k", BPoint(-1, -1)); }},
	{"(10,20)-(110,44)", [](BMessage* m) { m->AddRect("k", BRect(10, 20, 110, 44)); }},
	{"(10,20)-(110,44", [](BMessage* m) { m->AddRect("k", BRect(10, 20, -1, -1)); }},
	{"(10,20)-x", [](BMessage* m) { m->AddPoint("k", BPoint(10, 20)); }},
	{"0x1", [](BMessage* m) { m->AddInt8("k", 1); }},
	{"0x01", [](BMessage* m) { m->AddInt8("k", 1); }},
	{"0xff", [](BMessage* m) { m->AddInt8("k", -1); }},
	{"0x001", [](BMessage* m) { m->AddInt16("k", 1); }},
	{"0x0001", [](BMessage* m) { m->AddInt16("k", 1); }},
	{"0x00001", [](BMessage* m) { m->AddInt32("k", 1); }},
	{"0x00000001", [](BMessage* m) { m->AddInt32("k", 1); }},
	{"0x22000000", [](BMessage* m) { m->AddInt32("k", 0x22000000); }},
	{"0x000000001", [](BMessage* m) { m->AddInt64("k", 1); }},
	{"0x0000000000000001", [](BMessage* m) { m->AddInt64("k", 1); }},
	{"0xFFFFFFFFFFFFFFFF", [](BMessage* m) { m->AddInt64("k", -1); }},
	{"0x00000000000000001", nullptr},
	{"0x", nullptr},
	{"0x1g", nullptr},
	{"0x12 ", nullptr},
	{"T", [](BMessage* m) { m->AddBool("k", true); }},
	{"True", [](BMessage* m) { m->AddBool("k", true); }},
	{"TRUE", [](BMessage* m) { m->AddBool("k", true); }},
	{"F", [](BMessage* m) { m->AddBool("k", false); }},
	{"False", [](BMessage* m) { m->AddBool("k", false); }},
	{"f2.5", [](BMessage* m) { m->AddFloat("k", 2.5f); }},
	{"f-0.25", [](BMessage* m) { m->AddFloat("k", -0.25f); }},
	{"f", nullptr},
	{"fx", nullptr},
	{"42", nullptr},
	{" \"abc\"", nullptr},
	{"true", nullptr},
	{"", nullptr},
};

}


// Runs each row with LF, CRLF and no line end, since the result must not depend on it. The
// carriage return has to be dropped before the value is judged: "0x12 " is refused for its
// trailing blank, yet "0x1" before "\r\n" is a valid int8.
TEST(INIFile, StoresEachValueTypeByItsFirstCharacter)
{
	for (const ValueCase& row : kValueCases) {
		SCOPED_TRACE(std::string("k=") + row.value);
		for (const char* lineEnd : {"\n", "\r\n", ""}) {
			SCOPED_TRACE(strlen(lineEnd) == 2 ? "CRLF" : lineEnd[0] ? "LF" : "no line end");
			auto ini = ReadText(std::string("[S]\nk=") + row.value + lineEnd);
			Section* section = ini->FindSection("S");
			ASSERT_NE(section, nullptr);
			// An ignored value must leave the section in place but without any field.
			if (row.expect == nullptr) {
				EXPECT_TRUE(section->IsEmpty());
				continue;
			}
			BMessage expected;
			row.expect(&expected);
			ExpectSameField(*section, expected);
		}
	}
}


TEST(INIFile, KeysKeepTheirSpacesAndRepeatedKeysAddItems)
{
	auto ini = ReadText(
		"[S]\n"
		" a key =\"x\"\n"
		"k=0x01\n"
		"k=0x02\n"
		"a=b=\"c\"\n");
	Section* section = ini->FindSection("S");
	ASSERT_NE(section, nullptr);
	EXPECT_STREQ(section->GetString(" a key "), "x");
	int8 value;
	// Items of a repeated key keep the order of their lines, so index 0 is the first line's value.
	ASSERT_EQ(section->FindInt8("k", 0, &value), B_OK);
	EXPECT_EQ(value, 1);
	ASSERT_EQ(section->FindInt8("k", 1, &value), B_OK);
	EXPECT_EQ(value, 2);
	// Only the first '=' separates key and value.
	EXPECT_FALSE(section->HasString("a"));
	// The last line splits into key "a" and value b="c". No value type starts with b, so it adds
	// nothing, and only " a key " and "k" remain.
	EXPECT_EQ(section->CountNames(B_ANY_TYPE), 2);
}


TEST(INIFile, SectionsInFileOrderWithDuplicatesAndIgnoredLines)
{
	auto ini = ReadText(
		"before=\"ignored\"\n"
		"a comment line\n"
		"[First] text after the bracket\n"
		"x=\"1\"\n"
		"no equals sign here\n"
		"[Second\n"
		"y=\"2\"\n"
		"[first]\n"
		"[First]\n"
		"z=\"3\"\n");

	std::vector<std::string> names;
	for (Section* section = ini->GetHead(); section != NULL; section = section->next)
		names.push_back(section->name);
	// A repeated name starts a section of its own and is not merged with the earlier one; "first"
	// and "First" are different names.
	EXPECT_EQ(names, (std::vector<std::string>{"First", "first", "First"}));

	Section* first = ini->FindSection("First");
	// Of two sections with the same name, the lookup returns the earlier one.
	ASSERT_EQ(first, ini->GetHead());
	// "[Second" has no ']': the line is ignored and First stays current.
	EXPECT_STREQ(first->GetString("x"), "1");
	EXPECT_STREQ(first->GetString("y"), "2");
	EXPECT_EQ(first->CountNames(B_ANY_TYPE), 2);
	// Keys go to the section opened last, not to the first one of that name.
	EXPECT_STREQ(first->next->next->GetString("z"), "3");
	EXPECT_EQ(ini->FindSection("Second"), nullptr);
	EXPECT_EQ(ini->FindSection("FIRST"), nullptr);
}


// A section name holds at most 127 characters. The first header is cut to that length and still
// receives the keys below it; the second has exactly 127 before the star and loses nothing.
TEST(INIFile, CutsLongSectionNames)
{
	std::string longName(200, 'n');
	auto ini = ReadText("[" + longName + "]\nk=T\n[" + std::string(127, 'm') + "*]\n");
	Section* section = ini->GetHead();
	ASSERT_NE(section, nullptr);
	EXPECT_EQ(std::string(section->name), longName.substr(0, 127));
	EXPECT_TRUE(section->HasBool("k"));
	ASSERT_NE(section->next, nullptr);
	EXPECT_EQ(std::string(section->next->name), std::string(127, 'm'));
}


TEST(INIFile, UnreadablePathGivesAnEmptyFile)
{
	INIFile ini("/nonexistent/components.ini");
	EXPECT_EQ(ini.GetHead(), nullptr);
	EXPECT_EQ(ini.FindSection("Class"), nullptr);
}


TEST(INIFile, ReadsAFileByPath)
{
	std::string path = testing::TempDir() + "ini_file_test.ini";
	FILE* file = fopen(path.c_str(), "w");
	ASSERT_NE(file, nullptr);
	fputs("[Image]\ntoolbar=\"components/images/button.png\"\n[Include]\nheader=\"<Button.h>\"\n",
		file);
	// Closing flushes the buffered text, which must be on disk before the reader opens the path.
	fclose(file);

	INIFile ini(path.c_str());
	ASSERT_NE(ini.FindSection("Include"), nullptr);
	EXPECT_STREQ(ini.FindSection("Include")->GetString("header"), "<Button.h>");
	EXPECT_STREQ(ini.GetHead()->GetString("toolbar"), "components/images/button.png");
	remove(path.c_str());
}


// A section whose header has a star after the name is read as the hexadecimal digits of a
// flattened message. Each case lays out the same bytes differently, so all of them must give back
// the same message under the name "Class".
TEST(INIFile, HexadecimalSectionHoldsTheFlattenedMessage)
{
	std::vector<char> bytes = Flattened(SampleMessage());
	struct Case {
		const char* what;
		std::string text;
	} cases[] = {
		{"lines of 32 bytes, then another section",
			"[Class*]\n" + HexLines(bytes, 32) + "[Include]\nheader=\"<Button.h>\"\n"},
		{"at the end of the file, upper case", [&] {
			std::string hex = HexLines(bytes, 20);
			for (char& c : hex)
				c = toupper(c);
			return "[Class*]\n" + hex;
		}()},
		{"one line longer than the line buffer, CRLF", [&] {
			std::string line = HexLines(bytes, bytes.size());
			// Goes in front of the final "\n", which turns the one line end into CRLF.
			line.insert(line.size() - 1, "\r");
			return "[Class*]\r\n" + line;
		}()},
		{"name ends before the star; skipped and key lines in between", [&] {
			std::string hex = HexLines(bytes, 16);
			size_t secondLine = hex.find('\n') + 1;
			// These lines fall between the first and second line of digits and must add no bytes.
			// Read pair by pair, the _frame line would yield the valid pair 74, so it has to be
			// passed over as a whole.
			hex.insert(secondLine, " 4142 starts with a space\n\t4142\nclass=\"BBox\"\n"
				"_frame=(0,0)-(74,23)\n\xc3\xa9\n");
			return "[Class*extra]\n" + hex;
		}()},
		{"pairs that are not hexadecimal are skipped", [&] {
			std::string hex = HexLines(bytes, 16);
			// Position 4 lies after two whole pairs, so "zz" is a pair of its own and the digits
			// behind it stay aligned. The "-" added next is a single character at the end of the
			// last line.
			hex.insert(4, "zz");
			hex.insert(hex.size() - 1, "-");
			return "[Class*]\n" + hex;
		}()},
	};
	// Each byte takes two digits. As 1023 is odd, a full buffer ends in the middle of a pair, and
	// the bytes come out right only if both halves are joined.
	ASSERT_GT(2 * bytes.size(), 1023u) << "the long-line case must exceed the line buffer";

	for (const Case& c : cases) {
		SCOPED_TRACE(c.what);
		auto ini = ReadText(c.text);
		Section* section = ini->FindSection("Class");
		ASSERT_NE(section, nullptr);
		EXPECT_EQ(Flattened(*section), bytes);
		EXPECT_EQ(section->what, 'smpl');
	}
}


TEST(INIFile, GarbageLinesAreSkipped)
{
	std::string binary;
	// Starts at 1 because a NUL is tried separately below. The run contains a line feed, so it is
	// read as two lines; in the second, the text after '=' begins with '>', which is no value
	// type.
	for (int i = 1; i < 256; i++)
		binary.push_back((char)i);
	// The explicit length 7 keeps the NUL and what follows it; built from the bare literal, the
	// string would end after "k=".
	std::string text = "[S]\n" + binary + "\n"
		+ std::string("k=\0\"x\"\n", 7)
		+ "=\n[\n]\n"
		// Lines longer than the buffer are read 1023 bytes at a time.
		+ "[Q]\nk=" + std::string(3000, '"') + "\n"
		+ "[P]\nk=(" + std::string(3000, '9') + ")\n"
		+ "[N]\nk=(" + std::string(400, '9') + "," + std::string(400, '9') + ")\n"
		+ "[Bad*]\n" + binary + "\n" + std::string(5000, 'f') + "\n"
		+ "[]\n";
	auto ini = ReadText(text);

	ASSERT_NE(ini->FindSection("S"), nullptr);
	EXPECT_TRUE(ini->FindSection("S")->IsEmpty());
	ASSERT_NE(ini->FindSection("Q"), nullptr);
	EXPECT_STREQ(ini->FindSection("Q")->GetString("k"), "");
	// The 3000 quotes arrive in several pieces, but only the first has a key, so there is one
	// item: the empty string between the first two quotes.
	EXPECT_EQ(ini->FindSection("Q")->CountNames(B_ANY_TYPE), 1);
	ASSERT_NE(ini->FindSection("P"), nullptr);
	// The default differs from the expected point, so a missing field cannot pass for a malformed
	// one. The first piece of this line contains neither a comma nor a closing bracket.
	EXPECT_EQ(ini->FindSection("P")->GetPoint("k", BPoint(0, 0)), BPoint(-1, -1));
	ASSERT_NE(ini->FindSection("N"), nullptr);
	// This line fits the buffer and is well formed, but its numbers are far too large for an
	// integer, so only the presence of the point is checked.
	EXPECT_TRUE(ini->FindSection("N")->HasPoint("k"));
	ASSERT_NE(ini->FindSection("Bad"), nullptr);
	// The digits decode to bytes that are no flattened message, which must leave the section
	// empty.
	EXPECT_TRUE(ini->FindSection("Bad")->IsEmpty());
	ASSERT_NE(ini->FindSection(""), nullptr);
}


// The returned position is just after the ')', even when the text between the brackets is
// malformed. Without a ')' it is just after the '(', and without a '(' it is the start of the
// text. Every failure sets the point to (-1,-1).
TEST(ReadPoint, ReturnsThePositionAfterThePoint)
{
	struct Case {
		const char* text;
		size_t rest;
		BPoint point;
	} cases[] = {
		{"(1,2)-(3,4)", 5, BPoint(1, 2)},
		{"(0x1f,-7)", 9, BPoint(31, -7)},
		{"abc", 0, BPoint(-1, -1)},
		{"", 0, BPoint(-1, -1)},
		{"(1,2", 1, BPoint(-1, -1)},
		{"(1;2)x", 5, BPoint(-1, -1)},
		{"(1,)", 4, BPoint(-1, -1)},
		{"()", 2, BPoint(-1, -1)},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.text);
		// Starts with a value no row expects, so a point left unset shows up.
		BPoint point(100, 100);
		const char* rest = readPoint(c.text, &point);
		EXPECT_EQ(rest, c.text + c.rest);
		EXPECT_EQ(point, c.point);
	}

	char text[] = "(8,9)";
	BPoint point;
	EXPECT_EQ(readPoint(text, &point), text + 5);
	EXPECT_EQ(point, BPoint(8, 9));
}


// Gives -1 when the character is absent. Unlike strchr(), it does not count the terminating NUL as
// part of the text.
TEST(FindChar, IndexOfTheFirstOccurrence)
{
	EXPECT_EQ(findChar('=', "key=a=b"), 3);
	EXPECT_EQ(findChar('k', "key"), 0);
	EXPECT_EQ(findChar(']', "[name"), -1);
	EXPECT_EQ(findChar('\0', "abc"), -1);
}
