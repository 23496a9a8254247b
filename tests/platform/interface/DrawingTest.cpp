/*
 * Draws into small cairo image surfaces and reads the pixels back to pin down which ones each
 * drawing function touches and in what colour. Most checks go over a whole 40 by 40 canvas, so a
 * stray pixel outside a shape fails as surely as a missing one inside. A fixture holds the canvas
 * and one drawing state, whose changes stay in force until the end of the test. Other tests make
 * their own surfaces, to convert them to and from bitmaps, to draw from several threads and to
 * write a sample picture.
 */
#include "interface/Drawing.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <cstring>
#include <functional>
#include <latch>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace vorlane;

namespace {

// All four are opaque, because Pixel() reports alpha 255 and comparisons include alpha.
constexpr rgb_color kWhite = {255, 255, 255, 255};
constexpr rgb_color kBlack = {0, 0, 0, 255};
constexpr rgb_color kRed = {255, 0, 0, 255};
constexpr rgb_color kBlue = {0, 0, 255, 255};

std::string Describe(rgb_color c)
{
	return "(" + std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue)
		+ "," + std::to_string(c.alpha) + ")";
}

// A small opaque canvas, cleared to white, whose pixels tests read back.
class DrawingTest : public testing::Test {
protected:
	static constexpr int kSize = 40;

	void SetUp() override
	{
		// This format keeps 32 bits a pixel but leaves the top eight unused, so the canvas itself
		// has no alpha.
		fSurface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kSize, kSize);
		fContext = cairo_create(fSurface);
		Clear(kWhite);
	}

	void TearDown() override
	{
		// The context holds its own reference to the surface, so both have to be released.
		cairo_destroy(fContext);
		cairo_surface_destroy(fSurface);
	}

	void Clear(rgb_color color)
	{
		// Saving and restoring keeps the test's own translation and source across a clear. The
		// SOURCE operator replaces what was there instead of blending with it.
		cairo_save(fContext);
		cairo_identity_matrix(fContext);
		cairo_set_source_rgb(fContext, color.red / 255.0, color.green / 255.0, color.blue / 255.0);
		cairo_set_operator(fContext, CAIRO_OPERATOR_SOURCE);
		cairo_paint(fContext);
		cairo_restore(fContext);
	}

	rgb_color Pixel(int x, int y)
	{
		// Drawing may still be pending until the surface is flushed, so reading the memory without
		// this could show old pixels.
		cairo_surface_flush(fSurface);
		const uint8* data = cairo_image_surface_get_data(fSurface);
		// The stride is in bytes and may exceed the row's pixels, so it is applied before the cast
		// to 32-bit pixels.
		uint32 pixel = reinterpret_cast<const uint32*>(data + y * cairo_image_surface_get_stride(fSurface))[x];
		return make_color((pixel >> 16) & 0xff, (pixel >> 8) & 0xff, pixel & 0xff, 255);
	}

	// Every pixel of the canvas is the colour expected(x, y) says.
	void ExpectPixels(const std::function<rgb_color(int, int)>& expected)
	{
		int wrong = 0;
		for (int y = 0; y < kSize; y++) {
			for (int x = 0; x < kSize; x++) {
				rgb_color want = expected(x, y);
				rgb_color have = Pixel(x, y);
				// Each mismatch is counted, but only the first five are described, so a badly
				// wrong canvas does not flood the output. A callback that returns Pixel(x, y)
				// itself accepts whatever is there, which the tests use for partly covered pixels.
				if (have != want && wrong++ < 5)
					ADD_FAILURE() << "pixel " << x << "," << y << " is " << Describe(have)
						<< ", expected " << Describe(want);
			}
		}
		EXPECT_EQ(wrong, 0);
	}

	// Both edges belong to the rectangle, as they do in a BRect.
	static bool Inside(int x, int y, int left, int top, int right, int bottom)
	{
		return x >= left && x <= right && y >= top && y <= bottom;
	}

	cairo_surface_t* fSurface = nullptr;
	cairo_t* fContext = nullptr;
	DrawState fState;
};

}

