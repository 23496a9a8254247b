/*
 * Checks BBitmapStream as a byte stream made of a 32-byte big-endian header followed by raw
 * pixels. Headers built by hand with header() are compared with what the stream reads, or written
 * to it so that it creates a bitmap for the pixels that follow. DetachBitmap tells the outcome: it
 * hands over the bitmap once a complete, valid header is in place and gives B_ERROR when there is
 * none.
 */
#include <Bitmap.h>
#include <BitmapStream.h>
#include <TranslatorFormats.h>

#include <gtest/gtest.h>

#include <string.h>

#include <memory>
#include <vector>

namespace {

void
put_be32(uint8* at, uint32 value)
{
	at[0] = value >> 24;
	at[1] = value >> 16;
	at[2] = value >> 8;
	at[3] = value;
}

void
put_be_float(uint8* at, float value)
{
	// Copies the bit pattern, which an assignment would convert: 2.0f must become 0x40000000, not
	// 2.
	uint32 bits;
	memcpy(&bits, &value, 4);
	put_be32(at, bits);
}

std::vector<uint8>
header(float right, float bottom, uint32 rowBytes, uint32 colors, uint32 dataSize)
{
	// Offsets: magic at 0, four floats for left, top, right and bottom from 4, then row bytes,
	// colours and data size at 20, 24 and 28. The arguments are not checked against each other, so
	// a test can build a contradictory header.
	std::vector<uint8> bytes(32);
	put_be32(&bytes[0], B_TRANSLATOR_BITMAP);
	put_be_float(&bytes[4], 0);
	put_be_float(&bytes[8], 0);
	put_be_float(&bytes[12], right);
	put_be_float(&bytes[16], bottom);
	put_be32(&bytes[20], rowBytes);
	put_be32(&bytes[24], colors);
	put_be32(&bytes[28], dataSize);
	return bytes;
}

}

TEST(BitmapStreamTest, ReadsAsBigEndianHeaderThenPixels)
{
	// Bounds are inclusive, so this is 3 by 2 pixels: 12 bytes a row, 24 in all.
	BBitmap* bitmap = new BBitmap(BRect(0, 0, 2, 1), B_RGBA32);
	memset(bitmap->Bits(), 0x5A, bitmap->BitsLength());
	BBitmapStream stream(bitmap);
	EXPECT_EQ(32 + 24, stream.Size());

	uint8 bytes[64];
	ASSERT_EQ(56, stream.ReadAt(0, bytes, sizeof(bytes)));
	EXPECT_EQ(header(2, 1, 12, B_RGBA32, 24), std::vector<uint8>(bytes, bytes + 32));
	for (int i = 32; i < 56; i++)
		ASSERT_EQ(0x5A, bytes[i]);

	EXPECT_EQ(50, stream.Seek(-6, SEEK_END));
	EXPECT_EQ(6, stream.Read(bytes, sizeof(bytes)));
	EXPECT_EQ(0, stream.Read(bytes, sizeof(bytes)));
	EXPECT_EQ(B_BAD_VALUE, stream.Seek(-1, SEEK_SET));

	BBitmap* detached = NULL;
	// Detaching passes ownership to the caller, hence the delete below; the emptied stream then
	// fails both a second detach and a read.
	ASSERT_EQ(B_OK, stream.DetachBitmap(&detached));
	EXPECT_EQ(bitmap, detached);
	EXPECT_EQ(B_ERROR, stream.DetachBitmap(&detached));
	EXPECT_EQ(B_ERROR, stream.ReadAt(0, bytes, 1));
	delete detached;
}

