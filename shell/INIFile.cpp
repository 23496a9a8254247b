// INIFile: sections of key lines whose value's first character gives its type, and
// sections of hexadecimal lines that hold a flattened message.
#include "INIFile.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// fgets reads lines of at most this many bytes; longer lines come in pieces.
constexpr size_t kLineBufferSize = 1024;
constexpr size_t kMaxNameLength = sizeof(Section::name) - 1;
constexpr size_t kInitialHexBufferSize = 4096;


int
HexValue(char c)
{
	if (c >= '0' && c <= '9')
		return c - '0';
	if (c >= 'a' && c <= 'f')
		return c - 'a' + 10;
	if (c >= 'A' && c <= 'F')
		return c - 'A' + 10;
	return -1;
}


// The length of the line without its line end ("\n" or "\r\n").
size_t
ContentLength(const char* line)
{
	size_t length = strlen(line);
	if (length > 0 && line[length - 1] == '\n') {
		length--;
		if (length > 0 && line[length - 1] == '\r')
			length--;
	}
	return length;
}


// "%i" for one number: decimal, 0x hexadecimal or 0-prefixed octal.
bool
ReadInteger(const char* text, const char** end, long* value)
{
	char* stop;
	*value = strtol(text, &stop, 0);
	*end = stop;
	return stop != text;
}


void
AddHexInteger(BMessage* section, const char* key, const char* digits, size_t count)
{
	for (size_t i = 0; i < count; i++) {
		if (HexValue(digits[i]) < 0)
			return;
	}
	if (count == 0 || count > 16)
		return;

	uint64 value = strtoull(std::string(digits, count).c_str(), NULL, 16);
	if (count <= 2)
		section->AddInt8(key, (int8)value);
	else if (count <= 4)
		section->AddInt16(key, (int16)value);
	else if (count <= 8)
		section->AddInt32(key, (int32)value);
	else
		section->AddInt64(key, (int64)value);
}


void
AddKeyLine(BMessage* section, const char* line)
{
	int equals = findChar('=', line);
	if (equals < 0)
		return;

	std::string key(line, equals);
	const char* value = line + equals + 1;
	size_t valueLength = ContentLength(line) - (equals + 1);

	switch (value[0]) {
		case '"':
		{
			int closing = findChar('"', value + 1);
			if (closing >= 0)
				section->AddString(key.c_str(), std::string(value + 1, closing).c_str());
			break;
		}
		case '(':
		{
			BPoint leftTop;
			const char* rest = readPoint(value, &leftTop);
			if (rest[0] == '-' && rest[1] == '(') {
				BPoint rightBottom;
				readPoint(rest + 1, &rightBottom);
				section->AddRect(key.c_str(), BRect(leftTop, rightBottom));
			} else
				section->AddPoint(key.c_str(), leftTop);
			break;
		}
		case '0':
			if (value[1] == 'x')
				AddHexInteger(section, key.c_str(), value + 2, valueLength - 2);
			break;
		case 'T':
			section->AddBool(key.c_str(), true);
			break;
		case 'F':
			section->AddBool(key.c_str(), false);
			break;
		case 'f':
		{
			char* end;
			float number = strtof(value + 1, &end);
			if (end != value + 1)
				section->AddFloat(key.c_str(), number);
			break;
		}
		default:
			break;
	}
}


// Collects the bytes of a [Name*] section; they become the section's message when
// the section ends.
class HexCollector {
public:
	HexCollector()
	{
		fBytes.reserve(kInitialHexBufferSize);
	}

