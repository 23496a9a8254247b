/*
 * Checks that bitmaps lay out, copy, archive and import their pixels exactly, and that unusable
 * input leaves them invalid and without memory. The tests mostly fill a bitmap with a known byte
 * sequence, send it through a copy, an archive or an import, and then compare raw memory or single
 * pixels. Whole comparisons include the padding at the end of rows, so the row length has to
 * survive as well as the picture. Expected values are written as 32-bit numbers with alpha in the
 * top byte and blue in the lowest.
 */
#include <Bitmap.h>
#include <Message.h>
#include <TypeConstants.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// Every pixel different, alpha included.
void Paint(BBitmap& bitmap)
{
	uint8* bits = static_cast<uint8*>(bitmap.Bits());
	// Seven is odd, so the bytes run through all 256 values before they repeat. The first pixel is
	// 3, 10, 17, 24, and row padding is filled too.
	for (int32 i = 0; i < bitmap.BitsLength(); i++)
		bits[i] = uint8(i * 7 + 3);
}

// The lengths are asserted equal before the memory is compared, so the comparison cannot run past
// the shorter one. Differing addresses show that the two do not share their pixels. A failed
// assertion leaves only this helper; the calling test goes on.
void ExpectSameBitmap(const BBitmap& actual, const BBitmap& expected)
{
	ASSERT_EQ(actual.InitCheck(), B_OK);
	EXPECT_EQ(actual.Bounds(), expected.Bounds());
	EXPECT_EQ(actual.ColorSpace(), expected.ColorSpace());
	EXPECT_EQ(actual.BytesPerRow(), expected.BytesPerRow());
	ASSERT_EQ(actual.BitsLength(), expected.BitsLength());
	EXPECT_NE(actual.Bits(), expected.Bits());
	EXPECT_EQ(memcmp(actual.Bits(), expected.Bits(), expected.BitsLength()), 0);
}

// Works for four-byte pixels only. x and y count from the first pixel in memory, not from the
// origin of the bounds. Bytes 1, 2, 3, 255 read as 0xff030201.
uint32 PixelAt(const BBitmap& bitmap, int x, int y)
{
	const uint8* p = static_cast<const uint8*>(bitmap.Bits()) + y * bitmap.BytesPerRow() + x * 4;
	return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32(p[3]) << 24);
}

}

TEST(BitmapTest, LayoutFollowsBoundsAndSpace)
{
	BBitmap rgba(BRect(0, 0, 9, 4), B_RGBA32);
	ASSERT_EQ(rgba.InitCheck(), B_OK);
	EXPECT_TRUE(rgba.IsValid());
	EXPECT_EQ(rgba.Bounds(), BRect(0, 0, 9, 4));
	EXPECT_EQ(rgba.ColorSpace(), B_RGBA32);
	// Bounds include both edges: 0 to 9 is ten pixels of four bytes, and 0 to 4 is five such rows.
	EXPECT_EQ(rgba.BytesPerRow(), 40);
	EXPECT_EQ(rgba.BitsLength(), 200);

	// The bounds keep their origin.
	BBitmap offset(BRect(5, 6, 7, 6), B_RGB32);
	EXPECT_EQ(offset.Bounds(), BRect(5, 6, 7, 6));
	EXPECT_EQ(offset.BytesPerRow(), 12);

	// Ten pixels need 40 bytes, but the 64 asked for are kept, so two rows take 128.
	BBitmap padded(BRect(0, 0, 9, 1), 0, B_RGBA32, 64);
	EXPECT_EQ(padded.BytesPerRow(), 64);
	EXPECT_EQ(padded.BitsLength(), 128);

	BBitmap white(BRect(0, 0, 1, 1), B_BITMAP_CLEAR_TO_WHITE, B_RGB32);
	// The top byte is masked off because B_RGB32 has no alpha to check.
	EXPECT_EQ(PixelAt(white, 1, 1) & 0xffffff, 0xffffffu);
	BBitmap cleared(BRect(0, 0, 1, 1), B_RGBA32);
	EXPECT_EQ(PixelAt(cleared, 1, 1), 0u);
}

