/*
 * Keeps the list of windows and turns pointer, key and native window events into messages for
 * them. An input event is recorded under fMutex, a target window is picked, and a BMessage goes to
 * that window's messenger; changes to what is on the screen are passed to the backend. fWindows
 * runs from back to front, so searches for the topmost window start at its end. Methods ending in
 * Locked need fMutex held already, and must not call the public ones, which take it again. A
 * window's surface has its own mutex; where both are held, fMutex comes first.
 */
#include "server/DisplayServer.h"

#include "app/MessageDelivery.h"
#include "server/Backend.h"
#include "server/BackendChoice.h"
#include "server/Decorator.h"

#include <AppDefs.h>
#include <InterfaceDefs.h>
#include <OS.h>
#include <View.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace vorlane::server {

namespace {

// A second press within this time and distance of the first counts as a
// double click.
constexpr bigtime_t kClickInterval = 500000;
constexpr float kClickDistance = 4;

// A higher number lies nearer the front. RaiseLocked keeps a raised window beneath higher layers
// at the end of the list, and IsFront leaves higher layers out of account.
int Layer(window_feel feel)
{
	switch (feel) {
		case B_NORMAL_WINDOW_FEEL:
			break;
		case B_FLOATING_SUBSET_WINDOW_FEEL:
		case B_FLOATING_APP_WINDOW_FEEL:
			return 1;
		case B_MODAL_SUBSET_WINDOW_FEEL:
		case B_MODAL_APP_WINDOW_FEEL:
			return 2;
		case B_FLOATING_ALL_WINDOW_FEEL:
			return 3;
		case B_MODAL_ALL_WINDOW_FEEL:
			return 4;
	}
	return 0;
}

bool IsModalFeel(window_feel feel)
{
	return feel == B_MODAL_APP_WINDOW_FEEL || feel == B_MODAL_SUBSET_WINDOW_FEEL
		|| feel == B_MODAL_ALL_WINDOW_FEEL;
}

// Nothing runs without a display, and the platform's API has no way to report
// that: the process ends at once, without the static destructors, which other
// threads may still be using.
std::unique_ptr<Backend> StartChosenBackend()
{
	const std::string names = ChosenBackendNames();
	std::string error;
	if (std::unique_ptr<Backend> backend = StartBackend(names, &error))
		return backend;
	fprintf(stderr, "vorlane: no display started (VORLANE_DISPLAY=%s): %s\n", names.c_str(),
		error.c_str());
	// _Exit does not flush stdio's buffers, so output the program has already printed would be
	// lost without this.
	fflush(stdout);
	std::_Exit(1);
}

// Hands the message over: the caller's pointer is empty afterwards.
void Post(const ServerWindow& window, std::unique_ptr<BMessage> message)
{
	PostToLooper(window.messenger, std::move(message), false);
}

// A backend that claims the main thread (SDL) must be set up there before
// BApplication::Run asks; the library is loaded on the main thread, so this is
// the moment.
const bool sDisplayReady = [] {
	// This runs during static initialisation. The backend table it searches is constexpr, so it is
	// ready whatever order the source files are initialised in.
	if (NamesMainThreadBackend(ChosenBackendNames()))
		DisplayServer::Default();
	return true;
}();

}

DisplayServer& DisplayServer::Default()
{
	// The object is never deleted, since other threads may still use it while the process exits.
	// The first caller starts the backend, and the language makes other threads wait here until
	// that is done.
	static DisplayServer& server = *new DisplayServer(StartChosenBackend());
	return server;
}

DisplayServer::DisplayServer(std::unique_ptr<Backend> backend)
	:
	fBackend(std::move(backend)),
	fDesktopColor(ui_color(B_DESKTOP_COLOR))
{
}

const char* DisplayServer::BackendName() const
{
	return fBackend->Name();
}

BRect DisplayServer::ScreenFrame() const
{
	return fBackend->ScreenFrame();
}

rgb_color DisplayServer::DesktopColor() const
{
	std::lock_guard<std::mutex> guard(fMutex);
	return fDesktopColor;
}

void DisplayServer::SetDesktopColor(rgb_color color)
{
	std::lock_guard<std::mutex> guard(fMutex);
	fDesktopColor = color;
}

std::shared_ptr<ServerWindow> DisplayServer::AddWindow(BWindow* window,
	const BMessenger& messenger, const WindowSettings& settings)
{
	auto record = std::make_shared<ServerWindow>(window, messenger, settings);
	std::lock_guard<std::mutex> guard(fMutex);
	// The record goes to the front end whatever its feel; SetShown places it by layer when the
	// window appears.
	fWindows.push_back(record);
	fBackend->WindowAdded(record);
	return record;
}

void DisplayServer::RemoveWindow(const std::shared_ptr<ServerWindow>& window)
{
	std::lock_guard<std::mutex> guard(fMutex);
	// A hidden window needs none of this: SetShown already dropped it from the pointer state and
	// passed on the activation when it hid it.
	if (window->shown) {
		window->shown = false;
		ForgetLocked(*window);
		DeactivateLocked(*window);
	}
	fWindows.erase(std::remove(fWindows.begin(), fWindows.end(), window), fWindows.end());
	fBackend->WindowRemoved(window);
}