TEST_F(DrawingTest, FillRectCoversBothEdges)
{
	FillRect(fContext, fState, BRect(0, 0, 9, 9));
	// Left and right are the same, and still one column of pixels is filled, from row 12 through
	// row 30.
	FillRect(fContext, fState, BRect(20, 12, 20, 30));
	ExpectPixels([](int x, int y) {
		return Inside(x, y, 0, 0, 9, 9) || Inside(x, y, 20, 12, 20, 30) ? kBlack : kWhite;
	});
}

TEST_F(DrawingTest, ViewOriginMovesByWholePixels)
{
	// Columns 0 to 4 move to 7 to 11 and rows 0 to 2 to 3 to 5, with no blurred edge.
	cairo_translate(fContext, 7, 3);
	FillRect(fContext, fState, BRect(0, 0, 4, 2));
	ExpectPixels([](int x, int y) { return Inside(x, y, 7, 3, 11, 5) ? kBlack : kWhite; });
}

TEST_F(DrawingTest, StrokeRectCoversOnlyTheEdgePixels)
{
	StrokeRect(fContext, fState, BRect(2, 3, 12, 9));
	// A rectangle one pixel high is a line.
	StrokeRect(fContext, fState, BRect(2, 20, 12, 20));
	ExpectPixels([](int x, int y) {
		// The outline is the rectangle without the one inset by a pixel on each side.
		bool edge = Inside(x, y, 2, 3, 12, 9) && !Inside(x, y, 3, 4, 11, 8);
		return edge || Inside(x, y, 2, 20, 12, 20) ? kBlack : kWhite;
	});
}

TEST_F(DrawingTest, PenSizeOneLinesAreCrispAndCoverBothEnds)
{
	StrokeLine(fContext, fState, BPoint(0, 0), BPoint(10, 0));
	StrokeLine(fContext, fState, BPoint(30, 5), BPoint(30, 15));
	// A line from a point to itself still marks that one pixel.
	StrokeLine(fContext, fState, BPoint(20, 20), BPoint(20, 20));
	ExpectPixels([](int x, int y) {
		return Inside(x, y, 0, 0, 10, 0) || Inside(x, y, 30, 5, 30, 15) || Inside(x, y, 20, 20, 20, 20)
			? kBlack : kWhite;
	});
}

TEST_F(DrawingTest, ThickLinesAreCentredOnTheirPixels)
{
	// A pen of 3 covers the line's own row and one on each side: rows 9, 10 and 11.
	fState.penSize = 3;
	StrokeLine(fContext, fState, BPoint(5, 10), BPoint(25, 10));
	ExpectPixels([this](int x, int y) {
		if (!Inside(x, y, 5, 9, 25, 11))
			return kWhite;
		// Butt caps end at the centres of the end pixels, which are half covered.
		if (x == 5 || x == 25) {
			// Half black over white is about 128. Returning the pixel afterwards lets the full
			// comparison pass it, since it has been checked here.
			EXPECT_NEAR(Pixel(x, y).red, 128, 1) << x << "," << y;
			return Pixel(x, y);
		}
		return kBlack;
	});
}

