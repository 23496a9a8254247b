// Refilling the property list: archiving the target, listing its fields,
// finding their editors and making the rows. Every edit pays for one, so it has
// to stay well under a frame. Run for a 40-field view, and for the window and
// the last button of a 1,000-button form.
//
// Nothing is shown and this thread keeps both windows locked, so each refill
// happens inline.
#include "ButtonForm.h"

#include <Globals.h>
#include <InspectorWindow.h>
#include <MoveWindow.h>

#include <ListView.h>
#include <Message.h>
#include <View.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

// The inspector shows itself; on the headless screen it needs no application.
extern "C" const char* const vorlane_display = "headless";

namespace {

// A view whose shallow archive has 40 fields: the view's own and more.
class FortyFieldView : public BView {
public:
	FortyFieldView() : BView(BRect(10, 10, 110, 40), "wide", B_FOLLOW_NONE, B_WILL_DRAW) {}

	status_t Archive(BMessage* archive, bool deep) const override
	{
		status_t status = BView::Archive(archive, deep);
		for (int32 index = archive->CountNames(B_ANY_TYPE); status == B_OK && index < 40;
				index++) {
			char name[32];
			snprintf(name, sizeof(name), "field%d", static_cast<int>(index));
			status = archive->AddInt32(name, index);
		}
		return status;
	}
};


// A form of count buttons, and the inspector that it makes, locked.
MoveWindow*
FormOf(int64 count)
{
	MoveWindow* window = ButtonForm(count);
	inspector.load()->Lock();
	return window;
}


void
Refresh(benchmark::State& state, MoveWindow* window, BArchivable* target)
{
	InspectorWindow* current = inspector;
	current->SetTarget(target);
	BListView* list = dynamic_cast<BListView*>(current->FindView("Properties"));
	for (auto _ : state)
		current->RefreshProperties();
	state.counters["rows"] = list->CountItems();
	current->SetTarget(NULL);
	current->Unlock();
	window->Quit();
}


void
BM_RefreshViewWith40Fields(benchmark::State& state)
{
	MoveWindow* window = FormOf(0);
	FortyFieldView* view = new FortyFieldView;
	window->AddChild(view);
	window->SetTarget(view);
	Refresh(state, window, view);
}
BENCHMARK(BM_RefreshViewWith40Fields);


void
BM_RefreshWindowOfAForm(benchmark::State& state)
{
	MoveWindow* window = FormOf(state.range(0));
	window->SetTarget(window);
	Refresh(state, window, window);
}
BENCHMARK(BM_RefreshWindowOfAForm)->Arg(1000);


// The last view of the form: finding it still there walks the whole form.
void
BM_RefreshViewOfAForm(benchmark::State& state)
{
	MoveWindow* window = FormOf(state.range(0));
	BView* last = window->FindView(("BButton" + std::to_string(state.range(0))).c_str());
	window->SetTarget(last);
	Refresh(state, window, last);
}
BENCHMARK(BM_RefreshViewOfAForm)->Arg(1000);

}
