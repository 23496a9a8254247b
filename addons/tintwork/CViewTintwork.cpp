// CViewTintwork and its registration.
#include "CViewTintwork.h"

#include "ColorPicker.h"

#include <CProperty.h>

#include <Message.h>
#include <View.h>

#include <cstdio>
#include <cstring>

namespace {

[[maybe_unused]] CViewTintwork* const sEditor = static_cast<CViewTintwork*>(
	RegisterPropertyEditor(new CViewTintwork));

}


// 0xFF8000FF gives red 255, green 128, blue 0 and alpha 255. The value is unsigned, so the shift
// by 24 brings in zeros and red needs no mask.
rgb_color
CViewTintwork::ColorOf(uint32 value)
{
	return make_color(value >> 24, (value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}


bool
CViewTintwork::CanHandle(BArchivable* target, const char* name, type_code)
{
	return (strcmp(name, "_color") == 0 || strcmp(name, "_bcolor") == 0)
		&& dynamic_cast<BView*>(target) != NULL;
}


void
CViewTintwork::GetAsString(BMessage* archive, CProperty* property, char* out, int size)
{
	int32 value;
	if (archive->FindInt32(property->Name(), property->Index(), &value) == B_OK)
		snprintf(out, size, "0x%08X", static_cast<unsigned int>(value));
	else
		snprintf(out, size, "error");
}


void
CViewTintwork::Draw(BMessage* archive, CProperty* property, BView* owner, BRect frame,
	bool complete)
{
	int32 value;
	if (archive->FindInt32(property->Name(), property->Index(), &value) == B_OK) {
		const rgb_color high = owner->HighColor();
		const BRect swatch(frame.left + 2, frame.top + 2, frame.left + 18, frame.bottom - 2);
		owner->SetHighColor(ColorOf(static_cast<uint32>(value)));
		owner->FillRect(swatch, B_SOLID_HIGH);
		owner->SetHighColor(0, 0, 0, 255);
		owner->StrokeRect(swatch);
		// Put back before the base class draws, or the black of the outline would stay the owner's
		// high colour.
		owner->SetHighColor(high);
		// The swatch ends 18 to the right of the frame's edge; the pen moves 22, to leave a gap
		// before the text.
		owner->MovePenBy(22, 0);
	}
	CIntEditor::Draw(archive, property, owner, frame, complete);
}


void
CViewTintwork::Edit(BMessage* archive, CProperty* property, BView*, BRect)
{
	ColorPicker* picker = new ColorPicker();
	// The picker reads the archive only inside Execute but keeps the editor pointer for OK, so
	// this editor must outlive it.
	picker->Execute(property, archive, this);
}
