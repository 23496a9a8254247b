// The readable text of archives and information trees.
#include "FormDump.h"

#include "InfoTree.h"

#include <TypeConstants.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

struct TypeName {
	type_code type;
	const char* name;
};

// A type that is not listed is shown by its code instead, see AppendTypeName.
const TypeName kTypeNames[] = {
	{B_BOOL_TYPE, "bool"},
	{B_INT8_TYPE, "int8"},
	{B_UINT8_TYPE, "uint8"},
	{B_INT16_TYPE, "int16"},
	{B_UINT16_TYPE, "uint16"},
	{B_INT32_TYPE, "int32"},
	{B_UINT32_TYPE, "uint32"},
	{B_INT64_TYPE, "int64"},
	{B_UINT64_TYPE, "uint64"},
	{B_FLOAT_TYPE, "float"},
	{B_DOUBLE_TYPE, "double"},
	{B_STRING_TYPE, "string"},
	{B_RECT_TYPE, "rect"},
	{B_POINT_TYPE, "point"},
	{B_MESSAGE_TYPE, "message"},
	{B_POINTER_TYPE, "pointer"},
	{B_MESSENGER_TYPE, "messenger"},
	{B_REF_TYPE, "ref"},
	{B_RAW_TYPE, "raw"},
};

// int32 fields written in hexadecimal: colours packed as 0xRRGGBBAA, and bit masks.
const char* const kHexadecimalFields[] = {"_color", "_bcolor", "_fcolor", "_flags",
	"_resize_mode", "_evmask"};

const unsigned char kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};


// Deeper levels are not indented further, so that the text of a deep tree read
// from a file grows with its lines and not with their square.
constexpr int kMaxIndentation = 64;


void
Indent(std::string* text, int level)
{
	// Level 3 gives three tabs, level 70 gives 64.
	text->append(std::min(level, kMaxIndentation), '\t');
}


// The length of the valid UTF-8 sequence of two or more bytes at text, or 0.
size_t
MultiByteSequenceLength(const unsigned char* text, size_t size)
{
	// Reads the first byte before size is looked at, so the caller must pass at least one byte.
	// low and high bound the second byte only, the one place where the lead byte narrows the
	// range: E0 80 80 is refused because 80 is below A0.
	const unsigned char lead = text[0];
	size_t length;
	unsigned char low = 0x80;
	unsigned char high = 0xBF;
	if (lead >= 0xC2 && lead <= 0xDF)
		length = 2;
	else if (lead >= 0xE0 && lead <= 0xEF) {
		length = 3;
		// Neither overlong forms nor surrogates.
		if (lead == 0xE0)
			low = 0xA0;
		else if (lead == 0xED)
			high = 0x9F;
	} else if (lead >= 0xF0 && lead <= 0xF4) {
		length = 4;
		if (lead == 0xF0)
			low = 0x90;
		else if (lead == 0xF4)
			high = 0x8F;
	} else
		return 0;
	// The length is compared first, so a sequence cut off by the end of the data is refused before
	// a byte past the end is read.
	if (length > size || text[1] < low || text[1] > high)
		return 0;
	for (size_t i = 2; i < length; i++) {
		if (text[i] < 0x80 || text[i] > 0xBF)
			return 0;
	}
	return length;
}


// Appends bytes with C escapes for what is not printable text; with quote, the
// double quote is escaped too.
void
AppendEscaped(std::string* text, const char* bytes, size_t size, bool quote)
{
	const unsigned char* data = reinterpret_cast<const unsigned char*>(bytes);
	// The loop head has no step, because a pass takes either a whole UTF-8 sequence or a single
	// byte.
	for (size_t i = 0; i < size;) {
		const unsigned char c = data[i];
		// A byte that starts no valid sequence falls through and is escaped alone, and the next
		// byte is looked at afresh: C3 28 becomes \xc3 followed by an open parenthesis.
		if (c >= 0x80) {
			size_t length = MultiByteSequenceLength(data + i, size - i);
			if (length > 0) {
				text->append(bytes + i, length);
				i += length;
				continue;
			}
		}
		// Must come before the switch: its cases continue the loop, and without this step they
		// would meet the same byte for ever.
		i++;
		switch (c) {
			case '\\':
				text->append("\\\\");
				continue;
			case '\n':
				text->append("\\n");
				continue;
			case '\t':
				text->append("\\t");
				continue;
			case '\r':
				text->append("\\r");
				continue;
			case '"':
				text->append(quote ? "\\\"" : "\"");
				continue;
		}
		if (c < 0x20 || c >= 0x7F) {
			char escape[8];
			snprintf(escape, sizeof(escape), "\\x%02x", c);
			text->append(escape);
		} else
			text->push_back((char)c);
	}
}


