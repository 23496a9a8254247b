// Text in many scripts: every character drawn by a face that has it, the same
// faces measuring it, colour emoji at the size asked for, and invisible
// characters taking no room.
#include "interface/Drawing.h"
#include "interface/FontFace.h"
#include "platform/interface/FontTestSupport.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using vorlane::FontAccess;
using vorlane::FontFace;

namespace {

// The script is just a label for failure traces. The text must be UTF-8, since Boundaries splits
// it by its byte patterns.
struct Sample {
	const char* script;
	const char* text;
};

// Apart from the space, each character here needs ink of its own and exactly one glyph: the tests
// below match glyph counts to character counts and expect every character to widen the text. A
// combining mark or a joiner would break both.
const Sample kSamples[] = {
	{"Latin", "Gr\u00f6\u00dfe J\u00fcrgen fa\u00e7ade"},
	{"Greek", "\u039a\u03b1\u03bb\u03b7\u03bc\u03ad\u03c1\u03b1"},
	{"Cyrillic", "\u041f\u0440\u0438\u0432\u0435\u0442"},
	{"Armenian", "\u0532\u0561\u0580\u0565\u0582"},
	{"Georgian", "\u10d2\u10d0\u10db\u10d0\u10e0\u10ef\u10dd\u10d1\u10d0"},
	{"symbols", "\u2713\u2605\u2192\u2211\u2260\u221e\u266b\u2318"},
	{"Chinese", "\u4e2d\u6587\u754c\u9762"},
	{"Japanese", "\u65e5\u672c\u8a9e\u306e\u30c6\u30ad\u30b9\u30c8"},
	{"Korean", "\ud55c\uad6d\uc5b4"},
	{"emoji", "\U0001f600\U0001f680\U0001f389\U0001f44d"},
	{"mixed", "Gr\u00f6\u00dfe \u2713 \u65e5\u672c\u8a9e \U0001f600"},
};

// Works on a copy, so the shared be_* fonts keep their own size for the other tests.
BFont FontAt(const BFont* font, float size)
{
	BFont sized(font);
	sized.SetSize(size);
	return sized;
}

std::vector<BFont> TestedFonts()
{
	return {FontAt(be_plain_font, 14), FontAt(be_bold_font, 14), FontAt(be_fixed_font, 14)};
}

std::string Describe(const BFont& font)
{
	font_family family;
	font_style style;
	font.GetFamilyAndStyle(&family, &style);
	return std::string(family) + " " + style;
}

// The byte offsets where the characters of UTF-8 text begin, and its end.
std::vector<int32> Boundaries(const char* text)
{
	std::vector<int32> offsets;
	const int32 length = int32(strlen(text));
	// A byte of the form 10xxxxxx continues a character and is skipped. "éx" is C3 A9 78, so the
	// offsets are 0 and 2, then the end, 3.
	for (int32 i = 0; i < length; i++)
		if ((uint8(text[i]) & 0xC0) != 0x80)
			offsets.push_back(i);
	// With the end included, character i spans offsets[i] to offsets[i + 1], and there is one more
	// offset than there are characters. Empty text gives just {0}.
	offsets.push_back(length);
	return offsets;
}

// What was drawn on a white canvas: its pixels, and the box of those that are
// not white.
struct Drawn {
	std::vector<uint32> pixels;
	int left = 0;
	int top = 0;
	// With right at -1, a canvas that stayed white has right < left, which is how HasInk tells it.
	int right = -1;
	int bottom = -1;

	bool HasInk() const { return right >= left; }
};

constexpr int kCanvasWidth = 600;
constexpr int kCanvasHeight = 120;
// The baseline leaves 20 pixels on the left, 80 above and 40 below. Ink outside the canvas is
// clipped and would be missing from the measured box.
constexpr BPoint kBaseline(20, 80);

template <typename Paint>
Drawn DrawOnCanvas(Paint&& paint)
{
	// RGB24 keeps each pixel in 32 bits, so a row can be read as uint32 values.
	cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kCanvasWidth,
		kCanvasHeight);
	cairo_t* cr = cairo_create(surface);
	cairo_set_source_rgb(cr, 1, 1, 1);
	cairo_paint(cr);
	paint(cr);
	cairo_destroy(cr);
	// The pixels are read straight from memory below, so cairo must finish pending drawing first.
	// The surface outlives the context through its own reference.
	cairo_surface_flush(surface);

