// A view's "_name", which becomes a member name and a FindView string in the
// generated class: a new name is checked, refused with an alert titled "Bad
// Component Name", or announced to the component listeners and written.
#ifndef _VORLANE_NAME_PROPERTY_EDITOR_H
#define _VORLANE_NAME_PROPERTY_EDITOR_H

#include "ValueEditors.h"

class NamePropertyEditor : public CStringEditor {
public:
	virtual bool CanHandle(BArchivable* target, const char* name, type_code type);
	// A refused name leaves the archive as it was; the alert waits for the user
	// with no window locked.
	virtual void SetAsString(BMessage* archive, CProperty* property, const char* text);

	// The alert's text for a name no component may have, whatever the form
	// holds; NULL for a name that may be used.
	static const char* Refusal(const char* name);
};

#endif
