// Type codes of the translation kit and the bitmap stream's header.
#ifndef _TRANSLATOR_FORMATS_H
#define _TRANSLATOR_FORMATS_H

#include <GraphicsDefs.h>
#include <Rect.h>
#include <SupportDefs.h>

enum TranslatorGroups {
	B_TRANSLATOR_BITMAP = 'bits',
	B_TRANSLATOR_ANY_TYPE = 0
};

enum {
	B_PNG_FORMAT = 'PNG ',
	B_JPEG_FORMAT = 'JPEG'
};

// The header of a B_TRANSLATOR_BITMAP stream; the pixels follow it,
// dataSize = rowBytes * the number of rows. In a stream every field is
// big-endian (the floats by their bits), 32 bytes in all.
struct TranslatorBitmap {
	uint32 magic;
	BRect bounds;
	uint32 rowBytes;
	color_space colors;
	uint32 dataSize;
};

#endif
