/*
 * Draws lines, shapes, text and bitmaps through cairo with the pixel conventions and drawing modes
 * of a BView. Coordinates name whole pixels: Snap rounds them, strokes run through pixel centres
 * and fills cover pixel areas. A shape function checks its input, puts a path on the context and
 * passes it to Render, which paints it once for each pass that PassesFor gives for the mode and
 * then clears the path. Bitmaps skip the passes: their pixels are converted into a per-thread
 * scratch surface and painted from there. The caches are thread_local, so drawing on several
 * threads shares none of them.
 */
#include "interface/Drawing.h"

#include "interface/FontFace.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace vorlane {

namespace {

constexpr double kRadiansPerDegree = M_PI / 180.0;
// Zero alpha marks a colour that paints nothing; ApplySource skips a pass made up of it.
constexpr rgb_color kClear = {0, 0, 0, 0};
constexpr rgb_color kWhite = {255, 255, 255, 255};

// The pixel a coordinate names.
double Snap(float coordinate)
{
	// Halves go up on both sides of zero: 2.5 becomes 3 and -2.5 becomes -2. Rounding away from
	// zero would make shapes change size when they cross the origin.
	return std::floor(coordinate + 0.5);
}

// Outside B_OP_ALPHA the alpha of the state's colours is ignored, so it is replaced before a pass
// is built.
rgb_color Opaque(rgb_color color)
{
	color.alpha = 255;
	return color;
}

rgb_color WithAlpha(rgb_color color, uint8 alpha)
{
	color.alpha = alpha;
	return color;
}

// One painting of the shape: the operator, and the colours for the set and the
// clear bits of the pattern (or one colour for every pixel).
struct Pass {
	cairo_operator_t op;
	rgb_color set;
	rgb_color clear;
	// When false, the set colour goes on every pixel of the shape whatever the fill pattern.
	bool patterned = true;
};

struct Passes {
	std::array<Pass, 3> pass;
	int count;
};

// Translates a drawing mode into cairo operators. Most modes need one pass; the array holds three
// for B_OP_SUBTRACT, and count says how many are in use.
Passes PassesFor(const DrawState& state)
{
	rgb_color high = Opaque(state.highColor);
	rgb_color low = Opaque(state.lowColor);
	switch (state.mode) {
		// Clear bits of the pattern leave the pixels beneath untouched, here and in the next two
		// modes.
		case B_OP_OVER:
			return {{{{CAIRO_OPERATOR_OVER, high, kClear}}}, 1};
		// Erasing puts the low colour where the pattern's bits are set.
		case B_OP_ERASE:
			return {{{{CAIRO_OPERATOR_OVER, low, kClear}}}, 1};
		// The difference from white is 255 - d, the inverse.
		case B_OP_INVERT:
			return {{{{CAIRO_OPERATOR_DIFFERENCE, kWhite, kClear}}}, 1};
		case B_OP_ALPHA: {
			// With constant alpha the high colour's alpha rules both colours; otherwise the low
			// colour uses its own.
			uint8 lowAlpha = state.alphaSource == B_CONSTANT_ALPHA
				? state.highColor.alpha : state.lowColor.alpha;
			return {{{{CAIRO_OPERATOR_OVER, state.highColor, WithAlpha(state.lowColor, lowAlpha)}}}, 1};
		}
		case B_OP_ADD:
			return {{{{CAIRO_OPERATOR_ADD, high, low}}}, 1};
		// For d = 200 and s = 50: the inverse is 55, adding gives 105, and inverting again gives
		// 150. The addition stops at 255, so a larger s ends at 0 and does not wrap.
		case B_OP_SUBTRACT:
			// d - s is the inverse of (the inverse of d) + s.
			return {{{{CAIRO_OPERATOR_DIFFERENCE, kWhite, kWhite, false},
				{CAIRO_OPERATOR_ADD, high, low},
				{CAIRO_OPERATOR_DIFFERENCE, kWhite, kWhite, false}}}, 3};
		// An alpha of 128 mixes about half of the source with half of what is there.
		case B_OP_BLEND:
			return {{{{CAIRO_OPERATOR_OVER, WithAlpha(high, 128), WithAlpha(low, 128)}}}, 1};
		case B_OP_MIN:
			return {{{{CAIRO_OPERATOR_DARKEN, high, low}}}, 1};
		case B_OP_MAX:
			return {{{{CAIRO_OPERATOR_LIGHTEN, high, low}}}, 1};
		// Both use the plain opaque painting below, as does a mode that is not listed.
		case B_OP_COPY:
		case B_OP_SELECT:
			break;
	}
	return {{{{CAIRO_OPERATOR_OVER, high, low}}}, 1};
}

// Whether painting a pixel twice gives what painting it once does.
bool RepaintsSafely(const DrawState& state)
{
	switch (state.mode) {
		case B_OP_ALPHA:
			// Opaque colours replace what is there, so a second coat changes nothing. The low
			// alpha matters only when it comes from the pixel colours; with constant alpha the
			// high one stands for both.
			return state.highColor.alpha == 255
				&& (state.alphaSource == B_CONSTANT_ALPHA || state.lowColor.alpha == 255);
		case B_OP_INVERT:
		case B_OP_ADD:
		case B_OP_SUBTRACT:
		case B_OP_BLEND:
			return false;
		default:
			return true;
	}
}

// Cairo's ARGB32 pixels hold components already multiplied by alpha. The + 127 rounds the
// division: a component of 100 at alpha 128 becomes 50. Opaque and fully transparent pixels take
// the short ways out.
uint32 PremultipliedPixel(uint32 pixel)
{
	uint32 alpha = pixel >> 24;
	if (alpha == 255)
		return pixel;
	if (alpha == 0)
		return 0;
	auto scale = [alpha](uint32 component) { return (component * alpha + 127) / 255; };
	return (alpha << 24) | (scale((pixel >> 16) & 0xff) << 16) | (scale((pixel >> 8) & 0xff) << 8)
		| scale(pixel & 0xff);
}

uint32 PremultipliedColor(rgb_color color)
{
	return PremultipliedPixel((uint32(color.alpha) << 24) | (uint32(color.red) << 16)
		| (uint32(color.green) << 8) | color.blue);
}

// Sources for the patterns last drawn by this thread, so that patterned drawing
// allocates nothing once its patterns are made.
class PatternCache {
public:
	PatternCache() = default;
	PatternCache(const PatternCache&) = delete;
	PatternCache& operator=(const PatternCache&) = delete;

