// Every kind of picture the translators read, whole, cut short and damaged.
#include "PictureMaker.h"
#include "support/PeakMemory.h"

#include <Bitmap.h>
#include <BitmapStream.h>
#include <DataIO.h>
#include <TranslationUtils.h>
#include <TranslatorRoster.h>

#include <gtest/gtest.h>

#include <png.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

// Named in the byte order of a 32-bit bitmap pixel, lowest address first.
struct Pixel {
	uint8 blue, green, red, alpha;
};

// An encoded picture together with a function that computes the colours it should decode to. Both
// sides use the same formulas, so no reference images are needed.
struct PictureCase {
	std::string name;
	Bytes bytes;
	int width;
	int height;
	color_space colors;
	std::function<Pixel(int x, int y)> expected;
	// JPEG is lossy: how far a channel may be from the expected value.
	int tolerance;
	// Whether every damaged byte must be noticed (PNG's checksums see every
	// one; JPEG's entropy-coded data may decode to other pixels instead).
	bool damageAlwaysDetected;
};

uint8
scale(uint16 sample, int depth)
{
	// The product is taken first, in int, so little is lost: 7 at depth 4 gives 7 * 255 / 15 =
	// 119. At depths 1, 2 and 4 the division is exact, and at 8 the sample stays as it is.
	return sample * 255 / ((1 << depth) - 1);
}

PictureCase
gray_case(int depth, bool interlaced = false)
{
	// 13 samples do not fill whole bytes at depths 1, 2 or 4, so the rows there end in a partly
	// used byte.
	PngPicture picture(13, 7, PNG_COLOR_TYPE_GRAY, depth);
	picture.interlaced = interlaced;
	// Sixteen-bit pictures use 256 levels times 257, which repeats the byte: 0x12 becomes 0x1212.
	// Reducing that to 8 bits gives 0x12 whether the decoder rounds or drops the low byte.
	int levels = depth == 16 ? 256 : 1 << depth;
	auto level = [levels](int x, int y) { return (x * 5 + y * 3) % levels; };
	picture.sample = [=](int x, int y, int) {
		return depth == 16 ? level(x, y) * 257 : level(x, y);
	};
	return {"gray" + std::to_string(depth) + (interlaced ? "_interlaced" : ""), make_png(picture),
		13, 7, B_RGBA32,
		[=](int x, int y) {
			uint8 v = depth == 16 ? level(x, y) : scale(level(x, y), depth);
			return Pixel{v, v, v, 255};
		},
		0, true};
}

PictureCase
gray_key_case()
{
	PngPicture picture(9, 5, PNG_COLOR_TYPE_GRAY, 8);
	picture.transparentKey = {64};
	picture.sample = [](int x, int y, int) { return (x + y) % 3 == 0 ? 64 : x * 20 + y; };
	return {"gray8_keyed", make_png(picture), 9, 5, B_RGBA32,
		[](int x, int y) {
			uint8 v = (x + y) % 3 == 0 ? 64 : x * 20 + y;
			// Tests the value and not the position, because pixel (3, 4) reaches 3 * 20 + 4 = 64
			// by the other branch and is transparent too.
			return Pixel{v, v, v, uint8(v == 64 ? 0 : 255)};
		},
		0, true};
}

PictureCase
gray_alpha_case()
{
	PngPicture picture(13, 7, PNG_COLOR_TYPE_GRAY_ALPHA, 8);
	// Grey changes along x and alpha along y, so mixing up the two channels shows. The largest
	// values, 156 and 222, fit a byte.
	picture.sample = [](int x, int y, int c) { return c == 0 ? x * 13 : y * 37; };
	return {"gray_alpha8", make_png(picture), 13, 7, B_RGBA32,
		[](int x, int y) {
			uint8 v = x * 13;
			return Pixel{v, v, v, uint8(y * 37)};
		},
		0, true};
}

PictureCase
palette_case(int depth, bool transparent, bool interlaced = false)
{
	int entries = 1 << depth;
	PngPicture picture(13, 7, PNG_COLOR_TYPE_PALETTE, depth);
	picture.interlaced = interlaced;
	for (int i = 0; i < entries; i++) {
		// The casts wrap modulo 256 on purpose, which spreads the colours of large palettes: entry
		// 30 has green 255 - 330 = -75, stored as 181.
		picture.palette.insert(picture.palette.end(),
			{uint8(i * 37), uint8(255 - i * 11), uint8(i * 101)});
	}
	// Fewer alphas than entries: the rest are opaque.
	int alphas = transparent ? (entries + 1) / 2 : 0;
	// A 2-bit palette gets (4 + 1) / 2 = 2 alphas, 0 and 60, while entries 2 and 3 have none.
	for (int i = 0; i < alphas; i++)
		picture.paletteAlpha.push_back(i * 60 % 256);
	auto index = [entries](int x, int y) { return (x * 3 + y * 7) % entries; };
	picture.sample = [=](int x, int y, int) { return index(x, y); };
	std::string name = "palette" + std::to_string(depth) + (transparent ? "_trns" : "")
		+ (interlaced ? "_interlaced" : "");
	return {name, make_png(picture), 13, 7, B_RGBA32,
		[=](int x, int y) {
			int i = index(x, y);
			uint8 alpha = i < alphas ? i * 60 % 256 : 255;
			// The palette stores red first and the bitmap blue first, so the i * 101 and i * 37
			// terms trade places.
			return Pixel{uint8(i * 101), uint8(255 - i * 11), uint8(i * 37), alpha};
		},
		0, true};
}

