// The process's display server: the screen, the windows in stacking order, the
// active window, the pointer and keyboard state, and the conversion of device
// input into the platform's messages to windows.
//
// Input arrives from a device (the SDL backend, or the virtual input driver on
// the headless screen) as pointer moves, button changes and keys in screen
// coordinates. The server picks the window: the one that got the press while a
// button is held (the pointer is captured from press to release), the topmost
// one under the pointer otherwise, the active one for keys. A window blocked by
// a modal window gets no input. It then posts mouse messages with "when",
// "screen_where", "where" (window coordinates), "buttons", "modifiers" and, on
// a press, "clicks"; the window picks the view and fills in view coordinates.
//
// Everything here is safe to call from any thread; the server never waits for a
// window's lock, so a window that holds its lock in a polling loop can still be
// sent input.
#ifndef VORLANE_SERVER_DISPLAY_SERVER_H
#define VORLANE_SERVER_DISPLAY_SERVER_H

#include "server/Keymap.h"
#include "server/ServerWindow.h"

#include <GraphicsDefs.h>
#include <Point.h>
#include <Rect.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace vorlane::server {

class Backend;

class DisplayServer {
public:
	// Made on first use, or when the library loads if the displays to try
	// (BackendChoice.h) include SDL, which must claim the main thread before
	// BApplication::Run. Ends the process, saying why on standard error, when
	// none of them starts. Lives until the process ends: window threads may
	// outlive static destruction.
	static DisplayServer& Default();

	const char* BackendName() const;
	BRect ScreenFrame() const;
	rgb_color DesktopColor() const;
	void SetDesktopColor(rgb_color color);

	// Windows. A new window is hidden.
	std::shared_ptr<ServerWindow> AddWindow(BWindow* window, const BMessenger& messenger,
		const WindowSettings& settings);
	void RemoveWindow(const std::shared_ptr<ServerWindow>& window);
	void SetShown(const std::shared_ptr<ServerWindow>& window, bool shown);
	void SetFrame(const std::shared_ptr<ServerWindow>& window, BRect frame);
	void SetSettings(const std::shared_ptr<ServerWindow>& window, const WindowSettings& settings);
	WindowSettings Settings(const ServerWindow& window) const;
	BRect Frame(const ServerWindow& window) const;

	void Activate(const std::shared_ptr<ServerWindow>& window, bool active);
	bool IsActive(const ServerWindow& window) const;
	bool IsFront(const ServerWindow& window) const;
	// Raises the window to the top of its layer.
	void BringToFront(const std::shared_ptr<ServerWindow>& window);

	// Copies the dirty part (window coordinates) of the window's backing store,
	// whose top left pixel is origin in window coordinates, into what it shows.
	void Present(const std::shared_ptr<ServerWindow>& window, cairo_surface_t* backingStore,
		BPoint origin, BRect dirty);

	// The outline of BView::BeginRectTracking, in screen coordinates as it was
	// when tracking began; it moves with the pointer from there.
	void BeginRectTracking(const std::shared_ptr<ServerWindow>& window, BRect rect, uint32 style);
	void EndRectTracking(const std::shared_ptr<ServerWindow>& window);
	// The outline where it is now; false when none is shown.
	bool TrackingOutline(BRect* outline) const;

	// The application's clipboard text, for the desktop's clipboard.
	void SetClipboardText(const std::string& text);

	// Pointer and keyboard state, as GetMouse() and modifiers() read it.
	void GetPointer(BPoint* where, uint32* buttons) const;
	uint32 Modifiers() const;

	// Device input. A window hint names the window that a native window system
	// says the event is in; the headless screen finds it from the coordinates.
	// A first click is a press that a native window system activated its window
	// for just before it arrived: it counts as a click into an inactive window.
	void MouseMoved(BPoint screenWhere, const std::shared_ptr<ServerWindow>& hint = nullptr);
	void SetButtons(uint32 buttons, const std::shared_ptr<ServerWindow>& hint = nullptr,
		bool firstClick = false);
	void Wheel(float deltaX, float deltaY);
	void Key(bool down, const KeyStroke& key, uint32 modifiers, int32 repeat = 0);
	void SetModifiers(uint32 modifiers);

	// Moves or resizes a window as its user did through the native window
	// system, and tells the window.
	void UserMoved(const std::shared_ptr<ServerWindow>& window, BPoint leftTop);
	void UserResized(const std::shared_ptr<ServerWindow>& window, float width, float height);
	void UserClosed(const std::shared_ptr<ServerWindow>& window);