void
AppendQuoted(std::string* text, const char* bytes, size_t size)
{
	text->push_back('"');
	AppendEscaped(text, bytes, size, true);
	text->push_back('"');
}


// A field name as it is when it reads unambiguously, else quoted.
void
AppendFieldName(std::string* text, const char* name)
{
	// The name is followed by a space or by an index in brackets, so a name holding either would
	// be misread: a field called "a[0]" could pass for the first item of "a". Such names are
	// quoted, and so is an empty one, which would otherwise leave nothing to see.
	const size_t length = strlen(name);
	bool plain = length > 0;
	for (size_t i = 0; i < length && plain; i++) {
		const unsigned char c = name[i];
		plain = c > ' ' && c < 0x7F && c != '"' && c != '[' && c != '\\';
	}
	if (plain)
		text->append(name, length);
	else
		AppendQuoted(text, name, length);
}


// A four-character code as 'abcd' when it reads as one, else in hexadecimal.
void
AppendCode(std::string* text, uint32 code)
{
	// The highest byte comes first: 0x4F6B4F6B gives 'OkOk'. The array has no terminator, so the
	// format below must stop at four characters. A quote or backslash in the code leads to the
	// hexadecimal form, which needs no escapes.
	char characters[4];
	bool printable = true;
	for (int i = 0; i < 4; i++) {
		characters[i] = (char)(code >> (24 - 8 * i));
		const unsigned char c = characters[i];
		printable = printable && c >= ' ' && c < 0x7F && c != '\'' && c != '\\';
	}
	char written[16];
	if (printable)
		snprintf(written, sizeof(written), "'%.4s'", characters);
	else
		snprintf(written, sizeof(written), "0x%08x", (unsigned)code);
	text->append(written);
}


void
AppendTypeName(std::string* text, type_code type)
{
	for (const TypeName& entry : kTypeNames) {
		if (entry.type == type) {
			text->append(entry.name);
			return;
		}
	}
	AppendCode(text, type);
}


template<typename Number>
void
AppendNumber(std::string* text, Number value)
{
	// to_chars writes floats with the fewest digits that read back to the same value, and ignores
	// the locale, so the text is the same on every machine setting. It adds no terminator;
	// result.ptr marks the end.
	char written[64];
	std::to_chars_result result = std::to_chars(written, written + sizeof(written), value);
	text->append(written, result.ptr);
}


// An item of a fixed-size type; false when the item has another size.
template<typename Value>
bool
ReadItem(const void* data, ssize_t size, Value* value)
{
	// The size is checked before the copy, so a short item is never read past its end. memcpy
	// works whatever the alignment of data.
	if (size != (ssize_t)sizeof(Value))
		return false;
	memcpy(value, data, sizeof(Value));
	return true;
}


// A number item, written as Shown; false when its size does not suit Value.
template<typename Value, typename Shown = Value>
bool
AppendNumberItem(std::string* text, const void* data, ssize_t size)
{
	Value value;
	if (!ReadItem(data, size, &value))
		return false;
	AppendNumber(text, (Shown)value);
	return true;
}