TEST_F(DrawingTest, PatternsAlignToTheViewOrigin)
{
	fState.highColor = kBlack;
	fState.lowColor = kRed;
	// Each byte is one row of eight pixels with the highest bit at the left: a set bit takes the
	// high colour, a clear one the low colour.
	const pattern stripes = {{0xff, 0, 0xff, 0, 0xff, 0, 0xff, 0}};
	const pattern columns = {{0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80}};
	FillRect(fContext, fState, BRect(0, 0, 9, 9), B_MIXED_COLORS);
	FillRect(fContext, fState, BRect(0, 20, 9, 29), stripes);
	// The fill starts at x 20, but its high columns are 24 and 32, multiples of eight, because the
	// pattern counts from the view's origin and not from the rectangle's corner.
	FillRect(fContext, fState, BRect(20, 0, 39, 9), columns);
	FillRect(fContext, fState, BRect(20, 20, 25, 25), B_SOLID_LOW);
	ExpectPixels([](int x, int y) {
		if (Inside(x, y, 0, 0, 9, 9))
			return (x + y) % 2 == 0 ? kBlack : kRed;
		if (Inside(x, y, 0, 20, 9, 29))
			return y % 2 == 0 ? kBlack : kRed;
		if (Inside(x, y, 20, 0, 39, 9))
			return x % 8 == 0 ? kBlack : kRed;
		if (Inside(x, y, 20, 20, 25, 25))
			return kRed;
		return kWhite;
	});

	// Moving the view moves its patterns with it.
	Clear(kWhite);
	cairo_translate(fContext, 1, 0);
	FillRect(fContext, fState, BRect(0, 0, 9, 9), B_MIXED_COLORS);
	ExpectPixels([](int x, int y) {
		// With the origin at x 1, the pixel there is the pattern's first and has the high colour.
		if (Inside(x, y, 1, 0, 10, 9))
			return (x - 1 + y) % 2 == 0 ? kBlack : kRed;
		return kWhite;
	});
}

TEST_F(DrawingTest, DrawingModesTreatPatternBitsAsDocumented)
{
	Clear(kBlue);
	fState.highColor = kBlack;
	fState.lowColor = kRed;
	// The colours expected over blue where the pattern bit is set and where it is clear. Inverting
	// (0, 0, 255) gives (255, 255, 0). Adding red gives (255, 0, 255), while subtracting it leaves
	// blue, since red is already 0 and cannot go lower. B_OP_OVER and B_OP_ERASE leave the canvas
	// alone at clear bits, and B_OP_ERASE puts the low colour at set ones.
	const struct {
		drawing_mode mode;
		rgb_color set;
		rgb_color clear;
	} cases[] = {
		{B_OP_COPY, kBlack, kRed},
		{B_OP_OVER, kBlack, kBlue},
		{B_OP_ERASE, kRed, kBlue},
		{B_OP_INVERT, make_color(255, 255, 0), kBlue},
		{B_OP_ADD, kBlue, make_color(255, 0, 255)},
		{B_OP_SUBTRACT, kBlue, kBlue},
		{B_OP_MIN, kBlack, make_color(0, 0, 0)},
		{B_OP_MAX, kBlue, make_color(255, 0, 255)},
	};
	for (const auto& c : cases) {
		// The results depend on what is already on the canvas, so each mode needs a fresh blue.
		Clear(kBlue);
		fState.mode = c.mode;
		FillRect(fContext, fState, BRect(0, 0, 7, 7), B_MIXED_COLORS);
		for (int y = 0; y < 8; y++)
			for (int x = 0; x < 8; x++)
				ASSERT_EQ(Pixel(x, y), (x + y) % 2 == 0 ? c.set : c.clear)
					<< "mode " << c.mode << " at " << x << "," << y << ": " << Describe(Pixel(x, y));
		EXPECT_EQ(Pixel(8, 8), kBlue);
	}
}

TEST_F(DrawingTest, InvertTwiceRestoresAndThickShapesInvertOnce)
{
	// Inverting gives 255 minus each channel: 10, 20, 30 becomes 245, 235, 225.
	Clear(make_color(10, 20, 30));
	fState.mode = B_OP_INVERT;
	FillRect(fContext, fState, BRect(0, 0, 39, 19));
	// A filled triangle's edges and inside meet without being inverted twice.
	FillTriangle(fContext, fState, BPoint(5, 25), BPoint(30, 25), BPoint(5, 35));
	EXPECT_EQ(Pixel(0, 0), make_color(245, 235, 225));
	EXPECT_EQ(Pixel(5, 25), make_color(245, 235, 225));
	EXPECT_EQ(Pixel(10, 27), make_color(245, 235, 225));
	FillRect(fContext, fState, BRect(0, 0, 39, 19));
	EXPECT_EQ(Pixel(0, 0), make_color(10, 20, 30));
}