	Drawn drawn;
	// Left and top start past the far edges so that the first inked pixel pulls them in. Right and
	// bottom start at -1 and grow.
	drawn.left = kCanvasWidth;
	drawn.top = kCanvasHeight;
	const uint8* data = cairo_image_surface_get_data(surface);
	const int stride = cairo_image_surface_get_stride(surface);
	for (int y = 0; y < kCanvasHeight; y++) {
		// The stride counts bytes and may exceed the width times four, so it is applied to the
		// byte pointer before the cast.
		const uint32* row = reinterpret_cast<const uint32*>(data + y * stride);
		for (int x = 0; x < kCanvasWidth; x++) {
			// The upper eight bits are unused in RGB24 and may hold anything; left in, they would
			// upset the comparisons.
			uint32 pixel = row[x] & 0xFFFFFF;
			drawn.pixels.push_back(pixel);
			// Even the faintest antialiased pixel counts as ink, which is why the tests allow a
			// pixel at the edges.
			if (pixel == 0xFFFFFF)
				continue;
			drawn.left = std::min(drawn.left, x);
			drawn.right = std::max(drawn.right, x);
			drawn.top = std::min(drawn.top, y);
			drawn.bottom = std::max(drawn.bottom, y);
		}
	}
	cairo_surface_destroy(surface);
	return drawn;
}

// The length is in bytes. The width, if asked for, is what DrawString returns, so a test can hold
// it against StringWidth.
Drawn DrawText(const BFont& font, const char* text, int32 length, float* width = nullptr)
{
	vorlane::DrawState state;
	state.font = font;
	state.mode = B_OP_OVER;
	return DrawOnCanvas([&](cairo_t* cr) {
		float drawnWidth = vorlane::DrawString(cr, state, kBaseline, text, length);
		if (width != nullptr)
			*width = drawnWidth;
	});
}

// The missing-glyph box of the font's own face, where text would begin.
Drawn DrawMissingGlyph(const BFont& font)
{
	return DrawOnCanvas([&](cairo_t* cr) {
		cairo_scaled_font_t* scaled = FontAccess::Face(font).ScaledFont(font.Size(), 90, 0, true);
		// A failed ASSERT leaves just this lambda: the canvas stays white and the function still
		// returns, so HasInk is false for the caller.
		ASSERT_NE(scaled, nullptr);
		cairo_set_scaled_font(cr, scaled);
		cairo_set_source_rgb(cr, 0, 0, 0);
		// Glyph 0 is a face's missing glyph. It sits at the same baseline as DrawText uses, so the
		// two canvases can be compared pixel by pixel.
		cairo_glyph_t notdef = {0, kBaseline.x, kBaseline.y};
		cairo_show_glyphs(cr, &notdef, 1);
	});
}

// The result is one list of glyphs for the whole text, and runs that each give a face and a slice
// of that list, from first over count glyphs.
FontFace::GlyphRuns LaidOut(const BFont& font, const char* text)
{
	FontFace::GlyphRuns laidOut;
	FontAccess::Face(font).Layout(text, int32(strlen(text)), B_UNICODE_UTF8, font.Size(), 0, 0, 1,
		0, laidOut);
	return laidOut;
}

}