template<typename Value>
bool
AppendHexadecimalItem(std::string* text, const void* data, ssize_t size, const char* format)
{
	Value value;
	if (!ReadItem(data, size, &value))
		return false;
	char written[32];
	// format must take a uintmax_t, that is, use the j length modifier. Value should be unsigned:
	// a negative int32 would be widened with its sign and show sixteen digits instead of eight.
	snprintf(written, sizeof(written), format, (uintmax_t)value);
	text->append(written);
	return true;
}


// BPoint(x, y) or BRect(left, top, right, bottom) from count floats.
template<int count>
bool
AppendFloatsItem(std::string* text, const char* className, const void* data, ssize_t size)
{
	// ReadItem takes the whole array as its Value, so the item must be exactly count floats long:
	// 8 bytes for a point, 16 for a rect.
	float values[count];
	if (!ReadItem(data, size, &values))
		return false;
	text->append(className);
	text->push_back('(');
	for (int i = 0; i < count; i++) {
		if (i > 0)
			text->append(", ");
		AppendNumber(text, values[i]);
	}
	text->push_back(')');
	return true;
}


// A string item, without its terminator.
bool
AppendStringItem(std::string* text, const void* data, ssize_t size)
{
	const char* characters = static_cast<const char*>(data);
	// The size counts the terminator: "OK" comes as 3 bytes, of which 2 are written. A zero byte
	// further in does not end the text but shows as \x00.
	if (size <= 0 || characters[size - 1] != '\0')
		return false;
	AppendQuoted(text, characters, size - 1);
	return true;
}


bool
AppendBoolItem(std::string* text, const void* data, ssize_t size)
{
	// Read as a byte and not as a bool, since a bool holding anything but 0 or 1 has no defined
	// meaning. Any other value than 0 counts as true.
	uint8 value;
	if (!ReadItem(data, size, &value))
		return false;
	text->append(value != 0 ? "true" : "false");
	return true;
}


// Tells apart data of the same size in the dump. With 32 bits, two different contents can still
// share a hash, so equal hashes are no proof of equal data.
uint32
ShortHash(const unsigned char* bytes, size_t size)
{
	// FNV-1a.
	uint32 hash = 0x811C9DC5u;
	for (size_t i = 0; i < size; i++) {
		hash ^= bytes[i];
		hash *= 0x01000193u;
	}
	return hash;
}


uint32
ReadBigEndian32(const unsigned char* bytes)
{
	// The casts come before the shifts: a byte would otherwise be promoted to int, and one of 0x80
	// or more shifted by 24 would not fit.
	return (uint32)bytes[0] << 24 | (uint32)bytes[1] << 16 | (uint32)bytes[2] << 8 | bytes[3];
}


void
AppendData(std::string* text, const void* data, ssize_t size)
{
	const unsigned char* bytes = static_cast<const unsigned char*>(data);
	char written[96];
	// The signature, then the IHDR chunk: its length, its type, width and height.
	if (size >= 24 && memcmp(bytes, kPngSignature, sizeof(kPngSignature)) == 0
		&& memcmp(bytes + 12, "IHDR", 4) == 0) {
		// The offsets add up from the 8 bytes of signature: chunk length at 8, type at 12, width
		// at 16, height at 20, and so 24 bytes at least, which the test on size ensures before
		// anything is compared.
		snprintf(written, sizeof(written), "png %ux%u, %zd bytes",
			(unsigned)ReadBigEndian32(bytes + 16), (unsigned)ReadBigEndian32(bytes + 20), size);
	} else {
		snprintf(written, sizeof(written), "%zd bytes, hash %08x", size,
			(unsigned)ShortHash(bytes, size));
	}
	text->append(written);
}


bool
IsHexadecimalField(const char* name)
{
	for (const char* field : kHexadecimalFields) {
		if (strcmp(name, field) == 0)
			return true;
	}
	return false;
}