	~PatternCache()
	{
		for (Entry& entry : fEntries)
			if (entry.source != nullptr)
				cairo_pattern_destroy(entry.source);
	}

	// Returns a source the cache owns, so the caller must not destroy it. It stays until its slot
	// comes round for reuse; a context that has it set holds a reference of its own.
	cairo_pattern_t* Get(const pattern& bits, uint32 set, uint32 clear)
	{
		for (Entry& entry : fEntries)
			if (entry.source != nullptr && entry.set == set && entry.clear == clear && entry.bits == bits)
				return entry.source;
		// Slots are refilled in turn, oldest first, without regard to how recently they were used.
		Entry& entry = fEntries[fNext];
		fNext = (fNext + 1) % fEntries.size();
		if (entry.source != nullptr)
			cairo_pattern_destroy(entry.source);
		entry = {bits, set, clear, _Make(bits, set, clear)};
		return entry.source;
	}

private:
	struct Entry {
		pattern bits;
		uint32 set;
		uint32 clear;
		cairo_pattern_t* source;
	};

	static cairo_pattern_t* _Make(const pattern& bits, uint32 set, uint32 clear)
	{
		cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
		unsigned char* data = cairo_image_surface_get_data(surface);
		int stride = cairo_image_surface_get_stride(surface);
		// If the surface could not be made, its data is null and nothing is written; cairo's calls
		// below accept the failed surface.
		for (int y = 0; data != nullptr && y < 8; y++) {
			uint32* row = reinterpret_cast<uint32*>(data + y * stride);
			// The highest bit is the leftmost pixel: a row of 0x80 sets column 0 alone.
			for (int x = 0; x < 8; x++)
				row[x] = (bits.data[y] >> (7 - x)) & 1 ? set : clear;
		}
		// Cairo has to be told about pixels written behind its back.
		cairo_surface_mark_dirty(surface);
		cairo_pattern_t* source = cairo_pattern_create_for_surface(surface);
		// The pattern keeps the surface alive; this gives up just the reference made here.
		cairo_surface_destroy(surface);
		// The tile repeats from the origin of the coordinates, not from the shape, so neighbouring
		// shapes with one pattern join without a seam. The nearest filter keeps the bits sharp.
		cairo_pattern_set_extend(source, CAIRO_EXTEND_REPEAT);
		cairo_pattern_set_filter(source, CAIRO_FILTER_NEAREST);
		return source;
	}

