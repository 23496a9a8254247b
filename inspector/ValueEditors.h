// The editors of plain values: strings, integers of the four widths, floats and
// rectangles. They draw and edit through the base class and differ in what they
// handle and how a value becomes text and back. Add-ons derive their own editors
// from them.
#ifndef _VORLANE_VALUE_EDITORS_H
#define _VORLANE_VALUE_EDITORS_H

#include "PropertyEditor.h"

// Any string field. A missing item shows "Error".
class CStringEditor : public CPropertyEditor {
public:
	virtual bool CanHandle(BArchivable* target, const char* name, type_code type);
	virtual void GetAsString(BMessage* archive, CProperty* property, char* out, int size);
	virtual void SetAsString(BMessage* archive, CProperty* property, const char* text);
};

// int8, int16, int32 and int64 fields, shown in signed decimal. A text with a
// lower-case 'x' is read as hexadecimal from its third character on ("0x1f"),
// any other as signed decimal up to the first character that does not fit; the
// 32-bit value is cut to the field's width, or widened with its sign for int64.
// A text with no number in it leaves the value as it was.
class CIntEditor : public CPropertyEditor {
public:
	virtual bool CanHandle(BArchivable* target, const char* name, type_code type);
	virtual void GetAsString(BMessage* archive, CProperty* property, char* out, int size);
	virtual void SetAsString(BMessage* archive, CProperty* property, const char* text);
};

// Float fields, shown with six decimals; a missing item shows "error". A text
// with no number in it leaves the value as it was.
class CFloatEditor : public CPropertyEditor {
public:
	virtual bool CanHandle(BArchivable* target, const char* name, type_code type);
	virtual void GetAsString(BMessage* archive, CProperty* property, char* out, int size);
	virtual void SetAsString(BMessage* archive, CProperty* property, const char* text);
};

// Rectangle fields, shown as "(left,top)-(right,bottom)" in whole numbers. They
// cannot be changed here.
class CRectEditor : public CPropertyEditor {
public:
	virtual bool CanHandle(BArchivable* target, const char* name, type_code type);
	virtual void GetAsString(BMessage* archive, CProperty* property, char* out, int size);
};

#endif
