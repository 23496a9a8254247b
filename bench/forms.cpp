// A form's life against its size, 1,000 to 40,000 views: the whole save
// (archive, form file, class files), the whole open (read, convert, unflatten,
// rebuild the design window), closing a shown form through its close box until
// its thread has ended, quitting one that was never shown (as the application's
// quit and vorlane-gen end theirs), and a box of many views joining and leaving a
// window at once, as opening and deleting do. Reported per form and, as
// "per_view", per view; each should grow linearly with the form (make bench
// prints the ratio of 40,000 to 10,000 views).
#include "MixedForm.h"

#include <Catalogue.h>
#include <FormCommands.h>
#include <Globals.h>
#include <MoveWindow.h>

#include <Entry.h>

#include "VirtualInput.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

// Never a window on the desktop, whatever the environment says: the library
// reads this as it loads.
extern "C" const char* const vorlane_display = "headless";

namespace {



// The default catalogue, so that each view's include lookup is the designer's.
void
LoadDefaultCatalogue()
{
	static bool loaded = false;
	if (loaded)
		return;
	loaded = true;
	const fs::path root = fs::path(__FILE__).parent_path().parent_path();
	snprintf(app_home, sizeof(app_home), "%s", root.c_str());
	LoadCatalogue(kNoPicture);
}


// A folder that lives as long as the benchmark.
class Scratch {
public:
	Scratch()
	{
		fPath = fs::temp_directory_path() / ("vorlane-bench-forms-" + std::to_string(getpid()));
		fs::create_directories(fPath);
	}
	~Scratch() { fs::remove_all(fPath); }
	const fs::path& Path() const { return fPath; }

private:
	fs::path fPath;
};


// The mixed form of count views, named and placed in folder.
MoveWindow*
MakeForm(int64_t count, const fs::path& folder)
{
	LoadDefaultCatalogue();
	MoveWindow* window = MixedForm(count);
	window->setWindowName("bench");
	window->setPath(folder.c_str());
	return window;
}


// The form of count views saved into the scratch folder, for opening.
bool
SavedForm(benchmark::State& state, const Scratch& scratch, entry_ref* ref)
{
	MoveWindow* saved = MakeForm(state.range(0), scratch.Path());
	std::string path;
	std::string reason;
	const status_t status = SaveForm(saved, &path, &reason);
	saved->Quit();
	if (status != B_OK) {
		state.SkipWithError(reason.c_str());
		return false;
	}
	if (get_ref_for_path((scratch.Path() / "bench.frm").c_str(), ref) != B_OK) {
		state.SkipWithError("no entry for the form file");
		return false;
	}
	return true;
}


MoveWindow*
Open(benchmark::State& state, const entry_ref& ref)
{
	MoveWindow* window = NULL;
	if (OpenFormWindow(&ref, &window) != B_OK)
		state.SkipWithError("the form file could not be read");
	return window;
}


void
Report(benchmark::State& state)
{
	state.counters["per_view"] = benchmark::Counter(static_cast<double>(state.range(0)),
		benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}


void
SaveForm(benchmark::State& state)
{
	Scratch scratch;
	MoveWindow* window = MakeForm(state.range(0), scratch.Path());
	std::string path;
	std::string reason;
	for (auto _ : state) {
		if (SaveForm(window, &path, &reason) != B_OK) {
			state.SkipWithError(reason.c_str());
			break;
		}
	}
	window->Quit();
	Report(state);
}


void
OpenForm(benchmark::State& state)
{
	Scratch scratch;
	entry_ref ref;
	if (!SavedForm(state, scratch, &ref))
		return;
	for (auto _ : state) {
		MoveWindow* window = Open(state, ref);
		if (window == NULL)
			break;
		state.PauseTiming();
		window->Quit();
		state.ResumeTiming();
	}
	Report(state);
}


// The user closes a shown form: its close box asks it to quit, and its own
// thread takes its views down and deletes it.
void
CloseForm(benchmark::State& state)
{
	Scratch scratch;
	entry_ref ref;
	if (!SavedForm(state, scratch, &ref))
		return;
	for (auto _ : state) {
		state.PauseTiming();
		MoveWindow* window = Open(state, ref);
		if (window == NULL)
			break;
		window->Show();
		vorlane::testing::WaitIdle();
		state.ResumeTiming();

		window->PostMessage(B_QUIT_REQUESTED);
		// Locking fails once the window is gone; while its thread deletes it,
		// it holds the lock.
		while (window->Lock())
			window->Unlock();
	}
	Report(state);
}


// Quitting a form that was never shown deletes it at once, in the caller's thread.
void
QuitForm(benchmark::State& state)
{
	Scratch scratch;
	entry_ref ref;
	if (!SavedForm(state, scratch, &ref))
		return;
	for (auto _ : state) {
		state.PauseTiming();
		MoveWindow* window = Open(state, ref);
		if (window == NULL)
			break;
		state.ResumeTiming();
		window->Quit();
	}
	Report(state);
}


// A box of count - 1 check boxes, made outside the window.
BBox*
MakeBox(int64_t count)
{
	BBox* box = new BBox(BRect(10, 10, 700, 500), "box");
	for (int64_t index = 1; index < count; index++) {
		const float top = static_cast<float>(index % 400);
		box->AddChild(new BCheckBox(BRect(4, top, 90, top + 16),
			("check" + std::to_string(index)).c_str(), "Check", NULL));
	}
	return box;
}


void
AttachLargeBox(benchmark::State& state)
{
	MoveWindow* window = new MoveWindow(BRect(100, 100, 900, 700));
	for (auto _ : state) {
		state.PauseTiming();
		BBox* box = MakeBox(state.range(0));
		state.ResumeTiming();
		window->AddChild(box);
		state.PauseTiming();
		box->RemoveSelf();
		delete box;
		state.ResumeTiming();
	}
	window->Quit();
	Report(state);
}


void
DeleteLargeBox(benchmark::State& state)
{
	MoveWindow* window = new MoveWindow(BRect(100, 100, 900, 700));
	for (auto _ : state) {
		state.PauseTiming();
		BBox* box = MakeBox(state.range(0));
		window->AddChild(box);
		state.ResumeTiming();
		box->RemoveSelf();
		delete box;
	}
	window->Quit();
	Report(state);
}


// Each size three times, for the median: a form of 40,000 views takes a run or two.
void
FormSizes(benchmark::internal::Benchmark* benchmark)
{
	benchmark->Arg(1000)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond)
		->Repetitions(3)->ReportAggregatesOnly(true);
}

}

BENCHMARK(SaveForm)->Apply(FormSizes);
BENCHMARK(OpenForm)->Apply(FormSizes);
BENCHMARK(CloseForm)->Apply(FormSizes)->UseRealTime();
BENCHMARK(QuitForm)->Apply(FormSizes);
BENCHMARK(AttachLargeBox)->Apply(FormSizes);
BENCHMARK(DeleteLargeBox)->Apply(FormSizes);