TEST_F(DrawingTest, AlphaModeBlendsTheHighColour)
{
	fState.mode = B_OP_ALPHA;
	// Black at alpha 128 over white leaves 127 of 255 parts of the white.
	fState.highColor = make_color(0, 0, 0, 128);
	FillRect(fContext, fState, BRect(0, 0, 9, 9));
	rgb_color blended = Pixel(5, 5);
	EXPECT_NEAR(blended.red, 127, 1);
	EXPECT_EQ(blended.red, blended.green);
	EXPECT_EQ(Pixel(10, 10), kWhite);

	// B_OP_COPY ignores the alpha.
	fState.mode = B_OP_COPY;
	// The high colour still has alpha 128, yet the result must be solid black.
	FillRect(fContext, fState, BRect(20, 20, 29, 29));
	EXPECT_EQ(Pixel(25, 25), kBlack);

	// B_CONSTANT_ALPHA takes the high colour's alpha for the low colour too.
	Clear(kWhite);
	fState.mode = B_OP_ALPHA;
	fState.alphaSource = B_CONSTANT_ALPHA;
	// The low colour's own alpha is 255 and would give plain red. With the high colour's 128 the
	// white shows through, and green ends near 127.
	fState.lowColor = make_color(255, 0, 0, 255);
	FillRect(fContext, fState, BRect(0, 0, 9, 9), B_SOLID_LOW);
	EXPECT_EQ(Pixel(5, 5).red, 255);
	EXPECT_NEAR(Pixel(5, 5).green, 127, 1);
}

TEST_F(DrawingTest, FilledShapesStayInsideTheirRectangles)
{
	FillEllipse(fContext, fState, BRect(2, 2, 12, 12));
	FillRoundRect(fContext, fState, BRect(20, 2, 35, 12), 4, 4);
	FillArc(fContext, fState, BRect(2, 20, 18, 36), 0, 90);
	StrokeEllipse(fContext, fState, BRect(22, 20, 36, 34));
	// Inside the boxes any colour passes, as curved edges are partly covered; outside them the
	// canvas must be untouched. The single pixels checked afterwards show that the shapes are
	// there.
	ExpectPixels([this](int x, int y) {
		bool inside = Inside(x, y, 2, 2, 12, 12) || Inside(x, y, 20, 2, 35, 12)
			|| Inside(x, y, 10, 20, 18, 28) || Inside(x, y, 22, 20, 36, 34);
		return inside ? Pixel(x, y) : kWhite;
	});
	EXPECT_EQ(Pixel(7, 7), kBlack);
	EXPECT_EQ(Pixel(3, 7), kBlack);
	EXPECT_EQ(Pixel(27, 2), kBlack);
	// The corner pixel is cut off by the rounding, while (27, 2) on the straight top edge is
	// filled.
	EXPECT_EQ(Pixel(20, 2), kWhite);
	// The first quarter is up and to the right of the centre.
	EXPECT_EQ(Pixel(14, 24), kBlack);
	EXPECT_EQ(Pixel(6, 24), kWhite);
	// A stroked ellipse stays empty in the middle. Its leftmost pixel may be slightly less than
	// black because the curve is smoothed.
	EXPECT_EQ(Pixel(29, 27), kWhite);
	EXPECT_LT(Pixel(22, 27).red, 16);
	EXPECT_EQ(Pixel(21, 27), kWhite);
}

TEST_F(DrawingTest, FilledPolygonsIncludeTheirEdges)
{
	FillTriangle(fContext, fState, BPoint(2, 2), BPoint(12, 2), BPoint(2, 12));
	const BPoint square[] = {BPoint(20, 20), BPoint(30, 20), BPoint(30, 30), BPoint(20, 30)};
	FillPolygon(fContext, fState, square, 4);
	ExpectPixels([this](int x, int y) {
		if (Inside(x, y, 20, 20, 30, 30))
			return kBlack;
		// Pixels on the slanted edge are partly covered.
		if (x >= 2 && y >= 2 && x + y <= 13)
			return kBlack;
		return (x + y == 14 || x + y == 15) && Inside(x, y, 2, 2, 13, 13) ? Pixel(x, y) : kWhite;
	});

	// Degenerate polygons are points and lines.
	Clear(kWhite);
	// One point marks a pixel, two a line, and a null array nothing. The point is also the start
	// of the line, so a single row from 20 to 30 accounts for all three calls.
	FillPolygon(fContext, fState, square, 1);
	FillPolygon(fContext, fState, square, 2);
	FillPolygon(fContext, fState, nullptr, 3);
	ExpectPixels([](int x, int y) { return Inside(x, y, 20, 20, 30, 20) ? kBlack : kWhite; });
}

