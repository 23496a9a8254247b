// The SDL display: one native window per shown BWindow, at the window's screen
// position and content size, showing what the window last presented. A window's
// frame is its content area whatever the window manager puts around it; the
// looks that the window manager does not draw (the bordered one) draw their
// border themselves, around the content.
//
// Every SDL call is made on the main thread, which the backend claims for its
// event loop. The display server tells the backend of changes from any thread
// with its lock held; the backend only notes them and wakes the loop with a user
// event, and the loop then reads the server's state and brings SDL in line.
#include "server/Backend.h"

#include "app/MainThread.h"
#include "server/Decorator.h"
#include "server/DisplayServer.h"
#include "support/SaturatingCast.h"

#include <AppDefs.h>
#include <Application.h>
#include <InterfaceDefs.h>
#include <View.h>

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <string>

namespace vorlane::server {

namespace {

// A press this soon after its window got the focus is the press that gave it.
constexpr Uint32 kFocusClickTicks = 50;
// The widest and tallest native window.
constexpr int kLargestWindow = 16384;

// SDL takes ints; a frame from an archive may hold any float.
int Pixel(float coordinate)
{
	return SaturatingCast<int>(coordinate);
}

// The pixels that a width or height covers, as IntegerWidth() + 1, at most a
// native window's.
int PixelCount(float length)
{
	return std::clamp(SaturatingCast<int>(std::ceil(length)), 0, kLargestWindow - 1) + 1;
}

struct Size {
	int width = 0;
	int height = 0;

	bool operator==(const Size&) const = default;
};

struct NativeWindow {
	SDL_Window* window = nullptr;
	SDL_Renderer* renderer = nullptr;
	SDL_Texture* texture = nullptr;
	// Where the texture's top left pixel is in the window.
	int textureLeft = 0;
	int textureTop = 0;
	int textureWidth = 0;
	int textureHeight = 0;
	// The content area on the screen, and the border drawn around it here.
	BRect frame;
	float border = 0;
	// The size limits SDL was given last: SDL 2 on X11 raises the window each
	// time they are set, above the window just activated too.
	Size minimumSize;
	Size maximumSize;
	std::string title;
	bool shown = false;
	// Shown, and the window manager has not yet put its decoration around it.
	bool placing = false;
	// When the window manager last gave the window the focus while another one
	// was active, and whether no press has come since.
	Uint32 focusTime = 0;
	bool focusPending = false;

