// A push button that shows a bitmap, its glyph, in place of a text label.
#ifndef _VORLANE_GLYPH_BUTTON_H
#define _VORLANE_GLYPH_BUTTON_H

#include <Button.h>

class BBitmap;

class GlyphButton : public BButton {
public:
	// The label is one blank. The glyph is borrowed: the button never deletes it.
	GlyphButton(BRect frame, const char* name, BBitmap* glyph, BMessage* message,
		uint32 resizingMode, uint32 flags);
	virtual ~GlyphButton();

	virtual void Draw(BRect updateRect);

	// Replaces the glyph (the old one is not deleted) and redraws the button.
	void SetGlyph(BBitmap* glyph);
	BBitmap* GetGlyph() const;

private:
	BBitmap* glyph;
};

#endif