TEST(BitmapStreamTest, WrittenHeaderMakesTheBitmapThePixelsFill)
{
	BBitmapStream stream;
	BBitmap* bitmap = NULL;
	EXPECT_EQ(B_ERROR, stream.DetachBitmap(&bitmap));

	std::vector<uint8> head = header(1, 1, 8, B_RGB32, 16);
	// The header may arrive in pieces and out of order.
	EXPECT_EQ(20, stream.WriteAt(12, head.data() + 12, 20));
	// Bytes 12 to 31 are in, but 0 to 11 are still missing.
	EXPECT_EQ(B_ERROR, stream.DetachBitmap(&bitmap));
	EXPECT_EQ(12, stream.WriteAt(0, head.data(), 12));

	const uint8 pixels[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
	EXPECT_EQ(16, stream.WriteAt(32, pixels, 16));
	// 32 + 16 = 48 is the end; writing there stores nothing and does not grow the stream.
	EXPECT_EQ(0, stream.WriteAt(48, pixels, 4));
	EXPECT_EQ(48, stream.Size());

	// The header can be written again, but not changed.
	EXPECT_EQ(32, stream.WriteAt(0, head.data(), 32));
	// Valid by itself (4 by 2 pixels, 2 * 16 = 32 bytes), so it is refused for differing from the
	// accepted header.
	std::vector<uint8> other = header(3, 1, 16, B_RGB32, 32);
	EXPECT_EQ(B_BAD_VALUE, stream.WriteAt(0, other.data(), 32));

	ASSERT_EQ(B_OK, stream.DetachBitmap(&bitmap));
	std::unique_ptr<BBitmap> owned(bitmap);
	EXPECT_EQ(BRect(0, 0, 1, 1), bitmap->Bounds());
	EXPECT_EQ(B_RGB32, bitmap->ColorSpace());
	EXPECT_EQ(0, memcmp(pixels, bitmap->Bits(), 16));
}

TEST(BitmapStreamTest, RefusesHeadersItCannotHold)
{
	// Sizes agree wherever they are not the point of the case: 4097 * 4096 pixels really do need
	// rows of 16388 bytes, while "rows too short" gives 10 pixels 36 bytes instead of 40.
	struct {
		const char* what;
		std::vector<uint8> bytes;
	} cases[] = {
		{"too wide", header(19999, 0, 80000, B_RGBA32, 80000)},
		{"too many pixels", header(4096, 4095, 16388, B_RGBA32, 16388 * 4096)},
		{"rows padded past the limit", header(0, 16383, 65536, B_RGBA32, 1u << 30)},
		{"rows too short", header(9, 0, 36, B_RGBA32, 36)},
		{"data size off", header(9, 0, 40, B_RGBA32, 44)},
		{"unknown colours", header(9, 0, 40, 0x7777, 40)},
		{"fractional bounds", header(9.5f, 0, 40, B_RGBA32, 40)},
		{"inverted bounds", header(-3, 0, 40, B_RGBA32, 40)},
	};
	for (auto& bad : cases) {
		BBitmapStream stream;
		EXPECT_LT(stream.WriteAt(0, bad.bytes.data(), 32), 0) << bad.what;
		uint8 pixel[4] = {};
		EXPECT_LT(stream.WriteAt(32, pixel, 4), 0) << bad.what;
		BBitmap* bitmap = NULL;
		EXPECT_EQ(B_ERROR, stream.DetachBitmap(&bitmap)) << bad.what;
	}
	std::vector<uint8> wrongMagic = header(0, 0, 4, B_RGBA32, 4);
	// The rest describes a valid single pixel, leaving the magic as the sole reason to refuse.
	wrongMagic[0] = 'x';
	BBitmapStream stream;
	EXPECT_LT(stream.WriteAt(0, wrongMagic.data(), 32), 0);
}

TEST(BitmapStreamTest, PixelsBeforeTheHeaderAreRefused)
{
	BBitmapStream stream;
	uint8 pixel[4] = {};
	EXPECT_EQ(B_BAD_VALUE, stream.WriteAt(40, pixel, 4));
	EXPECT_EQ(B_BAD_VALUE, stream.WriteAt(-1, pixel, 4));
}