	std::array<Entry, 8> fEntries = {};
	size_t fNext = 0;
};

void SetColor(cairo_t* cr, rgb_color color)
{
	cairo_set_source_rgba(cr, color.red / 255.0, color.green / 255.0, color.blue / 255.0,
		color.alpha / 255.0);
}

// Sets the pass's source and operator; false when the pass would change nothing.
bool ApplySource(cairo_t* cr, const Pass& pass, const pattern& fill)
{
	// Solid fills need no tile. Solid low picks the clear colour, which in B_OP_OVER is
	// transparent, so such a fill draws nothing.
	const rgb_color* solid = nullptr;
	if (!pass.patterned || fill == B_SOLID_HIGH)
		solid = &pass.set;
	else if (fill == B_SOLID_LOW)
		solid = &pass.clear;
	if (solid != nullptr) {
		if (solid->alpha == 0)
			return false;
		SetColor(cr, *solid);
	} else {
		if (pass.set.alpha == 0 && pass.clear.alpha == 0)
			return false;
		// One cache per thread, so no lock is needed.
		thread_local PatternCache cache;
		cairo_set_source(cr, cache.Get(fill, PremultipliedColor(pass.set),
			PremultipliedColor(pass.clear)));
	}
	cairo_set_operator(cr, pass.op);
	return true;
}

// Paints the current path (or, for text, the glyphs) once per pass of the
// state's mode; setup prepares the context, paint must keep the path.
template <typename Setup, typename Paint>
void Render(cairo_t* cr, const DrawState& state, const pattern& fill, Setup&& setup, Paint&& paint)
{
	// Setup's pen settings end with the restore. The path is not part of what cairo saves, so it
	// is cleared separately; left behind, it would join the next shape. With several passes, a
	// paint that consumed the path would leave nothing for the second one.
	Passes passes = PassesFor(state);
	cairo_save(cr);
	setup(cr);
	for (int i = 0; i < passes.count; i++)
		if (ApplySource(cr, passes.pass[i], fill))
			paint(cr);
	cairo_restore(cr);
	cairo_new_path(cr);
}

void FillPath(cairo_t* cr, const DrawState& state, const pattern& fill)
{
	Render(cr, state, fill, [](cairo_t*) {}, [](cairo_t* context) { cairo_fill_preserve(context); });
}

cairo_line_cap_t CapOf(cap_mode cap)
{
	switch (cap) {
		case B_ROUND_CAP:
			return CAIRO_LINE_CAP_ROUND;
		case B_SQUARE_CAP:
			return CAIRO_LINE_CAP_SQUARE;
		default:
			return CAIRO_LINE_CAP_BUTT;
	}
}

cairo_line_join_t JoinOf(join_mode join)
{
	switch (join) {
		case B_ROUND_JOIN:
			return CAIRO_LINE_JOIN_ROUND;
		case B_BEVEL_JOIN:
		// Cairo has no butt join; the bevel is used in its place.
		case B_BUTT_JOIN:
			return CAIRO_LINE_JOIN_BEVEL;
		default:
			return CAIRO_LINE_JOIN_MITER;
	}
}

float PenSize(const DrawState& state)
{
	// Pens thinner than a pixel, 0 included, draw as size 1.
	return std::max(1.0F, state.penSize);
}

struct StrokeStyle {
	double width;
	cairo_line_cap_t cap;
	cairo_line_join_t join;
	double miterLimit;
};

// A pen of size 1 covers the end pixels and the corner pixels of its path;
// thicker pens follow the state's caps and joins.
StrokeStyle StyleOf(const DrawState& state, bool squareCorners)
{
	float pen = PenSize(state);
	// Square caps add half a pixel at each end: a line from pixel 2 to 5 runs from 2.5 to 5.5 and
	// covers 2 to 6, both end pixels included. The limit of 10 keeps a rectangle's corners whole,
	// while 2 cuts off the spikes of angles below 60 degrees.
	if (pen == 1)
		return {1, CAIRO_LINE_CAP_SQUARE, CAIRO_LINE_JOIN_MITER, squareCorners ? 10.0 : 2.0};
	if (squareCorners)
		return {pen, CapOf(state.lineCap), CAIRO_LINE_JOIN_MITER, 10.0};
	return {pen, CapOf(state.lineCap), JoinOf(state.lineJoin), state.miterLimit};
}

void SetStroke(cairo_t* cr, const StrokeStyle& style)
{
	cairo_set_line_width(cr, style.width);
	cairo_set_line_cap(cr, style.cap);
	cairo_set_line_join(cr, style.join);
	// A miter ratio cannot be less than 1, so lower limits from the state are raised.
	cairo_set_miter_limit(cr, std::max(1.0, style.miterLimit));
}

void StrokePath(cairo_t* cr, const DrawState& state, const pattern& fill, const StrokeStyle& style)
{
	Render(cr, state, fill, [&style](cairo_t* context) { SetStroke(context, style); },
		[](cairo_t* context) { cairo_stroke_preserve(context); });
}

// Fills the current path together with the pixels on its edges.
void FillPathWithEdges(cairo_t* cr, const DrawState& state, const pattern& fill)
{
	// The path runs through pixel centres, so a fill alone covers its edge pixels partly. A
	// one-pixel stroke along the same path completes them.
	StrokeStyle edge = {1, CAIRO_LINE_CAP_SQUARE, CAIRO_LINE_JOIN_MITER, 2.0};
	if (RepaintsSafely(state)) {
		Render(cr, state, fill, [&edge](cairo_t* context) { SetStroke(context, edge); },
			[](cairo_t* context) {
				cairo_fill_preserve(context);
				cairo_stroke_preserve(context);
			});
		return;
	}
	// Inverting or adding twice where the fill and the edge meet would show:
	// the shape's coverage is made first and painted through once.
	cairo_push_group_with_content(cr, CAIRO_CONTENT_ALPHA);
	// Opaque black into an alpha-only group records coverage; where fill and stroke overlap it
	// simply stays at full. The mode's operator then meets each pixel once per pass.
	cairo_set_source_rgba(cr, 0, 0, 0, 1);
	SetStroke(cr, edge);
	cairo_fill_preserve(cr);
	cairo_stroke_preserve(cr);
	cairo_pattern_t* coverage = cairo_pop_group(cr);
	Render(cr, state, fill, [](cairo_t*) {}, [coverage](cairo_t* context) { cairo_mask(context, coverage); });
	// The group's pattern belongs to this function and is needed until the last pass is done.
	cairo_pattern_destroy(coverage);
}

// Depending on its maker, right and bottom are either the far edges of the last pixels or their
// centres; see AreaOf and CentresOf.
struct Box {
	double left;
	double top;
	double right;
	double bottom;