void DisplayServer::SetShown(const std::shared_ptr<ServerWindow>& window, bool shown)
{
	std::lock_guard<std::mutex> guard(fMutex);
	if (window->shown == shown)
		return;
	// Must come before the checks below, because CanFocusLocked refuses a window that is not
	// shown.
	window->shown = shown;
	if (shown) {
		// The window is raised before the blocker is looked for, since blocking depends on its
		// place in the list. A normal window shown while a modal one is above it appears without
		// taking the keys.
		RaiseLocked(window);
		if (CanFocusLocked(*window) && BlockerLocked(*window) == nullptr)
			ActivateLocked(window);
	} else {
		ForgetLocked(*window);
		DeactivateLocked(*window);
	}
	fBackend->WindowChanged(window);
}

void DisplayServer::SetFrame(const std::shared_ptr<ServerWindow>& window, BRect frame)
{
	std::lock_guard<std::mutex> guard(fMutex);
	const BRect old = window->settings.frame;
	if (old == frame)
		return;
	window->settings.frame = frame;
	// Position and size are compared apart, so a change of both posts two messages. From (10, 10,
	// 109, 59) to (20, 10, 119, 59) the size stays 99 by 49, and only the move is told.
	if (old.LeftTop() != frame.LeftTop())
		PostWindowMovedLocked(*window);
	if (old.Width() != frame.Width() || old.Height() != frame.Height())
		PostWindowResizedLocked(*window);
	fBackend->WindowChanged(window);
}

void DisplayServer::SetSettings(const std::shared_ptr<ServerWindow>& window,
	const WindowSettings& settings)
{
	std::lock_guard<std::mutex> guard(fMutex);
	// The frame in the new settings is ignored and the current one kept: the caller's copy may be
	// older than a drag by the user, which it would otherwise undo.
	const BRect frame = window->settings.frame;
	const window_feel feel = window->settings.feel;
	window->settings = settings;
	window->settings.frame = frame;
	// A new feel can mean another layer, and only inserting the window again puts it there.
	if (feel != settings.feel && window->shown)
		RaiseLocked(window);
	// The new flags may include B_AVOID_FOCUS, and then the keys must go to another window.
	if (window->shown && fActive == window && !CanFocusLocked(*window))
		DeactivateLocked(*window);
	fBackend->WindowChanged(window);
}

WindowSettings DisplayServer::Settings(const ServerWindow& window) const
{
	std::lock_guard<std::mutex> guard(fMutex);
	return window.settings;
}

BRect DisplayServer::Frame(const ServerWindow& window) const
{
	std::lock_guard<std::mutex> guard(fMutex);
	return window.settings.frame;
}

void DisplayServer::Activate(const std::shared_ptr<ServerWindow>& window, bool active)
{
	std::lock_guard<std::mutex> guard(fMutex);
	if (!active) {
		DeactivateLocked(*window);
		return;
	}
	if (!CanFocusLocked(*window))
		return;
	// The window that a modal window blocks cannot take the keys: the modal does.
	if (std::shared_ptr<ServerWindow> blocker = BlockerLocked(*window))
		ActivateLocked(blocker);
	else
		ActivateLocked(window);
}

bool DisplayServer::IsActive(const ServerWindow& window) const
{
	std::lock_guard<std::mutex> guard(fMutex);
	return fActive.get() == &window;
}

// Whether no other shown window of the same or a lower layer lies above this one. A normal window
// beneath a floating one still counts as the front window; a hidden window does not.
bool DisplayServer::IsFront(const ServerWindow& window) const
{
	std::lock_guard<std::mutex> guard(fMutex);
	if (!window.shown)
		return false;
	const int layer = Layer(window.settings.feel);
	for (auto other = fWindows.rbegin(); other != fWindows.rend(); ++other) {
		if (other->get() == &window)
			return true;
		if ((*other)->shown && Layer((*other)->settings.feel) <= layer)
			return false;
	}
	return false;
}

// Changes the order only; the active window stays the same.
void DisplayServer::BringToFront(const std::shared_ptr<ServerWindow>& window)
{
	std::lock_guard<std::mutex> guard(fMutex);
	RaiseLocked(window);
}

