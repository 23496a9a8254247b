// Editors of flag fields: a row's summary of the bits set, and the dialogs
// behind it.
#include "FlagEditors.h"

#include "CProperty.h"
#include "TextCut.h"
#include "ViewFlags.h"
#include "ViewResize.h"
#include "WindowFlags.h"

#include <Message.h>
#include <View.h>
#include <Window.h>

#include <cstring>
#include <string>

namespace {

// A name, shown when every bit of its mask is set in the value.
struct FlagName {
	// May span several bits; one of them alone does not bring up the name.
	uint32 mask;
	const char* text;
};

const FlagName kWindowFlagNames[] = {
	{B_NOT_MOVABLE, "B_NOT_MOVABLE "},
	{B_NOT_CLOSABLE, "B_NOT_CLOSABLE "},
	{B_NOT_ZOOMABLE, "B_NOT_ZOOMABLE "},
	{B_NOT_MINIMIZABLE, "B_NOT_MINIMIZABLE "},
	{B_NOT_H_RESIZABLE, "B_NOT_H_RESIZABLE "},
	{B_NOT_V_RESIZABLE, "B_NOT_V_RESIZABLE "},
	{B_OUTLINE_RESIZE, "B_OUTLINE_RESIZE "},
	{B_WILL_ACCEPT_FIRST_CLICK, "B_WILL_ACCEPT_FIRST_CLICK "},
	{B_AVOID_FRONT, "B_AVOID_FRONT "},
	{B_AVOID_FOCUS, "B_AVOID_FOCUS "},
	{B_NO_WORKSPACE_ACTIVATION, "B_NO_WORKSPACE_ACTIVATION "},
	{B_NOT_ANCHORED_ON_ACTIVATE, "B_NOT_ANCHORED_ON_ACTIVATE "},
	{B_ASYNCHRONOUS_CONTROLS, "B_ASYNCHRONOUS_CONTROLS "},
	{B_QUIT_ON_WINDOW_CLOSE, "B_QUIT_ON_WINDOW_CLOSE "},
};

const FlagName kViewFlagNames[] = {
	{B_WILL_DRAW, "B_WILL_DRAW "},
	{B_PULSE_NEEDED, "B_PULSE_NEEDED "},
	{B_FRAME_EVENTS, "B_FRAME_EVENTS "},
	{B_FULL_UPDATE_ON_RESIZE, "B_FULL_UPDATE_ON_RESIZE "},
	{B_NAVIGABLE, "B_NAVIGABLE "},
	{B_NAVIGABLE_JUMP, "B_NAVIGABLE_JUMP "},
	{B_SUBPIXEL_PRECISE, "B_SUBPIXEL_PRECISE "},
};

// The masks here are packed codes, not single bits. Left with top is 0x1212, which holds all of
// 0x0202 and 0x1010 but only part of 0x0204 and 0x1030, so it shows "B_FOLLOW_LEFT B_FOLLOW_TOP ".
const FlagName kResizingModeNames[] = {
	{B_FOLLOW_LEFT, "B_FOLLOW_LEFT "},
	{B_FOLLOW_RIGHT, "B_FOLLOW_RIGHT "},
	{B_FOLLOW_LEFT_RIGHT, "B_FOLLOW_LEFT_RIGHT "},
	{B_FOLLOW_H_CENTER, "B_FOLLOW_H_CENTER "},
	{B_FOLLOW_TOP, "B_FOLLOW_TOP "},
	{B_FOLLOW_BOTTOM, "B_FOLLOW_BOTTOM "},
	{B_FOLLOW_TOP_BOTTOM, "B_FOLLOW_TOP_BOTTOM "},
	{B_FOLLOW_V_CENTER, "B_FOLLOW_V_CENTER "},
};


// The names come out in table order. Count is taken from the array, so a table can grow without a
// length to update.
template<size_t Count>
std::string
NamesOf(uint32 value, const FlagName (&names)[Count])
{
	std::string text;
	for (const FlagName& name : names) {
		// Compared with the mask, not with zero: 0x0202 & 0x0204 is 0x0200, which is not zero, yet
		// left is not a left-right mode.
		if ((value & name.mask) == name.mask)
			text += name.text;
	}
	return text;
}


// The property's int32 item, or false when it is not there.
bool
FindValue(BMessage* archive, CProperty* property, uint32* value)
{
	// Read as signed, as FindInt32 gives it; the cast below keeps the bit pattern. On failure
	// *value is left untouched.
	int32 found = 0;
	if (archive->FindInt32(property->Name(), property->Index(), &found) != B_OK)
		return false;
	*value = static_cast<uint32>(found);
	return true;
}


void
Put(const std::string& text, char* out, int size)
{
	// A negative size becomes 0; cast directly it would turn into a huge length.
	CopyCut(text.c_str(), out, size > 0 ? static_cast<size_t>(size) : 0);
}


template<size_t Count>
void
PutNames(BMessage* archive, CProperty* property, const FlagName (&names)[Count], char* out,
	int size)
{
	uint32 value = 0;
	// A value of 0 gives an empty text, which keeps it apart from a missing item's "error".
	Put(FindValue(archive, property, &value) ? NamesOf(value, names) : "error", out, size);
}


bool
IsViewField(BArchivable* target, const char* name, const char* field)
{
	// The cast reads the target, so its window must be locked, as it is when Rebuild looks for
	// editors. A null target is refused.
	return strcmp(name, field) == 0 && dynamic_cast<BView*>(target) != NULL;
}


// The property's view. The row's editor was found for a view, and the pointer is
// only compared until the dialog has found the view in its window, locked.
BView*
ViewOf(CProperty* property)
{
	return static_cast<BView*>(property->Handler());
}

}