	double Width() const { return right - left; }
	double Height() const { return bottom - top; }
};

// The area of the pixels a rectangle covers, edges included.
Box AreaOf(BRect rect)
{
	// A rect from 0 to 9 becomes 0 to 10, ten pixels wide.
	return {Snap(rect.left), Snap(rect.top), Snap(rect.right) + 1, Snap(rect.bottom) + 1};
}

// The path through the centres of a rectangle's edge pixels.
Box CentresOf(BRect rect)
{
	// The same rect becomes 0.5 to 9.5, nine wide. A rect of a single pixel column has width 0
	// here, which the stroke functions test for.
	return {Snap(rect.left) + 0.5, Snap(rect.top) + 0.5, Snap(rect.right) + 0.5, Snap(rect.bottom) + 0.5};
}

// Refuses infinities, NaN and rects turned inside out, such as 0 to -1. The comparison follows the
// snapping, so 0.2 to -0.3 passes: both ends name pixel 0. Whatever passes has an area of at least
// one pixel.
bool IsValidRect(BRect rect)
{
	return std::isfinite(rect.left) && std::isfinite(rect.top) && std::isfinite(rect.right)
		&& std::isfinite(rect.bottom) && Snap(rect.left) <= Snap(rect.right)
		&& Snap(rect.top) <= Snap(rect.bottom);
}

// An elliptical arc around (x, y); degrees counterclockwise on screen.
void AddArc(cairo_t* cr, double x, double y, double xRadius, double yRadius, double startAngle,
	double arcAngle)
{
	// More than a full turn is cut to one. The radii must be above zero, because scaling by 0 puts
	// a cairo context into a lasting error; callers see to that.
	arcAngle = std::clamp(arcAngle, -360.0, 360.0);
	cairo_save(cr);
	cairo_translate(cr, x, y);
	cairo_scale(cr, xRadius, yRadius);
	// Cairo's angles grow clockwise because y points down, hence the minus signs. Start 0 with an
	// arc of 90 runs from the right of the circle up to its top.
	double from = -startAngle * kRadiansPerDegree;
	double to = -(startAngle + arcAngle) * kRadiansPerDegree;
	if (arcAngle >= 0)
		cairo_arc_negative(cr, 0, 0, 1, from, to);
	else
		cairo_arc(cr, 0, 0, 1, from, to);
	// Undoes the scaling while the path keeps its shape, so a later stroke has an even width.
	cairo_restore(cr);
}

void AddEllipse(cairo_t* cr, const Box& box)
{
	// Without a new sub-path cairo would draw a line from the current point to the start of the
	// arc.
	cairo_new_sub_path(cr);
	AddArc(cr, (box.left + box.right) / 2, (box.top + box.bottom) / 2, box.Width() / 2,
		box.Height() / 2, 0, 360);
	cairo_close_path(cr);
}

void AddRoundRect(cairo_t* cr, const Box& box, double xRadius, double yRadius)
{
	// Radii stop at half the box: 15 in a box 20 wide becomes 10. Negative ones become 0 and give
	// a plain rectangle.
	xRadius = std::clamp(xRadius, 0.0, box.Width() / 2);
	yRadius = std::clamp(yRadius, 0.0, box.Height() / 2);
	if (xRadius <= 0 || yRadius <= 0) {
		cairo_rectangle(cr, box.left, box.top, box.Width(), box.Height());
		return;
	}
	cairo_new_sub_path(cr);
	// The corners go counterclockwise from the top right. Cairo links the end of one arc to the
	// start of the next, which draws the straight sides.
	AddArc(cr, box.right - xRadius, box.top + yRadius, xRadius, yRadius, 0, 90);
	AddArc(cr, box.left + xRadius, box.top + yRadius, xRadius, yRadius, 90, 90);
	AddArc(cr, box.left + xRadius, box.bottom - yRadius, xRadius, yRadius, 180, 90);
	AddArc(cr, box.right - xRadius, box.bottom - yRadius, xRadius, yRadius, 270, 90);
	cairo_close_path(cr);
}

bool AddPolygon(cairo_t* cr, const BPoint* points, int32 count, bool closed)
{
	// The points are checked before the path is touched, so a refusal leaves nothing behind. The
	// caller guarantees at least one point.
	for (int32 i = 0; i < count; i++)
		if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y))
			return false;
	cairo_move_to(cr, Snap(points[0].x) + 0.5, Snap(points[0].y) + 0.5);
	for (int32 i = 1; i < count; i++)
		cairo_line_to(cr, Snap(points[i].x) + 0.5, Snap(points[i].y) + 0.5);
	if (closed)
		cairo_close_path(cr);
	return true;
}

}