void DisplayServer::Present(const std::shared_ptr<ServerWindow>& window,
	cairo_surface_t* backingStore, BPoint origin, BRect dirty)
{
	const int width = cairo_image_surface_get_width(backingStore);
	const int height = cairo_image_surface_get_height(backingStore);
	// Moves the rectangle from the window's content coordinates to those of the backing store.
	// With an origin of (0, 100), a dirty top of 130 becomes row 30.
	dirty.OffsetBy(-origin.x, -origin.y);
	{
		// The copy needs only the surface's mutex, so a large one does not hold up input or other
		// windows.
		std::lock_guard<std::mutex> guard(window->surfaceMutex);
		cairo_surface_t* front = window->front.get();
		if (front == nullptr || cairo_image_surface_get_width(front) != width
			|| cairo_image_surface_get_height(front) != height) {
			// A new surface starts out transparent, so the dirty part alone would leave the rest
			// without content.
			window->front.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
			dirty = BRect(0, 0, width - 1, height - 1);
		}
		// With another origin each pixel stands for another place in the window, and what the
		// surface held before is of no use.
		if (origin != window->frontOrigin) {
			window->frontOrigin = origin;
			dirty = BRect(0, 0, width - 1, height - 1);
		}
		// Rounds outward to whole pixels and cuts to the surface. Dirty columns 2.5 to 7.5 give
		// left 2 and right 8, which copies columns 2 to 7. An empty rectangle, or one outside the
		// surface, fails the test below and copies nothing.
		const double left = std::max<double>(0.0, std::floor(dirty.left));
		const double top = std::max<double>(0.0, std::floor(dirty.top));
		const double right = std::min<double>(width, std::floor(dirty.right) + 1);
		const double bottom = std::min<double>(height, std::floor(dirty.bottom) + 1);
		if (right > left && bottom > top) {
			cairo_t* cr = cairo_create(window->front.get());
			// Replaces the old pixels, alpha included, where the default operator would blend the
			// new ones over them.
			cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
			cairo_set_source_surface(cr, backingStore, 0, 0);
			cairo_rectangle(cr, left, top, right - left, bottom - top);
			cairo_fill(cr);
			cairo_destroy(cr);
			// Finishes pending drawing, so that the pixels can be read directly.
			cairo_surface_flush(window->front.get());
		}
	}
	// Taken only after surfaceMutex is released. ComposeScreen locks fMutex first and then the
	// surface, so holding them here in the opposite order could deadlock.
	std::lock_guard<std::mutex> guard(fMutex);
	fBackend->WindowPresented(window);
}

void DisplayServer::BeginRectTracking(const std::shared_ptr<ServerWindow>& window, BRect rect,
	uint32 style)
{
	std::lock_guard<std::mutex> guard(fMutex);
	std::shared_ptr<ServerWindow> previous = fTracking;
	fTracking = window;
	fTrackRect = rect;
	// The outline follows the pointer's distance from here, not its position, so it does not jump
	// when tracking starts.
	fTrackStart = fPointer.where;
	fTrackStyle = style;
	// There is one outline for the whole screen. The window that had it must be redrawn without
	// it.
	if (previous != nullptr && previous != window)
		fBackend->OverlayChanged(previous);
	fBackend->OverlayChanged(window);
}

void DisplayServer::EndRectTracking(const std::shared_ptr<ServerWindow>& window)
{
	std::lock_guard<std::mutex> guard(fMutex);
	// A window whose tracking was taken over by another must not end the other's.
	if (fTracking != window)
		return;
	fTracking.reset();
	fBackend->OverlayChanged(window);
}

void DisplayServer::SetClipboardText(const std::string& text)
{
	std::lock_guard<std::mutex> guard(fMutex);
	fBackend->ClipboardChanged(text);
}

bool DisplayServer::TrackingOutline(BRect* outline) const
{
	std::lock_guard<std::mutex> guard(fMutex);
	if (fTracking == nullptr)
		return false;
	*outline = OutlineLocked();
	return true;
}

BRect DisplayServer::OutlineLocked() const
{
	const BPoint delta = fPointer.where - fTrackStart;
	BRect outline = fTrackRect;
	if (fTrackStyle == B_TRACK_RECT_CORNER) {
		// The dragged corner stops at the fixed one. With a rectangle of (10, 10, 50, 50) and a
		// delta of (-50, 20), the right edge would be 0 and is held at 10, while the bottom
		// becomes 70.
		outline.right = std::max(outline.left, outline.right + delta.x);
		outline.bottom = std::max(outline.top, outline.bottom + delta.y);
	} else {
		outline.OffsetBy(delta);
	}
	return outline;
}

void DisplayServer::GetPointer(BPoint* where, uint32* buttons) const
{
	std::lock_guard<std::mutex> guard(fMutex);
	if (where != NULL)
		*where = fPointer.where;
	if (buttons != NULL)
		*buttons = fPointer.buttons;
}

uint32 DisplayServer::Modifiers() const
{
	std::lock_guard<std::mutex> guard(fMutex);
	return fModifiers;
}

void DisplayServer::MouseMoved(BPoint screenWhere, const std::shared_ptr<ServerWindow>& hint)
{
	std::lock_guard<std::mutex> guard(fMutex);
	// Stored first: the outline, the drag and the messages below all read the position from
	// fPointer.
	fPointer.where = screenWhere;
	if (fTracking != nullptr)
		fBackend->OverlayChanged(fTracking);
	if (DragGrabbedLocked())
		return;
	const std::shared_ptr<ServerWindow> target = MoveTargetLocked(hint);
	// LeaveLocked also returns true when there is no target, so MoveLocked can rely on having one.
	if (LeaveLocked(target))
		return;
	MoveLocked(target);
}

void DisplayServer::SetButtons(uint32 buttons, const std::shared_ptr<ServerWindow>& hint,
	bool firstClick)
{
	std::lock_guard<std::mutex> guard(fMutex);
	const uint32 old = fPointer.buttons;
	fPointer.buttons = buttons;
	if (old == buttons)
		return;
	// These three take every change but the first press. With buttons going 0, 1, 3, 1, 0, the
	// steps to 3 and back to 1 belong to the press under way, and the last one is a release. The
	// grab is asked before ReleaseLocked, which clears the press whatever it was.
	if (ChangeButtonsOfPressLocked(old) || ReleaseGrabLocked() || ReleaseLocked())
		return;
	Zone zone = Zone::kContent;
	// A hint replaces the hit test and leaves the zone at content, so a press with a hint does not
	// land on a decoration.
	const std::shared_ptr<ServerWindow> window = hint != nullptr ? hint
		: WindowAtLocked(fPointer.where, &zone);
	if (PressOnNothingLocked(window) || PressOnDecorationLocked(window, zone))
		return;
	PressOnContentLocked(window, firstClick);
}

