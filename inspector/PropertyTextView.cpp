// CPropertyTextView: the states of an in-place edit.
#include "PropertyTextView.h"

#include "TextCut.h"

#include <TextView.h>
#include <Window.h>


CPropertyTextView::CPropertyTextView(BRect frame, const char* name)
	:
	BTextControl(frame, name, NULL, NULL, NULL, B_FOLLOW_LEFT | B_FOLLOW_TOP,
		B_WILL_DRAW | B_NAVIGABLE),
	property(NULL),
	editor(NULL)
{
}


CPropertyTextView::~CPropertyTextView()
{
}


void
CPropertyTextView::WindowActivated(bool active)
{
	// Leaving the inspector applies the edit.
	if (!active)
		Done();
	BTextControl::WindowActivated(active);
}


void
CPropertyTextView::MakeFocus(bool focus)
{
	BTextControl::MakeFocus(focus);
	if (!focus)
		Done();
}


void
CPropertyTextView::Edit(BMessage* archive, CProperty* newProperty, CPropertyEditor* newEditor,
	BView* owner, BRect frame, const char* text)
{
	CPropertyEditView::Edit(archive, newProperty, newEditor, owner, frame, text);
	if (property != NULL)
		Done();
	BWindow* window = Window();
	if (window == NULL || !window->Lock())
		return;
	property = newProperty;
	editor = newEditor;
	SetText(text);
	MoveTo(frame.LeftTop());
	ResizeTo(frame.Width(), frame.Height());
	if (IsHidden(Parent()))
		Show();
	MakeFocus(true);
	window->Unlock();
}


void
CPropertyTextView::Done()
{
	// Hiding and handing back the focus call back here: the edit has ended by
	// then, so it is applied once.
	CProperty* edited = property;
	CPropertyEditor* receiver = editor;
	property = NULL;
	editor = NULL;
	BWindow* window = Window();
	if (window == NULL || !window->Lock())
		return;
	char text[256];
	CopyCut(Text(), text, sizeof(text));
	if (!IsHidden(Parent()))
		Hide();
	// A hidden field would go on taking the keys.
	if (TextView()->IsFocus() && Parent() != NULL)
		Parent()->MakeFocus(true);
	if (edited != NULL && receiver != NULL)
		receiver->Edited(edited, text);
	window->Unlock();
}


void
CPropertyTextView::Cancel()
{
	editor = NULL;
	Done();
}
