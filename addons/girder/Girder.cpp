// Girder: the frame of a view as four numbers.
#include "Girder.h"

#include <CProperty.h>
#include <PropertyEditor.h>

#include <Message.h>
#include <Rect.h>
#include <View.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

const char kFrameField[] = "_frame";
const char* const kFrameRows[] = {"Top", "Left", "Width", "Height"};


// Toward zero; a coordinate beyond the 32-bit range, or none at all, as a form
// file may hold, gives the nearest value in it, or 0.
int32
Truncated(float value)
{
	if (std::isnan(value))
		return 0;
	if (value >= 2147483647.0F)
		return INT32_MAX;
	if (value <= -2147483648.0F)
		return INT32_MIN;
	return static_cast<int32>(value);
}


// A signed decimal number at the start of text, after blanks; false when there
// is none. One out of the 32-bit range gives the nearest value in it.
bool
ReadDecimal(const char* text, int32* value)
{
	char* end = NULL;
	const long long parsed = strtoll(text, &end, 10);
	if (end == text)
		return false;
	*value = static_cast<int32>(parsed < INT32_MIN ? INT32_MIN
		: parsed > INT32_MAX ? INT32_MAX : parsed);
	return true;
}

}


bool
FramePropertyEnumerator::CanHandle(BArchivable* target)
{
	return dynamic_cast<BView*>(target) != NULL;
}


void
FramePropertyEnumerator::EnumerateProperties(BArchivable*, BMessage* archive)
{
	BRect frame;
	if (archive->FindRect(kFrameField, 0, &frame) != B_OK)
		return;
	archive->RemoveName(kFrameField);
	archive->AddInt32("Top", Truncated(frame.top));
	archive->AddInt32("Left", Truncated(frame.left));
	archive->AddInt32("Width", Truncated(frame.Width()));
	archive->AddInt32("Height", Truncated(frame.Height()));
}


bool
FramePropertyEditor::CanHandle(BArchivable* target, const char* name, type_code type)
{
	if (dynamic_cast<BView*>(target) == NULL || type != B_INT32_TYPE)
		return false;
	for (const char* row : kFrameRows) {
		if (strcmp(name, row) == 0)
			return true;
	}
	return false;
}


void
FramePropertyEditor::SetAsString(BMessage* archive, CProperty* property, const char* text)
{
	BRect frame;
	int32 value;
	if (archive->FindRect(kFrameField, 0, &frame) != B_OK || !ReadDecimal(text, &value))
		return;
	const char* name = property->Name();
	const float width = frame.Width();
	const float height = frame.Height();
	if (strcmp(name, "Top") == 0) {
		frame.top = value;
		frame.bottom = value + height;
	} else if (strcmp(name, "Left") == 0) {
		frame.left = value;
		frame.right = value + width;
	} else if (strcmp(name, "Width") == 0) {
		frame.right = frame.left + value;
	} else if (strcmp(name, "Height") == 0) {
		frame.bottom = frame.top + value;
	}
	archive->ReplaceRect(kFrameField, 0, frame);
}


// Made when the host loads the add-on, and never freed.
FramePropertyEnumerator* framePropertyEnumerator = new FramePropertyEnumerator;
CPropertyEditor* framePropertyEditor = RegisterPropertyEditor(new FramePropertyEditor);