// Another button joins or leaves a press that is already under way.
bool DisplayServer::ChangeButtonsOfPressLocked(uint32 oldButtons)
{
	// With buttons held both before and after, the press goes on. It counts as handled even when
	// no window captured it, so that a second button cannot start a new press during a grab.
	const uint32 buttons = fPointer.buttons;
	if (oldButtons == 0 || buttons == 0)
		return false;
	if (const std::shared_ptr<ServerWindow>& capture = fPointer.press.capture)
		PostMouseLocked(*capture, (buttons & ~oldButtons) != 0 ? B_MOUSE_DOWN : B_MOUSE_UP, 1);
	return true;
}

// The release of a grab clicks the box it grabbed when the pointer is still on it.
bool DisplayServer::ReleaseGrabLocked()
{
	PointerState::Press& press = fPointer.press;
	if (fPointer.buttons != 0 || press.grab == Grab::kNone)
		return false;
	// The pointer is looked up anew. Letting go beside the box, or over another window that now
	// covers it, cancels the click.
	Zone zone = Zone::kNone;
	const std::shared_ptr<ServerWindow> under = WindowAtLocked(fPointer.where, &zone);
	if (under == press.grabbed && press.grab == Grab::kClose && zone == Zone::kClose)
		Post(*press.grabbed, std::make_unique<BMessage>(B_QUIT_REQUESTED));
	else if (under == press.grabbed && press.grab == Grab::kZoom && zone == Zone::kZoom)
		Post(*press.grabbed, std::make_unique<BMessage>(B_ZOOM));
	// Ends a move or resize grab too, which needs nothing else at its release.
	press = {};
	return true;
}

bool DisplayServer::ReleaseLocked()
{
	if (fPointer.buttons != 0)
		return false;
	// The message goes out before the press is cleared, since capture refers to a field of it. A
	// press that only activated its window captured nothing, so its release is not posted either.
	if (const std::shared_ptr<ServerWindow>& capture = fPointer.press.capture)
		PostMouseLocked(*capture, B_MOUSE_UP, 0);
	fPointer.press = {};
	return true;
}

// A press on no window, or on one that a modal window blocks: at most the modal
// window becomes active.
bool DisplayServer::PressOnNothingLocked(const std::shared_ptr<ServerWindow>& window)
{
	// True means that the press is used up, here as in the other handlers that SetButtons asks in
	// turn.
	if (window == nullptr)
		return true;
	const std::shared_ptr<ServerWindow> blocker = BlockerLocked(*window);
	if (blocker == nullptr)
		return false;
	if (CanFocusLocked(*blocker))
		ActivateLocked(blocker);
	return true;
}

// A press on the tab, a box or the border activates the window and grabs it
// until the release.
bool DisplayServer::PressOnDecorationLocked(const std::shared_ptr<ServerWindow>& window, Zone zone)
{
	if (zone == Zone::kContent)
		return false;
	if (CanFocusLocked(*window))
		ActivateLocked(window);
	else
		RaiseLocked(window);
	PointerState::Press& press = fPointer.press;
	switch (zone) {
		case Zone::kClose:
			press.grab = Grab::kClose;
			break;
		case Zone::kZoom:
			press.grab = Grab::kZoom;
			break;
		case Zone::kResize:
			press.grab = Grab::kResize;
			break;
		default:
			// The tab and the border both move the window. For an immovable one grab stays kNone,
			// so pointer moves still reach windows, and ReleaseLocked clears the press instead of
			// ReleaseGrabLocked.
			press.grab = (window->settings.flags & B_NOT_MOVABLE) != 0 ? Grab::kNone : Grab::kMove;
			break;
	}
	press.grabbed = window;
	press.grabStart = fPointer.where;
	// The drag is worked out from this frame each time, so limits hit on the way leave no lasting
	// offset.
	press.grabFrame = window->settings.frame;
	return true;
}

// A press on content goes to the window, which captures the pointer until the
// release; a click into an inactive window only activates it, unless the window
// accepts first clicks.
void DisplayServer::PressOnContentLocked(const std::shared_ptr<ServerWindow>& window,
	bool firstClick)
{
	// With firstClick the press counts as an activating one even if the window is already active
	// here. Returning early leaves no capture and no click count, so the window sees neither the
	// press nor its release, and the next press counts as a first click.
	if (CanFocusLocked(*window) && (fActive != window || firstClick)) {
		ActivateLocked(window);
		if ((window->settings.flags & B_WILL_ACCEPT_FIRST_CLICK) == 0)
			return;
	}
	fPointer.press.capture = window;
	const int32 clicks = fPointer.clicks.Count(*window, fPointer.buttons, fPointer.where);
	// A press can arrive before any move onto the window. underPointer has to name it from now on,
	// as Wheel and LeaveLocked go by that; the previous window gets a last move.
	if (fPointer.underPointer != window) {
		if (fPointer.underPointer != nullptr)
			PostMouseLocked(*fPointer.underPointer, B_MOUSE_MOVED, 0);
		fPointer.underPointer = window;
	}
	PostMouseLocked(*window, B_MOUSE_DOWN, clicks);
}

