/*
 * Turns a TranslatorBitmap into its 32 stored bytes and back, decides which headers are
 * acceptable, and holds a decoded picture until it is written out as such a stream. Decoding only
 * unpacks the bytes, so a header from a stream has to pass check_bitmap_header before its sizes
 * are used. A DecodedPixels needs a successful Allocate before its rows are filled and Write is
 * called.
 */
#include "translation/BitmapHeader.h"

#include <Bitmap.h>
#include <DataIO.h>

#include "interface/ColorSpace.h"

#include <math.h>
#include <string.h>

#include <new>

namespace translation {

namespace {

void
put_uint32(uint8* bytes, uint32 value)
{
	bytes[0] = value >> 24;
	bytes[1] = value >> 16;
	bytes[2] = value >> 8;
	bytes[3] = value;
}

uint32
get_uint32(const uint8* bytes)
{
	return (uint32)bytes[0] << 24 | (uint32)bytes[1] << 16 | (uint32)bytes[2] << 8 | bytes[3];
}

// The bits are copied unchanged and stored high byte first, so 1.0f becomes 3F 80 00 00.
void
put_float(uint8* bytes, float value)
{
	uint32 bits;
	memcpy(&bits, &value, sizeof(bits));
	put_uint32(bytes, bits);
}

float
get_float(const uint8* bytes)
{
	uint32 bits = get_uint32(bytes);
	float value;
	memcpy(&value, &bits, sizeof(value));
	return value;
}

// The 1e9 limit keeps the difference of two accepted values within an int32, so header_width and
// header_height can cast it.
bool
is_whole(float value)
{
	return isfinite(value) && floorf(value) == value && fabsf(value) < 1e9f;
}

}

void
encode_bitmap_header(const TranslatorBitmap& header, uint8* bytes)
{
	put_uint32(bytes, header.magic);
	put_float(bytes + 4, header.bounds.left);
	put_float(bytes + 8, header.bounds.top);
	put_float(bytes + 12, header.bounds.right);
	put_float(bytes + 16, header.bounds.bottom);
	put_uint32(bytes + 20, header.rowBytes);
	put_uint32(bytes + 24, header.colors);
	put_uint32(bytes + 28, header.dataSize);
}

TranslatorBitmap
decode_bitmap_header(const uint8* bytes)
{
	TranslatorBitmap header;
	header.magic = get_uint32(bytes);
	header.bounds = BRect(get_float(bytes + 4), get_float(bytes + 8), get_float(bytes + 12),
		get_float(bytes + 16));
	header.rowBytes = get_uint32(bytes + 20);
	header.colors = vorlane::ColorSpaceOf(get_uint32(bytes + 24));
	header.dataSize = get_uint32(bytes + 28);
	return header;
}

TranslatorBitmap
bitmap_header_for(const BBitmap& bitmap)
{
	TranslatorBitmap header;
	header.magic = B_TRANSLATOR_BITMAP;
	header.bounds = bitmap.Bounds();
	header.rowBytes = bitmap.BytesPerRow();
	header.colors = bitmap.ColorSpace();
	header.dataSize = bitmap.BitsLength();
	return header;
}

// Bounds include both edges: left 0 and right 99 make 100 pixels.
int32
header_width(const TranslatorBitmap& header)
{
	return (int32)(header.bounds.right - header.bounds.left) + 1;
}

int32
header_height(const TranslatorBitmap& header)
{
	return (int32)(header.bounds.bottom - header.bounds.top) + 1;
}

status_t
check_bitmap_header(const TranslatorBitmap& header)
{
	const BRect& bounds = header.bounds;
	if (header.magic != B_TRANSLATOR_BITMAP || !is_whole(bounds.left) || !is_whole(bounds.top)
		|| !is_whole(bounds.right) || !is_whole(bounds.bottom) || bounds.right < bounds.left
		|| bounds.bottom < bounds.top)
		return B_BAD_DATA;
	// Computed only now, since the casts need the finite, ordered bounds checked above.
	int32 width = header_width(header);
	int32 height = header_height(header);
	if (!is_within_limits(width, height))
		return B_BAD_DATA;
	if (header.colors != B_RGB32 && header.colors != B_RGBA32)
		return B_BAD_DATA;
	// Padded rows count too: the data may be no larger than the largest picture's.
	if (header.rowBytes < (uint32)width * 4 || header.rowBytes % 4 != 0
		|| (uint64)header.rowBytes * height > (uint64)kMaxBitmapPixels * 4)
		return B_BAD_DATA;
	// 50 rows of 400 bytes must announce exactly 20000. The product is taken in 64 bits so that it
	// cannot wrap.
	if ((uint64)header.dataSize != (uint64)header.rowBytes * height)
		return B_BAD_DATA;
	return B_OK;
}

// The sides are tested first, so the product cannot overflow. 16384 by 1024 just passes, while
// 16384 by 16384 has too many pixels.
bool
is_within_limits(uint64 width, uint64 height)
{
	return width <= (uint64)kMaxBitmapDimension && height <= (uint64)kMaxBitmapDimension
		&& width * height <= (uint64)kMaxBitmapPixels;
}

status_t
DecodedPixels::Allocate(uint32 pixelWidth, uint32 pixelHeight)
{
	if (!is_within_limits(pixelWidth, pixelHeight))
		return B_BAD_DATA;
	const size_t rowBytes = (size_t)pixelWidth * 4;
	try {
		pixels = std::make_unique_for_overwrite<uint8[]>(rowBytes * pixelHeight);
		rows.resize(pixelHeight);
	} catch (const std::bad_alloc&) {
		return B_NO_MEMORY;
	}
	for (uint32 y = 0; y < pixelHeight; y++)
		rows[y] = pixels.get() + y * rowBytes;
	// Set only once both allocations have succeeded, so a failed first call leaves the size at 0
	// by 0.
	width = pixelWidth;
	height = pixelHeight;
	return B_OK;
}

status_t
DecodedPixels::Write(color_space colors, BPositionIO* destination) const
{
	TranslatorBitmap header;
	header.magic = B_TRANSLATOR_BITMAP;
	// The edges are inclusive, so a 100 by 50 picture gets 0, 0, 99, 49.
	header.bounds = BRect(0, 0, width - 1.0f, height - 1.0f);
	header.rowBytes = (size_t)width * 4;
	header.colors = colors;
	header.dataSize = header.rowBytes * height;
	uint8 headerBytes[kBitmapHeaderSize];
	encode_bitmap_header(header, headerBytes);
	status_t status = destination->WriteExactly(headerBytes, sizeof(headerBytes));
	if (status == B_OK)
		status = destination->WriteExactly(pixels.get(), header.dataSize);
	return status;
}

}
