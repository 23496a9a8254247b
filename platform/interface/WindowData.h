// What a window keeps: its record in the display server, its views and the
// state of its input, and its backing store with the parts waiting to be drawn.
#ifndef VORLANE_INTERFACE_WINDOW_DATA_H
#define VORLANE_INTERFACE_WINDOW_DATA_H

#include <MessageRunner.h>
#include <Window.h>

#include "interface/Drawing.h"
#include "interface/ViewData.h"
#include "interface/ViewHandle.h"
#include "server/ServerWindow.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace vorlane {

// Private messages of the window kit.
enum : uint32 {
	// Wakes the window's thread to draw what another thread invalidated.
	kUpdateMessage = '_vUP',
	// A round trip: the reply says that everything sent before was handled.
	kSyncMessage = '_vSY'
};

struct RegionDeleter {
	void operator()(cairo_region_t* region) const { cairo_region_destroy(region); }
};
using RegionPtr = std::unique_ptr<cairo_region_t, RegionDeleter>;

}

struct BWindow::Data {
	std::shared_ptr<vorlane::server::ServerWindow> record;
	BView* top = nullptr;

	std::string title;
	window_look look = B_TITLED_WINDOW_LOOK;
	window_feel feel = B_NORMAL_WINDOW_FEEL;
	uint32 flags = 0;
	uint32 workspaces = B_CURRENT_WORKSPACE;
	float minWidth = 0;
	float maxWidth = 32768;
	float minHeight = 0;
	float maxHeight = 32768;
	float zoomWidth = 32768;
	float zoomHeight = 32768;
	BRect unzoomedFrame;
	bool zoomed = false;
	int32 showLevel = 1;
	// The first Show has started the thread.
	bool started = false;
	bool minimized = false;

	vorlane::ViewHandle focus;
	vorlane::ViewHandle lastMouseMoved;
	// From a press to its release, the view that got the press (the top view
	// for the bare window) gets the pointer. The press stays with the window
	// when its view goes away.
	bool captured = false;
	vorlane::ViewHandle capture;
	bool captureInside = false;
	// A mouse-moved message posted again, after the view it left heard of it.
	const BMessage* reentry = nullptr;
	// The message being handled is a round trip, which is no activity.
	bool handlingSync = false;
	// Views with an event mask; those that have left the window read empty
	// until they are dropped, as input next looks for these views.
	std::vector<vorlane::ViewHandle> eventMaskViews;

	vorlane::ViewHandle defaultButton;
	vorlane::ViewHandle keyMenuBar;

	struct Shortcut {
		uint32 key;
		uint32 modifiers;
		std::unique_ptr<BMessage> message;
		// Invalid: the focus view, or the window when there is none.
		BMessenger target;
	};
	std::vector<Shortcut> shortcuts;

	bigtime_t pulseRate = 500000;
	int32 pulseViews = 0;
	std::unique_ptr<BMessageRunner> pulse;

	// The backing store and the part of the window (window coordinates) it holds:
	// at most a screen's worth, following what the screen shows of the window.
	// The store is made when it is first drawn into, the region of the parts
	// waiting to be drawn when the first is: a window that never draws never
	// opens the drawing library.
	vorlane::SurfacePtr backing;
	vorlane::PixelRect backingArea;
	vorlane::RegionPtr dirty;
	// Drawn outside an update and not yet presented, window coordinates.
	BRect drawnOutside;
	int32 updatesDisabled = 0;
	std::atomic<bool> updateRequested{false};
	// Changes whenever a view moves, resizes, hides or the backing store is
	// replaced; views' cached contexts are stale then.
	uint64 geometrySerial = 1;
	cairo_t* passContext = nullptr;
	const BView* passView = nullptr;

	// The view that gets the pointer until the release; NULL when no press is held.
	BView* CaptureView() const
	{
		if (!captured)
			return nullptr;
		BView* view = capture.Get();
		return view != nullptr ? view : top;
	}
	// NULL lets go of the pointer.
	void SetCapture(BView* view)
	{
		captured = view != nullptr;
		capture = vorlane::ViewHandle(view);
	}
};

namespace vorlane {

struct WindowAccess {
	static BWindow::Data& Of(BWindow* window) { return *window->fData; }
	static const BWindow::Data& Of(const BWindow* window) { return *window->fData; }
	static std::shared_ptr<server::ServerWindow> Record(const BWindow* window)
	{
		return window->fData->record;
	}

	// The backing store, made when it is missing.
	static cairo_surface_t* Backing(BWindow* window);
	// A new context on the backing store that draws in window coordinates.
	static cairo_t* CreateBackingContext(BWindow* window);
	// Marks a part of the window (window coordinates) to be drawn.
	static void Invalidate(BWindow* window, const PixelRect& rect);
	static void GeometryChanged(BWindow* window);
	static void DrewOutside(BWindow* window, const PixelRect& rect);
	static void ViewAttached(BWindow* window, BView* view);
	static void ViewDetached(BWindow* window, BView* view);
	static void FlagsChanged(BWindow* window, uint32 oldFlags, uint32 newFlags);
	static void EventMaskChanged(BWindow* window, BView* view);
	static void FocusNext(BWindow* window, bool backward);
	// Takes the window's waiting mouse moves out of its queue and answers the
	// round trips that waited only behind them.
	static void DrainMouseMoves(BWindow* window);
	static bool IsWindowThread(const BWindow* window);

	// Messages handled by any window so far, round trips excepted.
	static uint64 HandledCount();
};

}

#endif