// While a grab holds the pointer, it moves or resizes its window and nothing
// else hears of the pointer.
bool DisplayServer::DragGrabbedLocked()
{
	const PointerState::Press& press = fPointer.press;
	if (press.grab == Grab::kNone)
		return false;
	// A grabbed box swallows the moves: the window stays put, and only the release decides.
	if (press.grab != Grab::kMove && press.grab != Grab::kResize)
		return true;
	// Measured from the start of the grab. From (100, 100) to (130, 90) the frame lies (30, -10)
	// from where it began, however many moves came between.
	const BPoint delta = fPointer.where - press.grabStart;
	WindowSettings& settings = press.grabbed->settings;
	const BRect old = settings.frame;
	if (press.grab == Grab::kMove) {
		settings.frame = press.grabFrame.OffsetByCopy(delta);
	} else {
		// The left top corner stays fixed. std::clamp needs a lower bound no greater than the
		// upper one, so a maximum below the minimum is raised to it: with 100 and 80 the width is
		// held at 100.
		settings.frame.right = settings.frame.left + std::clamp(press.grabFrame.Width() + delta.x,
			settings.minWidth, std::max(settings.minWidth, settings.maxWidth));
		settings.frame.bottom = settings.frame.top + std::clamp(press.grabFrame.Height() + delta.y,
			settings.minHeight, std::max(settings.minHeight, settings.maxHeight));
	}
	// A drag that goes on beyond a size limit changes nothing, and then nobody is told.
	if (settings.frame != old) {
		if (press.grab == Grab::kMove)
			PostWindowMovedLocked(*press.grabbed);
		else
			PostWindowResizedLocked(*press.grabbed);
		fBackend->WindowChanged(press.grabbed);
	}
	return true;
}

// The window that a move goes to: the captured one during a press, the one whose
// content is under the pointer otherwise, none when a modal window blocks it.
std::shared_ptr<ServerWindow> DisplayServer::MoveTargetLocked(
	const std::shared_ptr<ServerWindow>& hint) const
{
	// The captured window gets the moves even when the pointer is outside it or over another
	// window.
	if (fPointer.buttons != 0 && fPointer.press.capture != nullptr)
		return fPointer.press.capture;
	Zone zone = Zone::kContent;
	std::shared_ptr<ServerWindow> target = hint != nullptr ? hint
		: WindowAtLocked(fPointer.where, &zone);
	// On a decoration or the bare desktop the move has no target, and LeaveLocked then tells the
	// last window that the pointer is gone.
	if (zone != Zone::kContent || (target != nullptr && BlockerLocked(*target) != nullptr))
		return nullptr;
	return target;
}

// The window that the pointer left: its view under the pointer exits. That is
// all when the pointer is on no window's content now.
bool DisplayServer::LeaveLocked(const std::shared_ptr<ServerWindow>& target)
{
	// A reference to the field itself, so the assignment at the end records the new window.
	std::shared_ptr<ServerWindow>& left = fPointer.underPointer;
	if (left != nullptr && left != target) {
		auto message = std::make_unique<BMessage>(B_MOUSE_MOVED);
		message->AddInt64("when", system_time());
		message->AddPoint("screen_where", fPointer.where);
		message->AddPoint("where", fPointer.where - left->settings.frame.LeftTop());
		message->AddInt32("buttons", static_cast<int32>(fPointer.buttons));
		message->AddInt32("modifiers", static_cast<int32>(fModifiers));
		// Tells this move from an ordinary one. PostMouseLocked does not add the field, which is
		// why the message is built here.
		message->AddBool("_outside", true);
		Post(*left, std::move(message));
	}
	left = target;
	return target == nullptr;
}

void DisplayServer::MoveLocked(const std::shared_ptr<ServerWindow>& target)
{
	PostMouseLocked(*target, B_MOUSE_MOVED, 0);
}

// The wheel follows the pointer, not the active window. During a press it goes to the window that
// captured it.
void DisplayServer::Wheel(float deltaX, float deltaY)
{
	std::lock_guard<std::mutex> guard(fMutex);
	std::shared_ptr<ServerWindow> target = fPointer.press.capture != nullptr
		? fPointer.press.capture : fPointer.underPointer;
	if (target == nullptr)
		return;
	auto message = std::make_unique<BMessage>(B_MOUSE_WHEEL_CHANGED);
	message->AddInt64("when", system_time());
	message->AddPoint("screen_where", fPointer.where);
	message->AddPoint("where", fPointer.where - target->settings.frame.LeftTop());
	message->AddFloat("be:wheel_delta_x", deltaX);
	message->AddFloat("be:wheel_delta_y", deltaY);
	Post(*target, std::move(message));
}