void StrokeLine(cairo_t* cr, const DrawState& state, BPoint start, BPoint end, const pattern& fill)
{
	// Taking the polygon route also covers a line whose ends fall on one pixel.
	BPoint points[] = {start, end};
	StrokePolygon(cr, state, points, 2, false, fill);
}

void StrokeRect(cairo_t* cr, const DrawState& state, BRect rect, const pattern& fill)
{
	if (!IsValidRect(rect))
		return;
	Box centres = CentresOf(rect);
	if (centres.Width() == 0 || centres.Height() == 0) {
		// A rectangle one pixel wide or high is a line.
		StrokeLine(cr, state, rect.LeftTop(), rect.RightBottom(), fill);
		return;
	}
	cairo_rectangle(cr, centres.left, centres.top, centres.Width(), centres.Height());
	StrokePath(cr, state, fill, StyleOf(state, true));
}

void FillRect(cairo_t* cr, const DrawState& state, BRect rect, const pattern& fill)
{
	if (!IsValidRect(rect))
		return;
	Box area = AreaOf(rect);
	cairo_rectangle(cr, area.left, area.top, area.Width(), area.Height());
	FillPath(cr, state, fill);
}

void StrokeRoundRect(cairo_t* cr, const DrawState& state, BRect rect, float xRadius, float yRadius,
	const pattern& fill)
{
	// Infinite radii may pass, since the clamp brings them down to half the box; a NaN would come
	// through the clamp unchanged.
	if (!IsValidRect(rect) || std::isnan(xRadius) || std::isnan(yRadius))
		return;
	Box centres = CentresOf(rect);
	if (centres.Width() == 0 || centres.Height() == 0) {
		StrokeLine(cr, state, rect.LeftTop(), rect.RightBottom(), fill);
		return;
	}
	AddRoundRect(cr, centres, xRadius, yRadius);
	StrokePath(cr, state, fill, StyleOf(state, true));
}

void FillRoundRect(cairo_t* cr, const DrawState& state, BRect rect, float xRadius, float yRadius,
	const pattern& fill)
{
	if (!IsValidRect(rect) || std::isnan(xRadius) || std::isnan(yRadius))
		return;
	AddRoundRect(cr, AreaOf(rect), xRadius, yRadius);
	FillPath(cr, state, fill);
}

void StrokeEllipse(cairo_t* cr, const DrawState& state, BRect rect, const pattern& fill)
{
	if (!IsValidRect(rect))
		return;
	Box centres = CentresOf(rect);
	// An ellipse without width or height would mean a zero radius, so a line takes its place.
	if (centres.Width() == 0 || centres.Height() == 0) {
		StrokeLine(cr, state, rect.LeftTop(), rect.RightBottom(), fill);
		return;
	}
	AddEllipse(cr, centres);
	StrokePath(cr, state, fill, StyleOf(state, false));
}

void FillEllipse(cairo_t* cr, const DrawState& state, BRect rect, const pattern& fill)
{
	if (!IsValidRect(rect))
		return;
	AddEllipse(cr, AreaOf(rect));
	FillPath(cr, state, fill);
}

void StrokeArc(cairo_t* cr, const DrawState& state, BRect rect, float startAngle, float arcAngle,
	const pattern& fill)
{
	if (!IsValidRect(rect) || !std::isfinite(startAngle) || !std::isfinite(arcAngle))
		return;
	Box centres = CentresOf(rect);
	// Unlike a full ellipse, an arc in a rect one pixel wide or high draws nothing.
	if (centres.Width() == 0 || centres.Height() == 0)
		return;
	cairo_new_sub_path(cr);
	AddArc(cr, (centres.left + centres.right) / 2, (centres.top + centres.bottom) / 2,
		centres.Width() / 2, centres.Height() / 2, startAngle, arcAngle);
	StrokePath(cr, state, fill, StyleOf(state, false));
}

void FillArc(cairo_t* cr, const DrawState& state, BRect rect, float startAngle, float arcAngle,
	const pattern& fill)
{
	if (!IsValidRect(rect) || !std::isfinite(startAngle) || !std::isfinite(arcAngle))
		return;
	Box area = AreaOf(rect);
	double x = (area.left + area.right) / 2;
	double y = (area.top + area.bottom) / 2;
	// Starting at the centre makes a wedge: a line leads out to the arc and closing the path leads
	// back.
	cairo_move_to(cr, x, y);
	AddArc(cr, x, y, area.Width() / 2, area.Height() / 2, startAngle, arcAngle);
	cairo_close_path(cr);
	FillPath(cr, state, fill);
}

void StrokeTriangle(cairo_t* cr, const DrawState& state, BPoint first, BPoint second, BPoint third,
	const pattern& fill)
{
	BPoint points[] = {first, second, third};
	StrokePolygon(cr, state, points, 3, true, fill);
}

void FillTriangle(cairo_t* cr, const DrawState& state, BPoint first, BPoint second, BPoint third,
	const pattern& fill)
{
	BPoint points[] = {first, second, third};
	FillPolygon(cr, state, points, 3, fill);
}