	// Windows bottom first, shown or not.
	std::vector<std::shared_ptr<ServerWindow>> Windows() const;
	// The shown window with that title, topmost first; NULL when there is none.
	BWindow* FindWindow(const char* title) const;

	// The screen as it looks: desktop, windows with their borders and tabs, the
	// tracking outline. Or one window's content, as much of it as its backing
	// store holds (all of it unless the window is larger than the screen).
	SurfacePtr ComposeScreen() const;
	SurfacePtr ComposeWindow(const ServerWindow& window) const;

private:
	enum class Zone { kNone, kContent, kTab, kClose, kZoom, kBorder, kResize };
	enum class Grab { kNone, kMove, kResize, kClose, kZoom };

	// What the handling of the pointer keeps from one event to the next.
	struct PointerState {
		BPoint where;
		uint32 buttons = 0;

		// From a press to its release: a press on content captures the pointer
		// for its window; a press on a decoration grabs that window, whose tab
		// or border the pointer then drags, or whose box the release clicks.
		struct Press {
			std::shared_ptr<ServerWindow> capture;
			Grab grab = Grab::kNone;
			std::shared_ptr<ServerWindow> grabbed;
			BPoint grabStart;
			BRect grabFrame;
		} press;

		// The window whose views heard of the pointer last.
		std::shared_ptr<ServerWindow> underPointer;

		// The last press on content, which the next one may repeat.
		struct Clicks {
			bigtime_t when = 0;
			BPoint where;
			uint32 buttons = 0;
			const ServerWindow* window = nullptr;
			int32 count = 0;

			// The clicks that a press counts: one more than the last when it is
			// soon after it, near it, with the same buttons and on the same window.
			int32 Count(const ServerWindow& pressed, uint32 pressedButtons, BPoint at);
		} clicks;

		// Lets go of a window that is hidden or gone: a press or grab of it ends,
		// and its views no longer hear of the pointer.
		void Forget(const ServerWindow& window);
	};

	explicit DisplayServer(std::unique_ptr<Backend> backend);

	// All with fMutex held.
	std::shared_ptr<ServerWindow> WindowAtLocked(BPoint where, Zone* zone) const;
	std::shared_ptr<ServerWindow> BlockerLocked(const ServerWindow& window) const;
	void ActivateLocked(const std::shared_ptr<ServerWindow>& window);
	void DeactivateLocked(const ServerWindow& window);
	void RaiseLocked(const std::shared_ptr<ServerWindow>& window);
	void ForgetLocked(const ServerWindow& window);
	void PostMouseLocked(const ServerWindow& window, uint32 what, int32 clicks);
	void PostWindowMovedLocked(const ServerWindow& window);
	void PostWindowResizedLocked(const ServerWindow& window);
	bool CanFocusLocked(const ServerWindow& window) const;
	BRect OutlineLocked() const;

	// The steps of pointer input, in the order they are tried: each returns
	// whether it has handled the event, and the next is tried only when not.
	bool ChangeButtonsOfPressLocked(uint32 oldButtons);
	bool ReleaseGrabLocked();
	bool ReleaseLocked();
	bool PressOnNothingLocked(const std::shared_ptr<ServerWindow>& window);
	bool PressOnDecorationLocked(const std::shared_ptr<ServerWindow>& window, Zone zone);
	void PressOnContentLocked(const std::shared_ptr<ServerWindow>& window, bool firstClick);
	bool DragGrabbedLocked();
	bool LeaveLocked(const std::shared_ptr<ServerWindow>& target);
	void MoveLocked(const std::shared_ptr<ServerWindow>& target);
	std::shared_ptr<ServerWindow> MoveTargetLocked(const std::shared_ptr<ServerWindow>& hint) const;

	std::unique_ptr<Backend> fBackend;

	mutable std::mutex fMutex;
	rgb_color fDesktopColor;
	std::vector<std::shared_ptr<ServerWindow>> fWindows;
	std::shared_ptr<ServerWindow> fActive;

	PointerState fPointer;
	uint32 fModifiers = 0;

	std::shared_ptr<ServerWindow> fTracking;
	BRect fTrackRect;
	BPoint fTrackStart;
	uint32 fTrackStyle = 0;
};

}

#endif