void DisplayServer::Key(bool down, const KeyStroke& key, uint32 modifiers, int32 repeat)
{
	std::lock_guard<std::mutex> guard(fMutex);
	// Recorded even when no window takes the key, since later mouse messages carry the modifiers
	// too.
	fModifiers = modifiers;
	std::shared_ptr<ServerWindow> target = fActive;
	if (target == nullptr)
		return;
	// A modal window may have come up above the active one without becoming active itself; the
	// keys go to it.
	if (std::shared_ptr<ServerWindow> blocker = BlockerLocked(*target))
		target = blocker;
	auto message = std::make_unique<BMessage>(down ? B_KEY_DOWN : B_KEY_UP);
	message->AddInt64("when", system_time());
	message->AddInt32("key", key.code);
	message->AddInt32("modifiers", static_cast<int32>(modifiers));
	// Only the first byte, as a signed number: 0xC3 becomes -61. The whole sequence follows in
	// "bytes".
	message->AddInt8("byte", key.bytes.empty() ? 0 : static_cast<int8>(key.bytes[0]));
	message->AddInt32("raw_char", key.rawChar);
	message->AddString("bytes", key.bytes.c_str());
	// The field is there only for repeats, so its absence marks the first press.
	if (repeat > 0)
		message->AddInt32("be:key_repeat", repeat);
	Post(*target, std::move(message));
}

void DisplayServer::SetModifiers(uint32 modifiers)
{
	std::lock_guard<std::mutex> guard(fMutex);
	const uint32 old = fModifiers;
	fModifiers = modifiers;
	// An unchanged state posts nothing. When it does change, the message carries both states, so
	// the receiver can tell which keys went down or up.
	if (old == modifiers || fActive == nullptr)
		return;
	std::shared_ptr<ServerWindow> target = fActive;
	if (std::shared_ptr<ServerWindow> blocker = BlockerLocked(*target))
		target = blocker;
	auto message = std::make_unique<BMessage>(B_MODIFIERS_CHANGED);
	message->AddInt64("when", system_time());
	message->AddInt32("modifiers", static_cast<int32>(modifiers));
	message->AddInt32("be:old_modifiers", static_cast<int32>(old));
	Post(*target, std::move(message));
}

// Takes over a position that came from outside the application. Unlike SetFrame it does not call
// WindowChanged, and a report of the position the window already has, such as an echo of SetFrame,
// posts nothing.
void DisplayServer::UserMoved(const std::shared_ptr<ServerWindow>& window, BPoint leftTop)
{
	std::lock_guard<std::mutex> guard(fMutex);
	if (window->settings.frame.LeftTop() == leftTop)
		return;
	window->settings.frame.OffsetTo(leftTop);
	PostWindowMovedLocked(*window);
}

void DisplayServer::UserResized(const std::shared_ptr<ServerWindow>& window, float width,
	float height)
{
	std::lock_guard<std::mutex> guard(fMutex);
	BRect& frame = window->settings.frame;
	if (frame.Width() == width && frame.Height() == height)
		return;
	// The size is a BRect's, one less than the number of pixels: a width of 99 covers 100 columns.
	frame.right = frame.left + width;
	frame.bottom = frame.top + height;
	PostWindowResizedLocked(*window);
}

void DisplayServer::UserClosed(const std::shared_ptr<ServerWindow>& window)
{
	std::lock_guard<std::mutex> guard(fMutex);
	// Only asks: the window is still there until its own side removes it. While a modal window
	// blocks it, the request is dropped.
	if (BlockerLocked(*window) == nullptr)
		Post(*window, std::make_unique<BMessage>(B_QUIT_REQUESTED));
}

std::vector<std::shared_ptr<ServerWindow>> DisplayServer::Windows() const
{
	std::lock_guard<std::mutex> guard(fMutex);
	// A copy: the list may change as soon as the lock is released, but the shared pointers keep
	// these records alive.
	return fWindows;
}

BWindow* DisplayServer::FindWindow(const char* title) const
{
	if (title == NULL)
		return NULL;
	std::lock_guard<std::mutex> guard(fMutex);
	// Titles need not be unique. Shown windows win over hidden ones, and among those the one
	// nearest the front.
	for (bool shown : {true, false}) {
		for (auto window = fWindows.rbegin(); window != fWindows.rend(); ++window) {
			if ((*window)->shown == shown && (*window)->settings.title == title)
				return (*window)->window;
		}
	}
	return NULL;
}