TEST(BitmapTest, RefusesWhatItCannotHold)
{
	// A few cases are near misses: 30001 by 30001 pixels of four bytes is about 3.6 billion bytes,
	// more than an int32 length can tell. Ten pixels need 40 bytes a row, so 39 is too short, and
	// 42 is long enough but not a whole number of pixels. A default BRect is empty, with its right
	// edge left of its left one.
	const struct {
		BRect bounds;
		color_space space;
		int32 bytesPerRow;
	} cases[] = {
		{BRect(0, 0, 9, 9), B_CMAP8, B_ANY_BYTES_PER_ROW},
		{BRect(0, 0, 9, 9), B_GRAY8, B_ANY_BYTES_PER_ROW},
		{BRect(0, 0, 9, 9), B_RGB24, B_ANY_BYTES_PER_ROW},
		{BRect(0, 0, 9, 9), B_NO_COLOR_SPACE, B_ANY_BYTES_PER_ROW},
		{BRect(), B_RGBA32, B_ANY_BYTES_PER_ROW},
		{BRect(0, 0, 1e9, 1e9), B_RGBA32, B_ANY_BYTES_PER_ROW},
		{BRect(0, 0, 30000, 30000), B_RGBA32, B_ANY_BYTES_PER_ROW},
		{BRect(0, 0, NAN, 9), B_RGBA32, B_ANY_BYTES_PER_ROW},
		{BRect(0, 0, 9, 9), B_RGBA32, 39},
		{BRect(0, 0, 9, 9), B_RGBA32, 42},
	};
	for (const auto& c : cases) {
		BBitmap bitmap(c.bounds, 0, c.space, c.bytesPerRow);
		EXPECT_EQ(bitmap.InitCheck(), B_BAD_VALUE) << c.space << " " << c.bounds.right;
		EXPECT_FALSE(bitmap.IsValid());
		// A refused bitmap must offer no memory at all, so that code which skips InitCheck() finds
		// a null pointer and a zero length.
		EXPECT_EQ(bitmap.Bits(), nullptr);
		EXPECT_EQ(bitmap.BitsLength(), 0);
	}
}

TEST(BitmapTest, CopiesAreEqualAndIndependent)
{
	// Eleven pixels need 44 bytes, so a row length of 48 leaves padding that each copy has to
	// reproduce.
	BBitmap original(BRect(2, 3, 12, 9), 0, B_RGBA32, 48);
	Paint(original);
	BBitmap copy(original);
	ExpectSameBitmap(copy, original);
	BBitmap fromPointer(&original);
	ExpectSameBitmap(fromPointer, original);

	// Changing one byte of the copy must leave the original as it was, or the two would still
	// compare equal.
	static_cast<uint8*>(copy.Bits())[0] ^= 0xff;
	EXPECT_NE(memcmp(copy.Bits(), original.Bits(), original.BitsLength()), 0);

	// Starts with another size and colour space, so assignment has to replace the layout and the
	// memory, not just the pixels.
	BBitmap assigned(BRect(0, 0, 0, 0), B_RGB32);
	assigned = original;
	ExpectSameBitmap(assigned, original);

	EXPECT_EQ(BBitmap(static_cast<const BBitmap*>(nullptr)).InitCheck(), B_BAD_VALUE);
}

TEST(BitmapTest, ArchiveRoundTripKeepsEveryPixel)
{
	for (color_space space : {B_RGBA32, B_RGB32}) {
		// Painting overwrites the white, so the flag shows only in the archived "_bmflags". The
		// bounds start away from zero to show that the origin is archived too.
		BBitmap original(BRect(1, 2, 17, 11), B_BITMAP_CLEAR_TO_WHITE, space);
		Paint(original);
		BMessage archive;
		ASSERT_EQ(original.Archive(&archive), B_OK);

		BRect frame;
		int32 value = 0;
		const void* data = nullptr;
		ssize_t size = 0;
		EXPECT_EQ(archive.FindRect("_frame", &frame), B_OK);
		EXPECT_EQ(frame, original.Bounds());
		EXPECT_EQ(archive.FindInt32("_cspace", &value), B_OK);
		EXPECT_EQ(value, space);
		EXPECT_EQ(archive.FindInt32("_bmflags", &value), B_OK);
		EXPECT_EQ(value, B_BITMAP_CLEAR_TO_WHITE);
		EXPECT_EQ(archive.FindInt32("_rowbytes", &value), B_OK);
		EXPECT_EQ(value, original.BytesPerRow());
		// The pointer leads into the message's own storage, so the archive must live as long as
		// data is used.
		ASSERT_EQ(archive.FindData("_data", B_RAW_TYPE, &data, &size), B_OK);
		EXPECT_EQ(size, original.BitsLength());

		BBitmap rebuilt(&archive);
		ExpectSameBitmap(rebuilt, original);

		// The caller owns what Instantiate() returns. instantiate_object() below takes the longer
		// way and finds the class by the name stored in the archive.
		std::unique_ptr<BArchivable> instantiated(BBitmap::Instantiate(&archive));
		auto* bitmap = dynamic_cast<BBitmap*>(instantiated.get());
		ASSERT_NE(bitmap, nullptr);
		ExpectSameBitmap(*bitmap, original);

		std::unique_ptr<BArchivable> found(instantiate_object(&archive));
		ASSERT_NE(dynamic_cast<BBitmap*>(found.get()), nullptr);
		ExpectSameBitmap(*dynamic_cast<BBitmap*>(found.get()), original);
	}

	// A bitmap that failed to initialise has nothing to archive and must report an error.
	BBitmap invalid(BRect(0, 0, 3, 3), B_CMAP8);
	BMessage archive;
	EXPECT_NE(invalid.Archive(&archive), B_OK);
}

