// The colours a view archives ("_color": high, low and view colour; a slider's
// "_bcolor"): drawn as a swatch followed by the value in hexadecimal, and edited
// in the colour picker. Values are 0xRRGGBBAA, red in the top byte; typed text
// is read as any integer's.
#ifndef _VORLANE_CVIEW_TINTWORK_H
#define _VORLANE_CVIEW_TINTWORK_H

#include <ValueEditors.h>

#include <GraphicsDefs.h>

class CViewTintwork : public CIntEditor {
public:
	// "_color" and "_bcolor" of views, whatever their type.
	virtual bool CanHandle(BArchivable* target, const char* name, type_code type);
	// "0x%08X" of the value ("0x000000FF"), or "error" when it cannot be read.
	virtual void GetAsString(BMessage* archive, CProperty* property, char* out, int size);
	// A swatch of the colour outlined in black, then the text; the text alone,
	// "error", when the value cannot be read.
	virtual void Draw(BMessage* archive, CProperty* property, BView* owner, BRect frame,
		bool complete);
	// Opens a colour picker on the value.
	virtual void Edit(BMessage* archive, CProperty* property, BView* owner, BRect frame);

	// The colour of a packed 0xRRGGBBAA value.
	static rgb_color ColorOf(uint32 value);
};

#endif
