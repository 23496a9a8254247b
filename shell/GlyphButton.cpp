#include "GlyphButton.h"

#include <Bitmap.h>


GlyphButton::GlyphButton(BRect frame, const char* name, BBitmap* glyph, BMessage* message,
	uint32 resizingMode, uint32 flags)
	:
	BButton(frame, name, " ", message, resizingMode, flags),
	glyph(glyph)
{
}


GlyphButton::~GlyphButton()
{
}


void
GlyphButton::Draw(BRect updateRect)
{
	BButton::Draw(updateRect);
	if (glyph == nullptr)
		return;
	// The glyph looks the same in every state; only the button's face shows it.
	SetDrawingMode(B_OP_ALPHA);
	DrawBitmap(glyph, BPoint(4, 4));
}


void
GlyphButton::SetGlyph(BBitmap* newGlyph)
{
	glyph = newGlyph;
	Invalidate();
}


BBitmap*
GlyphButton::GetGlyph() const
{
	return glyph;
}
