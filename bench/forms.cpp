// Saving and opening forms of 10 to 10,000 views: the whole save (archive, form
// file, class files) and the whole open (read, convert, unflatten, rebuild the
// design window). Reported per form and, as "per_view", per view; the cost should
// grow linearly with the form.
#include "MixedForm.h"

#include <Component.h>
#include <FormCommands.h>
#include <MoveWindow.h>

#include <Entry.h>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

[[maybe_unused]] const bool sHeadless = setenv("VORLANE_DISPLAY", "headless", 1) == 0;


// The default catalogue, so that each view's include lookup is the designer's.
void
LoadCatalogue()
{
	static bool loaded = false;
	if (loaded)
		return;
	loaded = true;
	const fs::path folder = fs::path(__FILE__).parent_path().parent_path() / "components";
	for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
		if (entry.path().extension() == ".ini" && entry.path().filename() != "components.ini")
			new Component(entry.path().c_str());
	}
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
	LoadCatalogue();
	MoveWindow* window = MixedForm(count);
	window->setWindowName("bench");
	window->setPath(folder.c_str());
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
	MoveWindow* saved = MakeForm(state.range(0), scratch.Path());
	std::string path;
	std::string reason;
	if (SaveForm(saved, &path, &reason) != B_OK) {
		state.SkipWithError(reason.c_str());
		saved->Quit();
		return;
	}
	saved->Quit();
	entry_ref ref;
	if (get_ref_for_path((scratch.Path() / "bench.frm").c_str(), &ref) != B_OK) {
		state.SkipWithError("no entry for the form file");
		return;
	}
	for (auto _ : state) {
		MoveWindow* window = NULL;
		if (OpenFormWindow(&ref, &window) != B_OK) {
			state.SkipWithError("the form file could not be read");
			break;
		}
		// Deleting the window is no part of opening it.
		state.PauseTiming();
		window->Quit();
		state.ResumeTiming();
	}
	Report(state);
}

}

BENCHMARK(SaveForm)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenForm)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