	BRect Outer() const { return frame.InsetByCopy(-border, -border); }
};

bool DecoratedByWindowManager(const WindowSettings& settings)
{
	return settings.look != B_BORDERED_WINDOW_LOOK && settings.look != B_NO_BORDER_WINDOW_LOOK;
}

// The border drawn here around the content of a look that the window manager
// leaves bare.
float OwnBorder(const WindowSettings& settings)
{
	if (DecoratedByWindowManager(settings))
		return 0;
	const Decoration decoration = DecorationFor(settings);
	return decoration.content.left - decoration.outer.left;
}

uint32 ModifiersOf(Uint16 sdl)
{
	uint32 modifiers = 0;
	if ((sdl & KMOD_LSHIFT) != 0)
		modifiers |= B_SHIFT_KEY | B_LEFT_SHIFT_KEY;
	if ((sdl & KMOD_RSHIFT) != 0)
		modifiers |= B_SHIFT_KEY | B_RIGHT_SHIFT_KEY;
	// Ctrl and Alt are both the Command key.
	if ((sdl & (KMOD_LCTRL | KMOD_LALT)) != 0)
		modifiers |= B_COMMAND_KEY | B_LEFT_COMMAND_KEY;
	if ((sdl & (KMOD_RCTRL | KMOD_RALT)) != 0)
		modifiers |= B_COMMAND_KEY | B_RIGHT_COMMAND_KEY;
	if ((sdl & KMOD_LGUI) != 0)
		modifiers |= B_OPTION_KEY | B_LEFT_OPTION_KEY;
	if ((sdl & KMOD_RGUI) != 0)
		modifiers |= B_OPTION_KEY | B_RIGHT_OPTION_KEY;
	if ((sdl & KMOD_CAPS) != 0)
		modifiers |= B_CAPS_LOCK;
	if ((sdl & KMOD_NUM) != 0)
		modifiers |= B_NUM_LOCK;
	return modifiers;
}

uint32 ButtonOf(Uint8 button)
{
	switch (button) {
		case SDL_BUTTON_LEFT:
			return B_PRIMARY_MOUSE_BUTTON;
		case SDL_BUTTON_RIGHT:
			return B_SECONDARY_MOUSE_BUTTON;
		case SDL_BUTTON_MIDDLE:
			return B_TERTIARY_MOUSE_BUTTON;
	}
	return 0;
}

// The platform's name of a key that does not type a character.
const char* NameOfKey(SDL_Keycode key)
{
	switch (key) {
		case SDLK_LEFT: return "Left";
		case SDLK_RIGHT: return "Right";
		case SDLK_UP: return "Up";
		case SDLK_DOWN: return "Down";
		case SDLK_ESCAPE: return "Escape";
		case SDLK_RETURN: return "Enter";
		case SDLK_KP_ENTER: return "KeypadEnter";
		case SDLK_DELETE: return "Delete";
		case SDLK_BACKSPACE: return "Backspace";
		case SDLK_TAB: return "Tab";
		case SDLK_HOME: return "Home";
		case SDLK_END: return "End";
		case SDLK_PAGEUP: return "PageUp";
		case SDLK_PAGEDOWN: return "PageDown";
		case SDLK_INSERT: return "Insert";
		case SDLK_F1: return "F1";
		case SDLK_F2: return "F2";
		case SDLK_F3: return "F3";
		case SDLK_F4: return "F4";
		case SDLK_F5: return "F5";
		case SDLK_F6: return "F6";
		case SDLK_F7: return "F7";
		case SDLK_F8: return "F8";
		case SDLK_F9: return "F9";
		case SDLK_F10: return "F10";
		case SDLK_F11: return "F11";
		case SDLK_F12: return "F12";
		case SDLK_PRINTSCREEN: return "Print";
		case SDLK_SCROLLLOCK: return "ScrollLock";
		case SDLK_PAUSE: return "Pause";
	}
	return NULL;
}

class SdlBackend : public Backend, public MainThreadOwner {
public:
	SdlBackend(BRect screen, Uint32 wakeEvent)
		:
		fScreen(screen),
		fWakeEvent(wakeEvent)
	{
	}

	const char* Name() const override { return "sdl"; }
	BRect ScreenFrame() const override { return fScreen; }

	void WindowAdded(const std::shared_ptr<ServerWindow>& window) override { Note(fChanged, window); }
	void WindowChanged(const std::shared_ptr<ServerWindow>& window) override { Note(fChanged, window); }
	void WindowActivated(const std::shared_ptr<ServerWindow>& window) override
	{
		Note(fRaised, window);
	}
	void WindowPresented(const std::shared_ptr<ServerWindow>& window) override
	{
		Note(fPresented, window);
	}
	void OverlayChanged(const std::shared_ptr<ServerWindow>& window) override
	{
		Note(fPresented, window);
	}
	void WindowRemoved(const std::shared_ptr<ServerWindow>& window) override
	{
		Note(fRemoved, window);
	}
	void ClipboardChanged(const std::string& text) override
	{
		std::lock_guard<std::mutex> guard(fMutex);
		fClipboard = text;
		fClipboardChanged = true;
		WakeLocked();
	}

	void RunMainLoop() override
	{
		fStopped = false;
		SDL_StartTextInput();
		while (!fStopped) {
			SDL_Event event;
			if (SDL_WaitEvent(&event) == 0)
				break;
			do {
				Handle(event);
			} while (!fStopped && SDL_PollEvent(&event) != 0);
			Apply();
		}
		for (auto& [record, native] : fNatives)
			Destroy(native);
		fNatives.clear();
	}

	void Stop() override
	{
		fStopped = true;
		Wake();
	}

private:
	using Record = std::shared_ptr<ServerWindow>;

	void Note(std::set<Record>& set, const Record& window)
	{
		std::lock_guard<std::mutex> guard(fMutex);
		set.insert(window);
		WakeLocked();
	}