void StrokePolygon(cairo_t* cr, const DrawState& state, const BPoint* points, int32 count,
	bool closed, const pattern& fill)
{
	// Two points are left open even if closed is asked for, since the way back would retrace the
	// same line.
	if (points == nullptr || count <= 0 || !AddPolygon(cr, points, count, closed && count > 2))
		return;
	// Compared after snapping, so points at 2.1 and 2.4 count as the same pixel.
	bool onePoint = true;
	for (int32 i = 1; i < count && onePoint; i++)
		onePoint = Snap(points[i].x) == Snap(points[0].x) && Snap(points[i].y) == Snap(points[0].y);
	if (onePoint) {
		// A path that goes nowhere has no direction to stroke along: the pen
		// leaves its own shape.
		cairo_new_path(cr);
		double pen = PenSize(state);
		double x = Snap(points[0].x) + 0.5;
		double y = Snap(points[0].y) + 0.5;
		// A disc for round caps, otherwise a square. A pen of size 1 at pixel (2, 3) gives the
		// square from (2, 3) to (3, 4), exactly that pixel.
		if (pen > 1 && state.lineCap == B_ROUND_CAP) {
			cairo_new_sub_path(cr);
			cairo_arc(cr, x, y, pen / 2, 0, 2 * M_PI);
		} else
			cairo_rectangle(cr, x - pen / 2, y - pen / 2, pen, pen);
		FillPath(cr, state, fill);
		return;
	}
	StrokePath(cr, state, fill, StyleOf(state, false));
}

void FillPolygon(cairo_t* cr, const DrawState& state, const BPoint* points, int32 count,
	const pattern& fill)
{
	if (points == nullptr || count <= 0)
		return;
	// One or two points enclose no area, so they become a dot or a line of one pixel. The pen size
	// is set in a copy because the state belongs to the caller.
	if (count < 3) {
		DrawState edge = state;
		edge.penSize = 1;
		StrokePolygon(cr, edge, points, count, false, fill);
		return;
	}
	if (AddPolygon(cr, points, count, true))
		FillPathWithEdges(cr, state, fill);
}

float DrawString(cairo_t* cr, const DrawState& state, BPoint baseline, const char* utf8,
	int32 length)
{
	if (utf8 == nullptr || length <= 0 || !std::isfinite(baseline.x) || !std::isfinite(baseline.y))
		return 0;
	const BFont& font = state.font;
	const FontFace& face = FontAccess::Face(font);
	double rotation = font.Rotation() * kRadiansPerDegree;
	// Kept between calls so that its storage can be used again; Layout fills it for this string.
	thread_local FontFace::GlyphRuns laidOut;
	// The sine is negated because y points down: at 90 degrees the direction is (0, -1) and the
	// text climbs.
	double width = face.Layout(utf8, length, font.Encoding(), font.Size(), baseline.x, baseline.y,
		std::cos(rotation), -std::sin(rotation), laidOut);
	// With nothing to draw, the caller still gets the width.
	if (font.Size() <= 0 || laidOut.glyphs.empty())
		return float(width);
	bool antialias = (font.Flags() & B_DISABLE_ANTIALIASING) == 0;
	// Text ignores fill patterns. Glyphs are not a path, so they are shown anew in every pass.
	Render(cr, state, B_SOLID_HIGH, [](cairo_t*) {}, [&font, antialias](cairo_t* context) {
		for (const FontFace::GlyphRuns::Run& run : laidOut.runs) {
			cairo_scaled_font_t* scaled = run.face->ScaledFont(font.Size(), font.Shear(),
				font.Rotation(), antialias);
			// A run without a usable font is left out; the others are still drawn.
			if (scaled == nullptr)
				continue;
			cairo_set_scaled_font(context, scaled);
			cairo_show_glyphs(context, laidOut.glyphs.data() + run.first, int(run.count));
		}
	});
	return float(width);
}

namespace {

// A surface this thread converts bitmap pixels into before drawing them; it
// only grows.
class ScratchSurface {
public:
	ScratchSurface() = default;
	ScratchSurface(const ScratchSurface&) = delete;
	ScratchSurface& operator=(const ScratchSurface&) = delete;

	~ScratchSurface() { _Release(); }

	// Pixels for a width by height image, or null when they cannot be had.
	uint32* Begin(int width, int height, int* stride)
	{
		// Grows to the larger of old and new in both directions: 100 by 10 followed by 10 by 100
		// makes 100 by 100, and then both fit. The first call must ask for at least one pixel, or
		// there would be no surface yet.
		if (width > fWidth || height > fHeight) {
			_Release();
			int newWidth = std::max(width, fWidth);
			int newHeight = std::max(height, fHeight);
			cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, newWidth, newHeight);
			if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
				cairo_surface_destroy(surface);
				// The old surface is already released, so the size goes back to zero and the next
				// call tries again.
				fWidth = fHeight = 0;
				return nullptr;
			}
			fSource = cairo_pattern_create_for_surface(surface);
			fSurface = surface;
			fWidth = newWidth;
			fHeight = newHeight;
			cairo_pattern_set_filter(fSource, CAIRO_FILTER_NEAREST);
		}
		// Cairo must finish pending work before its pixels are written directly. The stride handed
		// back counts pixels, hence the division by 4.
		cairo_surface_flush(fSurface);
		*stride = cairo_image_surface_get_stride(fSurface) / 4;
		return reinterpret_cast<uint32*>(cairo_image_surface_get_data(fSurface));
	}

	cairo_pattern_t* End()
	{
		// Call after the pixels are written. The pattern stays the scratch's own, and beyond the
		// requested size it may still show earlier images, so the caller must limit what it
		// paints.
		cairo_surface_mark_dirty(fSurface);
		return fSource;
	}

