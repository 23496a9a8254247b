// The editors of bit sets and packed codes: a window's and a view's "_flags" and
// a view's "_resize_mode" are shown as the names of the platform's constants the
// value holds, each followed by a blank, and edited in a dialog of check boxes
// that changes the live window or view, instead of the in-place text field. A
// flags item that is not there shows "error"; bits that no name stands for are
// not shown. The font editor claims a view's "_fname" and edits it as text.
#ifndef _VORLANE_FLAG_EDITORS_H
#define _VORLANE_FLAG_EDITORS_H

#include "ValueEditors.h"

// A window's "_flags", from "B_NOT_MOVABLE " to "B_QUIT_ON_WINDOW_CLOSE ".
class CWindowFlagsEditor : public CIntEditor {
public:
	virtual bool CanHandle(BArchivable* target, const char* name, type_code type);
	virtual void GetAsString(BMessage* archive, CProperty* property, char* out, int size);
	// Opens the window flags dialog on the property's window.
	virtual void Edit(BMessage* archive, CProperty* property, BView* owner, BRect frame);
};

// A view's "_fname", family and style, edited in place as strings.
class CViewFontEditor : public CStringEditor {
public:
	virtual bool CanHandle(BArchivable* target, const char* name, type_code type);
};

// A view's "_flags", from "B_WILL_DRAW " to "B_SUBPIXEL_PRECISE ".
class CViewFlagsEditor : public CIntEditor {
public:
	virtual bool CanHandle(BArchivable* target, const char* name, type_code type);
	virtual void GetAsString(BMessage* archive, CProperty* property, char* out, int size);
	// Opens the view flags dialog on the property's view.
	virtual void Edit(BMessage* archive, CProperty* property, BView* owner, BRect frame);
};

// A view's "_resize_mode": "B_FOLLOW_ALL" alone for exactly that mode, otherwise
// the name of every mode whose bits are all set in the value. The codes overlap
// as bits, so a mode can show several names: centred horizontally also shows
// "B_FOLLOW_RIGHT ", and top and bottom shows "B_FOLLOW_TOP " and
// "B_FOLLOW_TOP_BOTTOM ".
class CViewResizeEditor : public CIntEditor {
public:
	virtual bool CanHandle(BArchivable* target, const char* name, type_code type);
	virtual void GetAsString(BMessage* archive, CProperty* property, char* out, int size);
	// Opens the resizing mode dialog on the property's view.
	virtual void Edit(BMessage* archive, CProperty* property, BView* owner, BRect frame);
};

#endif
