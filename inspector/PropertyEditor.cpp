// CPropertyEditor: the registry and the default behaviour, and the base of the
// edit views.
#include "PropertyEditor.h"

#include "CProperty.h"
#include "Globals.h"
#include "InspectorWindow.h"
#include "MoveWindow.h"
#include "PropertyTextView.h"

#include <ClassInfo.h>
#include <Message.h>
#include <View.h>

namespace {

// Filled while images load, then only read; no lock of its own.
CPropertyEditor* sNewestEditor = NULL;

const char kDefaultEditorName[] = "Default_Editor";

}


CPropertyEditor::CPropertyEditor()
	:
	next(NULL)
{
}


bool
CPropertyEditor::CanHandle(BArchivable*, const char*, type_code)
{
	return true;
}


void
CPropertyEditor::GetAsString(BMessage*, CProperty*, char* out, int size)
{
	if (size > 0)
		out[0] = '\0';
}


void
CPropertyEditor::SetAsString(BMessage*, CProperty*, const char*)
{
}


const char*
CPropertyEditor::ClassName()
{
	return class_name(this);
}


void
CPropertyEditor::Draw(BMessage* archive, CProperty* property, BView* owner, BRect, bool)
{
	char text[1024];
	GetAsString(archive, property, text, sizeof(text));
	owner->DrawString(text);
}


void
CPropertyEditor::Edit(BMessage* archive, CProperty* property, BView* owner, BRect frame)
{
	char text[256];
	GetAsString(archive, property, text, 255);
	CPropertyTextView* field = dynamic_cast<CPropertyTextView*>(
		owner->FindView(kDefaultEditorName));
	if (field == NULL) {
		field = new CPropertyTextView(BRect(), kDefaultEditorName);
		owner->AddChild(field);
	}
	field->Edit(archive, property, this, owner, frame, text);
}


void
CPropertyEditor::Edited(CProperty* property, const char* text)
{
	// Rebuilding the view refreshes the inspector, which deletes the property:
	// what is needed of it is taken first.
	BLooper* looper = property->Looper();
	BArchivable* handler = property->Handler();
	if (LockWindowHolding(looper, handler)) {
		BMessage archive;
		handler->Archive(&archive, true);
		BView* view = dynamic_cast<BView*>(handler);
		looper->Unlock();

		// Without a lock: the name editor may wait for the user here.
		SetAsString(&archive, property, text);

		if (view != NULL && LockWindowHolding(looper, view)) {
			if (MoveWindow* window = dynamic_cast<MoveWindow*>(looper))
				window->ReCreateView(view, &archive);
			looper->Unlock();
		}
	}
	if (InspectorWindow* current = inspector)
		current->RefreshProperties();
}


CPropertyEditor*
CPropertyEditor::Find(BArchivable* target, const char* name, type_code type)
{
	for (CPropertyEditor* editor = sNewestEditor; editor != NULL; editor = editor->next) {
		if (editor->CanHandle(target, name, type))
			return editor;
	}
	return NULL;
}


CPropertyEditor*
RegPropertyEditor(CPropertyEditor* editor)
{
	editor->next = sNewestEditor;
	sNewestEditor = editor;
	return editor;
}


CPropertyEditor*
RegisterPropertyEditor(CPropertyEditor* editor)
{
	return RegPropertyEditor(editor);
}


CPropertyEditView::~CPropertyEditView()
{
}


void
CPropertyEditView::Edit(BMessage*, CProperty*, CPropertyEditor*, BView*, BRect, const char*)
{
	if (InspectorWindow* current = inspector)
		current->SetCurrentEditor(this);
}


void
CPropertyEditView::Done()
{
}


void
CPropertyEditView::Cancel()
{
}