private:
	void _Release()
	{
		if (fSource != nullptr)
			cairo_pattern_destroy(fSource);
		if (fSurface != nullptr)
			cairo_surface_destroy(fSurface);
		fSource = nullptr;
		fSurface = nullptr;
	}

	cairo_surface_t* fSurface = nullptr;
	cairo_pattern_t* fSource = nullptr;
	int fWidth = 0;
	int fHeight = 0;
};

// How BlendPixel turns a bitmap pixel into a premultiplied one: forced opaque, alpha kept for
// copying, transparent pixels dropped and the rest opaque, or alpha kept for blending.
enum class BitmapBlend {
	Opaque,
	Exact,
	SkipTransparent,
	Alpha
};

uint32 ReadPixel(const uint8* bytes)
{
	// Built byte by byte, blue first, so the result is 0xAARRGGBB whatever the byte order of the
	// machine.
	return uint32(bytes[0]) | (uint32(bytes[1]) << 8) | (uint32(bytes[2]) << 16)
		| (uint32(bytes[3]) << 24);
}

uint32 BlendPixel(uint32 pixel, BitmapBlend blend, bool hasAlpha)
{
	switch (blend) {
		case BitmapBlend::Opaque:
			return pixel | 0xff000000;
		case BitmapBlend::Exact:
			return PremultipliedPixel(pixel);
		case BitmapBlend::SkipTransparent:
			// With an alpha channel, alpha 0 means transparent. Without one, the magic colour
			// does, compared without its top byte, which carries no meaning there.
			if (hasAlpha ? (pixel >> 24) == 0 : (pixel & 0xffffff) == (B_TRANSPARENT_MAGIC_RGBA32 & 0xffffff))
				return 0;
			return pixel | 0xff000000;
		case BitmapBlend::Alpha:
			return hasAlpha ? PremultipliedPixel(pixel) : pixel | 0xff000000;
	}
	return pixel;
}

}

void DrawBitmap(cairo_t* cr, const DrawState& state, const BBitmap* bitmap, BRect source,
	BRect destination)
{
	if (bitmap == nullptr || !bitmap->IsValid() || !IsValidRect(source) || !IsValidRect(destination))
		return;
	Box from = AreaOf(source);
	Box to = AreaOf(destination);
	// IsValidRect has made sure that the source is at least one pixel, so these divisions hold.
	double scaleX = to.Width() / from.Width();
	double scaleY = to.Height() / from.Height();

	// What of the source lies outside the bitmap is not drawn, and neither is
	// its part of the destination.
	Box bounds = AreaOf(bitmap->Bounds());
	Box clipped = {std::max(from.left, bounds.left), std::max(from.top, bounds.top),
		std::min(from.right, bounds.right), std::min(from.bottom, bounds.bottom)};
	if (clipped.Width() <= 0 || clipped.Height() <= 0)
		return;
	// The clipped part keeps its place and scale. For a source of 0 to 19 in a bitmap of 0 to 9,
	// drawn to 0 to 39, the scale is 2 and the target runs from 0 to 20.
	Box target = {to.left + (clipped.left - from.left) * scaleX, to.top + (clipped.top - from.top) * scaleY,
		to.left + (clipped.right - from.left) * scaleX, to.top + (clipped.bottom - from.top) * scaleY};

	bool hasAlpha = bitmap->ColorSpace() == B_RGBA32;
	bool surfaceHasAlpha = cairo_surface_get_content(cairo_get_group_target(cr)) != CAIRO_CONTENT_COLOR;
	BitmapBlend blend = BitmapBlend::Opaque;
	cairo_operator_t op = CAIRO_OPERATOR_OVER;
	if (state.mode == B_OP_OVER)
		blend = BitmapBlend::SkipTransparent;
	else if (state.mode == B_OP_ALPHA)
		blend = BitmapBlend::Alpha;
	else if (hasAlpha && surfaceHasAlpha) {
		// When both sides have alpha, the bitmap's alpha is copied as well: the source operator
		// replaces the target pixels where over would blend them.
		blend = BitmapBlend::Exact;
		op = CAIRO_OPERATOR_SOURCE;
	}

	int width = int(clipped.Width());
	int height = int(clipped.Height());
	thread_local ScratchSurface scratch;
	int stride = 0;
	uint32* pixels = scratch.Begin(width, height, &stride);
	if (pixels == nullptr)
		return;
	const uint8* bits = static_cast<const uint8*>(bitmap->Bits());
	int32 bytesPerRow = bitmap->BytesPerRow();
	// A bitmap's bounds need not start at 0, while its bits do.
	int x0 = int(clipped.left - bounds.left);
	int y0 = int(clipped.top - bounds.top);
	for (int y = 0; y < height; y++) {
		// Computed in 64 bits so that large bitmaps do not overflow the offset.
		const uint8* row = bits + int64(y0 + y) * bytesPerRow + int64(x0) * 4;
		uint32* out = pixels + int64(y) * stride;
		for (int x = 0; x < width; x++)
			out[x] = BlendPixel(ReadPixel(row + x * 4), blend, hasAlpha);
	}
	cairo_pattern_t* image = scratch.End();

	cairo_matrix_t matrix;
	// A pattern matrix leads from the target back to the image, so it is the inverse of the
	// placement. With the target at 20 and a scale of 2, x = 24 reads column 2. It is set for each
	// draw because the pattern is shared between them.
	cairo_matrix_init_scale(&matrix, 1 / scaleX, 1 / scaleY);
	cairo_matrix_translate(&matrix, -target.left, -target.top);
	cairo_pattern_set_matrix(image, &matrix);

	cairo_save(cr);
	cairo_set_source(cr, image);
	cairo_set_operator(cr, op);
	cairo_new_path(cr);
	cairo_rectangle(cr, target.left, target.top, target.Width(), target.Height());
	// The constant alpha multiplies whatever alpha the pixels have. Painting has no shape of its
	// own, so the rectangle becomes a clip, which the restore removes.
	if (state.mode == B_OP_ALPHA && state.alphaSource == B_CONSTANT_ALPHA) {
		cairo_clip(cr);
		cairo_paint_with_alpha(cr, state.highColor.alpha / 255.0);
	} else
		cairo_fill(cr);
	cairo_restore(cr);
}

