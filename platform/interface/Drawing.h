// The drawing primitives views use, over a cairo_t whose user space is already
// the view's coordinate system (translated by whole pixels) and clipped to what
// may be drawn.
//
// Pixels follow the platform's rules: integer coordinates name pixels, and a
// rectangle includes both its edges, so FillRect(BRect(0, 0, 9, 9)) covers 10 by
// 10 pixels and StrokeRect() the edge pixels of that square. Lines of pen size
// 1 cover both end pixels and are crisp when horizontal or vertical; thicker
// lines are centred on the pixels they join. Filled polygons and triangles
// include their edge pixels.
//
// Patterns are 8 by 8 bits, aligned to the view's origin, the most significant
// bit of each row leftmost; a set bit takes the high colour, a clear bit the
// low colour. The drawing modes:
//   B_OP_COPY      both colours, their alpha ignored;
//   B_OP_OVER      set bits in the high colour, clear bits left alone;
//   B_OP_ERASE     set bits in the low colour, clear bits left alone;
//   B_OP_INVERT    set bits invert the pixel, clear bits left alone;
//   B_OP_ALPHA     both colours blended by their alpha (with B_CONSTANT_ALPHA
//                  both by the high colour's alpha);
//   B_OP_ADD, B_OP_SUBTRACT, B_OP_BLEND, B_OP_MIN, B_OP_MAX per component.
// B_OP_SELECT draws as B_OP_COPY. Text is drawn as a pattern of B_SOLID_HIGH,
// blended over what is there.
#ifndef VORLANE_INTERFACE_DRAWING_H
#define VORLANE_INTERFACE_DRAWING_H

#include <Bitmap.h>
#include <Font.h>
#include <GraphicsDefs.h>
#include <InterfaceDefs.h>
#include <Point.h>
#include <Rect.h>

#include <cairo.h>

#include <memory>

namespace vorlane {

struct DrawState {
	rgb_color highColor = {0, 0, 0, 255};
	rgb_color lowColor = {255, 255, 255, 255};
	drawing_mode mode = B_OP_COPY;
	source_alpha alphaSource = B_PIXEL_ALPHA;
	alpha_function alphaFunction = B_ALPHA_OVERLAY;
	// Below 1 draws as 1.
	float penSize = 1;
	join_mode lineJoin = B_MITER_JOIN;
	cap_mode lineCap = B_BUTT_CAP;
	float miterLimit = B_DEFAULT_MITER_LIMIT;
	BFont font;
};

void StrokeLine(cairo_t* cr, const DrawState& state, BPoint start, BPoint end,
	const pattern& fill = B_SOLID_HIGH);
void StrokeRect(cairo_t* cr, const DrawState& state, BRect rect, const pattern& fill = B_SOLID_HIGH);
void FillRect(cairo_t* cr, const DrawState& state, BRect rect, const pattern& fill = B_SOLID_HIGH);
void StrokeRoundRect(cairo_t* cr, const DrawState& state, BRect rect, float xRadius, float yRadius,
	const pattern& fill = B_SOLID_HIGH);
void FillRoundRect(cairo_t* cr, const DrawState& state, BRect rect, float xRadius, float yRadius,
	const pattern& fill = B_SOLID_HIGH);
// The ellipse that fits the rectangle.
void StrokeEllipse(cairo_t* cr, const DrawState& state, BRect rect, const pattern& fill = B_SOLID_HIGH);
void FillEllipse(cairo_t* cr, const DrawState& state, BRect rect, const pattern& fill = B_SOLID_HIGH);
// A part of the ellipse that fits the rectangle, from startAngle through
// arcAngle degrees, counterclockwise from the positive x axis; FillArc fills
// the slice between the arc and the centre.
void StrokeArc(cairo_t* cr, const DrawState& state, BRect rect, float startAngle, float arcAngle,
	const pattern& fill = B_SOLID_HIGH);
void FillArc(cairo_t* cr, const DrawState& state, BRect rect, float startAngle, float arcAngle,
	const pattern& fill = B_SOLID_HIGH);
void StrokeTriangle(cairo_t* cr, const DrawState& state, BPoint first, BPoint second, BPoint third,
	const pattern& fill = B_SOLID_HIGH);
void FillTriangle(cairo_t* cr, const DrawState& state, BPoint first, BPoint second, BPoint third,
	const pattern& fill = B_SOLID_HIGH);
// closed joins the last point back to the first.
void StrokePolygon(cairo_t* cr, const DrawState& state, const BPoint* points, int32 count,
	bool closed = true, const pattern& fill = B_SOLID_HIGH);
void FillPolygon(cairo_t* cr, const DrawState& state, const BPoint* points, int32 count,
	const pattern& fill = B_SOLID_HIGH);

// Draws the first length bytes of UTF-8 text (up to a NUL byte) in the state's
// font, each character the font's face lacks in the face it falls back on, with
// the baseline's left end at baseline, and returns the width drawn: the font's
// StringWidth() of the text. Colour emoji keep their colours.
float DrawString(cairo_t* cr, const DrawState& state, BPoint baseline, const char* utf8,
	int32 length);

// Draws the source rectangle of the bitmap (in the bitmap's coordinates) into
// the destination rectangle, scaling it when the sizes differ. B_OP_COPY copies
// the pixels (the alpha of a B_RGBA32 bitmap too, when the surface has an alpha
// channel; B_RGB32 bitmaps are opaque); B_OP_OVER skips fully transparent
// pixels (B_TRANSPARENT_MAGIC_RGBA32 ones in B_RGB32 bitmaps) and draws the
// others opaque; B_OP_ALPHA blends by the pixels' alpha (with B_CONSTANT_ALPHA
// also by the high colour's). Other modes draw as B_OP_COPY.
void DrawBitmap(cairo_t* cr, const DrawState& state, const BBitmap* bitmap, BRect source,
	BRect destination);

struct SurfaceDeleter {
	void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// A premultiplied CAIRO_FORMAT_ARGB32 copy of a B_RGB32 or B_RGBA32 bitmap, null
// for an invalid bitmap.
SurfacePtr SurfaceFromBitmap(const BBitmap* bitmap);
// A bitmap with the pixels of an image surface, its bounds (0, 0, width - 1,
// height - 1): B_RGBA32 from CAIRO_FORMAT_ARGB32 (no longer premultiplied),
// B_RGB32 from CAIRO_FORMAT_RGB24. Null for other surfaces.
std::unique_ptr<BBitmap> BitmapFromSurface(cairo_surface_t* surface);

}

#endif
