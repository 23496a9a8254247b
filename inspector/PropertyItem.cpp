// PropertyItem: the row's drawing.
#include "PropertyItem.h"

#include "CProperty.h"
#include "Globals.h"
#include "InspectorWindow.h"
#include "PropertyEditor.h"

#include <Font.h>
#include <View.h>

namespace {

const rgb_color kSelectedBackground = {220, 192, 192, 255};
const rgb_color kBackground = {255, 255, 255, 255};
const rgb_color kText = {0, 0, 0, 255};
const rgb_color kDisabledText = {128, 128, 128, 255};

}


// The archive and the editor are only borrowed and must outlive the row; the property is deleted
// with it.
PropertyItem::PropertyItem(BMessage* archive, int32 fieldIndex, CProperty* property,
	CPropertyEditor* editor)
	:
	BListItem(0, true),
	archive(archive),
	fieldIndex(fieldIndex),
	property(property),
	editor(editor)
{
}


// Defined here because deleting the property needs the complete CProperty, which the header only
// declares.
PropertyItem::~PropertyItem()
{
}


void
PropertyItem::DrawItem(BView* owner, BRect frame, bool complete)
{
	const rgb_color background = IsSelected() ? kSelectedBackground : kBackground;
	owner->SetHighColor(background);
	// Text is antialiased against the low colour, so it has to match the fill.
	owner->SetLowColor(background);
	owner->FillRect(frame);

	owner->SetHighColor(IsEnabled() ? kText : kDisabledText);
	BFont font(be_plain_font);
	font.SetSize(12);
	owner->SetFont(&font, B_FONT_ALL);
	font_height height;
	font.GetHeight(&height);
	const float lineHeight = height.ascent + height.descent + height.leading;
	// Centres the line, then sets the baseline descent - 2 below the ascent. With top 0, height
	// 20, ascent 9, descent 3 and leading 1, this is 3.5 + 9 + 3 - 2 = 13.5.
	const float baseline = frame.top + (frame.Height() - lineHeight) / 2 + height.ascent
		+ height.descent - 2;
	owner->MovePenTo(frame.left, baseline);
	owner->DrawString(property->Name());

	// Without an inspector the name column's width is unknown, so the row shows its name alone.
	InspectorWindow* current = inspector;
	if (editor == NULL || current == NULL)
		return;
	// The editor gets a frame that starts at the value column: left 0 and a name width of 100 give
	// 100.
	frame.left += current->GetNameWidth();
	owner->MovePenTo(frame.left, baseline);
	editor->Draw(archive, property.get(), owner, frame, complete);
}


BMessage*
PropertyItem::Archive() const
{
	return archive;
}


CProperty*
PropertyItem::Property() const
{
	return property.get();
}


CPropertyEditor*
PropertyItem::Editor() const
{
	return editor;
}


int32
PropertyItem::FieldIndex() const
{
	return fieldIndex;
}