	// With fMutex held: one wake-up for everything noted until Apply runs.
	void WakeLocked()
	{
		if (!fWakePending) {
			fWakePending = true;
			Wake();
		}
	}

	void Wake()
	{
		SDL_Event event = {};
		event.type = fWakeEvent;
		SDL_PushEvent(&event);
	}

	// Brings SDL in line with what the server was told since the last time.
	void Apply()
	{
		std::set<Record> changed, presented, raised, removed;
		std::string clipboard;
		bool clipboardChanged = false;
		{
			std::lock_guard<std::mutex> guard(fMutex);
			changed.swap(fChanged);
			presented.swap(fPresented);
			raised.swap(fRaised);
			removed.swap(fRemoved);
			clipboard.swap(fClipboard);
			std::swap(clipboardChanged, fClipboardChanged);
			fWakePending = false;
		}
		if (clipboardChanged)
			SDL_SetClipboardText(clipboard.c_str());
		DisplayServer& server = DisplayServer::Default();
		for (const Record& record : removed) {
			auto found = fNatives.find(record);
			if (found != fNatives.end()) {
				Destroy(found->second);
				fNatives.erase(found);
			}
			changed.erase(record);
			presented.erase(record);
			raised.erase(record);
		}
		for (const Record& record : changed) {
			const WindowSettings settings = server.Settings(*record);
			const bool shown = IsShown(record);
			Sync(record, settings, shown);
			presented.insert(record);
		}
		for (const Record& record : raised) {
			auto found = fNatives.find(record);
			if (found != fNatives.end() && found->second.shown
				&& (SDL_GetWindowFlags(found->second.window) & SDL_WINDOW_INPUT_FOCUS) == 0)
				SDL_RaiseWindow(found->second.window);
		}
		for (const Record& record : presented)
			Render(record);
	}

	bool IsShown(const Record& record)
	{
		for (const Record& window : DisplayServer::Default().Windows()) {
			if (window == record)
				return window->shown;
		}
		return false;
	}

	void Sync(const Record& record, const WindowSettings& settings, bool shown)
	{
		auto found = fNatives.find(record);
		if (found == fNatives.end()) {
			if (!shown)
				return;
			found = fNatives.emplace(record, Create(settings)).first;
			if (found->second.window == nullptr) {
				fNatives.erase(found);
				return;
			}
		}
		NativeWindow& native = found->second;
		const BRect frame = settings.frame;
		const float borders = 2 * native.border;
		if (native.frame.LeftTop() != frame.LeftTop()) {
			SDL_SetWindowPosition(native.window, Pixel(frame.left - native.border),
				Pixel(frame.top - native.border));
		}
		if (native.frame.Width() != frame.Width() || native.frame.Height() != frame.Height()) {
			SDL_SetWindowSize(native.window, PixelCount(frame.Width() + borders),
				PixelCount(frame.Height() + borders));
		}
		native.frame = frame;
		const Size minimumSize = {PixelCount(settings.minWidth + borders),
			PixelCount(settings.minHeight + borders)};
		if (minimumSize != native.minimumSize) {
			SDL_SetWindowMinimumSize(native.window, minimumSize.width, minimumSize.height);
			native.minimumSize = minimumSize;
		}
		const Size maximumSize = {PixelCount(settings.maxWidth + borders),
			PixelCount(settings.maxHeight + borders)};
		if (maximumSize != native.maximumSize) {
			SDL_SetWindowMaximumSize(native.window, maximumSize.width, maximumSize.height);
			native.maximumSize = maximumSize;
		}
		if (native.title != settings.title) {
			SDL_SetWindowTitle(native.window, settings.title.c_str());
			native.title = settings.title;
		}
		if (shown != native.shown) {
			const bool avoidFocus = (settings.flags & B_AVOID_FOCUS) != 0;
			SDL_SetHint(SDL_HINT_WINDOW_NO_ACTIVATION_WHEN_SHOWN, avoidFocus ? "1" : "0");
			if (shown)
				SDL_ShowWindow(native.window);
			else
				SDL_HideWindow(native.window);
			native.shown = shown;
			native.placing = shown && DecoratedByWindowManager(settings);
		}
	}

