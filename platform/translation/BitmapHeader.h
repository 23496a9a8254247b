// The header of B_TRANSLATOR_BITMAP streams, as it is stored (big-endian).
#ifndef VORLANE_TRANSLATION_BITMAP_HEADER_H
#define VORLANE_TRANSLATION_BITMAP_HEADER_H

#include <TranslatorFormats.h>

#include <stddef.h>

#include <memory>
#include <vector>

class BBitmap;
class BPositionIO;

namespace translation {

constexpr size_t kBitmapHeaderSize = 32;
// Pictures wider or taller than this, or of more pixels than this in all (64 MiB
// of 32-bit pixels, a 4096 by 4096 picture), are refused from their headers,
// before anything is allocated for them.
constexpr int32 kMaxBitmapDimension = 16384;
constexpr int64 kMaxBitmapPixels = int64(1) << 24;

void encode_bitmap_header(const TranslatorBitmap& header, uint8* bytes);
// A colour space the bytes do not name reads as B_NO_COLOR_SPACE.
TranslatorBitmap decode_bitmap_header(const uint8* bytes);
// The header of bitmap's stream.
TranslatorBitmap bitmap_header_for(const BBitmap& bitmap);

// B_OK when the header describes pixels a BBitmap can hold: the magic,
// integral bounds within the size limits, a 32-bit colour space, rows wide
// enough and a data size of exactly the rows. B_BAD_DATA otherwise.
status_t check_bitmap_header(const TranslatorBitmap& header);
int32 header_width(const TranslatorBitmap& header);
int32 header_height(const TranslatorBitmap& header);

// Whether a decoder may allocate a picture of this size.
bool is_within_limits(uint64 width, uint64 height);

// The picture a decoder fills: 4 bytes a pixel, the rows one after the other,
// and a pointer to the start of each row.
struct DecodedPixels {
	uint32 width = 0;
	uint32 height = 0;
	std::unique_ptr<uint8[]> pixels;
	std::vector<uint8*> rows;

	DecodedPixels() = default;
	// The row pointers point into pixels.
	DecodedPixels(const DecodedPixels&) = delete;
	DecodedPixels& operator=(const DecodedPixels&) = delete;

	// Left as they are, for the decoder to fill: memory that the rows of a cut
	// picture never reach is never touched. B_NO_MEMORY when they cannot be
	// had, B_BAD_DATA past the limits.
	status_t Allocate(uint32 width, uint32 height);
	// The bitmap stream of the pixels in colors: header, then rows.
	status_t Write(color_space colors, BPositionIO* destination) const;
};

}

#endif
