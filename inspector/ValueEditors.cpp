// The plain value editors: text out of the inspector's archive copy, and back
// into a fresh archive of the target.
#include "ValueEditors.h"

#include "CProperty.h"
#include "TextCut.h"

#include <Message.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Reads a 32-bit value as the platform's 32-bit strtol (decimal) and strtoul
// (hexadecimal) read them: leading blanks and a sign are taken, reading stops at
// the first character that does not fit, and a value out of range gives the
// nearest one in range. False when there are no digits.
bool
Read32(const char* text, int base, int32* value)
{
	char* end = NULL;
	// Whatever overflows 64 bits is far out of range either way.
	const long long parsed = strtoll(text, &end, base);
	if (end == text)
		return false;
	if (base == 10) {
		*value = static_cast<int32>(std::clamp<long long>(parsed, INT32_MIN, INT32_MAX));
		return true;
	}
	// Unsigned: a sign negates modulo 2^32, as strtoul does.
	const long long limit = UINT32_MAX;
	*value = parsed > limit || parsed < -limit ? static_cast<int32>(UINT32_MAX)
		: static_cast<int32>(static_cast<uint32>(parsed));
	return true;
}


bool
IsInteger(type_code type)
{
	return type == B_INT8_TYPE || type == B_INT16_TYPE || type == B_INT32_TYPE
		|| type == B_INT64_TYPE;
}


template<typename Integer>
Integer
ReadAs(const void* data)
{
	Integer value;
	memcpy(&value, data, sizeof(value));
	return value;
}

}


bool
CStringEditor::CanHandle(BArchivable*, const char*, type_code type)
{
	return type == B_STRING_TYPE;
}


void
CStringEditor::GetAsString(BMessage* archive, CProperty* property, char* out, int size)
{
	const char* value = NULL;
	if (archive->FindString(property->Name(), property->Index(), &value) != B_OK
		|| value == NULL)
		value = "Error";
	CopyCut(value, out, size > 0 ? static_cast<size_t>(size) : 0);
}


void
CStringEditor::SetAsString(BMessage* archive, CProperty* property, const char* text)
{
	archive->ReplaceString(property->Name(), property->Index(), text);
}


bool
CIntEditor::CanHandle(BArchivable*, const char*, type_code type)
{
	return IsInteger(type);
}


void
CIntEditor::GetAsString(BMessage* archive, CProperty* property, char* out, int size)
{
	if (!IsInteger(property->Type())) {
		snprintf(out, size, "Error");
		return;
	}
	int64 value = 0;
	const void* data = NULL;
	ssize_t length = 0;
	if (archive->FindData(property->Name(), property->Type(), property->Index(), &data,
			&length) == B_OK) {
		// The item's bytes, as wide as its type, widened with their sign.
		switch (length) {
			case sizeof(int8):
				value = *static_cast<const int8*>(data);
				break;
			case sizeof(int16):
				value = ReadAs<int16>(data);
				break;
			case sizeof(int32):
				value = ReadAs<int32>(data);
				break;
			case sizeof(int64):
				value = ReadAs<int64>(data);
				break;
		}
	}
	snprintf(out, size, "%lld", static_cast<long long>(value));
}


void
CIntEditor::SetAsString(BMessage* archive, CProperty* property, const char* text)
{
	int32 value = 0;
	bool read;
	if (strchr(text, 'x') != NULL) {
		// The two characters before the digits, normally "0x", are skipped.
		read = strlen(text) >= 2 && Read32(text + 2, 16, &value);
	} else {
		read = Read32(text, 10, &value);
	}
	if (!read)
		return;

	const char* name = property->Name();
	const int32 index = property->Index();
	switch (property->Type()) {
		case B_INT8_TYPE:
			archive->ReplaceInt8(name, index, static_cast<int8>(value));
			break;
		case B_INT16_TYPE:
			archive->ReplaceInt16(name, index, static_cast<int16>(value));
			break;
		case B_INT32_TYPE:
			archive->ReplaceInt32(name, index, value);
			break;
		case B_INT64_TYPE:
			archive->ReplaceInt64(name, index, value);
			break;
	}
}


bool
CFloatEditor::CanHandle(BArchivable*, const char*, type_code type)
{
	return type == B_FLOAT_TYPE;
}


void
CFloatEditor::GetAsString(BMessage* archive, CProperty* property, char* out, int size)
{
	float value = 0;
	if (archive->FindFloat(property->Name(), property->Index(), &value) == B_OK)
		snprintf(out, size, "%f", value);
	else
		snprintf(out, size, "error");
}


void
CFloatEditor::SetAsString(BMessage* archive, CProperty* property, const char* text)
{
	float value = 0;
	if (sscanf(text, "%f", &value) == 1)
		archive->ReplaceFloat(property->Name(), property->Index(), value);
}


bool
CRectEditor::CanHandle(BArchivable*, const char*, type_code type)
{
	return type == B_RECT_TYPE;
}


void
CRectEditor::GetAsString(BMessage* archive, CProperty* property, char* out, int size)
{
	BRect rect;
	archive->FindRect(property->Name(), property->Index(), &rect);
	snprintf(out, size, "(%.0f,%.0f)-(%.0f,%.0f)", rect.left, rect.top, rect.right,
		rect.bottom);
}
