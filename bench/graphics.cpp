// Text measuring, and a full redraw of a window the size of the headless screen
// holding 200 views, each drawn the way a labelled, bevelled control draws.
#include "interface/Drawing.h"

#include <benchmark/benchmark.h>

#include <cairo.h>

#include <string>
#include <vector>

namespace {

// Times text measuring and a software redraw made directly with the vorlane drawing functions,
// without a window or its thread. The redraw paints an in-memory cairo surface: first the
// background, then a grid of cells, each under its own translation, clip and draw state.
void BM_StringWidth(benchmark::State& state)
{
	BFont font(be_plain_font);
	for (auto _ : state)
		benchmark::DoNotOptimize(font.StringWidth("Inspector window: 12 properties"));
}
BENCHMARK(BM_StringWidth);

void BM_WindowRedraw(benchmark::State& state)
{
	constexpr int kWidth = 1024;
	constexpr int kHeight = 768;
	constexpr int kColumns = 20;
	constexpr int kRows = 10;
	cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
	cairo_t* cr = cairo_create(surface);
	std::vector<std::string> labels;
	// The labels are made before the loop, so building strings is not part of the redraw time.
	for (int i = 0; i < kColumns * kRows; i++)
		labels.push_back("View " + std::to_string(i));

	vorlane::DrawState panel;
	panel.highColor = ui_color(B_PANEL_BACKGROUND_COLOR);
	for (auto _ : state) {
		vorlane::FillRect(cr, panel, BRect(0, 0, kWidth - 1, kHeight - 1));
		for (int i = 0; i < kColumns * kRows; i++) {
			// Integer division gives a pitch of 51 by 76, so the bounds run from 0 to 46 and from
			// 0 to 71, leaving a gap between cells.
			BRect bounds(0, 0, kWidth / kColumns - 5, kHeight / kRows - 5);
			// Paired with the restore below; otherwise the translations would add up and each clip
			// would cut the next.
			cairo_save(cr);
			cairo_translate(cr, (i % kColumns) * (kWidth / kColumns) + 2, (i / kColumns) * (kHeight / kRows) + 2);
			// Rectangle edges are inclusive: a Width() of 46 covers 47 pixels, hence the + 1.
			cairo_rectangle(cr, 0, 0, bounds.Width() + 1, bounds.Height() + 1);
			cairo_clip(cr);

			vorlane::DrawState view;
			view.highColor = ui_color(B_PANEL_BACKGROUND_COLOR);
			vorlane::FillRect(cr, view, bounds);
			view.highColor = ui_color(B_SHINE_COLOR);
			vorlane::StrokeLine(cr, view, bounds.LeftBottom(), bounds.LeftTop());
			vorlane::StrokeLine(cr, view, bounds.LeftTop(), bounds.RightTop());
			view.highColor = ui_color(B_SHADOW_COLOR);
			vorlane::StrokeLine(cr, view, bounds.RightTop(), bounds.RightBottom());
			vorlane::StrokeLine(cr, view, bounds.RightBottom(), bounds.LeftBottom());
			view.highColor = make_color(0, 0, 0);
			vorlane::StrokeRect(cr, view, bounds.InsetByCopy(3, 3));
			view.lowColor = ui_color(B_PANEL_BACKGROUND_COLOR);
			vorlane::FillRect(cr, view, BRect(5, 5, 12, 12), B_MIXED_COLORS);
			view.mode = B_OP_OVER;
			vorlane::DrawString(cr, view, BPoint(6, 30), labels[i].c_str(), int32(labels[i].size()));
			cairo_restore(cr);
		}
		cairo_surface_flush(surface);
	}
	cairo_destroy(cr);
	cairo_surface_destroy(surface);
}
BENCHMARK(BM_WindowRedraw)->Unit(benchmark::kMillisecond);

}
