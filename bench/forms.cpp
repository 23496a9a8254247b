// Saving and opening forms of 10 to 10,000 views: the whole save (archive, form
// file, class files) and the whole open (read, convert, unflatten, rebuild the
// design window). Reported per form and, as "per_view", per view; the cost should
// grow linearly with the form.
#include <Component.h>
#include <FormCommands.h>
#include <MoveWindow.h>

#include <Box.h>
#include <Button.h>
#include <CheckBox.h>
#include <Entry.h>
#include <TextControl.h>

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


// count views: rows of a box holding a check box and a text control, and a
// button beside each box. Never shown, so this thread holds its lock.
MoveWindow*
MakeForm(int64_t count, const fs::path& folder)
{
	LoadCatalogue();
	MoveWindow* window = new MoveWindow(BRect(100, 100, 900, 700));
	for (int64_t made = 0, row = 0; made < count; row++) {
		const float top = (row % 500) * 40;
		BBox* box = new BBox(BRect(10, top, 300, top + 36), ("box" + std::to_string(row)).c_str());
		window->AddChild(box);
		made++;
		if (made < count) {
			box->AddChild(new BCheckBox(BRect(4, 4, 90, 20),
				("check" + std::to_string(row)).c_str(), "Check", NULL));
			made++;
		}
		if (made < count) {
			box->AddChild(new BTextControl(BRect(100, 4, 280, 24),
				("field" + std::to_string(row)).c_str(), "Name", "", NULL));
			made++;
		}
		if (made < count) {
			window->AddChild(new BButton(BRect(310, top, 380, top + 24),
				("button" + std::to_string(row)).c_str(), "OK", NULL));
			made++;
		}
	}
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
