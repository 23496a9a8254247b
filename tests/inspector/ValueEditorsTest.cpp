// The value editors: the text each shows for an archived item, and what each
// writes back for a text.
#include <CProperty.h>
#include <NamePropertyEditor.h>
#include <ValueEditors.h>

#include <Message.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

const char kField[] = "value";

// What editor shows for item index of the archive's field.
std::string
Shown(CPropertyEditor& editor, BMessage& archive, type_code type, int32 index = 0,
	int size = 1024)
{
	CProperty property(NULL, NULL, kField, index, type);
	char text[1024];
	memset(text, '#', sizeof(text));
	editor.GetAsString(&archive, &property, text, size);
	return text;
}


void
Write(CPropertyEditor& editor, BMessage& archive, type_code type, const char* text,
	int32 index = 0)
{
	CProperty property(NULL, NULL, kField, index, type);
	editor.SetAsString(&archive, &property, text);
}


// An archive whose field holds one item of type with the bytes of value.
template<typename Value>
BMessage
Holding(type_code type, Value value)
{
	BMessage archive;
	archive.AddData(kField, type, &value, sizeof(value));
	return archive;
}

}


TEST(ValueEditors, IntegerAndFloatTextsAreReadAsTheFieldsTypeSays)
{
	struct Case {
		type_code type;
		int64 stored;
		const char* text;
		const char* shown;
	};
	const Case cases[] = {
		// Low 8 bits, signed.
		{B_INT8_TYPE, -1, "0xFF", "-1"},
		{B_INT8_TYPE, 0, "300", "44"},
		{B_INT8_TYPE, 0, "-128", "-128"},
		// Low 16 bits, signed.
		{B_INT16_TYPE, 0, "-40000", "25536"},
		{B_INT32_TYPE, 0, "0x7f", "127"},
		{B_INT32_TYPE, 0, "12abc", "12"},
		// An upper-case X is no hexadecimal mark: read as decimal, 0.
		{B_INT32_TYPE, 5, "0X10", "0"},
		{B_INT32_TYPE, 0, "  -5", "-5"},
		// The two characters before the digits are skipped, whatever they are.
		{B_INT32_TYPE, 0, "ax1f", "31"},
		{B_INT32_TYPE, 0, "0xffffffff", "-1"},
		// Out of the 32-bit range: the nearest value in it.
		{B_INT32_TYPE, 0, "9999999999", "2147483647"},
		{B_INT32_TYPE, 0, "0x123456789", "-1"},
		// No number at all: the value stays.
		{B_INT32_TYPE, 9, "abc", "9"},
		{B_INT32_TYPE, 9, "", "9"},
		{B_INT32_TYPE, 9, "x", "9"},
		{B_INT32_TYPE, 9, "0x", "9"},
		{B_INT64_TYPE, 5000000000LL, "-5", "-5"},
		{B_INT64_TYPE, 0, "0x80000000", "-2147483648"},
	};
	for (const Case& test : cases) {
		BMessage archive;
		switch (test.type) {
			case B_INT8_TYPE:
				archive = Holding(test.type, static_cast<int8>(test.stored));
				break;
			case B_INT16_TYPE:
				archive = Holding(test.type, static_cast<int16>(test.stored));
				break;
			case B_INT32_TYPE:
				archive = Holding(test.type, static_cast<int32>(test.stored));
				break;
			default:
				archive = Holding(test.type, test.stored);
				break;
		}
		CIntEditor editor;
		Write(editor, archive, test.type, test.text);
		EXPECT_EQ(Shown(editor, archive, test.type), test.shown) << "'" << test.text << "'";
	}

	struct FloatCase {
		float stored;
		const char* text;
		const char* shown;
	};
	const FloatCase floats[] = {
		{0, "12.5", "12.500000"},
		{0, "-0.25e1", "-2.500000"},
		{0, "  3", "3.000000"},
		{1.5F, "none", "1.500000"},
		{1.5F, "", "1.500000"},
	};
	for (const FloatCase& test : floats) {
		BMessage archive = Holding(B_FLOAT_TYPE, test.stored);
		CFloatEditor editor;
		Write(editor, archive, B_FLOAT_TYPE, test.text);
		EXPECT_EQ(Shown(editor, archive, B_FLOAT_TYPE), test.shown) << "'" << test.text << "'";
	}
}