SurfacePtr SurfaceFromBitmap(const BBitmap* bitmap)
{
	if (bitmap == nullptr || !bitmap->IsValid())
		return nullptr;
	Box bounds = AreaOf(bitmap->Bounds());
	int width = int(bounds.Width());
	int height = int(bounds.Height());
	SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
	// Cairo reports a failed creation through the status of the surface, not through a null
	// pointer.
	if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
		return nullptr;
	bool hasAlpha = bitmap->ColorSpace() == B_RGBA32;
	uint8* data = cairo_image_surface_get_data(surface.get());
	int stride = cairo_image_surface_get_stride(surface.get());
	const uint8* bits = static_cast<const uint8*>(bitmap->Bits());
	for (int y = 0; y < height; y++) {
		const uint8* row = bits + int64(y) * bitmap->BytesPerRow();
		uint32* out = reinterpret_cast<uint32*>(data + int64(y) * stride);
		for (int x = 0; x < width; x++)
			out[x] = BlendPixel(ReadPixel(row + x * 4), hasAlpha ? BitmapBlend::Exact : BitmapBlend::Opaque,
				hasAlpha);
	}
	cairo_surface_mark_dirty(surface.get());
	return surface;
}

std::unique_ptr<BBitmap> BitmapFromSurface(cairo_surface_t* surface)
{
	// Only image surfaces in these two formats have pixels that the loop below can read.
	if (surface == nullptr || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE)
		return nullptr;
	cairo_format_t format = cairo_image_surface_get_format(surface);
	if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24)
		return nullptr;
	// Drawing still pending must reach the pixels before they are read.
	cairo_surface_flush(surface);
	int width = cairo_image_surface_get_width(surface);
	int height = cairo_image_surface_get_height(surface);
	const uint8* data = cairo_image_surface_get_data(surface);
	if (width <= 0 || height <= 0 || data == nullptr)
		return nullptr;
	// A BRect includes its last pixel, so a width of 10 is 0 to 9.
	auto bitmap = std::make_unique<BBitmap>(BRect(0, 0, width - 1, height - 1),
		format == CAIRO_FORMAT_ARGB32 ? B_RGBA32 : B_RGB32);
	if (!bitmap->IsValid())
		return nullptr;
	int stride = cairo_image_surface_get_stride(surface);
	uint8* bits = static_cast<uint8*>(bitmap->Bits());
	for (int y = 0; y < height; y++) {
		const uint32* row = reinterpret_cast<const uint32*>(data + int64(y) * stride);
		uint8* out = bits + int64(y) * bitmap->BytesPerRow();
		for (int x = 0; x < width; x++, out += 4) {
			uint32 pixel = row[x];
			// The top byte of an RGB24 pixel is undefined, so such pixels count as opaque.
			uint32 alpha = format == CAIRO_FORMAT_ARGB32 ? pixel >> 24 : 255;
			// Undoes the multiplication by alpha, with rounding: 64 at alpha 128 becomes 128.
			// Alpha 0 would divide by zero, and the limit of 255 catches components larger than
			// their alpha.
			auto straight = [alpha](uint32 component) -> uint8 {
				if (alpha == 0)
					return 0;
				return uint8(std::min<uint32>(255, (component * 255 + alpha / 2) / alpha));
			};
			out[0] = straight(pixel & 0xff);
			out[1] = straight((pixel >> 8) & 0xff);
			out[2] = straight((pixel >> 16) & 0xff);
			out[3] = uint8(alpha);
		}
	}
	return bitmap;
}

}
