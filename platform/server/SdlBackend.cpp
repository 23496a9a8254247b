// The SDL display: one native window per shown BWindow, at the window's screen
// position and content size, showing what the window last presented.
//
// Every SDL call is made on the main thread, which the backend claims for its
// event loop. The display server tells the backend of changes from any thread
// with its lock held; the backend only notes them and wakes the loop with a user
// event, and the loop then reads the server's state and brings SDL in line.
#include "server/Backend.h"

#include "app/MainThread.h"
#include "server/DisplayServer.h"

#include <AppDefs.h>
#include <Application.h>
#include <InterfaceDefs.h>
#include <View.h>

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <string>

namespace vorlane::server {

namespace {

struct NativeWindow {
	SDL_Window* window = nullptr;
	SDL_Renderer* renderer = nullptr;
	SDL_Texture* texture = nullptr;
	int textureWidth = 0;
	int textureHeight = 0;
	BRect frame;
	std::string title;
	bool shown = false;
};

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
		{
			std::lock_guard<std::mutex> guard(fMutex);
			changed.swap(fChanged);
			presented.swap(fPresented);
			raised.swap(fRaised);
			removed.swap(fRemoved);
			fWakePending = false;
		}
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
		if (native.frame.LeftTop() != frame.LeftTop())
			SDL_SetWindowPosition(native.window, static_cast<int>(frame.left), static_cast<int>(frame.top));
		if (native.frame.Width() != frame.Width() || native.frame.Height() != frame.Height())
			SDL_SetWindowSize(native.window, frame.IntegerWidth() + 1, frame.IntegerHeight() + 1);
		native.frame = frame;
		SDL_SetWindowMinimumSize(native.window, static_cast<int>(settings.minWidth) + 1,
			static_cast<int>(settings.minHeight) + 1);
		SDL_SetWindowMaximumSize(native.window, static_cast<int>(std::min(settings.maxWidth, 16384.0F)) + 1,
			static_cast<int>(std::min(settings.maxHeight, 16384.0F)) + 1);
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
		}
	}

	NativeWindow Create(const WindowSettings& settings)
	{
		NativeWindow native;
		Uint32 flags = SDL_WINDOW_HIDDEN;
		if (settings.look == B_BORDERED_WINDOW_LOOK || settings.look == B_NO_BORDER_WINDOW_LOOK)
			flags |= SDL_WINDOW_BORDERLESS;
		if ((settings.flags & B_NOT_RESIZABLE) != B_NOT_RESIZABLE)
			flags |= SDL_WINDOW_RESIZABLE;
		if (settings.feel == B_FLOATING_ALL_WINDOW_FEEL || settings.feel == B_FLOATING_APP_WINDOW_FEEL
			|| settings.feel == B_FLOATING_SUBSET_WINDOW_FEEL)
			flags |= SDL_WINDOW_ALWAYS_ON_TOP | SDL_WINDOW_SKIP_TASKBAR;
		const BRect frame = settings.frame;
		native.window = SDL_CreateWindow(settings.title.c_str(), static_cast<int>(frame.left),
			static_cast<int>(frame.top), frame.IntegerWidth() + 1, frame.IntegerHeight() + 1, flags);
		if (native.window == nullptr)
			return native;
		native.renderer = SDL_CreateRenderer(native.window, -1, 0);
		if (native.renderer == nullptr)
			native.renderer = SDL_CreateRenderer(native.window, -1, SDL_RENDERER_SOFTWARE);
		native.frame = frame;
		native.title = settings.title;
		return native;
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
				}
			}
		}
		SDL_SetRenderDrawColor(native.renderer, 255, 255, 255, 255);
		SDL_RenderClear(native.renderer);
		if (native.texture != nullptr) {
			SDL_Rect destination = {0, 0, native.textureWidth, native.textureHeight};
			SDL_RenderCopy(native.renderer, native.texture, NULL, &destination);
		}
		BRect outline;
		if (DisplayServer::Default().TrackingOutline(&outline)) {
			outline.OffsetBy(-native.frame.left, -native.frame.top);
			SDL_Rect rect = {static_cast<int>(outline.left), static_cast<int>(outline.top),
				outline.IntegerWidth() + 1, outline.IntegerHeight() + 1};
			SDL_SetRenderDrawColor(native.renderer, 0, 0, 0, 255);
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

	BPoint ScreenPoint(const Record& record, int x, int y)
	{
		const BRect frame = DisplayServer::Default().Frame(*record);
		return BPoint(frame.left + x, frame.top + y);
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
				switch (event.window.event) {
					case SDL_WINDOWEVENT_MOVED:
						fNatives[record].frame.OffsetTo(event.window.data1, event.window.data2);
						server.UserMoved(record, BPoint(event.window.data1, event.window.data2));
						break;
					case SDL_WINDOWEVENT_SIZE_CHANGED: {
						BRect& frame = fNatives[record].frame;
						frame.right = frame.left + event.window.data1 - 1;
						frame.bottom = frame.top + event.window.data2 - 1;
						server.UserResized(record, event.window.data1 - 1, event.window.data2 - 1);
						break;
					}
					case SDL_WINDOWEVENT_CLOSE:
						server.UserClosed(record);
						break;
					case SDL_WINDOWEVENT_FOCUS_GAINED:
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
				if (event.type == SDL_MOUSEBUTTONDOWN)
					fButtons |= ButtonOf(event.button.button);
				else
					fButtons &= ~ButtonOf(event.button.button);
				server.SetButtons(fButtons, record);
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
	bool fWakePending = false;

	// Main thread only.
	std::map<Record, NativeWindow> fNatives;
	uint32 fButtons = 0;
	std::map<SDL_Scancode, KeyStroke> fDownKeys;
	bool fPendingText = false;
	SDL_Scancode fPendingScancode = SDL_SCANCODE_UNKNOWN;
};

}

std::unique_ptr<Backend> MakeSdlBackend()
{
	if (SDL_Init(SDL_INIT_VIDEO) != 0)
		return nullptr;
	SDL_DisplayMode mode;
	if (SDL_GetDesktopDisplayMode(0, &mode) != 0) {
		SDL_Quit();
		return nullptr;
	}
	const Uint32 wakeEvent = SDL_RegisterEvents(1);
	auto backend = std::make_unique<SdlBackend>(BRect(0, 0, mode.w - 1, mode.h - 1), wakeEvent);
	SetMainThreadOwner(backend.get());
	return backend;
}

}
