// The position arithmetic that the platform's seekable streams share.
#ifndef VORLANE_SUPPORT_SEEK_TARGET_H
#define VORLANE_SUPPORT_SEEK_TARGET_H

#include <SupportDefs.h>

namespace vorlane {

// The position that Seek asks for, from current and end, or B_BAD_VALUE when
// it is negative, overflows or the mode is unknown.
off_t SeekTarget(off_t position, uint32 seekMode, off_t current, off_t end);

}

#endif
