// The "bitmap" property of a picture view: shown as "(Bitmap)" or "(Empty)", and
// edited in the bitmap dialog, never as text.
#ifndef _VORLANE_BITMAP_PROPERTY_EDITOR_H
#define _VORLANE_BITMAP_PROPERTY_EDITOR_H

#include <PropertyEditor.h>

class BitmapPropertyEditor : public CPropertyEditor {
public:
	// The field "bitmap" of a PicturePane, whatever its type.
	virtual bool CanHandle(BArchivable* target, const char* name, type_code type);
	// "(Bitmap)" when the view had a picture as the row's archive was made,
	// "(Empty)" otherwise.
	virtual void GetAsString(BMessage* archive, CProperty* property, char* out, int size);
	// A picture is never set from text.
	virtual void SetAsString(BMessage* archive, CProperty* property, const char* text);
	// Opens a bitmap dialog on the view's picture.
	virtual void Edit(BMessage* archive, CProperty* property, BView* owner, BRect frame);
};

// The add-on's one editor, registered when the add-on is loaded.
extern BitmapPropertyEditor* editor;

#endif
