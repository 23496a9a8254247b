// The toolbar and a design window take each other's locks in both orders: a
// placement resets the palette from the design window's thread while that window
// is locked, and a save locks the design window from the toolbar's thread while
// the toolbar is locked. Many of both at once must never leave the two waiting on
// each other. The inspector joins them: the design window tells it of every
// selection and change while locked, and the inspector locks the design window
// to list and to apply edits, from its own thread and from others.
#include "DesignerHarness.h"

#include <CProperty.h>
#include <InspectorWindow.h>
#include <PropertyItem.h>
#include <PropertyTextView.h>
#include <ValueEditors.h>
#include <VorlaneOpenToolsAPI.h>

#include <ListView.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

using namespace scenario;

namespace {

// Handled in the toolbar's thread as a save is: the design window locked and
// archived deep while the toolbar holds its own lock.
const uint32 kSaveByLock = 'tsav';

const int kRounds = 120;
const int kLeastSaves = 120;
// Generous: a round takes well under a second even on a loaded machine.
const auto kDeadline = std::chrono::minutes(3);

class SaveByLock : public VorlaneMessageHandlerPlugin {
public:
	bool MessageReceived(BMessage* message) override
	{
		if (message->what != kSaveByLock)
			return true;
		bool archived = false;
		ToolbarWindow* palette = toolbar;
		const bool toolbarLocked = palette != NULL && palette->IsLocked();
		MoveWindow* window = movewindow;
		if (window != NULL && window->Lock()) {
			BMessage archive;
			archived = window->Archive(&archive, true) == B_OK;
			window->Unlock();
		}
		std::lock_guard<std::mutex> guard(fMutex);
		fSaves++;
		if (archived && toolbarLocked)
			fArchived++;
		fChanged.notify_all();
		return false;
	}

	// Posts one save to the toolbar and waits until it has run.
	void SaveOnce()
	{
		std::unique_lock<std::mutex> guard(fMutex);
		const int before = fSaves;
		toolbar.load()->PostMessage(kSaveByLock);
		fChanged.wait(guard, [&] { return fSaves > before; });
	}

	int Saves()
	{
		std::lock_guard<std::mutex> guard(fMutex);
		return fSaves;
	}

	int Archived()
	{
		std::lock_guard<std::mutex> guard(fMutex);
		return fArchived;
	}

private:
	std::mutex fMutex;
	std::condition_variable fChanged;
	int fSaves = 0;
	int fArchived = 0;
};

// Registered while the test program loads, as an add-on's plug-in is.
SaveByLock* const sSaver = [] {
	SaveByLock* saver = new SaveByLock;
	VorlaneOpenToolsAPI::Instance()->RegisterHandlerPluggin(kToolbarWindowKind, saver);
	return saver;
}();

// Handled in the inspector's thread as a user's in-place edit is: the "_label"
// row's field opened, given a text and applied.
const uint32 kEditInPlace = 'tedt';

class EditInPlace : public VorlaneMessageHandlerPlugin {
public:
	bool MessageReceived(BMessage* message) override
	{
		if (message->what != kEditInPlace)
			return true;
		InspectorWindow* window = inspector;
		BListView* list = window != NULL
			? dynamic_cast<BListView*>(window->FindView("Properties")) : NULL;
		for (int32 index = 0; list != NULL && index < list->CountItems(); index++) {
			PropertyItem* row = dynamic_cast<PropertyItem*>(list->ItemAt(index));
			if (strcmp(row->Property()->Name(), "_label") != 0)
				continue;
			BRect cell = list->ItemFrame(index);
			cell.left += window->GetNameWidth();
			row->Editor()->Edit(row->Archive(), row->Property(), list, cell);
			CPropertyTextView* field
				= dynamic_cast<CPropertyTextView*>(list->FindView("Default_Editor"));
			field->SetText(message->GetString("text", ""));
			field->Done();
			break;
		}
		std::lock_guard<std::mutex> guard(fMutex);
		fEdits++;
		fChanged.notify_all();
		return false;
	}