SurfacePtr DisplayServer::ComposeScreen() const
{
	// Asked before the lock is taken. A frame from 0 to 1023 has an IntegerWidth of 1023, hence
	// the + 1 for 1024 pixels.
	const BRect screen = ScreenFrame();
	SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32,
		screen.IntegerWidth() + 1, screen.IntegerHeight() + 1));
	cairo_t* cr = cairo_create(surface.get());

	std::lock_guard<std::mutex> guard(fMutex);
	cairo_set_source_rgb(cr, fDesktopColor.red / 255.0, fDesktopColor.green / 255.0,
		fDesktopColor.blue / 255.0);
	cairo_paint(cr);
	// From back to front, so that nearer windows paint over those behind them. fMutex stays locked
	// throughout, which gives one consistent picture.
	for (const std::shared_ptr<ServerWindow>& window : fWindows) {
		if (!window->shown)
			continue;
		const WindowSettings& settings = window->settings;
		DrawDecoration(cr, settings, window == fActive);
		std::lock_guard<std::mutex> surfaceGuard(window->surfaceMutex);
		cairo_save(cr);
		const BRect frame = settings.frame;
		// After a resize the surface keeps its old size until the next Present, and a larger one
		// must not spill over the border.
		cairo_rectangle(cr, frame.left, frame.top, frame.Width() + 1, frame.Height() + 1);
		cairo_clip(cr);
		if (window->front != nullptr) {
			cairo_set_source_surface(cr, window->front.get(), frame.left + window->frontOrigin.x,
				frame.top + window->frontOrigin.y);
		} else {
			cairo_set_source_rgb(cr, 1, 1, 1);
		}
		cairo_paint(cr);
		cairo_restore(cr);
	}
	if (fTracking != nullptr)
		DrawTrackingOutline(cr, OutlineLocked());
	cairo_destroy(cr);
	cairo_surface_flush(surface.get());
	return surface;
}

SurfacePtr DisplayServer::ComposeWindow(const ServerWindow& window) const
{
	// Frame locks fMutex and releases it again before the surface is locked. Calling it with
	// surfaceMutex held would reverse ComposeScreen's order and could deadlock.
	const BRect frame = Frame(window);
	const BRect screen = ScreenFrame();
	std::lock_guard<std::mutex> guard(window.surfaceMutex);
	// A window that has presented nothing yet is white, no larger than the screen.
	const int width = window.front != nullptr ? cairo_image_surface_get_width(window.front.get())
		: std::min(frame.IntegerWidth(), screen.IntegerWidth()) + 1;
	// The size is the surface's own once there is one, which can differ from the frame's just
	// after a resize.
	const int height = window.front != nullptr ? cairo_image_surface_get_height(window.front.get())
		: std::min(frame.IntegerHeight(), screen.IntegerHeight()) + 1;
	SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
	cairo_t* cr = cairo_create(surface.get());
	if (window.front != nullptr)
		cairo_set_source_surface(cr, window.front.get(), 0, 0);
	else
		cairo_set_source_rgb(cr, 1, 1, 1);
	cairo_paint(cr);
	cairo_destroy(cr);
	cairo_surface_flush(surface.get());
	return surface;
}

std::shared_ptr<ServerWindow> DisplayServer::WindowAtLocked(BPoint where, Zone* zone) const
{
	for (auto window = fWindows.rbegin(); window != fWindows.rend(); ++window) {
		if (!(*window)->shown)
			continue;
		const Decoration decoration = DecorationFor((*window)->settings);
		// The order matters where parts overlap: the boxes lie inside the tab and the corner
		// inside the border, so each is asked before the part around it. Content comes before all
		// of them, as the resize corner reaches into it.
		if (decoration.content.Contains(where))
			*zone = Zone::kContent;
		else if (decoration.closeBox.Contains(where))
			*zone = Zone::kClose;
		else if (decoration.zoomBox.Contains(where))
			*zone = Zone::kZoom;
		else if (decoration.tab.Contains(where))
			*zone = Zone::kTab;
		else if (decoration.resizeCorner.Contains(where))
			*zone = Zone::kResize;
		else if (decoration.outer.Contains(where))
			*zone = Zone::kBorder;
		else
			continue;
		return *window;
	}
	*zone = Zone::kNone;
	return nullptr;
}

std::shared_ptr<ServerWindow> DisplayServer::BlockerLocked(const ServerWindow& window) const
{
	// Modal windows are above the windows they block; the topmost one that is
	// above this window blocks it.
	for (auto other = fWindows.rbegin(); other != fWindows.rend(); ++other) {
		// The search comes from the front, so whatever is left lies below this window and cannot
		// block it. A modal window can itself be blocked by another one above it.
		if (other->get() == &window)
			return nullptr;
		if ((*other)->shown && IsModalFeel((*other)->settings.feel))
			return *other;
	}
	return nullptr;
}

bool DisplayServer::CanFocusLocked(const ServerWindow& window) const
{
	return window.shown && (window.settings.flags & B_AVOID_FOCUS) == 0;
}

void DisplayServer::ActivateLocked(const std::shared_ptr<ServerWindow>& window)
{
	// With B_AVOID_FRONT the window takes the keys but keeps its place in the order.
	if ((window->settings.flags & B_AVOID_FRONT) == 0)
		RaiseLocked(window);
	// Told again when the window is active already: the native window system
	// may have put a window that this one blocks in front of it.
	fBackend->WindowActivated(window);
	if (fActive == window)
		return;
	std::shared_ptr<ServerWindow> old = fActive;
	fActive = window;
	// The old window hears of its loss before the new one hears of its gain, and the backend gets
	// a chance to redraw its tab in the inactive colour.
	if (old != nullptr) {
		auto message = std::make_unique<BMessage>(B_WINDOW_ACTIVATED);
		message->AddInt64("when", system_time());
		message->AddBool("active", false);
		Post(*old, std::move(message));
		fBackend->WindowChanged(old);
	}
	auto message = std::make_unique<BMessage>(B_WINDOW_ACTIVATED);
	message->AddInt64("when", system_time());
	message->AddBool("active", true);
	Post(*window, std::move(message));
}

