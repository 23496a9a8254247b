// Courier gives every control of a form that sends messages (every BInvoker) a
// "Message": the name of the constant it is to send, kept in the form's
// information tree under "MESSAGES", one element per control named after it
// with the name in "NAME". The inspector shows and edits it; it follows renames
// and deletions; and the generated class defines the constants and gives each
// control its message:
//
//   // Messages                                  <Name>Base.h, before the class
//   #define MSG_OK 1000
//
//   bOK = (BButton*)FindView("bOK");              <Name>Base.cpp, the constructor
//   bOK->SetMessage( new BMessage( MSG_OK ) );
//
// Names beginning with "B_" are the platform's own constants and are not
// defined. One object of each class is made when the host loads the add-on.
#ifndef _VORLANE_COURIER_H
#define _VORLANE_COURIER_H

#include <CodeGenerationPlugin.h>
#include <ComponentListener.h>
#include <PropertyEnumerator.h>
#include <ValueEditors.h>

class BView;

// Adds the string field "Message" to an invoker's archive copy when its window
// has a tree: its message name, or the empty string.
class MessageEnumerator : public PropertyEnumerator {
public:
	virtual bool CanHandle(BArchivable* target);
	virtual void EnumerateProperties(BArchivable* target, BMessage* archive);
};

// The "Message" row. It is drawn from the inspector's copy, where the enumerator
// put the name; an edit goes into the tree, and an empty text removes the name.
class MessagePropertyEditor : public CStringEditor {
public:
	virtual bool CanHandle(BArchivable* target, const char* name, type_code type);
	// A name the generated code cannot take is refused in an alert; the old
	// name stays.
	virtual void SetAsString(BMessage* archive, CProperty* property, const char* text);

	// Why the control cannot send the constant named text, in the alert's words,
	// or NULL. The control's window is locked.
	static const char* Refusal(BView* control, const char* text);
};

// The defines and the SetMessage calls.
class MessageCodeGenerator : public CodeGenerationPlugin {
public:
	// One define per constant, numbered from 1000 in the order of the tree: a
	// constant that several controls send is defined once.
	virtual void BeforeClass(BWindow* window, FILE* file);
	virtual void AfterConstructorItem(BWindow* window, BArchivable* view, FILE* file);
};

// Keeps the message names with their controls' names.
class MessageListener : public ComponentListener {
public:
	virtual void Renamed(BArchivable* view, char* oldName, char* newName);
	// A placed control is new: a name left under its name by a control deleted
	// with its parent is not its.
	virtual void Added(BArchivable* view);
	virtual void Deleted(BArchivable* view);
};

#endif