	// Posts one edit to the inspector and waits until it has run.
	void EditOnce(const char* text)
	{
		std::unique_lock<std::mutex> guard(fMutex);
		const int before = fEdits;
		BMessage edit(kEditInPlace);
		edit.AddString("text", text);
		inspector.load()->PostMessage(&edit);
		fChanged.wait(guard, [&] { return fEdits > before; });
	}

private:
	std::mutex fMutex;
	std::condition_variable fChanged;
	int fEdits = 0;
};

EditInPlace* const sInPlace = [] {
	EditInPlace* editor = new EditInPlace;
	VorlaneOpenToolsAPI::Instance()->RegisterHandlerPluggin(kInspectorWindowKind, editor);
	return editor;
}();

// Ends the test program with a clear message when the work it watches has not
// finished by the deadline: threads caught in a deadlock cannot be woken.
class Watchdog {
public:
	explicit Watchdog(const char* what)
		:
		fThread([this, what] {
			std::unique_lock<std::mutex> guard(fMutex);
			if (!fChanged.wait_for(guard, kDeadline, [this] { return fDone; })) {
				fprintf(stderr, "DEADLOCK: %s did not finish within %d seconds\n", what,
					static_cast<int>(std::chrono::seconds(kDeadline).count()));
				fflush(stderr);
				std::_Exit(EXIT_FAILURE);
			}
		})
	{
	}

	~Watchdog()
	{
		{
			std::lock_guard<std::mutex> guard(fMutex);
			fDone = true;
		}
		fChanged.notify_all();
		fThread.join();
	}

private:
	std::mutex fMutex;
	std::condition_variable fChanged;
	bool fDone = false;
	std::thread fThread;
};

}


// The user's side: the button component chosen, placed with a click into the
// form, dragged a little, and deleted every other round.
class LockOrder : public DesignerTest {
protected:
	void SetUp() override
	{
		DesignerTest::SetUp();
		fPaletteButton = PaletteButton("Button.ini");
		ASSERT_NE(fPaletteButton, nullptr);
		BAutolock lock(toolbar);
		fPaletteButton->Message()->FindPointer("Component", &fComponent);
		ASSERT_NE(fComponent, nullptr);
	}

