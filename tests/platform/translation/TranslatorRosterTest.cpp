/*
 * Drives the translator roster from end to end: identifying sources by content, listing
 * translators, and converting between picture bytes and bitmaps. to_png and from_bytes make a
 * round trip through the roster, starting from patterned_bitmap. libpng_pixels reads the same PNG
 * without the translators, so a mistake made alike in writing and reading still shows. The id and
 * info arrays and the detached bitmaps that come back through pointers belong to the tests, which
 * release them.
 */
#include "PictureMaker.h"

#include <Bitmap.h>
#include <BitmapStream.h>
#include <DataIO.h>
#include <File.h>
#include <TranslationUtils.h>
#include <TranslatorRoster.h>

#include <gtest/gtest.h>

#include <png.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

Bytes
small_png()
{
	PngPicture picture(3, 2, PNG_COLOR_TYPE_RGB, 8);
	// The largest sample is 2 * 80 + 20 + 2 = 182, so none wraps.
	picture.sample = [](int x, int y, int c) { return x * 80 + y * 20 + c; };
	return make_png(picture);
}

Bytes
small_jpeg()
{
	JpegPicture picture = {8, 8, true, false, false, [](int, int, int) { return 128; }};
	return make_jpeg(picture);
}

// A bitmap whose every byte differs, so that a copy that misplaces anything shows.
std::unique_ptr<BBitmap>
patterned_bitmap(color_space colors)
{
	auto bitmap = std::make_unique<BBitmap>(BRect(0, 0, 12, 6), colors);
	uint8* bits = static_cast<uint8*>(bitmap->Bits());
	// The bounds are inclusive, hence <= and a bitmap of 13 by 7 pixels.
	for (int32 y = 0; y <= 6; y++) {
		for (int32 x = 0; x <= 12; x++) {
			uint8* pixel = bits + y * bitmap->BytesPerRow() + x * 4;
			// Only the last formula can pass 255 (12 * 20 + 6 * 3 = 258), so it alone needs the
			// modulo. In a B_RGB32 bitmap that fourth byte is filler, not alpha.
			pixel[0] = x * 19;
			pixel[1] = y * 41;
			pixel[2] = x * y;
			pixel[3] = (x * 20 + y * 3) % 256;
		}
	}
	return bitmap;
}

// The picture view's archiving: bitmap stream in, PNG bytes out.
Bytes
to_png(BBitmap* bitmap)
{
	BBitmapStream stream(bitmap);
	BMallocIO png;
	EXPECT_EQ(B_OK,
		BTranslatorRoster::Default()->Translate(&stream, NULL, NULL, &png, B_PNG_FORMAT));
	// The stream holds the bitmap only for the translation. Detaching gives it back to the caller,
	// whose smart pointer still owns it.
	BBitmap* back = NULL;
	EXPECT_EQ(B_OK, stream.DetachBitmap(&back));
	EXPECT_EQ(bitmap, back);
	// Copied out because the buffer belongs to png, which ends with this function.
	const uint8* data = static_cast<const uint8*>(png.Buffer());
	return Bytes(data, data + png.BufferLength());
}

// The pixels libpng itself reads from a PNG stream, in the given layout
// (PNG_FORMAT_BGRA, PNG_FORMAT_BGR), rows one after the other; empty when it
// cannot read it.
Bytes
libpng_pixels(const Bytes& png, png_uint_32 format, png_uint_32* width, png_uint_32* height)
{
	png_image image;
	// libpng's simplified reader wants the struct zeroed and the version set before the first
	// call.
	memset(&image, 0, sizeof(image));
	image.version = PNG_IMAGE_VERSION;
	if (!png_image_begin_read_from_memory(&image, png.data(), png.size()))
		return Bytes();
	// Has to be set before PNG_IMAGE_SIZE, which works out the buffer size from it.
	image.format = format;
	Bytes pixels(PNG_IMAGE_SIZE(image));
	// A row stride of 0 means rows packed without padding. The caller's width and height are
	// written only after this succeeds.
	if (!png_image_finish_read(&image, NULL, pixels.data(), 0, NULL))
		return Bytes();
	*width = image.width;
	*height = image.height;
	return pixels;
}