PictureCase
color_case(bool alpha, int depth, bool interlaced = false)
{
	PngPicture picture(13, 11, alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, depth);
	picture.interlaced = interlaced;
	// Each channel has its own formula, so swapped channels or axes give wrong pixels. Channel 3
	// is alpha and is asked for only in RGBA pictures.
	auto value = [](int x, int y, int c) {
		switch (c) {
			case 0:
				return (x * 17 + y) % 256;
			case 1:
				return (y * 29 + 3) % 256;
			case 2:
				return (x * y * 7) % 256;
			default:
				return (x * 40 + y * 9) % 256;
		}
	};
	picture.sample = [=](int x, int y, int c) {
		return depth == 16 ? value(x, y, c) * 257 : value(x, y, c);
	};
	std::string name = std::string(alpha ? "rgba" : "rgb") + std::to_string(depth)
		+ (interlaced ? "_interlaced" : "");
	return {name, make_png(picture), 13, 11, B_RGBA32,
		[=](int x, int y) {
			return Pixel{uint8(value(x, y, 2)), uint8(value(x, y, 1)), uint8(value(x, y, 0)),
				uint8(alpha ? value(x, y, 3) : 255)};
		},
		0, true};
}

PictureCase
rgb_key_case()
{
	PngPicture picture(6, 6, PNG_COLOR_TYPE_RGB, 16);
	// The key is given at the full 16 bits and matches the diagonal, where channel c is (c + 1) *
	// 10 * 257. No other pixel can match, since a red of 10 would need x * 40 = 10.
	picture.transparentKey = {257 * 10, 257 * 20, 257 * 30};
	auto keyed = [](int x, int y) { return x == y; };
	picture.sample = [=](int x, int y, int c) {
		return keyed(x, y) ? (c + 1) * 10 * 257 : (x * 40 + c) * 257;
	};
	return {"rgb16_keyed", make_png(picture), 6, 6, B_RGBA32,
		[=](int x, int y) {
			if (keyed(x, y))
				return Pixel{30, 20, 10, 0};
			return Pixel{uint8(x * 40 + 2), uint8(x * 40 + 1), uint8(x * 40), 255};
		},
		0, true};
}

// Flat blocks aligned to the coder's blocks, so the lossy coding stays close.
// The blocks differ in brightness only: with one chroma for all, upsampling
// subsampled chroma blends nothing at the block edges.
PictureCase
jpeg_case(bool gray, bool progressive, bool subsampled)
{
	// With chroma halved both ways, an 8 by 8 chroma block covers 16 by 16 pixels, so the flat
	// cells have to be that large.
	int block = subsampled ? 16 : 8;
	auto value = [block](int x, int y, int c) {
		// Three by two cells, numbered 0 to 5. The brightest sample is 5 * 25 + 2 * 50 + 20 = 245,
		// so nothing overflows a byte, and the channels stay 50 apart in every cell.
		int cell = x / block + 3 * (y / block);
		return uint16(cell * 25 + c * 50 + 20);
	};
	JpegPicture picture = {block * 3, block * 2, gray, progressive, subsampled, value};
	std::string name = std::string("jpeg_") + (gray ? "gray" : "color")
		+ (progressive ? "_progressive" : "_baseline") + (subsampled ? "_420" : "");
	return {name, make_jpeg(picture), block * 3, block * 2, B_RGB32,
		[=](int x, int y) {
			if (gray) {
				uint8 v = value(x, y, 0);
				return Pixel{v, v, v, 255};
			}
			return Pixel{uint8(value(x, y, 2)), uint8(value(x, y, 1)), uint8(value(x, y, 0)), 255};
		},
		6, false};
}

