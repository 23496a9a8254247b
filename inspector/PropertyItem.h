// One row of the inspector: one item of one field of the inspector's archive
// copy, its name in the first column and its value, drawn by the row's editor,
// after it.
#ifndef _VORLANE_PROPERTY_ITEM_H
#define _VORLANE_PROPERTY_ITEM_H

#include <ListItem.h>

#include <memory>

class BMessage;
class CProperty;
class CPropertyEditor;

class PropertyItem : public BListItem {
public:
	// Takes the property. The editor is the one the registry found for it while
	// the target's window was locked: drawing must not touch the target, which
	// its window may have deleted meanwhile.
	PropertyItem(BMessage* archive, int32 fieldIndex, CProperty* property,
		CPropertyEditor* editor);
	virtual ~PropertyItem();

	virtual void DrawItem(BView* owner, BRect frame, bool complete = false);

	// The archive copy the row was built from, with the row's property, its
	// editor and its field's position among the copy's fields.
	BMessage* Archive() const;
	CProperty* Property() const;
	CPropertyEditor* Editor() const;
	int32 FieldIndex() const;

private:
	BMessage* archive;
	int32 fieldIndex;
	std::unique_ptr<CProperty> property;
	CPropertyEditor* editor;
};

#endif