std::unique_ptr<BBitmap>
from_bytes(const Bytes& bytes, uint32 typeHint = 0)
{
	BMemoryIO source(bytes.data(), bytes.size());
	BBitmapStream destination;
	if (BTranslatorRoster::Default()->Translate(&source, NULL, NULL, &destination,
			B_TRANSLATOR_BITMAP, typeHint) != B_OK)
		return NULL;
	// Stays null if the stream has nothing to detach, so callers see a null pointer for that as
	// well as for a failed translation.
	BBitmap* bitmap = NULL;
	destination.DetachBitmap(&bitmap);
	return std::unique_ptr<BBitmap>(bitmap);
}

}

TEST(TranslatorRosterTest, IdentifiesByContentWithoutMovingTheSource)
{
	BTranslatorRoster* roster = BTranslatorRoster::Default();
	ASSERT_EQ(roster, BTranslatorRoster::Default());
	Bytes png = small_png();
	Bytes jpeg = small_jpeg();

	BMemoryIO pngSource(png.data(), png.size());
	translator_info info;
	ASSERT_EQ(B_OK, roster->Identify(&pngSource, NULL, &info));
	EXPECT_EQ((uint32)B_PNG_FORMAT, info.type);
	EXPECT_EQ((uint32)B_TRANSLATOR_BITMAP, info.group);
	EXPECT_STREQ("image/png", info.MIME);
	// Identify has to read the data to recognise it, yet leaves the position where it was, so the
	// same source can go on to be translated.
	EXPECT_EQ(0, pngSource.Position());

	// A hint names what the caller expects; the content decides.
	BMemoryIO jpegSource(jpeg.data(), jpeg.size());
	ASSERT_EQ(B_OK, roster->Identify(&jpegSource, NULL, &info, B_PNG_FORMAT, "image/png"));
	EXPECT_EQ((uint32)B_JPEG_FORMAT, info.type);
	EXPECT_NE(nullptr, from_bytes(jpeg, B_PNG_FORMAT));

	const char text[] = "not a picture at all, just some words";
	BMemoryIO textSource(text, sizeof(text));
	EXPECT_EQ(B_NO_TRANSLATOR, roster->Identify(&textSource, NULL, &info));
	// A source with no bytes is a valid question with no match, while a null source is a misuse
	// and gets a different error.
	BMemoryIO empty(text, 0);
	EXPECT_EQ(B_NO_TRANSLATOR, roster->Identify(&empty, NULL, &info));
	EXPECT_EQ(B_BAD_VALUE, roster->Identify(NULL, NULL, &info));

	// A PNG cannot be made into JPEG here.
	EXPECT_EQ(B_NO_TRANSLATOR, roster->Identify(&pngSource, NULL, &info, 0, NULL, B_JPEG_FORMAT));
}

