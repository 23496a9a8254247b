// The history of a form: one undo step (the form rebuilt from a snapshot in its
// window), one change's snapshot, and the memory that 200 steps keep. Targets:
// an undo step of a 1,000-view form under 50 ms, 200 steps of a 100-view form
// under 20 MB. Measured on the button form of the other benchmarks and on the
// mixed form of the save benchmark (boxes holding check boxes and text fields).
//
// The design windows are never shown: this thread holds their locks from their
// construction on, and the inspector's too, so each change refreshes it at once
// here.
#include "ButtonForm.h"
#include "MixedForm.h"

#include <FormHistory.h>
#include <Globals.h>
#include <InspectorWindow.h>
#include <MoveWindow.h>

#include <View.h>

#include <benchmark/benchmark.h>

#include <malloc.h>


// Never a window on the desktop, whatever the environment says: the library
// reads this as it loads.
extern "C" const char* const vorlane_display = "headless";

namespace {



MoveWindow*
FormOf(bool mixed, int64_t count)
{
	MoveWindow* window = mixed ? MixedForm(count) : ButtonForm(count);
	window->ForgetHistory();
	InspectorWindow* current = inspector;
	if (!current->IsLocked())
		current->Lock();
	return window;
}


// One change: a top-level view of the form moved by a pixel, as a nudge does.
// The handles, which come first among the window's children, are left out.
void
Change(MoveWindow* window, int64_t index)
{
	const int32 views = window->CountChildren() - MoveWindow::kHandleCount;
	BView* view = window->ChildAt(MoveWindow::kHandleCount + static_cast<int32>(index % views));
	view->MoveBy(1, 0);
	window->FormChanged();
}


size_t
HeapInUse()
{
	return mallinfo2().uordblks;
}


void
UndoStep(benchmark::State& state, bool mixed)
{
	MoveWindow* window = FormOf(mixed, state.range(0));
	Change(window, 0);
	for (auto _ : state) {
		window->Undo();
		state.PauseTiming();
		window->Redo();
		state.ResumeTiming();
	}
	window->Quit();
}


void
BM_UndoStepOfButtonForm(benchmark::State& state)
{
	UndoStep(state, false);
}
BENCHMARK(BM_UndoStepOfButtonForm)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);


void
BM_UndoStepOfMixedForm(benchmark::State& state)
{
	UndoStep(state, true);
}
BENCHMARK(BM_UndoStepOfMixedForm)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);


// What every change costs besides itself: the form archived and compared.
void
BM_SnapshotOfAChange(benchmark::State& state)
{
	MoveWindow* window = FormOf(true, state.range(0));
	int64_t changes = 0;
	for (auto _ : state)
		Change(window, changes++);
	window->Quit();
}
BENCHMARK(BM_SnapshotOfAChange)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);


void
HistoryOf200Steps(benchmark::State& state, bool mixed)
{
	for (auto _ : state) {
		MoveWindow* window = FormOf(mixed, state.range(0));
		const size_t before = HeapInUse();
		for (int64_t step = 0; step < FormHistory::kStepLimit; step++)
			Change(window, step);
		state.counters["heap_MB"] = static_cast<double>(HeapInUse() - before) / (1 << 20);
		state.counters["history_MB"]
			= static_cast<double>(window->History().MemoryUse()) / (1 << 20);
		state.counters["states"] = static_cast<double>(window->History().CountStates());
		window->Quit();
	}
}


void
BM_HistoryOf200StepsOfButtonForm(benchmark::State& state)
{
	HistoryOf200Steps(state, false);
}
BENCHMARK(BM_HistoryOf200StepsOfButtonForm)->Arg(100)->Iterations(1)
	->Unit(benchmark::kMillisecond);


void
BM_HistoryOf200StepsOfMixedForm(benchmark::State& state)
{
	HistoryOf200Steps(state, true);
}
BENCHMARK(BM_HistoryOf200StepsOfMixedForm)->Arg(100)->Arg(1000)->Iterations(1)
	->Unit(benchmark::kMillisecond);

}