TEST(FontFallbackTest, EveryCharacterIsDrawnByAFaceThatHasIt)
{
	for (const BFont& font : TestedFonts()) {
		const Drawn missing = DrawMissingGlyph(font);
		// A blank box would make the pixel comparison below say nothing about missing glyphs.
		ASSERT_TRUE(missing.HasInk()) << Describe(font) << " draws its missing-glyph box";
		for (const Sample& sample : kSamples) {
			SCOPED_TRACE(Describe(font) + ", " + sample.script);
			const FontFace::GlyphRuns laidOut = LaidOut(font, sample.text);
			const std::vector<int32> boundaries = Boundaries(sample.text);
			// One glyph for each character lets the index i in the messages below stand for the
			// character's position.
			ASSERT_EQ(laidOut.glyphs.size(), boundaries.size() - 1);
			for (const FontFace::GlyphRuns::Run& run : laidOut.runs)
				for (size_t i = run.first; i < run.first + run.count; i++)
					EXPECT_NE(laidOut.glyphs[i].index, 0u) << "character " << i << " drawn by "
						<< run.face->FamilyName() << " is its missing glyph";

			// The index check above covers missing glyphs of every face in the runs. This one goes
			// through real drawing, and compares with the box of the font's own face.
			for (size_t i = 0; i + 1 < boundaries.size(); i++) {
				const int32 length = boundaries[i + 1] - boundaries[i];
				const std::string character(sample.text + boundaries[i], size_t(length));
				if (character == " ")
					continue;
				const Drawn drawn = DrawText(font, character.c_str(), length);
				EXPECT_TRUE(drawn.HasInk()) << character << " draws nothing";
				EXPECT_NE(drawn.pixels, missing.pixels) << character << " draws the missing glyph";
			}
		}
	}
}

TEST(FontFallbackTest, WidthsGrowWithEveryCharacterAndHoldWhatIsDrawn)
{
	for (const BFont& font : TestedFonts()) {
		font_height height;
		font.GetHeight(&height);
		for (const Sample& sample : kSamples) {
			SCOPED_TRACE(Describe(font) + ", " + sample.script);
			const std::vector<int32> boundaries = Boundaries(sample.text);
			float previous = 0;
			// Starts at 1 because offset 0 is the empty prefix. Prefixes end on character
			// boundaries: "Привет" is measured at 2, 4, up to 12 bytes.
			for (size_t i = 1; i < boundaries.size(); i++) {
				const float width = font.StringWidth(sample.text, boundaries[i]);
				EXPECT_GT(width, previous) << "after " << i << " characters";
				previous = width;
			}

			// Drawn as wide as measured: the ink stays inside the measured
			// advance and the font's height (a pixel of antialiasing aside).
			float drawnWidth = 0;
			const Drawn drawn = DrawText(font, sample.text, int32(strlen(sample.text)), &drawnWidth);
			// Compared exactly: drawing and measuring must arrive at the same float, not merely a
			// close one.
			EXPECT_EQ(drawnWidth, font.StringWidth(sample.text));
			ASSERT_TRUE(drawn.HasInk());
			EXPECT_GE(drawn.left, kBaseline.x - 1);
			EXPECT_LE(drawn.right, kBaseline.x + drawnWidth + 1);
			EXPECT_LE(drawn.right - drawn.left, drawnWidth + 2);
			// Fallback faces may be taller than the font whose height was asked, so the ink may
			// reach one and a half times that height.
			EXPECT_LE(drawn.bottom - drawn.top, 1.5F * (height.ascent + height.descent));
		}
	}
}