TEST(TranslatorRosterTest, ListsTranslatorsAndTheirFormats)
{
	BTranslatorRoster* roster = BTranslatorRoster::Default();
	translator_id* ids = NULL;
	int32 count = 0;
	ASSERT_EQ(B_OK, roster->GetAllTranslators(&ids, &count));
	ASSERT_EQ(2, count);
	for (int32 i = 0; i < count; i++) {
		const char* name;
		const char* info;
		int32 version;
		EXPECT_EQ(B_OK, roster->GetTranslatorInfo(ids[i], &name, &info, &version));
		const translation_format* formats;
		int32 formatCount;
		EXPECT_EQ(B_OK, roster->GetInputFormats(ids[i], &formats, &formatCount));
		EXPECT_GT(formatCount, 0);
		EXPECT_EQ(B_OK, roster->GetOutputFormats(ids[i], &formats, &formatCount));
		EXPECT_GT(formatCount, 0);
	}
	// Only the id array is the caller's to free; the names and format lists fetched in the loop
	// are left alone.
	delete[] ids;
	const char* name;
	const char* info;
	int32 version;
	EXPECT_EQ(B_NO_TRANSLATOR, roster->GetTranslatorInfo(999, &name, &info, &version));

	Bytes png = small_png();
	BMemoryIO source(png.data(), png.size());
	translator_info* found = NULL;
	ASSERT_EQ(B_OK, roster->GetTranslators(&source, NULL, &found, &count));
	ASSERT_EQ(1, count);
	EXPECT_EQ((uint32)B_PNG_FORMAT, found[0].type);

	BBitmapStream destination;
	// Uses the source again without a seek, so it works only if GetTranslators put the position
	// back.
	EXPECT_EQ(B_OK, roster->Translate(found[0].translator, &source, NULL, &destination,
		B_TRANSLATOR_BITMAP));
	delete[] found;
	BBitmap* bitmap = NULL;
	ASSERT_EQ(B_OK, destination.DetachBitmap(&bitmap));
	EXPECT_EQ(BRect(0, 0, 2, 1), bitmap->Bounds());
	delete bitmap;
}

TEST(TranslatorRosterTest, WrittenPngReadsBackEqual)
{
	std::unique_ptr<BBitmap> original = patterned_bitmap(B_RGBA32);
	Bytes png = to_png(original.get());
	// A PNG opens with an 8-byte signature and a 25-byte IHDR chunk, 33 bytes together. Within it
	// the bit depth is at 8 + 8 + 4 + 4 = 24, after the width and height, and the colour type at
	// 25.
	ASSERT_GT(png.size(), 33u);
	EXPECT_EQ(0, memcmp(png.data(), "\x89PNG\r\n\x1A\n", 8));
	EXPECT_EQ(PNG_COLOR_TYPE_RGB_ALPHA, png[25]);
	EXPECT_EQ(8, png[24]);

	std::unique_ptr<BBitmap> copy = from_bytes(png, B_PNG_FORMAT);
	ASSERT_NE(nullptr, copy);
	EXPECT_EQ(original->Bounds(), copy->Bounds());
	EXPECT_EQ(B_RGBA32, copy->ColorSpace());
	// Stops the test on a size mismatch, since the memcmp below would otherwise read past the
	// shorter bitmap.
	ASSERT_EQ(original->BitsLength(), copy->BitsLength());
	EXPECT_EQ(0, memcmp(original->Bits(), copy->Bits(), original->BitsLength()));

	// libpng reads the same stream to the same pixels, alpha untouched.
	png_uint_32 width = 0;
	png_uint_32 height = 0;
	Bytes pixels = libpng_pixels(png, PNG_FORMAT_BGRA, &width, &height);
	EXPECT_EQ(13u, width);
	EXPECT_EQ(7u, height);
	// libpng's rows are packed, 13 * 7 * 4 = 364 bytes, so equal sizes also show that the bitmap
	// has no row padding and one memcmp covers it all.
	ASSERT_EQ((size_t)original->BitsLength(), pixels.size());
	EXPECT_EQ(0, memcmp(original->Bits(), pixels.data(), pixels.size()));
}

TEST(TranslatorRosterTest, OpaqueBitmapsBecomeRgbPngs)
{
	std::unique_ptr<BBitmap> original = patterned_bitmap(B_RGB32);
	Bytes png = to_png(original.get());
	ASSERT_GT(png.size(), 33u);
	EXPECT_EQ(PNG_COLOR_TYPE_RGB, png[25]);
	std::unique_ptr<BBitmap> copy = from_bytes(png);
	ASSERT_NE(nullptr, copy);
	const uint8* a = static_cast<const uint8*>(original->Bits());
	const uint8* b = static_cast<const uint8*>(copy->Bits());
	png_uint_32 width = 0;
	png_uint_32 height = 0;
	Bytes pixels = libpng_pixels(png, PNG_FORMAT_BGR, &width, &height);
	ASSERT_EQ((size_t)original->BitsLength() / 4 * 3, pixels.size());
	// Walks both layouts at once, 4 bytes a pixel in the bitmaps and 3 in libpng's output: i = 8
	// is pixel 2, at offset 6. The fourth byte is left out of the comparison because the PNG does
	// not carry it, and the copy must have 255 there.
	for (int32 i = 0; i < original->BitsLength(); i += 4) {
		ASSERT_EQ(0, memcmp(a + i, b + i, 3)) << "pixel " << i / 4;
		ASSERT_EQ(255, b[i + 3]);
		ASSERT_EQ(0, memcmp(a + i, pixels.data() + i / 4 * 3, 3)) << "libpng, pixel " << i / 4;
	}
}

