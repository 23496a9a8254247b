// The in-place text field of the inspector: one per view that shows rows, named
// "Default_Editor", shown over the value cell of the row being edited and hidden
// between edits. Enter (through the inspector), a change of the list's
// selection, the window going inactive and the field losing the focus apply the
// text; Escape drops it.
#ifndef _VORLANE_PROPERTY_TEXT_VIEW_H
#define _VORLANE_PROPERTY_TEXT_VIEW_H

#include "PropertyEditor.h"

#include <TextControl.h>

class CPropertyTextView : public BTextControl, public CPropertyEditView {
public:
	CPropertyTextView(BRect frame, const char* name);
	virtual ~CPropertyTextView();

	virtual void WindowActivated(bool active);
	virtual void MakeFocus(bool focus = true);

	virtual void Edit(BMessage* archive, CProperty* property, CPropertyEditor* editor,
		BView* owner, BRect frame, const char* text);
	// Applies at most the first 255 characters of the text.
	virtual void Done();
	virtual void Cancel();

private:
	// Set while an edit is pending; the property is the inspector's and goes
	// with its rows, so the edit is always ended before they are rebuilt.
	CProperty* property;
	CPropertyEditor* editor;
};

#endif