// The value of one item that is not a message. Items whose size does not suit
// their type are written as data.
void
AppendValue(std::string* text, const char* name, type_code type, const void* data, ssize_t size)
{
	// Stays false both for a type without a case below and for an item that its routine refuses.
	// The routines append nothing before they refuse, so AppendData starts on a clean line.
	bool written = false;
	switch (type) {
		case B_BOOL_TYPE:
			written = AppendBoolItem(text, data, size);
			break;
		case B_INT8_TYPE:
			// Shown as int, so that the item is written as a number and not taken for a character.
			written = AppendNumberItem<int8, int>(text, data, size);
			break;
		case B_UINT8_TYPE:
			written = AppendNumberItem<uint8, unsigned>(text, data, size);
			break;
		case B_INT16_TYPE:
			written = AppendNumberItem<int16>(text, data, size);
			break;
		case B_UINT16_TYPE:
			written = AppendNumberItem<uint16>(text, data, size);
			break;
		case B_INT32_TYPE:
			// The bits are read as uint32, so a mask with its top bit set shows as eight digits
			// without a sign: -1 is 0xFFFFFFFF. The name matters for int32 fields only.
			written = IsHexadecimalField(name)
				? AppendHexadecimalItem<uint32>(text, data, size, "0x%08jX")
				: AppendNumberItem<int32>(text, data, size);
			break;
		case B_UINT32_TYPE:
			written = AppendNumberItem<uint32>(text, data, size);
			break;
		case B_INT64_TYPE:
			written = AppendNumberItem<int64>(text, data, size);
			break;
		case B_UINT64_TYPE:
			written = AppendNumberItem<uint64>(text, data, size);
			break;
		case B_FLOAT_TYPE:
			written = AppendNumberItem<float>(text, data, size);
			break;
		case B_DOUBLE_TYPE:
			written = AppendNumberItem<double>(text, data, size);
			break;
		case B_POINTER_TYPE:
			// An item as wide as another architecture's pointers does not fit uintptr_t and is
			// written as data.
			written = AppendHexadecimalItem<uintptr_t>(text, data, size, "0x%jx");
			break;
		case B_STRING_TYPE:
			written = AppendStringItem(text, data, size);
			break;
		case B_POINT_TYPE:
			written = AppendFloatsItem<2>(text, "BPoint", data, size);
			break;
		case B_RECT_TYPE:
			written = AppendFloatsItem<4>(text, "BRect", data, size);
			break;
	}
	if (!written)
		AppendData(text, data, size);
}


// Declared ahead because AppendMessage and AppendNestedMessage call each other.
void AppendMessage(std::string* text, const BMessage& message, int level);


// "message 'what' {", the fields one level deeper, "}"; "{}" when it has none.
void
AppendNestedMessage(std::string* text, const BMessage& message, int level)
{
	text->append("message ");
	if (message.what != 0) {
		AppendCode(text, message.what);
		text->push_back(' ');
	}
	if (message.IsEmpty()) {
		text->append("{}");
		return;
	}
	// The caller has already indented this line and ends it after the closing brace, so only the
	// brace needs its own indentation, at the level of the field that holds the message.
	text->append("{\n");
	AppendMessage(text, message, level + 1);
	Indent(text, level);
	text->push_back('}');
}


// The fields of message, a line per item. The platform bounds the nesting of
// messages, and so this recursion.
void
AppendMessage(std::string* text, const BMessage& message, int level)
{
	const char* name;
	type_code type;
	int32 count;
	for (int32 field = 0; message.GetInfo(B_ANY_TYPE, field, &name, &type, &count) == B_OK;
			field++) {
		for (int32 index = 0; index < count; index++) {
			Indent(text, level);
			AppendFieldName(text, name);
			// A single item goes without a number, so adding a second one also changes the line of
			// the first, from "class" to "class[0]".
			if (count > 1) {
				text->push_back('[');
				AppendNumber(text, index);
				text->push_back(']');
			}
			text->push_back(' ');
			if (type == B_MESSAGE_TYPE) {
				BMessage nested;
				// A nested message that cannot be read falls through to the lines below and
				// appears as type and raw data, so that the item is not lost from the text.
				if (message.FindMessage(name, index, &nested) == B_OK) {
					AppendNestedMessage(text, nested, level);
					text->push_back('\n');
					continue;
				}
			}
			AppendTypeName(text, type);
			text->push_back(' ');
			const void* data = NULL;
			ssize_t size = 0;
			// Without data the line ends after the type name, but it is still written.
			if (message.FindData(name, type, index, &data, &size) == B_OK)
				AppendValue(text, name, type, data, size);
			text->push_back('\n');
		}
	}
}