void DisplayServer::DeactivateLocked(const ServerWindow& window)
{
	if (fActive.get() != &window)
		return;
	// The frontmost other window that can take the keys becomes active next, without being raised.
	// With none, fActive ends up null and keys go nowhere.
	std::shared_ptr<ServerWindow> next;
	for (auto other = fWindows.rbegin(); other != fWindows.rend(); ++other) {
		if (other->get() != &window && CanFocusLocked(**other)) {
			next = *other;
			break;
		}
	}
	// Keeps the record at hand for the backend, as fActive moves on before the call.
	std::shared_ptr<ServerWindow> old = fActive;
	fActive = next;
	auto message = std::make_unique<BMessage>(B_WINDOW_ACTIVATED);
	message->AddInt64("when", system_time());
	message->AddBool("active", false);
	Post(window, std::move(message));
	fBackend->WindowChanged(old);
	if (next != nullptr) {
		auto activated = std::make_unique<BMessage>(B_WINDOW_ACTIVATED);
		activated->AddInt64("when", system_time());
		activated->AddBool("active", true);
		Post(*next, std::move(activated));
		fBackend->WindowActivated(next);
	}
}

// Moves a window to the front of its layer. The argument must not be a reference to an element of
// fWindows itself: the erase shifts the elements, and it would then name another window.
void DisplayServer::RaiseLocked(const std::shared_ptr<ServerWindow>& window)
{
	auto found = std::find(fWindows.begin(), fWindows.end(), window);
	// A window that was already removed must not come back into the list.
	if (found == fWindows.end())
		return;
	fWindows.erase(found);
	const int layer = Layer(window->settings.feel);
	auto place = fWindows.end();
	// Steps back over the higher layers at the end of the list. With layers 0, 0, 2, raising the
	// first window puts it between the other 0 and the 2.
	while (place != fWindows.begin() && Layer((*(place - 1))->settings.feel) > layer)
		--place;
	fWindows.insert(place, window);
	fBackend->WindowChanged(window);
}

// Called when a window is hidden or removed, so that no later input event goes to it through the
// pointer state or the tracking.
void DisplayServer::ForgetLocked(const ServerWindow& window)
{
	fPointer.Forget(window);
	if (fTracking.get() == &window)
		fTracking.reset();
}

void DisplayServer::PointerState::Forget(const ServerWindow& window)
{
	// The whole press goes, though the button may still be down: its release then finds neither a
	// grab nor a capture and posts nothing.
	if (press.capture.get() == &window || press.grabbed.get() == &window)
		press = {};
	if (underPointer.get() == &window)
		underPointer.reset();
	// A plain pointer, compared by address only. If it stayed, a new window created at the same
	// address could have its first click counted as a second.
	if (clicks.window == &window)
		clicks.window = nullptr;
}

int32 DisplayServer::PointerState::Clicks::Count(const ServerWindow& pressed,
	uint32 pressedButtons, BPoint at)
{
	const bigtime_t now = system_time();
	// The distance is checked on each axis apart, and a press with other buttons starts again at
	// 1.
	const bool again = window == &pressed && buttons == pressedButtons
		&& now - when <= kClickInterval && std::fabs(at.x - where.x) <= kClickDistance
		&& std::fabs(at.y - where.y) <= kClickDistance;
	count = again ? count + 1 : 1;
	// Each press becomes the reference for the next one. Presses at 0, 400000 and 800000 count 1,
	// 2 and 3, although the third is more than the interval after the first.
	when = now;
	where = at;
	buttons = pressedButtons;
	window = &pressed;
	return count;
}

// Reads position, buttons and modifiers from the shared state, so callers must have stored the new
// ones first. The click count is used only for B_MOUSE_DOWN.
void DisplayServer::PostMouseLocked(const ServerWindow& window, uint32 what, int32 clicks)
{
	auto message = std::make_unique<BMessage>(what);
	message->AddInt64("when", system_time());
	message->AddPoint("screen_where", fPointer.where);
	// In the window's content coordinates: a pointer at (130, 90) over a frame that starts at
	// (100, 50) is at (30, 40).
	message->AddPoint("where", fPointer.where - window.settings.frame.LeftTop());
	message->AddInt32("buttons", static_cast<int32>(fPointer.buttons));
	message->AddInt32("modifiers", static_cast<int32>(fModifiers));
	if (what == B_MOUSE_DOWN)
		message->AddInt32("clicks", clicks);
	Post(window, std::move(message));
}

// Like the resize message below, it reads the frame from the settings, so it has to be called
// after the change.
void DisplayServer::PostWindowMovedLocked(const ServerWindow& window)
{
	auto message = std::make_unique<BMessage>(B_WINDOW_MOVED);
	message->AddInt64("when", system_time());
	message->AddPoint("where", window.settings.frame.LeftTop());
	Post(window, std::move(message));
}

void DisplayServer::PostWindowResizedLocked(const ServerWindow& window)
{
	auto message = std::make_unique<BMessage>(B_WINDOW_RESIZED);
	message->AddInt64("when", system_time());
	message->AddFloat("width", window.settings.frame.Width());
	message->AddFloat("height", window.settings.frame.Height());
	Post(window, std::move(message));
}

}