TEST(ValueEditors, ShowTheirValuesAndWhatIsMissing)
{
	CIntEditor integers;
	BMessage wide = Holding(B_INT64_TYPE, static_cast<int64>(5000000000LL));
	EXPECT_EQ(Shown(integers, wide, B_INT64_TYPE), "5000000000");
	BMessage empty;
	EXPECT_EQ(Shown(integers, empty, B_INT64_TYPE), "0");
	EXPECT_EQ(Shown(integers, empty, B_BOOL_TYPE), "Error");

	CFloatEditor floats;
	BMessage tenth = Holding(B_FLOAT_TYPE, 0.1F);
	EXPECT_EQ(Shown(floats, tenth, B_FLOAT_TYPE), "0.100000");
	EXPECT_EQ(Shown(floats, empty, B_FLOAT_TYPE), "error");

	CRectEditor rects;
	BMessage frame;
	frame.AddRect(kField, BRect(10.4, 20.6, 110, 44));
	EXPECT_EQ(Shown(rects, frame, B_RECT_TYPE), "(10,21)-(110,44)");
	// A rectangle cannot be changed here.
	Write(rects, frame, B_RECT_TYPE, "(0,0)-(5,5)");
	EXPECT_EQ(frame.GetRect(kField, BRect()), BRect(10.4, 20.6, 110, 44));

	CStringEditor strings;
	BMessage labels;
	labels.AddString(kField, "first");
	labels.AddString(kField, "second");
	EXPECT_EQ(Shown(strings, labels, B_STRING_TYPE, 1), "second");
	EXPECT_EQ(Shown(strings, labels, B_STRING_TYPE, 2), "Error");
	// The text is cut to the size given, terminator included.
	EXPECT_EQ(Shown(strings, labels, B_STRING_TYPE, 1, 4), "sec");
	Write(strings, labels, B_STRING_TYPE, "other", 1);
	EXPECT_STREQ(labels.GetString(kField), "first");
	const char* second = NULL;
	ASSERT_EQ(labels.FindString(kField, 1, &second), B_OK);
	EXPECT_STREQ(second, "other");

	// The catch-all editor shows nothing and writes nothing.
	CPropertyEditor anything;
	EXPECT_EQ(Shown(anything, labels, B_STRING_TYPE), "");
	Write(anything, labels, B_STRING_TYPE, "changed");
	EXPECT_STREQ(labels.GetString(kField), "first");
}



// A text longer than the buffer is cut before the character that does not fit
// whole, never inside it.
TEST(ValueEditors, AStringIsCutOnACharacterBoundary)
{
	const struct {
		const char* stored;
		int size;
		const char* shown;
	} cases[] = {
		{"a\u00f1b", 3, "a"},
		{"a\u00f1b", 4, "a\u00f1"},
		{"\u65e5\u672c", 3, ""},
		{"\u65e5\u672c", 6, "\u65e5"},
		{"\u65e5\u672c", 7, "\u65e5\u672c"},
		{"\U0001f600x", 4, ""},
		{"\U0001f600x", 5, "\U0001f600"},
	};
	CStringEditor strings;
	for (const auto& test : cases) {
		SCOPED_TRACE(std::string(test.stored) + " in " + std::to_string(test.size));
		BMessage archive;
		archive.AddString(kField, test.stored);
		EXPECT_EQ(Shown(strings, archive, B_STRING_TYPE, 0, test.size), test.shown);
	}
}

TEST(NamePropertyEditor, RefusesNamesThatCannotBeMembersOfTheGeneratedClass)
{
	struct Case {
		const char* name;
		const char* refusal;
	};
	const char* reserved = "Component names beginning with '_' are reserved for BeOS";
	const char* empty = "Component names must not be empty";
	const char* spaces = "Component names must not have spaces in them";
	const char* identifier = "Component names must be valid C++ identifiers";
	const Case cases[] = {
		{"okButton", NULL},
		{"OK_2", NULL},
		{"classy", NULL},
		{"_ok", reserved},
		{"__", reserved},
		{"", empty},
		{"ok button", spaces},
		// A tab is no space, but no identifier either.
		{"ok\tbutton", identifier},
		{"2nd", identifier},
		{"ok-button", identifier},
		{"ok.button", identifier},
		{"\xc3\xa9t\xc3\xa9", identifier},
		{"alignas", identifier},
		{"class", identifier},
		{"char8_t", identifier},
		{"co_await", identifier},
		{"constinit", identifier},
		{"typename", identifier},
		{"xor_eq", identifier},
	};
	for (const Case& test : cases) {
		const char* refusal = NamePropertyEditor::Refusal(test.name);
		EXPECT_STREQ(refusal, test.refusal) << "'" << test.name << "'";
	}
}