bool
CWindowFlagsEditor::CanHandle(BArchivable* target, const char* name, type_code)
{
	// Windows and views both have a "_flags" field, so the target's class decides between this
	// editor and CViewFlagsEditor.
	return strcmp(name, "_flags") == 0 && dynamic_cast<BWindow*>(target) != NULL;
}


void
CWindowFlagsEditor::GetAsString(BMessage* archive, CProperty* property, char* out, int size)
{
	PutNames(archive, property, kWindowFlagNames, out, size);
}


void
CWindowFlagsEditor::Edit(BMessage*, CProperty* property, BView*, BRect)
{
	// The inspector's rows are built with the target's window as their looper.
	(new WindowFlags)->Execute(static_cast<BWindow*>(property->Looper()));
}


bool
CViewFontEditor::CanHandle(BArchivable* target, const char* name, type_code)
{
	return IsViewField(target, name, "_fname");
}


bool
CViewFlagsEditor::CanHandle(BArchivable* target, const char* name, type_code)
{
	return IsViewField(target, name, "_flags");
}


void
CViewFlagsEditor::GetAsString(BMessage* archive, CProperty* property, char* out, int size)
{
	PutNames(archive, property, kViewFlagNames, out, size);
}


// Hands over the window and the view pointer, not the property, which lasts only until the
// inspector's next refresh while the dialog may stay open longer.
void
CViewFlagsEditor::Edit(BMessage*, CProperty* property, BView*, BRect)
{
	(new ViewFlags)->Execute(property->Looper(), ViewOf(property));
}


bool
CViewResizeEditor::CanHandle(BArchivable* target, const char* name, type_code)
{
	return IsViewField(target, name, "_resize_mode");
}


void
CViewResizeEditor::GetAsString(BMessage* archive, CProperty* property, char* out, int size)
{
	uint32 mode = 0;
	// B_FOLLOW_ALL, 0x1234, is tested as a whole; through the table it would read as left-right,
	// top and top-bottom.
	if (!FindValue(archive, property, &mode))
		Put("error", out, size);
	else
		Put(mode == B_FOLLOW_ALL ? "B_FOLLOW_ALL" : NamesOf(mode, kResizingModeNames), out, size);
}


void
CViewResizeEditor::Edit(BMessage*, CProperty* property, BView*, BRect)
{
	(new ViewResize)->Execute(property->Looper(), ViewOf(property));
}
