// The modules loaded with load_add_on, as the archiving code searches them.
#ifndef VORLANE_SUPPORT_ADD_ON_IMAGES_H
#define VORLANE_SUPPORT_ADD_ON_IMAGES_H

#include <image.h>

namespace vorlane {

// The address of name in the first loaded add-on (oldest first) that resolves it,
// or NULL.
void* FindAddOnSymbol(const char* name);
// The loaded add-on whose own code or data holds address, or B_BAD_IMAGE_ID.
image_id AddOnImageHolding(const void* address);
// Changes whenever an add-on is loaded or unloaded: what was found in the
// process before, or not found, may have changed.
uint64 AddOnGeneration();

}

#endif