TEST_F(DrawingTest, StringsDrawWhereTheirMetricsSay)
{
	const char* text = "Hxg";
	BFont font;
	font.SetSize(16);
	fState.font = font;
	font_height height;
	font.GetHeight(&height);
	// The point is the left end of the baseline, and the return value is the advance, which must
	// agree with the font's own measure.
	float width = DrawString(fContext, fState, BPoint(4, 20), text, 3);
	EXPECT_FLOAT_EQ(width, font.StringWidth(text));

	bool drewSomething = false;
	ExpectPixels([&](int x, int y) {
		rgb_color pixel = Pixel(x, y);
		if (pixel != kWhite)
			drewSomething = true;
		// The box runs from the ascent above the baseline to the descent below it, with a pixel to
		// spare on each side for smoothed edges. Outside it nothing may be drawn.
		bool inBox = x >= 3 && x <= 4 + width + 1 && y >= 20 - height.ascent - 1
			&& y <= 20 + height.descent + 1;
		return inBox ? pixel : kWhite;
	});
	EXPECT_TRUE(drewSomething);
	// The glyphs sit on the baseline: nothing but the descender below it.
	EXPECT_NE(Pixel(6, 19), kWhite);
	// These columns lie under the H and the x, which have no descender.
	for (int x = 0; x < 14; x++)
		EXPECT_EQ(Pixel(x, 21), kWhite) << x;

	// An empty or null string draws nothing and has no width, even when the given length is not
	// zero.
	EXPECT_EQ(DrawString(fContext, fState, BPoint(0, 30), "", 0), 0);
	EXPECT_EQ(DrawString(fContext, fState, BPoint(0, 30), nullptr, 5), 0);
}

TEST_F(DrawingTest, DrawBitmapCopiesPixelsExactly)
{
	BBitmap bitmap(BRect(0, 0, 3, 2), B_RGB32);
	auto* bits = static_cast<uint8*>(bitmap.Bits());
	for (int y = 0; y < 3; y++)
		for (int x = 0; x < 4; x++) {
			uint8* p = bits + y * bitmap.BytesPerRow() + x * 4;
			// The bytes are blue, green, red and an unused one. The factors keep each value below
			// 256 and make all twelve pixels differ: (1, 1) has blue 60, green 100 and red 189.
			p[0] = uint8(x * 60);
			p[1] = uint8(y * 100);
			p[2] = uint8(200 - x * 10 - y);
			// B_RGB32 has no alpha, so a zero here must not make the pixel vanish.
			p[3] = 0;
		}
	auto expected = [&](int x, int y) {
		return make_color(uint8(200 - x * 10 - y), uint8(y * 100), uint8(x * 60));
	};
	// Source and target rectangles have the same size, so each pixel is copied once without
	// scaling.
	DrawBitmap(fContext, fState, &bitmap, bitmap.Bounds(), BRect(5, 6, 8, 8));
	// Twice the size: every pixel becomes a 2 by 2 block.
	DrawBitmap(fContext, fState, &bitmap, bitmap.Bounds(), BRect(20, 20, 27, 25));
	// Part of the bitmap.
	DrawBitmap(fContext, fState, &bitmap, BRect(1, 1, 2, 2), BRect(10, 30, 11, 31));
	ExpectPixels([&](int x, int y) {
		if (Inside(x, y, 5, 6, 8, 8))
			return expected(x - 5, y - 6);
		if (Inside(x, y, 20, 20, 27, 25))
			return expected((x - 20) / 2, (y - 20) / 2);
		// The source part starts at (1, 1), so canvas column 10 shows bitmap column 1, and row 30
		// shows row 1.
		if (Inside(x, y, 10, 30, 11, 31))
			return expected(x - 9, y - 29);
		return kWhite;
	});
}

