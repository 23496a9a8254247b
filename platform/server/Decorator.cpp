/*
 * Works out where a window's border, tab and boxes lie, and paints them with cairo. DecorationFor
 * derives the rectangles from the settings alone; drawing calls it afresh, as the server's hit
 * test does, so clicks find the parts where they are painted. Parts that a look or a flag rules
 * out stay invalid rectangles, and the drawing code checks for that. Rectangles include both of
 * their edge pixels, hence the ones added and subtracted throughout.
 */
#include "server/Decorator.h"

#include <InterfaceDefs.h>

#include <algorithm>
#include <cmath>

namespace vorlane::server {

namespace {

struct LookMetrics {
	float border;
	float tabHeight;
	float boxSize;
};

// A tab height of 0 means no tab and so no boxes, and a border of 0 makes DrawDecoration return at
// once. A look that is not listed gets neither.
LookMetrics MetricsOf(window_look look)
{
	switch (look) {
		case B_TITLED_WINDOW_LOOK:
		case B_DOCUMENT_WINDOW_LOOK:
			return {5, 19, 13};
		case B_FLOATING_WINDOW_LOOK:
			return {3, 15, 9};
		case B_MODAL_WINDOW_LOOK:
			return {5, 0, 0};
		case B_BORDERED_WINDOW_LOOK:
			return {1, 0, 0};
		case B_NO_BORDER_WINDOW_LOOK:
			break;
	}
	return {0, 0, 0};
}

// The small font is copied from be_bold_font at the first call and kept, so be_bold_font must
// exist by then.
const BFont& TabFont(window_look look)
{
	static const BFont floating = [] {
		BFont font(be_bold_font);
		font.SetSize(9);
		return font;
	}();
	return look == B_FLOATING_WINDOW_LOOK ? floating : *be_bold_font;
}

void SetColor(cairo_t* cr, rgb_color color)
{
	cairo_set_source_rgb(cr, color.red / 255.0, color.green / 255.0, color.blue / 255.0);
}

// Fills a rectangle that includes both edges.
void Fill(cairo_t* cr, BRect rect, rgb_color color)
{
	if (!rect.IsValid())
		return;
	SetColor(cr, color);
	// A rectangle from 0 to 9 has a Width of 9 but covers 10 pixels.
	cairo_rectangle(cr, rect.left, rect.top, rect.Width() + 1, rect.Height() + 1);
	cairo_fill(cr);
}

// A one-pixel frame along the edge pixels of a rectangle.
void Frame(cairo_t* cr, BRect rect, rgb_color topLeft, rgb_color bottomRight)
{
	// The bottom and right edges come last, so the top right and bottom left corner pixels take
	// bottomRight.
	Fill(cr, BRect(rect.left, rect.top, rect.right, rect.top), topLeft);
	Fill(cr, BRect(rect.left, rect.top, rect.left, rect.bottom), topLeft);
	Fill(cr, BRect(rect.left, rect.bottom, rect.right, rect.bottom), bottomRight);
	Fill(cr, BRect(rect.right, rect.top, rect.right, rect.bottom), bottomRight);
}

void DrawBox(cairo_t* cr, BRect box, rgb_color face)
{
	const rgb_color dark = make_color(96, 96, 96);
	const rgb_color light = make_color(255, 255, 255);
	Fill(cr, box, tint_color(face, B_LIGHTEN_1_TINT));
	Frame(cr, box, dark, light);
	Frame(cr, box.InsetByCopy(1, 1), light, tint_color(face, B_DARKEN_2_TINT));
}

}

Decoration DecorationFor(const WindowSettings& settings)
{
	const LookMetrics metrics = MetricsOf(settings.look);
	Decoration decoration;
	decoration.content = settings.frame;
	decoration.outer = settings.frame.InsetByCopy(-metrics.border, -metrics.border);
	if (metrics.tabHeight > 0) {
		const float titleWidth = TabFont(settings.look).StringWidth(settings.title.c_str());
		const float boxes = 2 * (metrics.boxSize + 10);
		// For a titled window boxes is 2 * (13 + 10) = 46. A title 80 wide gives 80 + 46 + 10 =
		// 136, an empty one the minimum of 46 + 20 = 66, and a window narrower than that cuts the
		// tab to its own width.
		const float width = std::min(std::max(std::ceil(titleWidth) + boxes + 10, boxes + 20),
			decoration.outer.Width());
		// The tab ends one pixel above the border, so the two share no row.
		decoration.tab = BRect(decoration.outer.left, decoration.outer.top - metrics.tabHeight,
			decoration.outer.left + width, decoration.outer.top - 1);
		const float boxTop = decoration.tab.top + std::floor((metrics.tabHeight - metrics.boxSize) / 2);
		if ((settings.flags & B_NOT_CLOSABLE) == 0) {
			decoration.closeBox = BRect(decoration.tab.left + 5, boxTop,
				decoration.tab.left + 5 + metrics.boxSize - 1, boxTop + metrics.boxSize - 1);
		}
		if ((settings.flags & B_NOT_ZOOMABLE) == 0) {
			decoration.zoomBox = BRect(decoration.tab.right - 5 - metrics.boxSize + 1, boxTop,
				decoration.tab.right - 5, boxTop + metrics.boxSize - 1);
		}
	}
	// The flag is compared as a whole, so if it has several bits, all of them must be set to
	// remove the corner.
	if (metrics.border >= 3 && (settings.flags & B_NOT_RESIZABLE) != B_NOT_RESIZABLE) {
		// These 16 by 16 pixels reach into the content, but the hit test asks the content first,
		// which leaves only the border's part for resizing.
		decoration.resizeCorner = BRect(decoration.outer.right - 15, decoration.outer.bottom - 15,
			decoration.outer.right, decoration.outer.bottom);
	}
	return decoration;
}

BRect CoveredRect(const Decoration& decoration)
{
	// An unset tab is not a real place on the screen, and joining it would stretch the result
	// toward the origin.
	return decoration.tab.IsValid() ? decoration.outer | decoration.tab : decoration.outer;
}

void DrawDecoration(cairo_t* cr, const WindowSettings& settings, bool active)
{
	const Decoration decoration = DecorationFor(settings);
	const LookMetrics metrics = MetricsOf(settings.look);
	if (metrics.border <= 0)
		return;

	const rgb_color panel = ui_color(B_PANEL_BACKGROUND_COLOR);
	const rgb_color dark = make_color(96, 96, 96);
	const rgb_color light = make_color(255, 255, 255);
	const rgb_color shadow = tint_color(panel, B_DARKEN_2_TINT);

	if (settings.look == B_BORDERED_WINDOW_LOOK) {
		Frame(cr, decoration.outer, make_color(0, 0, 0), make_color(0, 0, 0));
		return;
	}

	// This paints over the content area too, so the window's content has to be drawn after its
	// decoration.
	Fill(cr, decoration.outer, panel);
	Frame(cr, decoration.outer, dark, dark);
	Frame(cr, decoration.outer.InsetByCopy(1, 1), light, shadow);
	// The colours are swapped against the outer bevel, which makes the border look raised and the
	// content sunken.
	Frame(cr, decoration.content.InsetByCopy(-1, -1), shadow, light);
	if (settings.look == B_MODAL_WINDOW_LOOK)
		Frame(cr, decoration.outer.InsetByCopy(3, 3), shadow, light);

	if (!decoration.tab.IsValid())
		return;
	const rgb_color tabColor = ui_color(active ? B_WINDOW_TAB_COLOR : B_WINDOW_INACTIVE_TAB_COLOR);
	Fill(cr, decoration.tab, tabColor);
	Fill(cr, BRect(decoration.tab.left, decoration.tab.top, decoration.tab.right, decoration.tab.top), dark);
	Fill(cr, BRect(decoration.tab.left, decoration.tab.top, decoration.tab.left, decoration.tab.bottom), dark);
	Fill(cr, BRect(decoration.tab.right, decoration.tab.top, decoration.tab.right, decoration.tab.bottom), dark);
	// The bottom edge gets no dark line, since the tab meets the border there.
	Frame(cr, BRect(decoration.tab.left + 1, decoration.tab.top + 1, decoration.tab.right - 1,
		decoration.tab.bottom), tint_color(tabColor, B_LIGHTEN_2_TINT), tint_color(tabColor, B_DARKEN_2_TINT));
	if (decoration.closeBox.IsValid())
		DrawBox(cr, decoration.closeBox, tabColor);
	if (decoration.zoomBox.IsValid()) {
		const BRect box = decoration.zoomBox;
		// A box of 13 pixels has a Width of 12, so third is 4: two squares of 9 pixels, the second
		// 4 further right and down over the first.
		const float third = std::floor(box.Width() / 3);
		DrawBox(cr, BRect(box.left, box.top, box.right - third, box.bottom - third), tabColor);
		DrawBox(cr, BRect(box.left + third, box.top + third, box.right, box.bottom), tabColor);
	}

	DrawState state;
	state.highColor = ui_color(active ? B_WINDOW_TEXT_COLOR : B_WINDOW_INACTIVE_TEXT_COLOR);
	state.mode = B_OP_OVER;
	state.font = TabFont(settings.look);
	font_height height;
	state.font.GetHeight(&height);
	const float left = decoration.closeBox.IsValid() ? decoration.closeBox.right + 6 : decoration.tab.left + 6;
	// Centres the text's height in the tab: with a tab of 19, an ascent of 10 and a descent of 3
	// the baseline is (19 + 10 - 3) / 2 = 13 below the top.
	const float baseline = std::floor(decoration.tab.top + (metrics.tabHeight + height.ascent
		- height.descent) / 2);
	cairo_save(cr);
	const float textRight = decoration.zoomBox.IsValid() ? decoration.zoomBox.left - 3 : decoration.tab.right - 3;
	// On a narrow tab the text's room can be negative, and cairo would then take a rectangle that
	// extends to the left; 0 clips the title away entirely.
	cairo_rectangle(cr, left, decoration.tab.top, std::max(0.0F, textRight - left), metrics.tabHeight);
	cairo_clip(cr);
	vorlane::DrawString(cr, state, BPoint(left, baseline), settings.title.c_str(),
		static_cast<int32>(settings.title.size()));
	cairo_restore(cr);
}

void DrawTrackingOutline(cairo_t* cr, BRect outline)
{
	if (!outline.IsValid())
		return;
	cairo_save(cr);
	cairo_set_line_width(cr, 1);
	// Cairo centres a line on its path, so the half pixel makes a line of width 1 fill exactly one
	// row or column.
	cairo_rectangle(cr, std::round(outline.left) + 0.5, std::round(outline.top) + 0.5,
		std::round(outline.Width()), std::round(outline.Height()));
	cairo_set_source_rgb(cr, 1, 1, 1);
	// The path is kept for the second stroke: black dashes of 2 pixels leave 2 white ones showing
	// between them.
	cairo_stroke_preserve(cr);
	const double dash[] = {2, 2};
	cairo_set_dash(cr, dash, 2, 0);
	cairo_set_source_rgb(cr, 0, 0, 0);
	cairo_stroke(cr);
	cairo_restore(cr);
}

}