TEST(BitmapTest, CorruptArchivesGiveInvalidBitmaps)
{
	BBitmap original(BRect(0, 0, 7, 3), B_RGBA32);
	Paint(original);
	const int32 length = original.BitsLength();
	std::vector<uint8> pixels(static_cast<uint8*>(original.Bits()),
		static_cast<uint8*>(original.Bits()) + length);

	// The two flags default to true, so only the cases that leave a field out have to name them.
	struct Archive {
		const char* what;
		BRect frame;
		int32 space;
		int32 rowBytes;
		ssize_t dataLength;
		type_code dataType;
		bool withFrame = true;
		bool withData = true;
	};
	// The sound layout is eight pixels by four rows, 32 bytes a row, 128 in all, and the cases
	// depart from it. Rows of 64 would need 256 bytes, 16 cannot hold eight pixels, 34 is not a
	// multiple of four, and 301 rows would need 9632 bytes. The largest row length overflows 32
	// bits once multiplied by the rows.
	const Archive cases[] = {
		{"no frame", BRect(0, 0, 7, 3), B_RGBA32, 32, length, B_RAW_TYPE, false},
		{"no data", BRect(0, 0, 7, 3), B_RGBA32, 32, length, B_RAW_TYPE, true, false},
		{"data one byte short", BRect(0, 0, 7, 3), B_RGBA32, 32, length - 1, B_RAW_TYPE},
		{"empty data", BRect(0, 0, 7, 3), B_RGBA32, 32, 0, B_RAW_TYPE},
		{"data of another type", BRect(0, 0, 7, 3), B_RGBA32, 32, length, B_STRING_TYPE},
		{"rows wider than the data", BRect(0, 0, 7, 3), B_RGBA32, 64, length, B_RAW_TYPE},
		{"rows narrower than the pixels", BRect(0, 0, 7, 3), B_RGBA32, 16, length, B_RAW_TYPE},
		{"rows not in whole pixels", BRect(0, 0, 7, 3), B_RGBA32, 34, length, B_RAW_TYPE},
		{"frame larger than the data", BRect(0, 0, 7, 300), B_RGBA32, 32, length, B_RAW_TYPE},
		{"absurd frame", BRect(0, 0, 3e9, 3e9), B_RGBA32, -1, length, B_RAW_TYPE},
		{"absurd rows", BRect(0, 0, 7, 3), B_RGBA32, 0x7ffffffc, length, B_RAW_TYPE},
		{"inverted frame", BRect(7, 3, 0, 0), B_RGBA32, 32, length, B_RAW_TYPE},
		{"unknown space", BRect(0, 0, 7, 3), 0x7777, 32, length, B_RAW_TYPE},
		{"palette space", BRect(0, 0, 7, 3), B_CMAP8, 8, length, B_RAW_TYPE},
	};
	for (const Archive& c : cases) {
		BMessage archive;
		archive.AddString("class", "BBitmap");
		if (c.withFrame)
			archive.AddRect("_frame", c.frame);
		archive.AddInt32("_cspace", c.space);
		archive.AddInt32("_bmflags", 0);
		archive.AddInt32("_rowbytes", c.rowBytes);
		if (c.withData)
			archive.AddData("_data", c.dataType, pixels.data(), c.dataLength, false);

		BBitmap bitmap(&archive);
		EXPECT_NE(bitmap.InitCheck(), B_OK) << c.what;
		EXPECT_EQ(bitmap.Bits(), nullptr) << c.what;
		// A constructor can only report failure through InitCheck(), while Instantiate() has to
		// return null and not an invalid object.
		EXPECT_EQ(BBitmap::Instantiate(&archive), nullptr) << c.what;
	}

	// Longer data than the rows need is fine: the rows are taken from its start.
	std::vector<uint8> longer(pixels);
	// The 17 extra bytes have a value of their own, so rows taken from anywhere but the start
	// would show. This archive also has no flags, row length or class name: the constructor does
	// without them.
	longer.resize(length + 17, 0xee);
	BMessage archive;
	archive.AddRect("_frame", BRect(0, 0, 7, 3));
	archive.AddInt32("_cspace", B_RGBA32);
	archive.AddData("_data", B_RAW_TYPE, longer.data(), longer.size());
	ExpectSameBitmap(BBitmap(&archive), original);

	BMessage other;
	other.AddString("class", "BMessenger");
	EXPECT_EQ(BBitmap::Instantiate(&other), nullptr);
	EXPECT_EQ(BBitmap::Instantiate(nullptr), nullptr);
}