	NativeWindow Create(const WindowSettings& settings)
	{
		NativeWindow native;
		Uint32 flags = SDL_WINDOW_HIDDEN;
		if (!DecoratedByWindowManager(settings))
			flags |= SDL_WINDOW_BORDERLESS;
		if ((settings.flags & B_NOT_RESIZABLE) != B_NOT_RESIZABLE)
			flags |= SDL_WINDOW_RESIZABLE;
		if (settings.feel == B_FLOATING_ALL_WINDOW_FEEL || settings.feel == B_FLOATING_APP_WINDOW_FEEL
			|| settings.feel == B_FLOATING_SUBSET_WINDOW_FEEL)
			flags |= SDL_WINDOW_ALWAYS_ON_TOP | SDL_WINDOW_SKIP_TASKBAR;
		native.frame = settings.frame;
		native.border = OwnBorder(settings);
		const BRect outer = native.Outer();
		native.window = SDL_CreateWindow(settings.title.c_str(), Pixel(outer.left), Pixel(outer.top),
			PixelCount(outer.Width()), PixelCount(outer.Height()), flags);
		if (native.window == nullptr)
			return native;
		native.renderer = SDL_CreateRenderer(native.window, -1, 0);
		if (native.renderer == nullptr)
			native.renderer = SDL_CreateRenderer(native.window, -1, SDL_RENDERER_SOFTWARE);
		native.title = settings.title;
		return native;
	}

	// The window manager moved a window: the user dragged it, or it placed its
	// decoration around a window just shown, counting the decoration into the
	// position asked for. That is undone, so the content stays where the window
	// said. A window being hidden is handed back at its decoration's place,
	// which is no move either.
	void NativeMoved(const Record& record, int x, int y)
	{
		NativeWindow& native = fNatives[record];
		if (!native.shown)
			return;
		const BPoint content(x + native.border, y + native.border);
		if (native.placing) {
			native.placing = false;
			int top = 0;
			int left = 0;
			const BPoint offset = content - native.frame.LeftTop();
			if (SDL_GetWindowBordersSize(native.window, &top, &left, NULL, NULL) == 0
				&& offset == BPoint(left, top) && offset != BPoint(0, 0)) {
				SDL_SetWindowPosition(native.window, Pixel(native.frame.left),
					Pixel(native.frame.top));
				return;
			}
		}
		native.frame.OffsetTo(content);
		DisplayServer::Default().UserMoved(record, content);
	}

	void Destroy(NativeWindow& native)
	{
		if (native.texture != nullptr)
			SDL_DestroyTexture(native.texture);
		if (native.renderer != nullptr)
			SDL_DestroyRenderer(native.renderer);
		if (native.window != nullptr)
			SDL_DestroyWindow(native.window);
		native = NativeWindow();
	}

	void Render(const Record& record)
	{
		auto found = fNatives.find(record);
		if (found == fNatives.end() || found->second.renderer == nullptr)
			return;
		NativeWindow& native = found->second;
		{
			std::lock_guard<std::mutex> guard(record->surfaceMutex);
			cairo_surface_t* front = record->front.get();
			if (front != nullptr) {
				const int width = cairo_image_surface_get_width(front);
				const int height = cairo_image_surface_get_height(front);
				if (native.texture == nullptr || native.textureWidth != width
					|| native.textureHeight != height) {
					if (native.texture != nullptr)
						SDL_DestroyTexture(native.texture);
					native.texture = SDL_CreateTexture(native.renderer, SDL_PIXELFORMAT_ARGB8888,
						SDL_TEXTUREACCESS_STREAMING, width, height);
					native.textureWidth = width;
					native.textureHeight = height;
				}
				if (native.texture != nullptr) {
					SDL_UpdateTexture(native.texture, NULL, cairo_image_surface_get_data(front),
						cairo_image_surface_get_stride(front));
					native.textureLeft = Pixel(record->frontOrigin.x);
					native.textureTop = Pixel(record->frontOrigin.y);
				}
			}
		}
		SDL_SetRenderDrawColor(native.renderer, 255, 255, 255, 255);
		SDL_RenderClear(native.renderer);
		const int border = static_cast<int>(native.border);
		if (native.texture != nullptr) {
			SDL_Rect destination = {border + native.textureLeft, border + native.textureTop,
				native.textureWidth, native.textureHeight};
			SDL_RenderCopy(native.renderer, native.texture, NULL, &destination);
		}
		// The bordered look's plain black line, as on the composed screen.
		SDL_SetRenderDrawColor(native.renderer, 0, 0, 0, 255);
		const BRect outer = native.Outer();
		for (int ring = 0; ring < border; ring++) {
			SDL_Rect rect = {ring, ring, PixelCount(outer.Width()) - 2 * ring,
				PixelCount(outer.Height()) - 2 * ring};
			SDL_RenderDrawRect(native.renderer, &rect);
		}
		BRect outline;
		if (DisplayServer::Default().TrackingOutline(&outline)) {
			outline.OffsetBy(-outer.left, -outer.top);
			SDL_Rect rect = {Pixel(outline.left), Pixel(outline.top), PixelCount(outline.Width()),
				PixelCount(outline.Height())};
			SDL_RenderDrawRect(native.renderer, &rect);
		}
		SDL_RenderPresent(native.renderer);
	}

