// BitmapPropertyEditor and its registration.
#include "BitmapPropertyEditor.h"

#include "BitmapEditor.h"

#include <CProperty.h>
#include <PicturePane.h>

#include <Message.h>

#include <cstdio>
#include <cstring>

BitmapPropertyEditor* editor = static_cast<BitmapPropertyEditor*>(
	RegisterPropertyEditor(new BitmapPropertyEditor));


bool
BitmapPropertyEditor::CanHandle(BArchivable* target, const char* name, type_code)
{
	return strcmp(name, "bitmap") == 0 && dynamic_cast<PicturePane*>(target) != NULL;
}


void
BitmapPropertyEditor::GetAsString(BMessage* archive, CProperty* property, char* out, int size)
{
	// The row's archive tells whether the view had a picture: the view itself
	// may be gone by the time the row is drawn. A picture view archives "data"
	// exactly when it has one.
	BMessage bitmap;
	bool picture = false;
	if (archive->FindMessage(property->Name(), property->Index(), &bitmap) == B_OK)
		picture = bitmap.HasData("data", B_RAW_TYPE);
	snprintf(out, size, "%s", picture ? "(Bitmap)" : "(Empty)");
}


void
BitmapPropertyEditor::SetAsString(BMessage*, CProperty*, const char*)
{
}


void
BitmapPropertyEditor::Edit(BMessage*, CProperty* property, BView*, BRect)
{
	BitmapEditor* dialog = new BitmapEditor();
	dialog->Execute(property);
}
