// The toolbar and a design window take each other's locks in both orders: a
// placement resets the palette from the design window's thread while that window
// is locked, and a save locks the design window from the toolbar's thread while
// the toolbar is locked. Many of both at once must never leave the two waiting on
// each other.
#include "DesignerHarness.h"

#include <VorlaneOpenToolsAPI.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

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
		const bool toolbarLocked = toolbar != NULL && toolbar->IsLocked();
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
		toolbar->PostMessage(kSaveByLock);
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


TEST_F(DesignerTest, PlacementsDragsAndSavesByLockNeverWaitOnEachOther)
{
	BControl* paletteButton = PaletteButton("Button.ini");
	ASSERT_NE(paletteButton, nullptr);
	void* component = NULL;
	{
		BAutolock lock(toolbar);
		paletteButton->Message()->FindPointer("Component", &component);
	}
	ASSERT_NE(component, nullptr);

	Watchdog watchdog("placing, dragging and saving by lock from two threads");
	std::atomic<bool> placing{true};
	std::thread saving([&] {
		while (placing.load() || sSaver->Saves() < kLeastSaves)
			sSaver->SaveOnce();
	});

	int placed = 0;
	for (int round = 0; round < kRounds; round++) {
		// What the palette button sends when it is clicked.
		BMessage choose(kComponentCommand);
		choose.AddPointer("Component", component);
		choose.AddPointer("source", paletteButton);
		toolbar->PostMessage(&choose);
		ASSERT_TRUE(RoundTrip(toolbar));

		const BPoint where(40 + (round % 5) * 35, 40 + (round % 4) * 35);
		const BPoint screen = OnScreen(where);
		input::Click(screen.x, screen.y);
		ASSERT_TRUE(RoundTrip(form));

		BView* view = NULL;
		{
			BAutolock lock(form);
			view = dynamic_cast<BView*>(form->Target());
			if (view == NULL || strncmp(view->Name(), "BButton", 7) != 0)
				continue;
		}
		placed++;
		const BPoint centre = CentreOnScreen(view);
		input::MouseTo(centre);
		input::Press();
		input::MouseTo(centre + BPoint(1, 1));
		input::MouseSteps(centre + BPoint(7, 4), 2);
		input::Release();
		ASSERT_TRUE(RoundTrip(form));

		if (round % 2 == 1) {
			ASSERT_TRUE(input::Key("Delete"));
			ASSERT_TRUE(RoundTrip(form));
		}
	}
	placing = false;
	saving.join();

	EXPECT_EQ(placed, kRounds);
	EXPECT_GE(sSaver->Saves(), kLeastSaves);
	EXPECT_EQ(sSaver->Archived(), sSaver->Saves());
	// A reset posted while a save held the toolbar has been handled by now.
	ASSERT_TRUE(RoundTrip(toolbar));
	EXPECT_EQ(toolbar->CurrentComponent(), nullptr);
	EXPECT_EQ(ValueOf(PaletteButton("NoComponentButton")), 1);
	EXPECT_EQ(ValueOf(paletteButton), 0);
}