TEST_F(DrawingTest, DrawBitmapModesTreatAlphaAsDocumented)
{
	BBitmap bitmap(BRect(0, 0, 2, 0), B_RGBA32);
	auto* p = static_cast<uint8*>(bitmap.Bits());
	// In blue, green, red, alpha order: opaque red, fully transparent green and half transparent
	// blue.
	const uint8 pixels[] = {0, 0, 255, 255, /**/ 0, 255, 0, 0, /**/ 255, 0, 0, 128};
	memcpy(p, pixels, sizeof(pixels));
	// B_OP_OVER only asks whether alpha is zero, so the half transparent blue is drawn in full.
	// B_OP_ALPHA mixes it: 128 parts of blue over white leave red and green near 127.
	const struct {
		drawing_mode mode;
		rgb_color opaque;
		rgb_color transparent;
		rgb_color half;
	} cases[] = {
		// The canvas has no alpha channel: B_OP_COPY shows the colours as they are.
		{B_OP_COPY, kRed, make_color(0, 255, 0), kBlue},
		{B_OP_OVER, kRed, kWhite, kBlue},
		{B_OP_ALPHA, kRed, kWhite, make_color(127, 127, 255)},
	};
	for (const auto& c : cases) {
		Clear(kWhite);
		fState.mode = c.mode;
		DrawBitmap(fContext, fState, &bitmap, bitmap.Bounds(), BRect(0, 0, 2, 0));
		EXPECT_EQ(Pixel(0, 0), c.opaque) << c.mode;
		EXPECT_EQ(Pixel(1, 0), c.transparent) << c.mode;
		rgb_color half = Pixel(2, 0);
		EXPECT_NEAR(half.red, c.half.red, 1) << c.mode;
		EXPECT_NEAR(half.green, c.half.green, 1) << c.mode;
		EXPECT_EQ(half.blue, c.half.blue) << c.mode;
	}

	// The platform's transparent colour is skipped in B_RGB32 bitmaps.
	BBitmap rgb(BRect(0, 0, 1, 0), B_RGB32);
	const uint8 magic[] = {0x77, 0x74, 0x77, 0, 1, 2, 3, 0};
	memcpy(rgb.Bits(), magic, sizeof(magic));
	Clear(kWhite);
	fState.mode = B_OP_OVER;
	DrawBitmap(fContext, fState, &rgb, rgb.Bounds(), BRect(0, 0, 1, 0));
	EXPECT_EQ(Pixel(0, 0), kWhite);
	// The second pixel's bytes 1, 2, 3 are blue, green and red, so it reads as (3, 2, 1).
	EXPECT_EQ(Pixel(1, 0), make_color(3, 2, 1));
}