	Record RecordOf(Uint32 windowId)
	{
		SDL_Window* window = SDL_GetWindowFromID(windowId);
		for (auto& [record, native] : fNatives) {
			if (native.window == window)
				return record;
		}
		return nullptr;
	}

	// A point in a native window, which may have a border of its own around the
	// content, on the screen.
	BPoint ScreenPoint(const Record& record, int x, int y)
	{
		const BRect frame = DisplayServer::Default().Frame(*record);
		const float border = fNatives[record].border;
		return BPoint(frame.left - border + x, frame.top - border + y);
	}

	void Handle(const SDL_Event& event)
	{
		DisplayServer& server = DisplayServer::Default();
		switch (event.type) {
			case SDL_QUIT:
				if (be_app != NULL)
					be_app_messenger.SendMessage(B_QUIT_REQUESTED);
				break;
			case SDL_WINDOWEVENT: {
				Record record = RecordOf(event.window.windowID);
				if (record == nullptr)
					break;
				NativeWindow& native = fNatives[record];
				switch (event.window.event) {
					case SDL_WINDOWEVENT_MOVED:
						NativeMoved(record, event.window.data1, event.window.data2);
						break;
					case SDL_WINDOWEVENT_SIZE_CHANGED: {
						const float borders = 2 * native.border;
						const float width = event.window.data1 - 1 - borders;
						const float height = event.window.data2 - 1 - borders;
						native.frame.right = native.frame.left + width;
						native.frame.bottom = native.frame.top + height;
						server.UserResized(record, width, height);
						break;
					}
					case SDL_WINDOWEVENT_CLOSE:
						server.UserClosed(record);
						break;
					case SDL_WINDOWEVENT_FOCUS_GAINED:
						// A window the platform made active itself was not
						// activated by a press.
						native.focusPending = !server.IsActive(*record);
						native.focusTime = event.window.timestamp;
						server.Activate(record, true);
						break;
					case SDL_WINDOWEVENT_EXPOSED:
						Render(record);
						break;
				}
				break;
			}
			case SDL_MOUSEMOTION: {
				Record record = RecordOf(event.motion.windowID);
				if (record != nullptr)
					server.MouseMoved(ScreenPoint(record, event.motion.x, event.motion.y), record);
				break;
			}
			case SDL_MOUSEBUTTONDOWN:
			case SDL_MOUSEBUTTONUP: {
				Record record = RecordOf(event.button.windowID);
				if (record == nullptr)
					break;
				server.MouseMoved(ScreenPoint(record, event.button.x, event.button.y), record);
				// The window manager activates a window on the press into it,
				// just before the press arrives: the platform decides what such
				// a first click does.
				NativeWindow& native = fNatives[record];
				bool firstClick = false;
				if (event.type == SDL_MOUSEBUTTONDOWN) {
					firstClick = native.focusPending
						&& event.button.timestamp - native.focusTime <= kFocusClickTicks;
					fButtons |= ButtonOf(event.button.button);
				} else {
					fButtons &= ~ButtonOf(event.button.button);
				}
				native.focusPending = false;
				server.SetButtons(fButtons, record, firstClick);
				break;
			}
			case SDL_MOUSEWHEEL:
				server.Wheel(static_cast<float>(event.wheel.x), static_cast<float>(-event.wheel.y));
				break;
			case SDL_KEYDOWN:
			case SDL_KEYUP:
				HandleKey(event.key);
				break;
			case SDL_TEXTINPUT:
				HandleText(event.text.text);
				break;
		}
	}

