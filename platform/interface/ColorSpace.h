// Colour spaces from numbers that come from archives, streams and messages, which
// may name none of them.
#ifndef VORLANE_INTERFACE_COLOR_SPACE_H
#define VORLANE_INTERFACE_COLOR_SPACE_H

#include <GraphicsDefs.h>

namespace vorlane {

// The colour space the number names, or B_NO_COLOR_SPACE.
color_space ColorSpaceOf(uint32 value);

}

#endif
