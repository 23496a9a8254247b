// Glossa gives every view of a form a "Hint": a tooltip text kept in the form's
// information tree under "HINTS", one element per view named after it with the
// text in "TEXT". The inspector shows and edits it like any string; it follows
// renames and deletions; and the generated constructor gives the view its tip:
//
//   #include "ToolTip.h"                                after the form's include
//   bOK = (BButton*)FindView("bOK");
//   Wisp::ToolTip().SetTip(bOK,"Closes the window");    after the view's line
//
// One object of each class is made when the host loads the add-on.
#ifndef _VORLANE_GLOSSA_H
#define _VORLANE_GLOSSA_H

#include <CodeGenerationPlugin.h>
#include <ComponentListener.h>
#include <PropertyEnumerator.h>
#include <ValueEditors.h>

#include <string>

// Adds the string field "Hint" to a view's archive copy when the view's window
// has a tree: its hint, or the empty string. The window itself has none.
class HintEnumerator : public PropertyEnumerator {
public:
	virtual bool CanHandle(BArchivable* target);
	virtual void EnumerateProperties(BArchivable* target, BMessage* archive);
};

// The "Hint" row. It is drawn from the inspector's copy, where the enumerator
// put the hint; an edit goes into the tree, and an empty text removes the hint.
class HintPropertyEditor : public CStringEditor {
public:
	virtual bool CanHandle(BArchivable* target, const char* name, type_code type);
	// A text the form file cannot keep is refused in an alert; the hint stays.
	virtual void SetAsString(BMessage* archive, CProperty* property, const char* text);

	// Why a hint cannot be taken, in the alert's words, or NULL.
	static const char* Refusal(const char* text);
};

// The include line and the SetTip calls.
class HintCodeGenerator : public CodeGenerationPlugin {
public:
	virtual void AfterIncludes(BWindow* window, FILE* file);
	virtual void AfterConstructorItem(BWindow* window, BArchivable* view, FILE* file);

	// The text as the body of a C string literal that holds it exactly.
	static std::string Escaped(const char* text);
};

// Keeps the hints with their views' names.
class HintListener : public ComponentListener {
public:
	virtual void Renamed(BArchivable* view, char* oldName, char* newName);
	// A placed view is new: a hint left under its name by a view deleted with
	// its parent is not its.
	virtual void Added(BArchivable* view);
	virtual void Deleted(BArchivable* view);
};

#endif