TEST(DrawingSurfaceTest, BitmapsAndSurfacesConvertBothWays)
{
	BBitmap bitmap(BRect(0, 0, 2, 1), B_RGBA32);
	const uint8 pixels[] = {10, 20, 30, 255, 0, 0, 0, 0, 200, 100, 50, 128,
		1, 2, 3, 255, 255, 255, 255, 255, 0, 0, 0, 255};
	memcpy(bitmap.Bits(), pixels, sizeof(pixels));
	SurfacePtr surface = SurfaceFromBitmap(&bitmap);
	ASSERT_NE(surface, nullptr);
	EXPECT_EQ(cairo_image_surface_get_width(surface.get()), 3);
	const uint32* row = reinterpret_cast<const uint32*>(cairo_image_surface_get_data(surface.get()));
	EXPECT_EQ(row[0], 0xff1e140au);
	// Cairo stores colours multiplied by alpha: at 128 of 255, 200 becomes 100, 100 becomes 50 and
	// 50 becomes 25.
	EXPECT_EQ(row[2], (128u << 24) | (25u << 16) | (50u << 8) | 100u);

	std::unique_ptr<BBitmap> back = BitmapFromSurface(surface.get());
	ASSERT_NE(back, nullptr);
	EXPECT_EQ(back->Bounds(), BRect(0, 0, 2, 1));
	EXPECT_EQ(back->ColorSpace(), B_RGBA32);
	const uint8* bits = static_cast<const uint8*>(back->Bits());
	for (size_t i = 0; i < sizeof(pixels); i++) {
		// Premultiplying loses a little of translucent pixels.
		EXPECT_NEAR(bits[i], pixels[i], i >= 8 && i < 12 ? 2 : 0) << i;
	}

	cairo_surface_t* opaque = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 2, 2);
	std::unique_ptr<BBitmap> fromOpaque = BitmapFromSurface(opaque);
	ASSERT_NE(fromOpaque, nullptr);
	EXPECT_EQ(fromOpaque->ColorSpace(), B_RGB32);
	// A new surface is all zeros, so the 255 comes from the conversion, which marks each pixel of
	// an opaque surface as opaque.
	EXPECT_EQ(static_cast<const uint8*>(fromOpaque->Bits())[3], 255);
	cairo_surface_destroy(opaque);

	cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, 2, 2);
	// A surface with only alpha has no matching bitmap, so the result is null, as it is for a null
	// surface or an invalid bitmap.
	EXPECT_EQ(BitmapFromSurface(mask), nullptr);
	cairo_surface_destroy(mask);
	EXPECT_EQ(BitmapFromSurface(nullptr), nullptr);
	BBitmap invalid(BRect(0, 0, 1, 1), B_CMAP8);
	EXPECT_EQ(SurfaceFromBitmap(&invalid), nullptr);
}

TEST(DrawingSurfaceTest, WindowThreadsDrawAtTheSameTime)
{
	// Each thread draws text and patterns in its own surface, as windows do.
	auto draw = [](int round) {
		cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 120, 30);
		cairo_t* cr = cairo_create(surface);
		DrawState state;
		state.highColor = kBlack;
		state.lowColor = kRed;
		state.font.SetSize(11 + round % 4);
		FillRect(cr, state, BRect(0, 0, 119, 29), B_MIXED_COLORS);
		state.mode = B_OP_OVER;
		// The length counts bytes, not characters: two letters take two bytes each, which makes
		// 19.
		DrawString(cr, state, BPoint(3, 20), "Threads \xc3\xa0 l'\xc5\x93uvre", 19);
		cairo_surface_flush(surface);
		int stride = cairo_image_surface_get_stride(surface);
		// The pixels are copied out because the surface's memory goes away with the surface.
		std::vector<uint8> pixels(cairo_image_surface_get_data(surface),
			cairo_image_surface_get_data(surface) + stride * 30);
		cairo_destroy(cr);
		cairo_surface_destroy(surface);
		return pixels;
	};
	// The four reference pictures are drawn on one thread before the others start, and after that
	// they are only read.
	std::vector<std::vector<uint8>> expected;
	for (int round = 0; round < 4; round++)
		expected.push_back(draw(round));

	constexpr int kThreads = 6;
	std::latch start(kThreads);
	// Each thread writes its own element, so no lock is needed, and the counts are read only after
	// all threads are joined.
	std::vector<int> mismatches(kThreads, 0);
	std::vector<std::thread> threads;
	for (int t = 0; t < kThreads; t++) {
		// t is captured by value because the loop changes it while the threads run.
		threads.emplace_back([&, t] {
			// Holds each thread until all six have arrived, so that they really draw at the same
			// time.
			start.arrive_and_wait();
			for (int round = 0; round < 40; round++)
				if (draw(round) != expected[round % 4])
					mismatches[t]++;
		});
	}
	for (std::thread& thread : threads)
		thread.join();
	for (int t = 0; t < kThreads; t++)
		EXPECT_EQ(mismatches[t], 0) << "thread " << t;
}

