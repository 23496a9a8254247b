// Windows and input on the headless screen: a full redraw of a window the size
// of the screen holding 200 views of mixed kinds, and a click from the moment it
// is injected until the view's MouseDown has run.
#include <Bitmap.h>
#include <Box.h>
#include <Button.h>
#include <CheckBox.h>
#include <StringView.h>
#include <View.h>
#include <Window.h>

#include "VirtualInput.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Frames, fills, lines and a label.
class SketchView : public BView {
public:
	SketchView(BRect frame, const char* name)
		:
		BView(frame, name, B_FOLLOW_NONE, B_WILL_DRAW)
	{
		SetViewColor(240, 240, 240);
	}

	void Draw(BRect) override
	{
		const BRect bounds = Bounds();
		SetHighColor(96, 96, 96);
		StrokeRect(bounds);
		SetHighColor(102, 152, 203);
		FillRect(bounds.InsetByCopy(4, 4), B_MIXED_COLORS);
		SetHighColor(0, 0, 0);
		StrokeLine(bounds.LeftTop(), bounds.RightBottom());
		DrawString(Name(), BPoint(6, bounds.bottom - 6));
	}
};

class PictureView : public BView {
public:
	PictureView(BRect frame, const BBitmap* bitmap)
		:
		BView(frame, "picture", B_FOLLOW_NONE, B_WILL_DRAW),
		fBitmap(bitmap)
	{
	}

	void Draw(BRect) override { DrawBitmap(fBitmap, BPoint(2, 2)); }

private:
	// Borrowed, not owned: the bitmap must outlive every view that draws it.
	const BBitmap* fBitmap;
};

std::unique_ptr<BBitmap> MakeGlyph()
{
	auto bitmap = std::make_unique<BBitmap>(BRect(0, 0, 15, 15), B_RGBA32);
	auto* pixels = static_cast<uint32*>(bitmap->Bits());
	// BitsLength() counts bytes and a pixel takes four, hence the division. Every third pixel is
	// opaque and the rest are half transparent, so drawing meets both kinds of alpha.
	for (int32 i = 0; i < bitmap->BitsLength() / 4; i++)
		pixels[i] = (i % 3 == 0) ? 0xff2060c0 : 0x80ffffff;
	return bitmap;
}