	void HandleKey(const SDL_KeyboardEvent& event)
	{
		DisplayServer& server = DisplayServer::Default();
		const uint32 modifiers = ModifiersOf(event.keysym.mod);
		server.SetModifiers(modifiers);
		const SDL_Scancode scancode = event.keysym.scancode;
		if (event.type == SDL_KEYUP) {
			auto found = fDownKeys.find(scancode);
			if (found != fDownKeys.end()) {
				server.Key(false, found->second, modifiers);
				fDownKeys.erase(found);
			}
			fPendingText = false;
			return;
		}
		KeyStroke stroke;
		const SDL_Keycode key = event.keysym.sym;
		if (const char* name = NameOfKey(key)) {
			KeyForName(name, modifiers, &stroke);
		} else if (key >= ' ' && key < 0x7f) {
			// Plain typing arrives as text; with Command held there is none.
			if ((modifiers & B_COMMAND_KEY) == 0) {
				fPendingText = true;
				fPendingScancode = scancode;
				return;
			}
			stroke = KeyForCharacter(std::string(1, static_cast<char>(key)), modifiers);
		} else {
			return;
		}
		fDownKeys[scancode] = stroke;
		server.Key(true, stroke, modifiers, event.repeat != 0 ? 1 : 0);
	}

	void HandleText(const char* text)
	{
		DisplayServer& server = DisplayServer::Default();
		const uint32 modifiers = server.Modifiers();
		// With Command held the key-down has gone out already.
		if ((modifiers & B_COMMAND_KEY) != 0 && !fPendingText)
			return;
		for (const char* c = text; *c != '\0';) {
			const unsigned char lead = static_cast<unsigned char>(*c);
			size_t length = lead < 0x80 ? 1 : lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : 2;
			length = std::min(length, strlen(c));
			const KeyStroke stroke = KeyForCharacter(std::string(c, length), modifiers);
			server.Key(true, stroke, modifiers);
			if (fPendingText) {
				fDownKeys[fPendingScancode] = stroke;
				fPendingText = false;
			} else {
				server.Key(false, stroke, modifiers);
			}
			c += length;
		}
	}

	const BRect fScreen;
	const Uint32 fWakeEvent;
	std::atomic<bool> fStopped{false};

	std::mutex fMutex;
	std::set<Record> fChanged, fPresented, fRaised, fRemoved;
	// The application's clipboard text, for SDL's, once it has changed.
	std::string fClipboard;
	bool fClipboardChanged = false;
	bool fWakePending = false;

	// Main thread only.
	std::map<Record, NativeWindow> fNatives;
	uint32 fButtons = 0;
	std::map<SDL_Scancode, KeyStroke> fDownKeys;
	bool fPendingText = false;
	SDL_Scancode fPendingScancode = SDL_SCANCODE_UNKNOWN;
};

}

// The module's entry, which MakeSdlBackend (BackendModule.cpp) looks up by this
// unmangled name.
extern "C" Backend* vorlane_make_sdl_backend(std::string* whyNot)
{
	// Every click reaches the platform, which decides what a click into an
	// inactive window does (B_WILL_ACCEPT_FIRST_CLICK).
	SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
	if (SDL_Init(SDL_INIT_VIDEO) != 0) {
		*whyNot = SDL_GetError();
		return nullptr;
	}
	SDL_DisplayMode mode;
	if (SDL_GetDesktopDisplayMode(0, &mode) != 0) {
		*whyNot = SDL_GetError();
		SDL_Quit();
		return nullptr;
	}
	const Uint32 wakeEvent = SDL_RegisterEvents(1);
	auto backend = std::make_unique<SdlBackend>(BRect(0, 0, mode.w - 1, mode.h - 1), wakeEvent);
	SetMainThreadOwner(backend.get());
	return backend.release();
}

}