std::vector<PictureCase>
all_cases()
{
	std::vector<PictureCase> cases;
	for (int depth : {1, 2, 4, 8, 16})
		cases.push_back(gray_case(depth));
	cases.push_back(gray_case(4, true));
	cases.push_back(gray_key_case());
	cases.push_back(gray_alpha_case());
	cases.push_back(palette_case(1, false));
	cases.push_back(palette_case(2, true, true));
	cases.push_back(palette_case(4, true));
	cases.push_back(palette_case(8, true));
	cases.push_back(color_case(false, 8));
	cases.push_back(color_case(false, 16));
	cases.push_back(color_case(false, 8, true));
	cases.push_back(color_case(true, 8));
	cases.push_back(color_case(true, 16));
	cases.push_back(color_case(true, 16, true));
	cases.push_back(rgb_key_case());
	// Subsampling is paired with colour only, as a grey JPEG has no chroma to reduce.
	cases.push_back(jpeg_case(false, false, false));
	cases.push_back(jpeg_case(false, true, true));
	cases.push_back(jpeg_case(true, false, false));
	cases.push_back(jpeg_case(true, true, false));
	return cases;
}

const std::vector<PictureCase>&
cases()
{
	// Building the table encodes every picture, so it happens once, on first use. The suite's
	// range, its test names and Case() all index this one table, and references into it stay
	// valid.
	static const std::vector<PictureCase> table = all_cases();
	return table;
}

// Translates bytes as the picture view does; the status, and the bitmap if
// the stream ended up holding one.
status_t
translate(const Bytes& bytes, std::unique_ptr<BBitmap>* bitmap)
{
	BMemoryIO source(bytes.data(), bytes.size());
	BBitmapStream destination;
	status_t status = BTranslatorRoster::Default()->Translate(&source, NULL, NULL, &destination,
		B_TRANSLATOR_BITMAP);
	// Detaches whatever the status is, so a caller can also catch a bitmap left behind by a failed
	// translation. Without one, *bitmap keeps its value.
	BBitmap* detached = NULL;
	if (destination.DetachBitmap(&detached) == B_OK)
		bitmap->reset(detached);
	return status;
}

void
expect_refused(const Bytes& bytes, const std::string& what)
{
	std::unique_ptr<BBitmap> bitmap;
	status_t status = translate(bytes, &bitmap);
	// Which error comes back depends on where the bytes go wrong: a broken signature may leave no
	// translator to claim them, while later damage shows up as bad data.
	EXPECT_TRUE(status == B_NO_TRANSLATOR || status == B_ILLEGAL_DATA || status == B_BAD_DATA)
		<< what << ": status " << status;
	EXPECT_EQ(nullptr, bitmap) << what;
	// The second route needs a fresh source, as the first may have moved its own.
	BMemoryIO source(bytes.data(), bytes.size());
	std::unique_ptr<BBitmap> viaUtils(BTranslationUtils::GetBitmap(&source));
	EXPECT_EQ(nullptr, viaUtils) << what;
}

class PictureTableTest : public ::testing::TestWithParam<size_t> {
protected:
	// The parameter is a position in cases(), the same one that the name function below looks up.
	const PictureCase& Case() const { return cases()[GetParam()]; }
};

}

TEST_P(PictureTableTest, DecodesEveryPixel)
{
	const PictureCase& picture = Case();
	ASSERT_FALSE(picture.bytes.empty());
	std::unique_ptr<BBitmap> bitmap;
	ASSERT_EQ(B_OK, translate(picture.bytes, &bitmap));
	ASSERT_NE(nullptr, bitmap);
	EXPECT_EQ(picture.colors, bitmap->ColorSpace());
	EXPECT_EQ(BRect(0, 0, picture.width - 1, picture.height - 1), bitmap->Bounds());
	const uint8* bits = static_cast<const uint8*>(bitmap->Bits());
	int mismatches = 0;
	for (int y = 0; y < picture.height; y++) {
		for (int x = 0; x < picture.width; x++) {
			// Steps by BytesPerRow instead of width * 4, so padded rows would be read correctly
			// too.
			const uint8* got = bits + y * bitmap->BytesPerRow() + x * 4;
			Pixel want = picture.expected(x, y);
			const uint8 wanted[4] = {want.blue, want.green, want.red, want.alpha};
			for (int c = 0; c < 4; c++) {
				// mismatches++ runs only for a channel outside the tolerance. It counts all of
				// them but reports just the first five, so a wholly wrong picture does not flood
				// the log.
				if (abs(got[c] - wanted[c]) > picture.tolerance && mismatches++ < 5) {
					ADD_FAILURE() << "pixel (" << x << ", " << y << ") byte " << c << ": "
						<< int(got[c]) << " instead of " << int(wanted[c]);
				}
			}
		}
	}
	EXPECT_EQ(0, mismatches);
}

TEST_P(PictureTableTest, CutShortGivesAnErrorAndNoBitmap)
{
	const Bytes& bytes = Case().bytes;
	// Steps of 7 keep the number of decodes down, and length 0 covers the empty file. The stride
	// can miss the shortest cut, which the call after the loop adds: there the picture data is
	// complete and only the end of the closing chunk or marker is gone.
	for (size_t length = 0; length < bytes.size(); length += 7)
		expect_refused(Bytes(bytes.begin(), bytes.begin() + length),
			"cut at " + std::to_string(length));
	expect_refused(Bytes(bytes.begin(), bytes.end() - 1), "last byte missing");
}

