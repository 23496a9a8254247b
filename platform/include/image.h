// Loadable modules (add-ons) over the dynamic linker.
#ifndef _IMAGE_H
#define _IMAGE_H

#include <OS.h>

typedef int32 image_id;

enum {
	B_SYMBOL_TYPE_DATA = 0x1,
	B_SYMBOL_TYPE_TEXT = 0x2,
	B_SYMBOL_TYPE_ANY = 0x5
};

// Loads a module by path (relative to the current directory unless absolute); its
// static initialisers run now and its symbols become visible to instantiate_object.
// Returns a positive id, or B_ENTRY_NOT_FOUND, B_PERMISSION_DENIED,
// B_NOT_AN_EXECUTABLE (not an ELF file) or B_MISSING_LIBRARY (a dependency or
// symbol it needs is missing). Each load gets its own id and must be unloaded.
image_id load_add_on(const char* path);
// B_BAD_IMAGE_ID for an id that is not loaded.
status_t unload_add_on(image_id image);
// A symbol defined by the module itself (not by a library it uses), of the given
// type; B_MISSING_SYMBOL when there is none, B_BAD_IMAGE_ID for an unknown image.
status_t get_image_symbol(image_id image, const char* name, int32 symbolType, void** location);

#endif
