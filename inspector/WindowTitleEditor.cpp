// CWindowTitleEditor: retitles the live window.
#include "WindowTitleEditor.h"

#include "CProperty.h"
#include "Globals.h"
#include "InspectorWindow.h"
#include "MoveWindow.h"

#include <Window.h>

#include <cstring>

bool
CWindowTitleEditor::CanHandle(BArchivable* target, const char* name, type_code)
{
	return strcmp(name, "_title") == 0 && dynamic_cast<BWindow*>(target) != NULL;
}


void
CWindowTitleEditor::Edited(CProperty* property, const char* text)
{
	// The refresh that announcing the change makes deletes the property.
	BLooper* looper = property->Looper();
	BArchivable* handler = property->Handler();
	MoveWindow* form = NULL;
	if (LockWindowHolding(looper, handler)) {
		if (BWindow* window = dynamic_cast<BWindow*>(handler))
			window->SetTitle(text);
		form = dynamic_cast<MoveWindow*>(handler);
		if (form != NULL)
			form->FormChanged();
		looper->Unlock();
	}
	if (form == NULL && inspector != NULL)
		inspector->RefreshProperties();
}