// A 1024 by 768 window with 20 columns and 10 rows of views: buttons, check
// boxes, labels, boxes with a child, drawn sketches and pictures.
BWindow* MakeCrowdedWindow(const BBitmap* glyph)
{
	BWindow* window = new BWindow(BRect(0, 0, 1023, 767), "Crowded", B_NO_BORDER_WINDOW_LOOK,
		B_NORMAL_WINDOW_FEEL, 0);
	BView* panel = new BView(window->Bounds(), "panel", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
	panel->SetViewColor(216, 216, 216);
	window->AddChild(panel);
	int32 count = 0;
	for (int row = 0; row < 10; row++) {
		for (int column = 0; column < 20; column++) {
			// The last cell, column 19 and row 9, spans 971 to 1017 and 686 to 754, so the whole
			// grid fits the window.
			const BRect cell(column * 51 + 2, row * 76 + 2, column * 51 + 48, row * 76 + 70);
			const std::string name = "view" + std::to_string(count);
			BView* view;
			// The kinds take turns by count: of 200 views, buttons and check boxes get 34 each and
			// the other four kinds 33.
			switch (count % 6) {
				case 0:
					view = new BButton(BRect(cell.left, cell.top, cell.right, cell.top + 24),
						name.c_str(), "OK", NULL);
					break;
				case 1:
					view = new BCheckBox(cell, name.c_str(), "Check", NULL);
					break;
				case 2:
					view = new BStringView(cell, name.c_str(), "Label text");
					break;
				case 3: {
					BBox* box = new BBox(cell, name.c_str());
					box->SetLabel("Box");
					// This child comes on top of the 200 counted views.
					box->AddChild(new SketchView(BRect(6, 20, 40, 60), "inner"));
					view = box;
					break;
				}
				case 4:
					view = new SketchView(cell, name.c_str());
					break;
				default:
					view = new PictureView(cell, glyph);
					break;
			}
			panel->AddChild(view);
			count++;
		}
	}
	return window;
}

void BM_FullRedraw(benchmark::State& state)
{
	// Declared before the window is made and held until the function returns, because the picture
	// views keep only a pointer to it.
	const std::unique_ptr<BBitmap> glyph = MakeGlyph();
	BWindow* window = MakeCrowdedWindow(glyph.get());
	window->Show();
	// Lets the first paint finish, so that it does not count towards the first iteration.
	vorlane::testing::WaitIdle();
	BView* panel = NULL;
	if (window->Lock()) {
		panel = window->FindView("panel");
		window->Unlock();
	}
	for (auto _ : state) {
		window->Lock();
		panel->Invalidate();
		// The lock must be given up before the wait: the window's own thread needs it to draw.
		window->Unlock();
		vorlane::testing::WaitIdle();
	}
	state.SetLabel("1024x768, 200 views; time per frame");
	// Quit() is called with the lock held and takes the lock down with the window, so no Unlock()
	// follows.
	if (window->Lock())
		window->Quit();
}
// Real time, because the drawing happens in the window's thread and this thread's CPU time would
// miss it.
BENCHMARK(BM_FullRedraw)->UseRealTime()->Unit(benchmark::kMillisecond);

// Signals each MouseDown.
class TargetView : public BView {
public:
	TargetView(BRect frame)
		:
		BView(frame, "target", B_FOLLOW_ALL_SIDES, B_WILL_DRAW)
	{
	}

	// Runs in the window's thread, while WaitForDowns() blocks the benchmark's thread; the mutex
	// guards the count they share.
	void MouseDown(BPoint) override
	{
		std::lock_guard<std::mutex> guard(fMutex);
		fDowns++;
		fChanged.notify_all();
	}

	// Waits for a running total, not for the next event, so a press handled before the wait begins
	// is not missed and the call returns at once.
	void WaitForDowns(int64 count)
	{
		std::unique_lock<std::mutex> guard(fMutex);
		fChanged.wait(guard, [&] { return fDowns >= count; });
	}

private:
	std::mutex fMutex;
	std::condition_variable fChanged;
	int64 fDowns = 0;
};

void BM_ClickToMouseDown(benchmark::State& state)
{
	BWindow* window = new BWindow(BRect(100, 100, 499, 399), "Clicks", B_TITLED_WINDOW, 0);
	TargetView* target = new TargetView(window->Bounds());
	window->AddChild(target);
	window->Show();
	vorlane::testing::WaitIdle();

	std::vector<double> latencies;
	int64 downs = 0;
	for (auto _ : state) {
		// Far enough apart that no press counts as a double click.
		vorlane::testing::MouseTo(150 + (downs % 2) * 200, 200);
		// The clock starts after the pointer has moved, so the move itself is not timed.
		const auto start = std::chrono::steady_clock::now();
		vorlane::testing::Press();
		// downs is raised before the call: the first press waits for a total of 1, the second for
		// 2, in step with fDowns, which is never reset.
		target->WaitForDowns(++downs);
		const auto end = std::chrono::steady_clock::now();
		vorlane::testing::Release();
		const double seconds = std::chrono::duration<double>(end - start).count();
		state.SetIterationTime(seconds);
		latencies.push_back(seconds * 1e6);
		// The release is dealt with here, outside the measured span, before the next round moves
		// the pointer.
		vorlane::testing::WaitIdle();
	}
	std::sort(latencies.begin(), latencies.end());
	// The indices below need at least one sample. With 10 samples they pick the sorted entries 5
	// and 9; with one, both pick entry 0.
	if (!latencies.empty()) {
		state.counters["median_us"] = latencies[latencies.size() / 2];
		state.counters["p90_us"] = latencies[latencies.size() * 9 / 10];
	}
	if (window->Lock())
		window->Quit();
}
// Manual time takes the seconds given to SetIterationTime(), leaving out the move, the release and
// the waits.
BENCHMARK(BM_ClickToMouseDown)->UseManualTime()->Unit(benchmark::kMicrosecond);

}