std::vector<CInfoNode*>
SortedChildren(CInfoNode* node)
{
	// Only this list of pointers is sorted; the tree keeps its order and its nodes. The sort is
	// stable, so children of the same name stay in the order of the tree.
	std::vector<CInfoNode*> children;
	for (CInfoNode* child = node->FirstChild(); child != NULL; child = child->Next())
		children.push_back(child);
	std::stable_sort(children.begin(), children.end(), [](CInfoNode* a, CInfoNode* b) {
		return strcmp(a->Name(), b->Name()) < 0;
	});
	return children;
}


// "<name" and the attributes, sorted by name.
void
AppendElementStart(std::string* text, CInfoNode* node)
{
	text->push_back('<');
	AppendEscaped(text, node->Name(), strlen(node->Name()), false);
	std::vector<CValueNode*> values;
	for (CValueNode* value = node->FirstValue(); value != NULL;
			value = value->Next())
		values.push_back(value);
	std::stable_sort(values.begin(), values.end(), [](CValueNode* a, CValueNode* b) {
		return strcmp(a->Name(), b->Name()) < 0;
	});
	for (CValueNode* value : values) {
		text->push_back(' ');
		AppendEscaped(text, value->Name(), strlen(value->Name()), false);
		text->push_back('=');
		// An attribute without a value is written like one with an empty value, since strlen needs
		// a string.
		const char* content = value->Value() != NULL ? value->Value() : "";
		AppendQuoted(text, content, strlen(content));
	}
}

}


std::string
DumpMessage(const BMessage& message)
{
	std::string text;
	if (message.what != 0) {
		text.append("what ");
		AppendCode(&text, message.what);
		text.push_back('\n');
	}
	AppendMessage(&text, message, 0);
	return text;
}


std::string
DumpInfoTree(CInfoNode* root)
{
	std::string text;
	if (root == NULL)
		return text;

	// Trees read from files may be deeper than the stack allows recursion.
	struct Open {
		// An element whose start tag is written and whose end tag is still due. next is the index
		// of the first child not yet entered.
		CInfoNode* node;
		std::vector<CInfoNode*> children;
		size_t next;
	};
	std::vector<Open> open;
	// Elements on the stack are the ancestors of node, so the stack's size is its depth: 0 for the
	// root, 1 for its children. An element without children is closed at once and never pushed.
	auto enter = [&](CInfoNode* node) {
		Indent(&text, (int)open.size());
		AppendElementStart(&text, node);
		if (!node->HasChildren()) {
			text.append("/>\n");
			return;
		}
		text.append(">\n");
		open.push_back({node, SortedChildren(node), 0});
	};
	enter(root);
	while (!open.empty()) {
		Open& top = open.back();
		if (top.next < top.children.size()) {
			// enter may push onto open and move its elements, which leaves top dangling. next is
			// therefore advanced before the call, and the loop starts over to fetch top again.
			enter(top.children[top.next++]);
			continue;
		}
		// Copied out first, because pop_back destroys what top refers to. With the element gone,
		// the stack's size is again the depth its start tag was written at, so both tags line up.
		CInfoNode* node = top.node;
		open.pop_back();
		Indent(&text, (int)open.size());
		text.append("</");
		AppendEscaped(&text, node->Name(), strlen(node->Name()), false);
		text.append(">\n");
	}
	return text;
}


std::string
DumpForm(const BMessage& archive, CInfoNode* info)
{
	std::string text = DumpMessage(archive);
	// The same condition as in FormInfoBlock, so the dump shows a tree just when a saved file
	// would hold one.
	if (info != NULL && info->HasChildren())
		text += "\nFORM INFO\n" + DumpInfoTree(info);
	return text;
}
