// The design surface against the size of the form: placing one more view (its
// name search and the history's snapshot of the form included), for forms of 100
// to 4,000 views, must grow no faster than the number of views; re-placing the
// handles after a drag step, for forms of 100 to 40,000 views, must not grow with
// them at all.
//
// Windows are never shown: the benchmark's thread holds their locks from their
// construction on and calls the design window's dispatch directly, as its own
// thread would for a mouse-up.
#include "ButtonForm.h"

#include <Component.h>
#include <Globals.h>
#include <Handle.h>
#include <MoveWindow.h>
#include <ToolbarWindow.h>

#include <AppDefs.h>
#include <Application.h>
#include <Box.h>
#include <Button.h>
#include <Control.h>
#include <Message.h>
#include <View.h>

#include <benchmark/benchmark.h>

#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

// The application that the toolbar's tool tips need, run on a thread of its own.
class BenchApplication : public BApplication {
public:
	BenchApplication() : BApplication("application/x-vnd.KZRT-IDE") {}

	void ReadyToRun() override
	{
		std::lock_guard<std::mutex> guard(sMutex);
		sReady = true;
		sChanged.notify_all();
	}

	static void Start()
	{
		std::thread([] { (new BenchApplication)->Run(); }).detach();
		std::unique_lock<std::mutex> guard(sMutex);
		sChanged.wait(guard, [] { return sReady; });
	}

private:
	static inline std::mutex sMutex;
	static inline std::condition_variable sChanged;
	static inline bool sReady = false;
};

// The toolbar, built once from the source tree's catalogue.
struct Palette {
	Palette()
	{
		BenchApplication::Start();
		const std::string source = __FILE__;
		const std::string root = source.substr(0, source.rfind("/bench/"));
		snprintf(app_home, sizeof(app_home), "%s", root.c_str());
		if (chdir(app_home) != 0)
			perror(app_home);
		ToolbarWindow* window = new ToolbarWindow(BRect(8, 24, 447, 113));
		toolbar = window;
		button = dynamic_cast<BButton*>(window->FindView("Button.ini"));
		void* pointer = NULL;
		if (button != NULL)
			button->Message()->FindPointer("Component", &pointer);
		component = static_cast<Component*>(pointer);
	}

	// Makes the button component current, as its palette button does.
	void Choose()
	{
		BMessage message('comp');
		message.AddPointer("Component", component);
		message.AddPointer("source", static_cast<BControl*>(button));
		toolbar.load()->DoComponent(&message);
	}

	BButton* button = NULL;
	Component* component = NULL;
};

Palette& ThePalette()
{
	static Palette palette;
	return palette;
}

void BM_PlaceOneMoreView(benchmark::State& state)
{
	Palette& palette = ThePalette();
	if (palette.component == NULL) {
		state.SkipWithError("the catalogue has no Button.ini");
		return;
	}
	const int64 views = state.range(0);
	MoveWindow* window = ButtonForm(views - 1);
	const std::string expected = "BButton" + std::to_string(views);

	for (auto _ : state) {
		state.PauseTiming();
		palette.Choose();
		BMessage release(B_MOUSE_UP);
		release.AddPoint("where", BPoint(300, 300));
		release.AddInt32("buttons", 0);
		state.ResumeTiming();

		window->DispatchMessage(&release, window);

		state.PauseTiming();
		BView* placed = dynamic_cast<BView*>(window->Target());
		if (placed == NULL || expected != placed->Name()) {
			state.SkipWithError("the placement did not make the expected view");
			break;
		}
		window->SetTarget(window);
		placed->RemoveSelf();
		delete placed;
		state.ResumeTiming();
	}
	state.SetComplexityN(views);
	window->Quit();
}
BENCHMARK(BM_PlaceOneMoreView)->Arg(100)->Arg(1000)->Arg(4000)->Complexity();


// Drag steps of BButton1, each followed by the re-placement of the handles;
// quits the window.
void DragSteps(benchmark::State& state, MoveWindow* window)
{
	BView* dragged = window->FindView("BButton1");
	window->SetTarget(dragged);
	for (auto _ : state) {
		dragged->MoveBy(1, 0);
		for (int32 index = 0; index < MoveWindow::kHandleCount; index++)
			window->getHandle(index)->SetTarget(dragged);
	}
	state.SetComplexityN(state.range(0));
	window->Quit();
}


void BM_ReplaceHandlesAfterADrag(benchmark::State& state)
{
	DragSteps(state, ButtonForm(state.range(0)));
}
BENCHMARK(BM_ReplaceHandlesAfterADrag)->Arg(100)->Arg(1000)->Arg(10000)->Arg(40000)
	->Complexity();


// The same with the dragged view among the others in one box, whose children
// the handles then join.
void BM_ReplaceHandlesInALargeBox(benchmark::State& state)
{
	const int64 views = state.range(0);
	MoveWindow* window = new MoveWindow(BRect(420, 140, 1020, 740));
	BBox* box = new BBox(BRect(0, 0, 580, 580), "box");
	for (int64 index = 1; index < views; index++) {
		const float x = static_cast<float>((index % 40) * 12);
		const float y = static_cast<float>((index / 40 % 40) * 12);
		box->AddChild(new BButton(BRect(x, y, x + 74, y + 23),
			("BButton" + std::to_string(index)).c_str(), "Button", NULL));
	}
	window->AddChild(box);
	DragSteps(state, window);
}
BENCHMARK(BM_ReplaceHandlesInALargeBox)->Arg(100)->Arg(1000)->Arg(10000)->Arg(40000)
	->Complexity();


// For comparison, the name search done as one window-wide FindView per number
// tried: quadratic in the views of that class.
void BM_NameSearchByFindView(benchmark::State& state)
{
	const int64 views = state.range(0);
	MoveWindow* window = ButtonForm(views - 1);
	for (auto _ : state) {
		int64 number = 1;
		while (window->FindView(("BButton" + std::to_string(number)).c_str()) != NULL)
			number++;
		benchmark::DoNotOptimize(number);
	}
	state.SetComplexityN(views);
	window->Quit();
}
BENCHMARK(BM_NameSearchByFindView)->Arg(100)->Arg(1000)->Arg(4000)->Complexity();

}