	// Whether the round placed a button.
	bool WorkOneRound(int round)
	{
		// What the palette button sends when it is clicked.
		BMessage choose(kComponentCommand);
		choose.AddPointer("Component", fComponent);
		choose.AddPointer("source", fPaletteButton);
		toolbar.load()->PostMessage(&choose);
		EXPECT_TRUE(RoundTrip(toolbar));

		const BPoint where(40 + (round % 5) * 35, 40 + (round % 4) * 35);
		const BPoint screen = OnScreen(where);
		input::Click(screen.x, screen.y);
		EXPECT_TRUE(RoundTrip(form));

		// Another thread may rebuild the view at any moment: where to press is
		// taken while the form is locked, and the drag moves whatever is there.
		BPoint centre;
		{
			BAutolock lock(form);
			BView* view = dynamic_cast<BView*>(form->Target());
			if (view == NULL || strncmp(view->Name(), "BButton", 7) != 0)
				return false;
			const BRect frame = view->ConvertToScreen(view->Bounds());
			centre = BPoint((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2);
		}
		input::MouseTo(centre);
		input::Press();
		input::MouseTo(centre + BPoint(1, 1));
		input::MouseSteps(centre + BPoint(7, 4), 2);
		input::Release();
		EXPECT_TRUE(RoundTrip(form));

		if (round % 2 == 1) {
			EXPECT_TRUE(input::Key("Delete"));
			EXPECT_TRUE(RoundTrip(form));
		}
		return true;
	}

	// The palette is back in selection mode, also after a reset posted while a
	// save held the toolbar.
	void ExpectSelectionMode()
	{
		ASSERT_TRUE(RoundTrip(toolbar));
		EXPECT_EQ(toolbar.load()->CurrentComponent(), nullptr);
		EXPECT_EQ(ValueOf(PaletteButton("NoComponentButton")), 1);
		EXPECT_EQ(ValueOf(fPaletteButton), 0);
	}

	BControl* fPaletteButton = nullptr;
	void* fComponent = nullptr;
};


TEST_F(LockOrder, PlacementsDragsAndSavesByLockNeverWaitOnEachOther)
{
	Watchdog watchdog("placing, dragging and saving by lock from two threads");
	std::atomic<bool> placing{true};
	std::thread saving([&] {
		while (placing.load() || sSaver->Saves() < kLeastSaves)
			sSaver->SaveOnce();
	});

	int placed = 0;
	for (int round = 0; round < kRounds; round++)
		placed += WorkOneRound(round) ? 1 : 0;
	placing = false;
	saving.join();

	EXPECT_EQ(placed, kRounds);
	EXPECT_GE(sSaver->Saves(), kLeastSaves);
	EXPECT_EQ(sSaver->Archived(), sSaver->Saves());
	ExpectSelectionMode();
}


TEST_F(LockOrder, PlacementsDragsEditsAndSavesNeverWaitOnEachOther)
{
	ASSERT_NE(inspector, nullptr);
	Watchdog watchdog("placing, dragging, editing and saving from four threads");
	std::atomic<bool> placing{true};
	std::thread saving([&] {
		while (placing.load() || sSaver->Saves() < kLeastSaves)
			sSaver->SaveOnce();
	});
	// In place in the inspector's thread, and from a thread of its own as an
	// editor's dialog applies its result: on whatever is selected then, which
	// the form's thread may be deleting meanwhile.
	std::atomic<int> edits{0};
	std::thread editing([&] {
		CStringEditor labels;
		while (placing.load() || edits.load() < kLeastSaves) {
			const int count = edits.fetch_add(1);
			const std::string text = (count % 2 == 0 ? "InPlace" : "Dialog")
				+ std::to_string(count);
			if (count % 2 == 0) {
				sInPlace->EditOnce(text.c_str());
				continue;
			}
			BArchivable* selected = NULL;
			{
				BAutolock lock(form);
				selected = form->Target();
			}
			if (selected == NULL || selected == form)
				continue;
			CProperty property(form, selected, "_label", 0, B_STRING_TYPE);
			labels.Edited(&property, text.c_str());
		}
	});

	int placed = 0;
	for (int round = 0; round < kRounds; round++)
		placed += WorkOneRound(round) ? 1 : 0;
	placing = false;
	saving.join();
	editing.join();

	EXPECT_EQ(placed, kRounds);
	EXPECT_GE(sSaver->Saves(), kLeastSaves);
	EXPECT_EQ(sSaver->Archived(), sSaver->Saves());
	EXPECT_GE(edits.load(), kLeastSaves);
	ExpectSelectionMode();

	// Every button left carries a label that one of the edits gave, or its own.
	ASSERT_TRUE(RoundTrip(form));
	ASSERT_TRUE(RoundTrip(inspector));
	BAutolock lock(form);
	std::vector<BView*> pending;
	for (int32 index = 0; index < form->CountChildren(); index++)
		pending.push_back(form->ChildAt(index));
	int buttons = 0;
	while (!pending.empty()) {
		BView* view = pending.back();
		pending.pop_back();
		for (int32 index = 0; index < view->CountChildren(); index++)
			pending.push_back(view->ChildAt(index));
		BButton* button = dynamic_cast<BButton*>(view);
		if (button == NULL)
			continue;
		buttons++;
		const std::string label = button->Label();
		EXPECT_TRUE(label == "Button" || label.rfind("InPlace", 0) == 0
			|| label.rfind("Dialog", 0) == 0) << label;
	}
	EXPECT_GT(buttons, 0);
}