TEST_P(PictureTableTest, DamagedBytesGiveAnErrorOrAWholeBitmap)
{
	const PictureCase& picture = Case();
	for (size_t at = 0; at < picture.bytes.size(); at++) {
		Bytes damaged = picture.bytes;
		// Flips all eight bits, so the byte is certain to change.
		damaged[at] ^= 0xFF;
		std::string what = "byte " + std::to_string(at) + " flipped";
		// The first three bytes of a JPEG are its start marker and the beginning of the next one.
		// Damage there spoils the signature and must be refused even where other damage may pass.
		if (picture.damageAlwaysDetected || at < 3) {
			expect_refused(damaged, what);
			continue;
		}
		std::unique_ptr<BBitmap> bitmap;
		// A damaged JPEG may decode to other pixels, but only at its full size; when it fails, no
		// partial bitmap may come out.
		if (translate(damaged, &bitmap) == B_OK) {
			ASSERT_NE(nullptr, bitmap) << what;
			EXPECT_EQ(BRect(0, 0, picture.width - 1, picture.height - 1), bitmap->Bounds())
				<< what;
		} else
			EXPECT_EQ(nullptr, bitmap) << what;
	}
}

// googletest accepts only letters, digits and underscores in these names, so the name of a new
// case must keep to them and be unique.
INSTANTIATE_TEST_SUITE_P(Pictures, PictureTableTest, ::testing::Range<size_t>(0, cases().size()),
	[](const ::testing::TestParamInfo<size_t>& info) { return cases()[info.param].name; });

TEST(JpegDamageTest, DamagedCodedDataIsNoticed)
{
	// Zeros over part of the scan data break the Huffman codes, which libjpeg
	// only warns about before going on with garbage; such a picture is refused.
	JpegPicture picture = {64, 64, false, false, true,
		[](int x, int y, int c) { return (x * 3 + y * 5 + c * 50) % 256; }};
	Bytes bytes = make_jpeg(picture);
	// Keeps size - 200 from wrapping below zero. The zeros cover 100 bytes and leave the last 100,
	// with the end marker, as they were.
	ASSERT_GT(bytes.size(), 400u);
	for (size_t at = bytes.size() - 200; at < bytes.size() - 100; at++)
		bytes[at] = 0x00;
	expect_refused(bytes, "scan data overwritten");
}

TEST(PictureSizeTest, TooManyPixelsAreRefusedBeforeAnyIsAllocated)
{
	// Files of a few dozen bytes whose headers declare 16384 by 16384 pixels.
	for (const char* name : {"declares-16384x16384.png", "declares-16384x16384.jpg"}) {
		std::ifstream file(std::string(TRANSLATION_FIXTURES) + "/" + name, std::ios::binary);
		const Bytes bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
		ASSERT_FALSE(bytes.empty()) << name;
		const int64 before = testsupport::PeakResidentBytes();
		expect_refused(bytes, name);
		// Pixels for the declared size would take 16384 * 16384 * 4 bytes, 1 GiB, against the 16
		// MiB of growth allowed here.
		EXPECT_LT(testsupport::PeakResidentBytes() - before, 16 << 20) << name;
	}
	// 4096 * 4096 = 16777216 pixels is still accepted, and one more column is not. This part comes
	// after the measurements because its 64 MiB bitmap would raise the peak and could hide growth
	// in them.
	PngPicture atTheLimit(4096, 4096, PNG_COLOR_TYPE_GRAY, 1);
	atTheLimit.sample = [](int, int, int) { return 0; };
	std::unique_ptr<BBitmap> bitmap;
	EXPECT_EQ(B_OK, translate(make_png(atTheLimit), &bitmap));
	PngPicture justOver(4097, 4096, PNG_COLOR_TYPE_GRAY, 1);
	justOver.sample = [](int, int, int) { return 0; };
	expect_refused(make_png(justOver), "PNG one column past the pixel limit");
}

TEST(PictureSizeTest, AbsurdDimensionsAreRefused)
{
	// Only 20000 pixels, far below the pixel limit, so the length of the side itself has to be
	// what is refused. The JPEG does the same for height.
	PngPicture wide(20000, 1, PNG_COLOR_TYPE_GRAY, 1);
	wide.sample = [](int, int, int) { return 0; };
	expect_refused(make_png(wide), "PNG 20000 wide");
	JpegPicture tall = {8, 20000, true, false, false, [](int, int, int) { return 0; }};
	expect_refused(make_jpeg(tall), "JPEG 20000 tall");
}