TEST(TranslatorRosterTest, TranslatesFromTheSourcesCurrentPosition)
{
	Bytes png = small_png();
	BMallocIO source;
	source.Write("junk!", 5);
	source.Write(png.data(), png.size());
	// Writing left the position at the end. From 5 the PNG signature comes next, whereas a reader
	// that went back to 0 would meet the junk.
	source.Seek(5, SEEK_SET);
	std::unique_ptr<BBitmap> bitmap(BTranslationUtils::GetBitmap(&source));
	ASSERT_NE(nullptr, bitmap);
	EXPECT_EQ(BRect(0, 0, 2, 1), bitmap->Bounds());
}

TEST(TranslatorRosterTest, BadBitmapStreamsAreNotWritten)
{
	BMallocIO source;
	// The rest is zero: the magic is right, but bounds of 0, 0, 0, 0 mean one pixel, which cannot
	// fit in rows of 0 bytes.
	uint8 header[32] = {'b', 'i', 't', 's'};
	source.Write(header, sizeof(header));
	source.Seek(0, SEEK_SET);
	BMallocIO png;
	EXPECT_EQ(B_NO_TRANSLATOR,
		BTranslatorRoster::Default()->Translate(&source, NULL, NULL, &png, B_PNG_FORMAT));
	// The refusal has to come before any output, not after a half-written PNG.
	EXPECT_EQ(0u, png.BufferLength());
	EXPECT_EQ(B_BAD_VALUE, BTranslatorRoster::Default()->Translate(&source, NULL, NULL, NULL,
		B_PNG_FORMAT));
}

TEST(TranslationUtilsTest, ReadsPictureFilesAndNothingFromMissingOnes)
{
	EXPECT_EQ(nullptr, BTranslationUtils::GetBitmapFile("/nonexistent/arrow.png"));
	EXPECT_EQ(nullptr, BTranslationUtils::GetBitmap("/nonexistent/arrow.png"));
	EXPECT_EQ(nullptr, BTranslationUtils::GetBitmapFile(NULL));
	// The cast picks the stream overload; a bare NULL would be ambiguous with the path one.
	EXPECT_EQ(nullptr, BTranslationUtils::GetBitmap((BPositionIO*)NULL));

	// The process id keeps test runs at the same time from sharing a file.
	std::string path = (std::filesystem::temp_directory_path()
		/ ("vorlane-arrow-" + std::to_string(getpid()) + ".png")).string();
	Bytes png = small_png();
	// The temporary stream closes at the end of this statement, so the data is on file before it
	// is read back.
	std::ofstream(path, std::ios::binary).write((const char*)png.data(), png.size());
	std::unique_ptr<BBitmap> bitmap(BTranslationUtils::GetBitmapFile(path.c_str()));
	ASSERT_NE(nullptr, bitmap);
	EXPECT_EQ(BRect(0, 0, 2, 1), bitmap->Bounds());
	EXPECT_EQ(B_RGBA32, bitmap->ColorSpace());

	BFile file(path.c_str(), B_READ_ONLY);
	std::unique_ptr<BBitmap> viaFile(BTranslationUtils::GetBitmap(&file));
	EXPECT_NE(nullptr, viaFile);
	std::filesystem::remove(path);

	// A directory is no picture.
	EXPECT_EQ(nullptr, BTranslationUtils::GetBitmapFile("/"));
}
