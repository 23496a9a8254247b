// Property editors: each says which properties it handles, turns a value into
// display text and back, draws it in the inspector's row, starts an edit and
// applies the result to the form. The base class is the catch-all editor: it
// handles everything, shows an empty text and writes nothing.
//
// Editors live in one process-wide registry, newest first. The library
// registers its own when it is loaded and each add-on registers its editors from
// a static initialiser when the host loads it, so an add-on's editor is asked
// before every built-in one.
#ifndef _VORLANE_PROPERTY_EDITOR_H
#define _VORLANE_PROPERTY_EDITOR_H

#include <Rect.h>
#include <SupportDefs.h>

class BArchivable;
class BMessage;
class BView;
class CProperty;

class CPropertyEditor {
public:
	CPropertyEditor();

	virtual bool CanHandle(BArchivable* target, const char* name, type_code type);
	// Writes at most size - 1 characters and a terminating zero into out. The
	// archive is the inspector's copy that the row was built from.
	virtual void GetAsString(BMessage* archive, CProperty* property, char* out, int size);
	// Writes the value that text gives into the archive, at the property's field
	// name and index. The archive is a fresh deep archive of the target.
	virtual void SetAsString(BMessage* archive, CProperty* property, const char* text);
	// The class name of the editor, as archives spell class names ("CIntEditor").
	virtual const char* ClassName();
	// Draws the display text at the owner's pen, which the inspector has put at
	// the start of the value column on the row's baseline.
	virtual void Draw(BMessage* archive, CProperty* property, BView* owner, BRect frame,
		bool complete);
	// Starts the owner's in-place text field over frame, with the display text.
	virtual void Edit(BMessage* archive, CProperty* property, BView* owner, BRect frame);
	// Applies text to the form: a view is archived afresh, given the value with
	// SetAsString and rebuilt by its design window; then the inspector refreshes.
	// The property, and a view it names, may be gone once this returns.
	virtual void Edited(CProperty* property, const char* text);

	// The first editor from the newest whose CanHandle accepts, or NULL. The
	// target is touched, so the caller holds its window's lock.
	static CPropertyEditor* Find(BArchivable* target, const char* name, type_code type);

private:
	friend CPropertyEditor* RegPropertyEditor(CPropertyEditor* editor);

	CPropertyEditor* next;
};

// Link the editor, created with new and never freed, at the front of the
// registry and return it. Each editor is registered once; add-ons call
// RegisterPropertyEditor.
CPropertyEditor* RegPropertyEditor(CPropertyEditor* editor);
CPropertyEditor* RegisterPropertyEditor(CPropertyEditor* editor);

// An edit in progress in the inspector: the shared in-place text field, or an
// editor's own.
class CPropertyEditView {
public:
	virtual ~CPropertyEditView();

	// Makes this the inspector's current editor, which first ends the edit of
	// the previous one (Done).
	virtual void Edit(BMessage* archive, CProperty* property, CPropertyEditor* editor,
		BView* owner, BRect frame, const char* text);
	// Applies the pending edit, if any, and ends it.
	virtual void Done();
	// Ends the pending edit without applying it.
	virtual void Cancel();
};

#endif