// Draws a little of everything into drawing_sample.png, next to the test, to
// look at.
TEST(DrawingSurfaceTest, SampleSceneDraws)
{
	cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 320, 160);
	cairo_t* cr = cairo_create(surface);
	DrawState state;
	state.highColor = ui_color(B_PANEL_BACKGROUND_COLOR);
	FillRect(cr, state, BRect(0, 0, 319, 159));

	// A bevelled button.
	BRect button(10, 10, 90, 33);
	state.highColor = ui_color(B_SHINE_COLOR);
	StrokeLine(cr, state, button.LeftBottom(), button.LeftTop());
	StrokeLine(cr, state, button.LeftTop(), button.RightTop());
	state.highColor = ui_color(B_SHADOW_COLOR);
	StrokeLine(cr, state, button.RightTop(), button.RightBottom());
	StrokeLine(cr, state, button.RightBottom(), button.LeftBottom());
	state.highColor = kBlack;
	state.mode = B_OP_OVER;
	float width = be_plain_font->StringWidth("Button");
	// The button runs from 10 to 90, so its middle is 50, and half the text's width is taken off
	// to centre it.
	DrawString(cr, state, BPoint(50 - width / 2, 26), "Button", 6);

	state.font = *be_bold_font;
	DrawString(cr, state, BPoint(110, 26), "Bold \xc3\xa9l\xc3\xa8ve", 13);
	state.font = *be_fixed_font;
	DrawString(cr, state, BPoint(110, 44), "fixed 0123", 10);

	state.mode = B_OP_COPY;
	state.highColor = ui_color(B_WINDOW_TAB_COLOR);
	FillRoundRect(cr, state, BRect(10, 50, 90, 70), 5, 5);
	state.highColor = kBlack;
	state.lowColor = ui_color(B_PANEL_BACKGROUND_COLOR);
	StrokeRect(cr, state, BRect(100, 50, 180, 70), B_MIXED_COLORS);
	StrokeEllipse(cr, state, BRect(190, 50, 210, 70));
	FillEllipse(cr, state, BRect(195, 55, 205, 65));
	FillTriangle(cr, state, BPoint(220, 50), BPoint(240, 50), BPoint(230, 60));
	// Only the arc uses the thick pen, so the size goes back to 1 right after it.
	state.penSize = 3;
	StrokeArc(cr, state, BRect(250, 50, 280, 80), 45, 180);
	state.penSize = 1;
	// Stays in force for the bitmaps below, whose transparent corners would otherwise cover the
	// background.
	state.mode = B_OP_ALPHA;
	state.highColor = make_color(0, 0, 255, 96);
	FillRect(cr, state, BRect(20, 90, 140, 140));

	BBitmap glyph(BRect(0, 0, 15, 15), B_RGBA32);
	auto* bits = static_cast<uint8*>(glyph.Bits());
	for (int y = 0; y < 16; y++)
		for (int x = 0; x < 16; x++) {
			uint8* p = bits + y * glyph.BytesPerRow() + x * 4;
			p[0] = uint8(x * 16);
			p[1] = uint8(y * 16);
			p[2] = 255;
			// A disc around (8, 8) with a radius just under 7 is opaque, and the rest is fully
			// transparent.
			p[3] = (x - 8) * (x - 8) + (y - 8) * (y - 8) < 49 ? 255 : 0;
		}
	DrawBitmap(cr, state, &glyph, glyph.Bounds(), BRect(160, 100, 175, 115));
	// The target is 48 pixels each way, so the 16 by 16 bitmap is drawn three times as large.
	DrawBitmap(cr, state, &glyph, glyph.Bounds(), BRect(190, 90, 237, 137));

	// A cairo context keeps its first error, so this one check covers all the drawing above.
	EXPECT_EQ(cairo_status(cr), CAIRO_STATUS_SUCCESS);
	// The name is relative, so the picture goes to the directory the test runs in, and the test
	// fails if that cannot be written.
	EXPECT_EQ(cairo_surface_write_to_png(surface, "drawing_sample.png"), CAIRO_STATUS_SUCCESS);
	cairo_destroy(cr);
	cairo_surface_destroy(surface);
}
