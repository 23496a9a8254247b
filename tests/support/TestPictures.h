// Pictures for the tests of picture views: a pattern whose every pixel differs
// from its neighbours, and a comparison pixel by pixel.
#ifndef VORLANE_TESTS_SUPPORT_TEST_PICTURES_H
#define VORLANE_TESTS_SUPPORT_TEST_PICTURES_H

#include <Bitmap.h>

#include <cstring>
#include <memory>

namespace testsupport {

// Alpha differs too unless the picture is opaque, as pictures read back off the
// screen must be.
inline std::unique_ptr<BBitmap>
Patterned(int32 width, int32 height, bool opaque = false)
{
	auto picture = std::make_unique<BBitmap>(BRect(0, 0, width - 1, height - 1), B_RGBA32);
	uint8* bits = static_cast<uint8*>(picture->Bits());
	for (int32 y = 0; y < height; y++) {
		for (int32 x = 0; x < width; x++) {
			uint8* pixel = bits + y * picture->BytesPerRow() + x * 4;
			pixel[0] = x * 17;
			pixel[1] = y * 29;
			pixel[2] = (x + y) * 5;
			pixel[3] = opaque ? 255 : (x * 31 + y * 7) % 256;
		}
	}
	return picture;
}


// False when either is missing.
inline bool
SamePixels(const BBitmap* a, const BBitmap* b)
{
	return a != nullptr && b != nullptr && a->Bounds() == b->Bounds()
		&& a->BitsLength() == b->BitsLength() && memcmp(a->Bits(), b->Bits(), a->BitsLength()) == 0;
}

}

#endif