TEST(FontFallbackTest, ColourEmojiDrawInColourAtTheSizeAskedFor)
{
	const char* smiley = "\U0001f600";
	for (float size : {10.0F, 24.0F, 48.0F}) {
		SCOPED_TRACE("size " + std::to_string(size));
		const BFont font = FontAt(be_plain_font, size);
		if (!fonttest::FamilyInstalled("Noto Color Emoji"))
			GTEST_SKIP() << "fonts-noto-color-emoji is not installed";
		const FontFace::GlyphRuns laidOut = LaidOut(font, smiley);
		ASSERT_EQ(laidOut.runs.size(), 1u);
		// The sizes and the yellow below are expected of this face, so the test stops if another
		// one was chosen.
		ASSERT_EQ(laidOut.runs[0].face->FamilyName(), "Noto Color Emoji");

		const Drawn drawn = DrawText(font, smiley, int32(strlen(smiley)));
		ASSERT_TRUE(drawn.HasInk());
		// Both edges are inclusive, hence the + 1. At size 10 the ink must be 8 to 14 pixels wide,
		// at size 48 from 39 to 67; a glyph left at one fixed size would fail.
		EXPECT_GE(drawn.right - drawn.left + 1, 0.8F * size);
		EXPECT_LE(drawn.right - drawn.left + 1, 1.4F * size);
		EXPECT_GE(drawn.bottom - drawn.top + 1, 0.8F * size);
		EXPECT_LE(drawn.bottom - drawn.top + 1, 1.4F * size);
		// The face is yellow, whatever the colour of the text.
		const bool yellow = std::any_of(drawn.pixels.begin(), drawn.pixels.end(), [](uint32 pixel) {
			// The pixel is 0xRRGGBB: 0xFFCC22 passes, while black or grey text fails on its red or
			// blue part.
			return (pixel >> 16) > 0xC0 && ((pixel >> 8) & 0xFF) > 0x90 && (pixel & 0xFF) < 0x60;
		});
		EXPECT_TRUE(yellow);
		// Widths scale linearly with the size: at 48 the smiley measures 4.8 times its width at
		// 10.
		EXPECT_NEAR(font.StringWidth(smiley), FontAt(be_plain_font, 10).StringWidth(smiley) * size / 10,
			1e-3);
	}
}

TEST(FontFallbackTest, BoldTextFallsBackToBoldFaces)
{
	if (!fonttest::FamilyInstalled("Noto Sans CJK JP"))
		GTEST_SKIP() << "fonts-noto-cjk is not installed";
	const BFont bold = FontAt(be_bold_font, 14);
	const FontFace::GlyphRuns laidOut = LaidOut(bold, "Bold \u65e5\u672c");
	// "Bold " with its space stays in the font's own face, and the two ideographs share one
	// fallback run.
	ASSERT_EQ(laidOut.runs.size(), 2u);
	const FontFace& fallback = *laidOut.runs[1].face;
	// Any regional CJK family will do, but its bold style must be picked.
	EXPECT_NE(fallback.FamilyName().find("CJK"), std::string::npos) << fallback.FamilyName();
	EXPECT_EQ(fallback.StyleName(), "Bold");
}

TEST(FontFallbackTest, InvisibleCharactersTakeNoRoomAndMissingOnesShowTheBox)
{
	const BFont font = FontAt(be_plain_font, 14);
	const struct {
		const char* text;
		const char* shown;
	} invisible[] = {
		{"A\u200dB", "AB"},
		{"\u2764\ufe0f", "\u2764"},
		{"x\ufe0e\U000e0041y", "xy"},
	};
	for (const auto& c : invisible) {
		SCOPED_TRACE(c.text);
		EXPECT_EQ(font.StringWidth(c.text), font.StringWidth(c.shown));
		// Equal widths could still hide a box or a shifted letter; equal pixels rule that out.
		EXPECT_EQ(DrawText(font, c.text, int32(strlen(c.text))).pixels,
			DrawText(font, c.shown, int32(strlen(c.shown))).pixels);
	}

	// A character no installed face has (a private-use one) is drawn as the
	// font's own box, and measured so.
	const char* privateUse = "\U0010fffd";
	const FontFace::GlyphRuns laidOut = LaidOut(font, privateUse);
	ASSERT_EQ(laidOut.runs.size(), 1u);
	// Compares addresses: the run must use the font's own face object, not the box of some
	// fallback face.
	EXPECT_EQ(laidOut.runs[0].face, &FontAccess::Face(font));
	EXPECT_EQ(laidOut.glyphs[0].index, 0u);
	EXPECT_GT(font.StringWidth(privateUse), 0);
	EXPECT_EQ(DrawText(font, privateUse, int32(strlen(privateUse))).pixels,
		DrawMissingGlyph(font).pixels);
}