TEST(BitmapTest, ImportBitsConvertsPixels)
{
	BBitmap bitmap(BRect(0, 0, 2, 1), B_RGBA32);
	// Three by two in B_RGB24, rows padded to 12 bytes.
	const uint8 rgb24[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0,
		10, 11, 12, 13, 14, 15, 16, 17, 18, 0, 0, 0};
	// Three pixels of three bytes are nine, which B_ANY_BYTES_PER_ROW rounds up to 12 here. The
	// source has no alpha, so it becomes 255. Pixel (1, 1) starts at byte 12 + 3 and reads 13, 14,
	// 15.
	ASSERT_EQ(bitmap.ImportBits(rgb24, sizeof(rgb24), B_ANY_BYTES_PER_ROW, 0, B_RGB24), B_OK);
	EXPECT_EQ(PixelAt(bitmap, 0, 0), 0xff030201u);
	EXPECT_EQ(PixelAt(bitmap, 2, 0), 0xff090807u);
	EXPECT_EQ(PixelAt(bitmap, 1, 1), 0xff0f0e0du);

	const uint8 gray[] = {0x10, 0x20, 0x30, 0, 0x40, 0x50, 0x60, 0};
	// SetBits() returns no status, so only the pixels can tell. Each gray value goes into all
	// three colours, with alpha 255.
	bitmap.SetBits(gray, sizeof(gray), 0, B_GRAY8);
	EXPECT_EQ(PixelAt(bitmap, 1, 0), 0xff202020u);
	EXPECT_EQ(PixelAt(bitmap, 2, 1), 0xff606060u);

	const uint8 big[] = {0x80, 0x11, 0x22, 0x33};
	// The big-endian space stores alpha first, so the bytes come out in reading order. Only one
	// pixel is moved, from the source's origin to (1, 1).
	ASSERT_EQ(bitmap.ImportBits(big, sizeof(big), 4, B_RGBA32_BIG, B_ORIGIN, BPoint(1, 1), 1, 1), B_OK);
	EXPECT_EQ(PixelAt(bitmap, 1, 1), 0x80112233u);

	// Short data stops the import where it ends.
	const uint8 one[] = {0xaa, 0xbb, 0xcc, 0xdd};
	ASSERT_EQ(bitmap.ImportBits(one, sizeof(one), B_ANY_BYTES_PER_ROW, 0, B_RGBA32), B_OK);
	EXPECT_EQ(PixelAt(bitmap, 0, 0), 0xddccbbaau);
	// The neighbour still has the gray from the SetBits() call above, and running out of data is
	// not an error.
	EXPECT_EQ(PixelAt(bitmap, 1, 0), 0xff202020u);

	EXPECT_EQ(bitmap.ImportBits(one, sizeof(one), 4, 0, B_CMAP8), B_BAD_VALUE);
	EXPECT_EQ(bitmap.ImportBits(nullptr, 4, 4, 0, B_RGBA32), B_BAD_VALUE);
}

TEST(BitmapTest, ImportBitsCopiesBlocksBetweenBitmaps)
{
	BBitmap source(BRect(0, 0, 3, 3), B_RGBA32);
	Paint(source);
	// Importing a whole bitmap compares sizes and not positions: pixel for pixel, (0, 0) lands on
	// (10, 10).
	BBitmap same(BRect(10, 10, 13, 13), B_RGBA32);
	ASSERT_EQ(same.ImportBits(&source), B_OK);
	EXPECT_EQ(memcmp(same.Bits(), source.Bits(), source.BitsLength()), 0);

	BBitmap smaller(BRect(0, 0, 1, 1), B_RGBA32);
	EXPECT_EQ(smaller.ImportBits(&source), B_BAD_VALUE);

	// A block reaching past either bitmap is cut to what both hold.
	ASSERT_EQ(smaller.ImportBits(&source, BPoint(2, 1), BPoint(1, 0), 5, 5), B_OK);
	EXPECT_EQ(PixelAt(smaller, 1, 0), PixelAt(source, 2, 1));
	EXPECT_EQ(PixelAt(smaller, 1, 1), PixelAt(source, 2, 2));
	EXPECT_EQ(PixelAt(smaller, 0, 0), 0u);
}