	void AddLine(const char* line, bool lineIsCut)
	{
		unsigned char first = line[0];
		if (!fPendingDigit && (first <= ' ' || first == 0x7F || first >= 0x80))
			return;
		// Hexadecimal lines never hold an '='; a key line here is not read.
		if (findChar('=', line) >= 0)
			return;

		size_t length = ContentLength(line);
		size_t i = 0;
		if (fPendingDigit && length > 0) {
			AddPair(HexValue(*fPendingDigit), HexValue(line[0]));
			fPendingDigit.reset();
			i = 1;
		}
		for (; i + 1 < length; i += 2)
			AddPair(HexValue(line[i]), HexValue(line[i + 1]));
		// A line longer than the buffer continues in the next piece: keep its
		// half pair for it.
		if (i < length && lineIsCut)
			fPendingDigit = line[i];
	}

	void Finish(Section* section)
	{
		section->Unflatten(fBytes.data(), (ssize_t)fBytes.size());
	}

private:
	void AddPair(int high, int low)
	{
		if (high >= 0 && low >= 0)
			fBytes.push_back((char)(high << 4 | low));
	}

	std::vector<char> fBytes;
	std::optional<char> fPendingDigit;
};

}


Section::Section(const char* sectionName)
	:
	next(NULL)
{
	const void* end = memchr(sectionName, '\0', kMaxNameLength);
	size_t length = end != NULL ? (const char*)end - sectionName : kMaxNameLength;
	memcpy(name, sectionName, length);
	name[length] = '\0';
}


Section::~Section() = default;


INIFile::INIFile(const char* path)
	:
	head(NULL)
{
	if (path == NULL)
		return;
	FILE* file = fopen(path, "r");
	if (file == NULL)
		return;
	read(file);
	fclose(file);
}


INIFile::~INIFile()
{
	while (head != NULL) {
		Section* section = head;
		head = section->next;
		delete section;
	}
}


void
INIFile::read(FILE* file)
{
	Section* last = head;
	while (last != NULL && last->next != NULL)
		last = last->next;

	Section* current = NULL;
	std::unique_ptr<HexCollector> hex;
	char line[kLineBufferSize];

	while (fgets(line, sizeof(line), file) != NULL) {
		size_t length = strlen(line);
		bool lineIsCut = length == sizeof(line) - 1 && line[length - 1] != '\n';

		if (line[0] == '[') {
			// Without ']' the line is no section line and is ignored as a whole: the
			// current section, hexadecimal or not, goes on.
			int closing = findChar(']', line + 1);
			if (closing < 0)
				continue;
			if (hex) {
				hex->Finish(current);
				hex.reset();
			}
			std::string name(line + 1, closing);
			int star = findChar('*', name.c_str());
			if (star >= 0) {
				name.resize(star);
				hex = std::make_unique<HexCollector>();
			}
			current = new Section(name.c_str());
			if (last == NULL)
				head = current;
			else
				last->next = current;
			last = current;
			continue;
		}

		if (current == NULL)
			continue;
		if (hex)
			hex->AddLine(line, lineIsCut);
		else
			AddKeyLine(current, line);
	}

	if (hex)
		hex->Finish(current);
}


Section*
INIFile::FindSection(const char* name) const
{
	if (name == NULL)
		return NULL;
	for (Section* section = head; section != NULL; section = section->next) {
		if (strcmp(section->name, name) == 0)
			return section;
	}
	return NULL;
}


Section*
INIFile::GetHead() const
{
	return head;
}


int
findChar(char c, const char* text)
{
	const char* found = strchr(text, c);
	if (found == NULL || c == '\0')
		return -1;
	return (int)(found - text);
}


const char*
readPoint(const char* text, BPoint* point)
{
	point->Set(-1, -1);
	if (text[0] != '(')
		return text;
	int closing = findChar(')', text);
	if (closing < 0)
		return text + 1;

	const char* position;
	long x;
	long y;
	if (ReadInteger(text + 1, &position, &x) && position[0] == ','
		&& ReadInteger(position + 1, &position, &y))
		point->Set((float)x, (float)y);
	return text + closing + 1;
}


char*
readPoint(char* text, BPoint* point)
{
	return const_cast<char*>(readPoint(const_cast<const char*>(text), point));
}
