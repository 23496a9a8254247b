// Measuring and drawing text whose characters come from several faces (the
// plain font's own, and the faces it falls back on for symbols, CJK and emoji)
// against text of the plain font's own characters, of the same length.
#include "interface/Drawing.h"

#include <benchmark/benchmark.h>

#include <cairo.h>

#include <cstring>

namespace {

// 27 characters each.
const char* const kLatin = "Inspector window: 12 items.";
const char* const kMixed = "Gr\u00f6\u00dfe \u2713 \u65e5\u672c\u8a9e\u306e\u30c6\u30ad\u30b9\u30c8"
	" \U0001f600 \ud55c\uad6d\uc5b4 \u2192 ok";

void MeasureText(benchmark::State& state, const char* text)
{
	BFont font(be_plain_font);
	for (auto _ : state)
		benchmark::DoNotOptimize(font.StringWidth(text));
}
BENCHMARK_CAPTURE(MeasureText, Latin, kLatin);
BENCHMARK_CAPTURE(MeasureText, Mixed, kMixed);

void DrawText(benchmark::State& state, const char* text)
{
	cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 400, 40);
	cairo_t* cr = cairo_create(surface);
	vorlane::DrawState view;
	view.mode = B_OP_OVER;
	view.font.SetSize(12);
	const int32 length = int32(strlen(text));
	for (auto _ : state)
		benchmark::DoNotOptimize(vorlane::DrawString(cr, view, BPoint(4, 28), text, length));
	cairo_surface_flush(surface);
	cairo_destroy(cr);
	cairo_surface_destroy(surface);
}
BENCHMARK_CAPTURE(DrawText, Latin, kLatin);
BENCHMARK_CAPTURE(DrawText, Mixed, kMixed);

}
