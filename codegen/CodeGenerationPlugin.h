// Hooks through which add-ons add lines to the generated class files at fixed
// points of a save.
#ifndef _VORLANE_CODE_GENERATION_PLUGIN_H
#define _VORLANE_CODE_GENERATION_PLUGIN_H

#include <cstdio>

class BArchivable;
class BWindow;

// Constructing an object registers it for the life of the process; objects are
// created with new and never deleted. Every hook does nothing unless overridden.
// The window is the design window being saved, the view a named view just
// written, the stream the open class file, positioned at the hook's point: a hook
// writes to it and neither closes nor repositions it.
//
// vorlane-gen, which saves without the designer, gives the hooks a design window
// that it never shows, made from the form archive's own fields and holding the
// form's information tree, but none of its views: an item hook gets a plain,
// hidden BView in that window with the archived view's name, frame, resizing
// mode and flags, valid for the call (StandInForm.h, ClassGenerator.h).
class CodeGenerationPlugin {
public:
	CodeGenerationPlugin();

	// The object registered before this one, or null.
	CodeGenerationPlugin* Next();

	// <Name>Base.h, after the include lines.
	virtual void AfterHeaderIncludes(BWindow* window, FILE* file);
	// <Name>Base.cpp, after the include lines.
	virtual void AfterIncludes(BWindow* window, FILE* file);
	// <Name>Base.h, after each named view's member line.
	virtual void AfterClassItem(BWindow* window, BArchivable* view, FILE* file);
	// <Name>Base.h, after the class head, before "public:".
	virtual void BeforeClassItems(BWindow* window, FILE* file);
	// <Name>Base.h, after the constructor's declaration.
	virtual void AfterClassItems(BWindow* window, FILE* file);
	// <Name>Base.cpp, after the constructor's opening brace.
	virtual void BeforeConstructorItems(BWindow* window, FILE* file);
	// <Name>Base.cpp, after each named view's FindView line.
	virtual void AfterConstructorItem(BWindow* window, BArchivable* view, FILE* file);
	// After every file of the save is written and closed.
	virtual void AfterSave(BWindow* window, char* formName);
	// <Name>Base.h, after the guard, before the class head.
	virtual void BeforeClass(BWindow* window, FILE* file);
	// <Name>Base.cpp, after the last FindView line.
	virtual void AfterConstructorItems(BWindow* window, FILE* file);

private:
	CodeGenerationPlugin* fNext;
};

// Whether any object is registered: without one, nothing a hook would be given
// needs to be made.
bool HasCodeGenerationHooks();

// Each calls its hook on every registered object, newest first.
void DoAfterHeaderIncludes(BWindow* window, FILE* file);
void DoAfterIncludes(BWindow* window, FILE* file);
void DoAfterClassItem(BWindow* window, BArchivable* view, FILE* file);
void DoBeforeClassItems(BWindow* window, FILE* file);
void DoAfterClassItems(BWindow* window, FILE* file);
void DoBeforeConstructorItems(BWindow* window, FILE* file);
void DoAfterConstructorItem(BWindow* window, BArchivable* view, FILE* file);
void DoAfterSave(BWindow* window, char* formName);
void DoBeforeClass(BWindow* window, FILE* file);
void DoAfterConstructorItems(BWindow* window, FILE* file);

#endif
