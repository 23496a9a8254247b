// CodeGenerationPlugin: a process-wide chain, newest first.
#include "CodeGenerationPlugin.h"

namespace {

// Filled while add-ons load, before any save; read without a lock.
CodeGenerationPlugin* sFirstPlugin = NULL;


// Walks from the newest object to the oldest and does nothing on an empty chain. Next is read
// after the hook returns, so an object must survive its own call; one constructed during the walk
// goes in front and is not reached by it.
template<typename Hook>
void
CallEach(Hook hook)
{
	for (CodeGenerationPlugin* plugin = sFirstPlugin; plugin != NULL; plugin = plugin->Next())
		hook(plugin);
}

}


CodeGenerationPlugin::CodeGenerationPlugin()
	:
	fNext(sFirstPlugin)
{
	// Must follow the reading of the old head into fNext. Constructing A and then B leaves B
	// first, B pointing to A, and A to null.
	sFirstPlugin = this;
}


CodeGenerationPlugin*
CodeGenerationPlugin::Next()
{
	return fNext;
}


// WriteClassFiles accepts a null window only while this is false.
bool
HasCodeGenerationHooks()
{
	return sFirstPlugin != NULL;
}


// Empty bodies instead of pure virtuals, so an add-on overrides just the hooks it needs.
void CodeGenerationPlugin::AfterHeaderIncludes(BWindow*, FILE*) {}
void CodeGenerationPlugin::AfterIncludes(BWindow*, FILE*) {}
void CodeGenerationPlugin::AfterClassItem(BWindow*, BArchivable*, FILE*) {}
void CodeGenerationPlugin::BeforeClassItems(BWindow*, FILE*) {}
void CodeGenerationPlugin::AfterClassItems(BWindow*, FILE*) {}
void CodeGenerationPlugin::BeforeConstructorItems(BWindow*, FILE*) {}
void CodeGenerationPlugin::AfterConstructorItem(BWindow*, BArchivable*, FILE*) {}
void CodeGenerationPlugin::AfterSave(BWindow*, char*) {}
void CodeGenerationPlugin::BeforeClass(BWindow*, FILE*) {}
void CodeGenerationPlugin::AfterConstructorItems(BWindow*, FILE*) {}


void
DoAfterHeaderIncludes(BWindow* window, FILE* file)
{
	CallEach([&](CodeGenerationPlugin* plugin) { plugin->AfterHeaderIncludes(window, file); });
}


void
DoAfterIncludes(BWindow* window, FILE* file)
{
	CallEach([&](CodeGenerationPlugin* plugin) { plugin->AfterIncludes(window, file); });
}


void
DoAfterClassItem(BWindow* window, BArchivable* view, FILE* file)
{
	CallEach([&](CodeGenerationPlugin* plugin) { plugin->AfterClassItem(window, view, file); });
}


void
DoBeforeClassItems(BWindow* window, FILE* file)
{
	CallEach([&](CodeGenerationPlugin* plugin) { plugin->BeforeClassItems(window, file); });
}


void
DoAfterClassItems(BWindow* window, FILE* file)
{
	CallEach([&](CodeGenerationPlugin* plugin) { plugin->AfterClassItems(window, file); });
}


// WriteBaseSource calls this with the window already locked.
void
DoBeforeConstructorItems(BWindow* window, FILE* file)
{
	CallEach([&](CodeGenerationPlugin* plugin) { plugin->BeforeConstructorItems(window, file); });
}


void
DoAfterConstructorItem(BWindow* window, BArchivable* view, FILE* file)
{
	CallEach([&](CodeGenerationPlugin* plugin) {
		plugin->AfterConstructorItem(window, view, file);
	});
}


// Each object gets the same writable buffer, so a change made by one is seen by those after it.
void
DoAfterSave(BWindow* window, char* formName)
{
	CallEach([&](CodeGenerationPlugin* plugin) { plugin->AfterSave(window, formName); });
}


void
DoBeforeClass(BWindow* window, FILE* file)
{
	CallEach([&](CodeGenerationPlugin* plugin) { plugin->BeforeClass(window, file); });
}


// Called once the walk's lock is released, while the generated constructor is still open, so added
// lines become part of its body.
void
DoAfterConstructorItems(BWindow* window, FILE* file)
{
	CallEach([&](CodeGenerationPlugin* plugin) { plugin->AfterConstructorItems(window, file); });
}
