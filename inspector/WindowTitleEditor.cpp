// CWindowTitleEditor: retitles the live window.
#include "WindowTitleEditor.h"

#include "CProperty.h"
#include "Globals.h"
#include "InspectorWindow.h"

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
	BArchivable* handler = property->Handler();
	const bool changed = ChangeInPlace(property->Looper(), handler, [handler, text] {
		if (BWindow* window = dynamic_cast<BWindow*>(handler))
			window->SetTitle(text);
	});
	InspectorWindow* current = inspector;
	if (!changed && current != NULL)
		current->RefreshProperties();
}
