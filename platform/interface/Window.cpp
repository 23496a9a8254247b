/*
 * Runs a window on its looper thread: it picks the handler for input messages, calls the matching
 * hooks, and then draws what has become invalid into a backing store that goes to the display
 * server. A message passes through _DetermineTarget, DispatchMessage and _MessageHandled, which
 * ends in Update, so what a handler invalidates is drawn without a further message. Invalidate
 * gathers dirty pixels in one region; Update takes that region, DrawView walks the view tree with
 * it, and Present sends the pixels on. The display server keeps the frame, and SyncBacking and
 * SyncSize bring the backing store and the views into line with it.
 */
#include <Window.h>

#include <AppDefs.h>
#include <Application.h>
#include <Button.h>
#include <MenuBar.h>
#include <Message.h>
#include <MessageQueue.h>
#include <Messenger.h>
#include <View.h>

#include "app/LooperRegistry.h"
#include "app/MessageDelivery.h"
#include "interface/ColorSpace.h"
#include "interface/ViewData.h"
#include "interface/WindowData.h"
#include "server/DisplayServer.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstring>
#include <memory>

using vorlane::PixelRect;
using vorlane::ViewAccess;
using vorlane::WindowAccess;
using vorlane::server::DisplayServer;

namespace {

// Shared by all windows, whose threads each add to it in _MessageHandled, hence atomic.
std::atomic<uint64> sHandled{0};

// Shortcuts are compared on these four keys alone, so a lock key that happens to be on does not
// stop one from matching.
constexpr uint32 kShortcutModifiers = B_SHIFT_KEY | B_CONTROL_KEY | B_OPTION_KEY | B_COMMAND_KEY;

// The room that a titled window's border and tab take on the screen.
constexpr float kZoomBorder = 5;
constexpr float kZoomTab = 19;

struct LookAndFeel {
	window_look look;
	window_feel feel;
};

// A number that names no window type (an archive's "_type" may be anything)
// gives false.
bool LookAndFeelOf(int32 type, LookAndFeel* result)
{
	// On false the result is left untouched, so callers fill in the titled look and normal feel
	// beforehand and keep them as the fallback.
	switch (type) {
		case B_TITLED_WINDOW:
			*result = {B_TITLED_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL};
			return true;
		case B_DOCUMENT_WINDOW:
			*result = {B_DOCUMENT_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL};
			return true;
		case B_MODAL_WINDOW:
			*result = {B_MODAL_WINDOW_LOOK, B_MODAL_APP_WINDOW_FEEL};
			return true;
		case B_BORDERED_WINDOW:
			*result = {B_BORDERED_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL};
			return true;
		case B_FLOATING_WINDOW:
			*result = {B_FLOATING_WINDOW_LOOK, B_FLOATING_APP_WINDOW_FEEL};
			return true;
		case B_UNTYPED_WINDOW:
			break;
	}
	return false;
}

bool IsLook(int32 value)
{
	switch (value) {
		case B_BORDERED_WINDOW_LOOK:
		case B_NO_BORDER_WINDOW_LOOK:
		case B_TITLED_WINDOW_LOOK:
		case B_DOCUMENT_WINDOW_LOOK:
		case B_MODAL_WINDOW_LOOK:
		case B_FLOATING_WINDOW_LOOK:
			return true;
	}
	return false;
}

bool IsFeel(int32 value)
{
	// Treats the feels as one unbroken run of numbers; a feel added outside that run would be
	// refused here and by SetFeel.
	return value >= B_NORMAL_WINDOW_FEEL && value <= B_FLOATING_ALL_WINDOW_FEEL;
}

// Where along one axis the backing store starts, in window coordinates, and how
// many pixels it has: the whole content when it fits on the screen, otherwise a
// screen's worth that covers what the screen shows of it.
struct BackingSpan {
	int start;
	int length;
};

// Works out one axis. A window at -300 that is 2000 pixels long, on a screen of 1280 pixels
// starting at 0, gives length 1280 and shownFrom 300, which lies within 0 to 720, so the span
// starts at 300. When the content fits, content - length is 0 and the start is always 0.
BackingSpan BackingSpanOf(float windowStart, float windowLength, float screenStart,
	float screenLength)
{
	// Widths here are the distance between the first and last pixel, so 99 means 100 pixels. At
	// least one pixel is kept, so that the backing area is never empty.
	const int64 content = std::max<int64>(1, int64(BRect(0, 0, windowLength, 0).IntegerWidth()) + 1);
	const int64 screen = std::max<int64>(1, int64(BRect(0, 0, screenLength, 0).IntegerWidth()) + 1);
	const int length = static_cast<int>(std::min(content, screen));
	// Both ends are snapped separately, as views are, and each stays within the pixel range, so
	// the difference cannot overflow.
	const int64 shownFrom = vorlane::SnapToPixel(screenStart) - vorlane::SnapToPixel(windowStart);
	return {static_cast<int>(std::clamp<int64>(shownFrom, 0, content - length)), length};
}

// The part of the window's content that its backing store holds, so that a
// window larger than the screen never costs more than a screen of pixels.
PixelRect BackingAreaOf(BRect frame, BRect screen)
{
	const BackingSpan across = BackingSpanOf(frame.left, frame.Width(), screen.left,
		screen.Width());
	const BackingSpan down = BackingSpanOf(frame.top, frame.Height(), screen.top,
		screen.Height());
	PixelRect area;
	area.left = across.start;
	area.top = down.start;
	// The right and bottom of a PixelRect are the last pixels inside it, hence the - 1.
	area.right = across.start + across.length - 1;
	area.bottom = down.start + down.length - 1;
	return area;
}

vorlane::SurfacePtr MakeBackingStore(const PixelRect& area)
{
	return vorlane::SurfacePtr(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, area.Width(),
		area.Height()));
}

// A view that is a handler of the window, not the window's own top view.
BView* AsView(BWindow* window, BHandler* handler)
{
	// Gives null for a handler that is no view, for the top view and for a view of another window.
	// DispatchMessage relies on this to call input hooks just for views that are in this window.
	BView* view = dynamic_cast<BView*>(handler);
	if (view == nullptr || view == WindowAccess::Of(window).top || view->Window() != window)
		return nullptr;
	return view;
}

void SetPoint(BMessage* message, const char* name, BPoint point)
{
	// Replacing fails when the message has no such field yet, and then the field is added. A
	// routed message may already carry one from an earlier pass, and a second value beside it
	// would leave the old one first.
	if (message->ReplacePoint(name, point) != B_OK)
		message->AddPoint(name, point);
}

// "where" and "be:view_where" in the coordinates of the view, or of the window
// when there is none.
void FillWhere(BMessage* message, BView* view, BPoint windowWhere)
{
	const BPoint where = view != nullptr
		? windowWhere - ViewAccess::OffsetInWindow(view) : windowWhere;
	SetPoint(message, "where", where);
	SetPoint(message, "be:view_where", where);
}

void SetTransit(BMessage* message, uint32 transit)
{
	if (message->ReplaceInt32("be:transit", static_cast<int32>(transit)) != B_OK)
		message->AddInt32("be:transit", static_cast<int32>(transit));
}

// The edges of the visible rectangle count as inside, since they are its outermost pixels. The top
// view takes in everything, even points beyond the window; RouteMouse tests for those itself.
bool IsInside(BView* view, BView* top, BPoint windowWhere)
{
	if (view == top)
		return true;
	const PixelRect visible = ViewAccess::VisibleRect(view);
	return !visible.IsEmpty() && windowWhere.x >= visible.left && windowWhere.x <= visible.right
		&& windowWhere.y >= visible.top && windowWhere.y <= visible.bottom;
}

// Lists the views below this one, each parent ahead of its own children and siblings in order,
// without the starting view itself. FocusNext takes this as the order in which Tab moves.
void CollectViews(BView* view, std::vector<BView*>& views, bool visibleOnly)
{
	for (int32 i = 0; BView* child = view->ChildAt(i); i++) {
		// Hidden is asked as seen from the parent, which is enough: the walk never goes below a
		// hidden view, so its whole subtree is left out.
		if (visibleOnly && child->IsHidden(view))
			continue;
		views.push_back(child);
		CollectViews(child, views, visibleOnly);
	}
}

void AnswerSync(BMessage* message, int32 waiting)
{
	BMessage reply(B_REPLY);
	reply.AddInt32("waiting", waiting);
	message->SendReply(&reply);
}

// Adds each rectangle of the region to one path and clips to their union. Clipping in cairo only
// narrows the clip that is in force, so callers save the context first and restore it before
// drawing another view.
void ClipToRegion(cairo_t* cr, cairo_region_t* region)
{
	const int count = cairo_region_num_rectangles(region);
	for (int i = 0; i < count; i++) {
		cairo_rectangle_int_t rect;
		cairo_region_get_rectangle(region, i, &rect);
		cairo_rectangle(cr, rect.x, rect.y, rect.width, rect.height);
	}
	cairo_clip(cr);
}

vorlane::server::WindowSettings SettingsOf(BWindow* window)
{
	const auto& data = WindowAccess::Of(window);
	vorlane::server::WindowSettings settings;
	settings.title = data.title;
	// The frame comes from the display server, which means that the window's record must exist
	// before this is called; _Init fills in its settings by hand for that reason.
	settings.frame = window->Frame();
	settings.look = data.look;
	settings.feel = data.feel;
	settings.flags = data.flags;
	settings.workspaces = data.workspaces;
	settings.minWidth = data.minWidth;
	settings.maxWidth = data.maxWidth;
	settings.minHeight = data.minHeight;
	settings.maxHeight = data.maxHeight;
	return settings;
}

void UpdateSettings(BWindow* window)
{
	DisplayServer::Default().SetSettings(WindowAccess::Record(window), SettingsOf(window));
}

void UpdatePulse(BWindow* window)
{
	// The runner exists exactly while the window is shown, its thread has been started, the rate
	// is above zero and some attached view wants pulses. Whatever changes one of these calls this
	// again; when nothing changes the outcome, the running timer is left alone.
	auto& data = WindowAccess::Of(window);
	const bool wanted = data.showLevel <= 0 && data.started && data.pulseRate > 0
		&& data.pulseViews > 0;
	if (wanted && data.pulse == nullptr) {
		BMessage pulse(B_PULSE);
		data.pulse = std::make_unique<BMessageRunner>(BMessenger(window), &pulse, data.pulseRate);
	} else if (!wanted) {
		data.pulse.reset();
	}
}

// Needed for changes made from another thread that holds the lock: the window's own thread reaches
// Update at the end of the message it is handling.
void RequestUpdate(BWindow* window)
{
	auto& data = WindowAccess::Of(window);
	if (WindowAccess::IsWindowThread(window))
		return;
	// The exchange lets just the first request post a message. Later ones find the flag set and
	// rely on that message, until Update clears the flag.
	if (!data.updateRequested.exchange(true))
		window->PostMessage(vorlane::kUpdateMessage);
}

// Sends a rectangle of finished pixels, widened by what was drawn outside an update. An invalid
// rectangle stands for nothing from the caller, so that Present(window, BRect()) sends just the
// outside drawing, or nothing at all.
void Present(BWindow* window, BRect dirty)
{
	auto& data = WindowAccess::Of(window);
	if (data.drawnOutside.IsValid()) {
		dirty = dirty.IsValid() ? dirty | data.drawnOutside : data.drawnOutside;
		// Cleared once merged, so the same pixels are not sent again next time.
		data.drawnOutside = BRect();
	}
	if (!dirty.IsValid())
		return;
	cairo_surface_t* backing = WindowAccess::Backing(window);
	// Cairo may hold back drawing until a flush, and the pixels must be complete before the server
	// reads them.
	cairo_surface_flush(backing);
	DisplayServer::Default().Present(data.record, backing,
		BPoint(data.backingArea.left, data.backingArea.top), dirty);
}

// Draws a view and everything below it where the region touches it: background, Draw, children,
// then DrawAfterChildren. The region is in window coordinates and is not changed; clip is what the
// ancestors leave visible.
void DrawView(BWindow* window, BView* view, cairo_region_t* region, cairo_t* cr, const PixelRect& clip)
{
	auto& windowData = WindowAccess::Of(window);
	const auto& data = ViewAccess::Of(view);
	// Returning here leaves out the children as well, so hiding a view hides its subtree.
	if (data.hideLevel > 0)
		return;
	const PixelRect visible = PixelRect::Of(ViewAccess::FrameInWindow(view)) & clip;
	if (visible.IsEmpty())
		return;
	const cairo_rectangle_int_t visibleRect = visible.ToCairo();
	// A private copy, because the intersection changes it and the siblings still need the whole
	// region.
	vorlane::RegionPtr part(cairo_region_copy(region));
	cairo_region_intersect_rectangle(part.get(), &visibleRect);
	if (cairo_region_is_empty(part.get()))
		return;

	const BPoint offset = ViewAccess::OffsetInWindow(view);
	// The offset is snapped to whole pixels, so that a view at a fractional position still has its
	// pixels line up with those of the backing store.
	const int x = vorlane::SnapToPixel(offset.x);
	const int y = vorlane::SnapToPixel(offset.y);
	cairo_rectangle_int_t extents;
	cairo_region_get_extents(part.get(), &extents);
	// The hook gets the bounding box of the dirty part in the view's own coordinates. Extents
	// starting at 10 with a width of 20, in a view whose offset is 5, give a left of 5 and a right
	// of 24.
	const BRect update(extents.x - x, extents.y - y, extents.x + extents.width - 1 - x,
		extents.y + extents.height - 1 - y);

	// The clip and the translation belong to this view alone; without the save and restore they
	// would add up in the children.
	cairo_save(cr);
	ClipToRegion(cr, part.get());
	cairo_translate(cr, x, y);
	// A transparent view gets no background, so whatever its parent drew stays visible beneath it.
	if (data.viewColor != B_TRANSPARENT_COLOR) {
		vorlane::DrawState fill;
		fill.highColor = data.viewColor;
		vorlane::FillRect(cr, fill, update);
	}
	if ((data.flags & B_WILL_DRAW) != 0) {
		// passView names the view whose hook is running and passContext the context meant for it.
		// They are set right before the hook and passView is cleared right after, so that a view
		// counts as being drawn only during its own hook.
		windowData.passContext = cr;
		windowData.passView = view;
		view->Draw(update);
		windowData.passView = nullptr;
	}
	cairo_restore(cr);

	// Copied, since a Draw hook further down may change the list while this loop runs over it. A
	// child that has been moved to another parent meanwhile is passed over.
	const std::vector<BView*> children = data.children;
	for (BView* child : children) {
		// The child is limited to this view's visible rectangle, which has been cut by every
		// ancestor on the way down, so nothing is drawn beyond a parent's edge.
		if (ViewAccess::Of(child).parent == view)
			DrawView(window, child, region, cr, visible);
	}

	// The children have drawn with clips of their own, so the clip and the translation of this
	// view are set up anew for its second hook.
	if ((data.flags & B_DRAW_ON_CHILDREN) != 0) {
		cairo_save(cr);
		ClipToRegion(cr, part.get());
		cairo_translate(cr, x, y);
		windowData.passContext = cr;
		windowData.passView = view;
		view->DrawAfterChildren(update);
		windowData.passView = nullptr;
		cairo_restore(cr);
	}
}

// Draws and shows whatever is dirty; runs after each message, and directly from UpdateIfNeeded and
// EnableUpdates on the window's thread.
void Update(BWindow* window)
{
	auto& data = WindowAccess::Of(window);
	// Cleared before anything else, even while updates are disabled, so that the next request from
	// another thread posts a message again. The dirty region stays in place then, and
	// EnableUpdates picks it up.
	data.updateRequested = false;
	if (data.updatesDisabled > 0)
		return;
	if (data.dirty == nullptr || cairo_region_is_empty(data.dirty.get())) {
		// Nothing to draw, but pixels drawn outside an update may still be waiting to be shown.
		Present(window, BRect());
		return;
	}
	// Taken out before any hook runs: what a Draw hook invalidates gathers in a fresh region for a
	// later update instead of changing the one being drawn.
	vorlane::RegionPtr region = std::move(data.dirty);
	cairo_t* cr = WindowAccess::CreateBackingContext(window);
	DrawView(window, data.top, region.get(), cr, data.backingArea);
	cairo_destroy(cr);
	// The context is gone, so the pointer to it must not outlive the pass.
	data.passContext = nullptr;
	cairo_rectangle_int_t extents;
	cairo_region_get_extents(region.get(), &extents);
	Present(window, BRect(extents.x, extents.y, extents.x + extents.width - 1,
		extents.y + extents.height - 1));
}

// Brings the backing store to the part of the window that the screen can show
// where the window is now; what it holds then is drawn afresh.
void SyncBacking(BWindow* window)
{
	auto& data = WindowAccess::Of(window);
	const PixelRect area = BackingAreaOf(window->Frame(), DisplayServer::Default().ScreenFrame());
	if (area == data.backingArea)
		return;
	// A surface of the same size is kept when the window has merely moved, and its pixels are
	// drawn over. Otherwise Backing makes a new one on its next use.
	if (area.Width() != data.backingArea.Width() || area.Height() != data.backingArea.Height())
		data.backing.reset();
	data.backingArea = area;
	// Tells views that the contexts they keep are out of date: the origin of the backing store,
	// and maybe the surface itself, has changed.
	data.geometrySerial++;
	// Must follow the change of backingArea, because Invalidate cuts the rectangle to that area.
	WindowAccess::Invalidate(window, area);
}

// Brings the views and the backing store to the size that the display has for
// the window.
void SyncSize(BWindow* window)
{
	// Goes first, so that whatever is invalidated while the views are resized is cut to the new
	// backing area and not to the old one.
	SyncBacking(window);
	const BRect frame = window->Frame();
	WindowAccess::Of(window).top->ResizeTo(frame.Width(), frame.Height());
}

// The views that asked for input of this kind (B_POINTER_EVENTS,
// B_KEYBOARD_EVENTS) wherever it goes; those that have left the window drop out.
std::vector<BView*> Watchers(BWindow* window, uint32 kind)
{
	auto& watchers = WindowAccess::Of(window).eventMaskViews;
	// Cleaned up here because ViewDetached leaves the list alone; the handle of a view that has
	// gone reads as empty.
	std::erase_if(watchers, [](const vorlane::ViewHandle& watcher) {
		return watcher.Get() == nullptr;
	});
	std::vector<BView*> found;
	for (const vorlane::ViewHandle& watcher : watchers) {
		if ((ViewAccess::Of(watcher.Get()).eventMask & kind) != 0)
			found.push_back(watcher.Get());
	}
	return found;
}

BHandler* FocusOrWindow(BWindow* window)
{
	BView* focus = WindowAccess::Of(window).focus.Get();
	return focus != nullptr ? static_cast<BHandler*>(focus) : window;
}

// Chooses the handler of a mouse message sent to the window, writes the position in that handler's
// coordinates, and posts copies to the views that watch the pointer. Presses capture a view, which
// then gets the mouse messages until no button is down. The top view is internal, so the window
// itself is returned in its place.
BHandler* RouteMouse(BWindow* window, BMessage* message)
{
	auto& data = WindowAccess::Of(window);
	BPoint screen;
	message->FindPoint("screen_where", &screen);
	const BPoint where = screen - window->Frame().LeftTop();
	const bool outside = message->GetBool("_outside", false) || !window->Bounds().Contains(where);
	int32 buttons = 0;
	message->FindInt32("buttons", &buttons);
	BView* top = data.top;
	auto under = [&] { return outside ? top : ViewAccess::ViewAt(top, where); };

	BView* view = nullptr;
	switch (message->what) {
		case B_MOUSE_DOWN:
			// A further button pressed while one is held goes to the view that has the capture,
			// wherever the pointer is by now.
			if (data.CaptureView() == nullptr) {
				data.SetCapture(under());
				data.captureInside = true;
			}
			view = data.CaptureView();
			break;
		case B_MOUSE_UP:
			// The view is chosen before the capture ends, so the last release reaches the view
			// that got the press.
			view = data.CaptureView() != nullptr ? data.CaptureView() : under();
			if (buttons == 0)
				data.SetCapture(nullptr);
			break;
		default:
			// Here the capture ends before the view is chosen: with no button down, a capture left
			// over from a release that never arrived must not keep drawing moves to its view.
			if (buttons == 0)
				data.SetCapture(nullptr);
			view = data.CaptureView() != nullptr ? data.CaptureView() : under();
			break;
	}

	if (message->what == B_MOUSE_MOVED) {
		BView* last = data.lastMouseMoved.Get();
		BView* entered = view == top ? nullptr : view;
		// Going from view A to view B takes two passes. In the first, A gets B_EXITED_VIEW and a
		// copy is posted; in the second no view is remembered, so B gets B_ENTERED_VIEW and is
		// remembered, and its next move says B_INSIDE_VIEW. The test against reentry keeps the
		// copy from being sent round yet again.
		if (last != entered && last != nullptr && message != data.reentry) {
			// The view that the pointer left hears of it first; the message then
			// comes round again for the view that it entered.
			auto again = std::make_unique<BMessage>(*message);
			// Kept just to recognise the copy by its address when it comes back; the queue owns
			// the message.
			data.reentry = again.get();
			vorlane::PostToLooper(BMessenger(window), std::move(again), true);
			FillWhere(message, last, where);
			SetTransit(message, B_EXITED_VIEW);
			data.lastMouseMoved = vorlane::ViewHandle();
			// Returns before the watchers are served, so they get this move once, from the second
			// pass.
			return last;
		}
		if (message == data.reentry)
			data.reentry = nullptr;
		uint32 transit;
		// While a view has the capture, the transit tells whether the pointer crosses that view's
		// edge, and other views are not entered. Leaving gives B_EXITED_VIEW once, then
		// B_OUTSIDE_VIEW, and coming back gives B_ENTERED_VIEW.
		if (data.captured) {
			const bool inside = !outside && IsInside(view, top, where);
			if (inside)
				transit = data.captureInside ? B_INSIDE_VIEW : B_ENTERED_VIEW;
			else
				transit = data.captureInside ? B_EXITED_VIEW : B_OUTSIDE_VIEW;
			data.captureInside = inside;
			// A press that ends outside its view leaves nothing to exit later.
			entered = inside ? entered : nullptr;
		} else if (entered == nullptr) {
			transit = outside ? B_OUTSIDE_VIEW : B_INSIDE_VIEW;
		} else {
			transit = last == entered ? B_INSIDE_VIEW : B_ENTERED_VIEW;
		}
		if (entered != last)
			data.lastMouseMoved = vorlane::ViewHandle(entered);
		SetTransit(message, transit);
	}

	FillWhere(message, view == top ? nullptr : view, where);
	for (BView* watcher : Watchers(window, B_POINTER_EVENTS)) {
		if (watcher == view)
			continue;
		// Each watcher gets its own copy, because the position and the transit depend on the view.
		// The copy is addressed to the watcher and not to the window, so _DetermineTarget does not
		// route it a second time.
		auto copy = std::make_unique<BMessage>(*message);
		FillWhere(copy.get(), watcher, where);
		if (message->what == B_MOUSE_MOVED)
			SetTransit(copy.get(), IsInside(watcher, top, where) ? B_INSIDE_VIEW : B_OUTSIDE_VIEW);
		vorlane::PostToLooper(BMessenger(watcher), std::move(copy), true);
	}
	return view == top ? static_cast<BHandler*>(window) : view;
}

// Sends keys to the focus view, or to the window when there is none, and copies to the views that
// watch the keyboard.
BHandler* RouteKey(BWindow* window, BMessage* message)
{
	auto& data = WindowAccess::Of(window);
	int8 byte = 0;
	message->FindInt8("byte", &byte);
	int32 modifiers = 0;
	message->FindInt32("modifiers", &modifiers);
	BHandler* target = FocusOrWindow(window);
	BView* defaultButton = data.defaultButton.Get();
	// Enter goes to the default button even when another view has the focus. With Command held it
	// stays with the normal target, so it can still be a shortcut.
	if (message->what == B_KEY_DOWN && byte == B_ENTER && (modifiers & B_COMMAND_KEY) == 0
		&& defaultButton != nullptr && !defaultButton->IsHidden())
		target = defaultButton;
	for (BView* watcher : Watchers(window, B_KEYBOARD_EVENTS)) {
		// The target gets the original message, so a copy to it as well would make it handle the
		// key twice.
		if (watcher != target)
			vorlane::PostToLooper(BMessenger(watcher), std::make_unique<BMessage>(*message), true);
	}
	return target;
}

// Returns whether a shortcut took the key; if not, DispatchMessage passes the key on to the view.
bool HandleShortcut(BWindow* window, BMessage* message)
{
	auto& data = WindowAccess::Of(window);
	int32 modifiers = 0;
	message->FindInt32("modifiers", &modifiers);
	int32 rawChar = 0;
	message->FindInt32("raw_char", &rawChar);
	// Lowercased like the keys in AddShortcut, and only for ASCII: other characters must match
	// exactly, and a negative value must not reach tolower.
	const uint32 key = rawChar >= 0 && rawChar < 0x80 ? static_cast<uint32>(std::tolower(rawChar))
		: static_cast<uint32>(rawChar);
	const uint32 held = static_cast<uint32>(modifiers) & kShortcutModifiers;
	for (const auto& shortcut : data.shortcuts) {
		if (shortcut.key != key || shortcut.modifiers != held)
			continue;
		// A shortcut for this window goes ahead of what is queued, so that keys typed
		// right after it (Command+A, then a letter) are handled after it.
		BMessenger target = shortcut.target;
		// A shortcut added with a NULL target has no valid messenger. It goes to whatever has the
		// focus now, which is how Cut and Paste find the current text view; a target that no
		// longer exists is replaced in the same way.
		if (!target.IsValid())
			target = BMessenger(FocusOrWindow(window), window);
		BLooper* looper = NULL;
		target.Target(&looper);
		if (looper == window)
			vorlane::PostToLooper(target, std::make_unique<BMessage>(*shortcut.message), true);
		else
			target.SendMessage(shortcut.message.get());
		return true;
	}
	return false;
}

uint32 ShortcutKey(uint32 key)
{
	return key < 0x80 ? static_cast<uint32>(std::tolower(static_cast<int>(key))) : key;
}

// Command is added to every shortcut, so asking for B_SHIFT_KEY means Shift and Command together.
// Adding, removing and looking up all pass through here and therefore agree.
uint32 ShortcutModifiers(uint32 modifiers)
{
	return (modifiers | B_COMMAND_KEY) & kShortcutModifiers;
}

}

namespace vorlane {

void WindowAccess::Invalidate(BWindow* window, const PixelRect& rect)
{
	auto& data = Of(window);
	// Pixels outside the backing area are not kept, so there is nothing to redraw for them. When
	// they come into reach, SyncBacking invalidates the whole new area.
	const PixelRect clipped = rect & data.backingArea;
	if (clipped.IsEmpty())
		return;
	const cairo_rectangle_int_t area = clipped.ToCairo();
	if (data.dirty == nullptr)
		data.dirty.reset(cairo_region_create());
	cairo_region_union_rectangle(data.dirty.get(), &area);
	RequestUpdate(window);
}

// Makes the surface on first use and again after SyncBacking has dropped it. The window keeps
// ownership of the surface.
cairo_surface_t* WindowAccess::Backing(BWindow* window)
{
	auto& data = Of(window);
	if (data.backing == nullptr)
		data.backing = MakeBackingStore(data.backingArea);
	return data.backing.get();
}

cairo_t* WindowAccess::CreateBackingContext(BWindow* window)
{
	const auto& data = Of(window);
	cairo_t* cr = cairo_create(Backing(window));
	// Lets callers draw in window coordinates: with a backing area that starts at 300, a point at
	// 310 lands in column 10. The caller must destroy the context.
	cairo_translate(cr, -data.backingArea.left, -data.backingArea.top);
	return cr;
}

void WindowAccess::GeometryChanged(BWindow* window)
{
	Of(window).geometrySerial++;
}

// Notes pixels drawn into the backing store without an update. They need showing but no redrawing,
// so they go into a rectangle of their own and not into the dirty region.
void WindowAccess::DrewOutside(BWindow* window, const PixelRect& rect)
{
	auto& data = Of(window);
	const BRect drawn(rect.left, rect.top, rect.right, rect.bottom);
	data.drawnOutside = data.drawnOutside.IsValid() ? data.drawnOutside | drawn : drawn;
	RequestUpdate(window);
}

void WindowAccess::ViewAttached(BWindow* window, BView* view)
{
	auto& data = Of(window);
	if ((view->Flags() & B_PULSE_NEEDED) != 0) {
		data.pulseViews++;
		UpdatePulse(window);
	}
	// The handle is made anew at each attachment, since the one from an earlier stay in a window
	// has been emptied.
	if (ViewAccess::Of(view).eventMask != 0)
		data.eventMaskViews.emplace_back(view);
}

void WindowAccess::ViewDetached(BWindow* window, BView* view)
{
	auto& data = Of(window);
	// Most windows have no pulsing view: then the view's flags need no reading.
	if (data.pulseViews > 0 && (view->Flags() & B_PULSE_NEEDED) != 0) {
		data.pulseViews--;
		UpdatePulse(window);
	}
}

void WindowAccess::FlagsChanged(BWindow* window, uint32 oldFlags, uint32 newFlags)
{
	// The exclusive or leaves just the bits that changed, so the count moves only when
	// B_PULSE_NEEDED was really switched on or off. A wrong count would leave the pulse running
	// for nobody or stop it too early.
	if (((oldFlags ^ newFlags) & B_PULSE_NEEDED) == 0)
		return;
	Of(window).pulseViews += (newFlags & B_PULSE_NEEDED) != 0 ? 1 : -1;
	UpdatePulse(window);
}

void WindowAccess::EventMaskChanged(BWindow* window, BView* view)
{
	auto& watchers = Of(window).eventMaskViews;
	// Any old entry goes before a new one is added, so a view is listed at most once and gets one
	// copy of each message.
	std::erase_if(watchers, [view](const ViewHandle& watcher) {
		return watcher.Get() == view || watcher.Get() == nullptr;
	});
	if (ViewAccess::Of(view).eventMask != 0)
		watchers.emplace_back(view);
}

// Moves the focus to the next visible view with B_NAVIGABLE, going round at either end.
void WindowAccess::FocusNext(BWindow* window, bool backward)
{
	std::vector<BView*> views;
	CollectViews(Of(window).top, views, true);
	views.erase(std::remove_if(views.begin(), views.end(),
		[](BView* view) { return (view->Flags() & B_NAVIGABLE) == 0; }), views.end());
	if (views.empty())
		return;
	const auto count = static_cast<std::ptrdiff_t>(views.size());
	auto current = std::find(views.begin(), views.end(), Of(window).focus.Get());
	std::ptrdiff_t next;
	if (current == views.end())
		next = backward ? count - 1 : 0;
	else
		next = ((current - views.begin()) + (backward ? count - 1 : 1)) % count;
	views[static_cast<size_t>(next)]->MakeFocus(true);
}

// Throws away all queued mouse moves. Sync requests that have nothing but moves and other syncs
// ahead of them are answered at once.
void WindowAccess::DrainMouseMoves(BWindow* window)
{
	auto& data = Of(window);
	BMessageQueue* queue = window->MessageQueue();
	queue->Lock();
	bool blocked = false;
	// The index advances only past messages that stay, because removing one moves the next into
	// its place.
	for (int32 i = 0; BMessage* message = queue->FindMessage(i);) {
		if (message->what == B_MOUSE_MOVED) {
			queue->RemoveMessage(message);
			if (message == data.reentry)
				data.reentry = nullptr;
			delete message;
			continue;
		}
		// A sync behind any other message has to wait its turn, since its answer would otherwise
		// come before that message has been handled.
		if (message->what == kSyncMessage && !blocked) {
			queue->RemoveMessage(message);
			AnswerSync(message, queue->CountMessages());
			delete message;
			continue;
		}
		blocked = true;
		i++;
	}
	queue->Unlock();
}

bool WindowAccess::IsWindowThread(const BWindow* window)
{
	// Thread() is negative until the thread has been started, and then no caller counts as the
	// window's thread.
	return window->Thread() >= 0 && window->Thread() == find_thread(NULL);
}

uint64 WindowAccess::HandledCount()
{
	return sHandled;
}

}

BWindow::BWindow(BRect frame, const char* title, window_type type, uint32 flags, uint32 workspace)
	:
	BLooper(title, B_DISPLAY_PRIORITY)
{
	LookAndFeel lookAndFeel = {B_TITLED_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL};
	// The result can be ignored: a type that is not known leaves the titled look and normal feel
	// in place.
	LookAndFeelOf(type, &lookAndFeel);
	_Init(frame, title, lookAndFeel.look, lookAndFeel.feel, flags, workspace);
}

BWindow::BWindow(BRect frame, const char* title, window_look look, window_feel feel, uint32 flags,
	uint32 workspace)
	:
	BLooper(title, B_DISPLAY_PRIORITY)
{
	_Init(frame, title, look, feel, flags, workspace);
}

BWindow::BWindow(BMessage* archive)
	:
	BLooper(archive)
{
	BRect frame(0, 0, 0, 0);
	const char* title = "";
	window_look look = B_TITLED_WINDOW_LOOK;
	window_feel feel = B_NORMAL_WINDOW_FEEL;
	int32 flags = 0;
	int32 workspaces = B_CURRENT_WORKSPACE;
	if (archive != NULL) {
		// A frame that is not finite can be neither placed nor drawn: it counts
		// as missing.
		const BRect archived = archive->GetRect("_frame", frame);
		if (std::isfinite(archived.left) && std::isfinite(archived.top)
			&& std::isfinite(archived.right) && std::isfinite(archived.bottom))
			frame = archived;
		title = archive->GetString("_title", title);
		int32 value;
		LookAndFeel lookAndFeel = {B_TITLED_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL};
		// The type gives look and feel together; separate fields for look or feel, read
		// afterwards, take precedence. Values out of range are skipped, so a damaged archive falls
		// back to a usable window.
		if (archive->FindInt32("_type", &value) == B_OK && LookAndFeelOf(value, &lookAndFeel)) {
			look = lookAndFeel.look;
			feel = lookAndFeel.feel;
		}
		if (archive->FindInt32("_wlook", &value) == B_OK && IsLook(value))
			look = static_cast<window_look>(value);
		if (archive->FindInt32("_wfeel", &value) == B_OK && IsFeel(value))
			feel = static_cast<window_feel>(value);
		flags = archive->GetInt32("_flags", flags);
		workspaces = archive->GetInt32("_wspace", workspaces);
	}
	if (Name() == NULL)
		SetName(title);
	_Init(frame, title, look, feel, static_cast<uint32>(flags), static_cast<uint32>(workspaces));
	if (archive == NULL)
		return;

	// Zoom and size limits are applied only when complete. A missing number would otherwise leave
	// part of the array unset.
	float zoom[2];
	if (archive->FindFloat("_zoom", 0, &zoom[0]) == B_OK
		&& archive->FindFloat("_zoom", 1, &zoom[1]) == B_OK)
		SetZoomLimits(zoom[0], zoom[1]);
	float limits[4];
	bool haveLimits = true;
	for (int32 i = 0; i < 4; i++)
		haveLimits = haveLimits && archive->FindFloat("_sizel", i, &limits[i]) == B_OK;
	if (haveLimits)
		SetSizeLimits(limits[0], limits[1], limits[2], limits[3]);
	int64 pulse;
	if (archive->FindInt64("_pulse", &pulse) == B_OK)
		SetPulseRate(pulse);

	BMessage child;
	for (int32 i = 0; archive->FindMessage("_views", i, &child) == B_OK; i++) {
		// May give nothing, or an object that is no view. Such an object is deleted here, since
		// nobody else would take it.
		BArchivable* object = instantiate_object(&child);
		if (BView* view = dynamic_cast<BView*>(object))
			AddChild(view);
		else
			delete object;
	}
}

void BWindow::_Init(BRect frame, const char* title, window_look look, window_feel feel,
	uint32 flags, uint32 workspaces)
{
	fData = std::make_unique<Data>();
	fData->title = title != NULL ? title : "";
	fData->look = look;
	fData->feel = feel;
	fData->flags = flags;
	fData->workspaces = workspaces;

	// Filled in directly and not through SettingsOf, which asks for Frame() and so needs the
	// record that is only made below.
	vorlane::server::WindowSettings settings;
	settings.title = fData->title;
	settings.frame = frame;
	settings.look = look;
	settings.feel = feel;
	settings.flags = flags;
	settings.workspaces = workspaces;
	fData->record = DisplayServer::Default().AddWindow(this, BMessenger(this), settings);

	// Uses the frame as the server has placed the window, so it has to follow AddWindow.
	fData->backingArea = BackingAreaOf(Frame(), DisplayServer::Default().ScreenFrame());

	// The top view holds the window's children and fills its content. It has to be attached before
	// any child is added, so that children join the window through it.
	fData->top = ViewAccess::MakeTopView(BRect(0, 0, frame.Width(), frame.Height()));
	ViewAccess::Attach(fData->top, this);
	vorlane::LooperRegistry::Default().MarkWindow(this);

	// These four have no fixed target and go to the focus view at the time of the key press.
	// Closing, below, is always meant for the window itself.
	AddShortcut('x', B_COMMAND_KEY, new BMessage(B_CUT), NULL);
	AddShortcut('c', B_COMMAND_KEY, new BMessage(B_COPY), NULL);
	AddShortcut('v', B_COMMAND_KEY, new BMessage(B_PASTE), NULL);
	AddShortcut('a', B_COMMAND_KEY, new BMessage(B_SELECT_ALL), NULL);
	if ((flags & B_NOT_CLOSABLE) == 0)
		AddShortcut('w', B_COMMAND_KEY, new BMessage(B_QUIT_REQUESTED), this);
}

BWindow::~BWindow()
{
	// The display lets go of the window first. The views are then detached while they and the
	// window's data still exist, because leaving calls their hooks and clears the window's
	// references to them; only after that are they deleted.
	DisplayServer::Default().RemoveWindow(fData->record);
	fData->pulse.reset();
	ViewAccess::Detach(fData->top);
	delete fData->top;
	fData->top = nullptr;
}

BArchivable* BWindow::Instantiate(BMessage* archive)
{
	if (!validate_instantiation(archive, "BWindow"))
		return NULL;
	return new BWindow(archive);
}

// Adds the fields in turn and stops adding at the first error, which is returned. Each name must
// match the one that the archive constructor reads.
status_t BWindow::Archive(BMessage* archive, bool deep) const
{
	status_t status = BLooper::Archive(archive, deep);
	if (status == B_OK)
		status = archive->AddRect("_frame", Frame());
	if (status == B_OK)
		status = archive->AddString("_title", fData->title.c_str());
	if (status == B_OK)
		status = archive->AddInt32("_wlook", fData->look);
	if (status == B_OK)
		status = archive->AddInt32("_wfeel", fData->feel);
	if (status == B_OK)
		status = archive->AddInt32("_type", Type());
	if (status == B_OK)
		status = archive->AddInt32("_flags", static_cast<int32>(fData->flags));
	if (status == B_OK)
		status = archive->AddInt32("_wspace", static_cast<int32>(fData->workspaces));
	// Both numbers are stored under one name, width at index 0 and height at index 1. When the
	// fields are left out, the constructor does not touch the limits.
	if (status == B_OK && (fData->zoomWidth != 32768 || fData->zoomHeight != 32768)) {
		status = archive->AddFloat("_zoom", fData->zoomWidth);
		if (status == B_OK)
			status = archive->AddFloat("_zoom", fData->zoomHeight);
	}
	if (status == B_OK && (fData->minWidth != 0 || fData->maxWidth != 32768
		|| fData->minHeight != 0 || fData->maxHeight != 32768)) {
		// The order is that of the parameters of SetSizeLimits, to which the archive constructor
		// passes the four values by index.
		for (float limit : {fData->minWidth, fData->maxWidth, fData->minHeight, fData->maxHeight}) {
			if (status == B_OK)
				status = archive->AddFloat("_sizel", limit);
		}
	}
	if (status == B_OK && fData->pulseRate != 500000)
		status = archive->AddInt64("_pulse", fData->pulseRate);
	if (status != B_OK || !deep)
		return status;
	return ViewAccess::ArchiveChildren(fData->top, archive);
}

void BWindow::Quit()
{
	// The window leaves the screen and stops pulsing before the looper quits, since the object may
	// be gone after BLooper::Quit.
	DisplayServer::Default().SetShown(fData->record, false);
	fData->pulse.reset();
	BLooper::Quit();
}

void BWindow::Close()
{
	Quit();
}

bool BWindow::QuitRequested()
{
	return true;
}

thread_id BWindow::Run()
{
	return BLooper::Run();
}

// Replaces the window as target by the view that an input message is really for. A message
// addressed to a particular handler keeps it.
BHandler* BWindow::_DetermineTarget(BMessage* message, BHandler* target)
{
	const bool forWindow = target == NULL || target == this;
	switch (message->what) {
		case vorlane::kSyncMessage:
			// Makes _MessageHandled leave this message out of the count, so that asking whether a
			// window is idle does not itself look like work.
			fData->handlingSync = true;
			AnswerSync(message, MessageQueue()->CountMessages());
			return this;
		case B_MOUSE_DOWN:
		case B_MOUSE_UP:
		case B_MOUSE_MOVED:
		case B_MOUSE_WHEEL_CHANGED:
			// Without a screen position there is nothing to route by, and the message stays with
			// its target.
			if (forWindow && message->HasPoint("screen_where"))
				return RouteMouse(this, message);
			break;
		case B_KEY_DOWN:
		case B_KEY_UP:
		case B_UNMAPPED_KEY_DOWN:
		case B_UNMAPPED_KEY_UP:
		case B_MODIFIERS_CHANGED:
			if (forWindow)
				return RouteKey(this, message);
			break;
	}
	return target != NULL ? target : this;
}

void BWindow::_MessageHandled()
{
	if (!fData->handlingSync)
		sHandled++;
	fData->handlingSync = false;
	// This is the point that RequestUpdate relies on when it posts nothing from the window's own
	// thread.
	Update(this);
}

// Turns messages into hook calls. Window events are handled just when they are addressed to the
// window itself; with another handler they fall through to BLooper like unknown messages.
void BWindow::DispatchMessage(BMessage* message, BHandler* handler)
{
	BView* view = AsView(this, handler);
	BPoint where;
	switch (message->what) {
		// Nothing is left to do here: the sync was answered in _DetermineTarget, and the update
		// follows in _MessageHandled.
		case vorlane::kSyncMessage:
		case vorlane::kUpdateMessage:
			return;
		case B_MOUSE_DOWN:
			if (view != nullptr && message->FindPoint("where", &where) == B_OK)
				view->MouseDown(where);
			return;
		case B_MOUSE_UP:
			if (view != nullptr && message->FindPoint("where", &where) == B_OK)
				view->MouseUp(where);
			return;
		case B_MOUSE_MOVED:
			if (view != nullptr && message->FindPoint("where", &where) == B_OK) {
				BMessage drag;
				const bool dragging = message->FindMessage("be:drag_message", &drag) == B_OK;
				view->MouseMoved(where, static_cast<uint32>(message->GetInt32("be:transit",
					B_INSIDE_VIEW)), dragging ? &drag : NULL);
			}
			return;
		case B_KEY_DOWN: {
			int8 byte = 0;
			int32 modifiers = 0;
			message->FindInt32("modifiers", &modifiers);
			// Shortcuts come before the focus view. A Command key that matches none goes on to the
			// view as an ordinary key.
			if ((modifiers & B_COMMAND_KEY) != 0 && HandleShortcut(this, message))
				return;
			if (view != nullptr) {
				const char* bytes = message->GetString("bytes", "");
				view->KeyDown(bytes, static_cast<int32>(strlen(bytes)));
			} else if (handler == this && message->FindInt8("byte", &byte) == B_OK && byte == B_TAB
				&& (modifiers & B_COMMAND_KEY) == 0) {
				WindowAccess::FocusNext(this, (modifiers & B_SHIFT_KEY) != 0);
			}
			return;
		}
		case B_KEY_UP:
			if (view != nullptr) {
				const char* bytes = message->GetString("bytes", "");
				view->KeyUp(bytes, static_cast<int32>(strlen(bytes)));
			}
			return;
		case B_WINDOW_ACTIVATED:
			if (handler == this) {
				const bool active = message->GetBool("active", false);
				WindowActivated(active);
				std::vector<BView*> views;
				// The views are listed before any hook is called, as a hook may change the tree.
				// Hidden views are told too, so they know the state when they are shown.
				CollectViews(fData->top, views, false);
				for (BView* child : views) {
					if (child->Window() == this)
						child->WindowActivated(active);
				}
				return;
			}
			break;
		case B_WINDOW_MOVED:
			if (handler == this) {
				// The screen may now show another part of a large window, so the backing store
				// moves before the hook can draw.
				SyncBacking(this);
				FrameMoved(message->GetPoint("where", Frame().LeftTop()));
				return;
			}
			break;
		case B_WINDOW_RESIZED:
			if (handler == this) {
				// The views already have their new size when FrameResized is called, so the hook
				// can read it from them.
				SyncSize(this);
				const BRect frame = Frame();
				FrameResized(message->GetFloat("width", frame.Width()),
					message->GetFloat("height", frame.Height()));
				return;
			}
			break;
		case B_ZOOM:
			if (handler == this) {
				Zoom();
				return;
			}
			break;
		case B_MINIMIZE:
			if (handler == this) {
				Minimize(message->GetBool("minimize", true));
				return;
			}
			break;
		case B_PULSE:
			if (handler == this) {
				std::vector<BView*> views;
				CollectViews(fData->top, views, true);
				for (BView* child : views) {
					// The flag is looked at again for each view, since an earlier Pulse may have
					// taken it away.
					if (child->Window() == this && (child->Flags() & B_PULSE_NEEDED) != 0)
						child->Pulse();
				}
				return;
			}
			break;
		case B_SCREEN_CHANGED:
			if (handler == this) {
				const int32 mode = message->GetInt32("mode", B_RGB32);
				ScreenChanged(message->GetRect("frame", DisplayServer::Default().ScreenFrame()),
					vorlane::ColorSpaceOf(static_cast<uint32>(mode)));
				return;
			}
			break;
		case B_WORKSPACES_CHANGED:
			if (handler == this) {
				WorkspacesChanged(static_cast<uint32>(message->GetInt32("old", 0)),
					static_cast<uint32>(message->GetInt32("new", 0)));
				return;
			}
			break;
		case B_WORKSPACE_ACTIVATED:
			if (handler == this) {
				WorkspaceActivated(message->GetInt32("workspace", 0),
					message->GetBool("active", false));
				return;
			}
			break;
		case B_QUIT_REQUESTED:
			if (handler == this) {
				const bool quit = QuitRequested();
				// Someone who waits for the answer must get it before Quit, after which the window
				// can no longer reply.
				if (message->IsSourceWaiting()) {
					BMessage reply(B_REPLY);
					reply.AddBool("result", quit);
					message->SendReply(&reply);
				}
				if (quit) {
					if ((fData->flags & B_QUIT_ON_WINDOW_CLOSE) != 0 && be_app != NULL)
						be_app_messenger.SendMessage(B_QUIT_REQUESTED);
					Quit();
				}
				return;
			}
			break;
	}
	BLooper::DispatchMessage(message, handler);
}

void BWindow::MessageReceived(BMessage* message)
{
	BLooper::MessageReceived(message);
}

void BWindow::FrameMoved(BPoint)
{
}

void BWindow::FrameResized(float, float)
{
}

void BWindow::WorkspacesChanged(uint32, uint32)
{
}

void BWindow::WorkspaceActivated(int32, bool)
{
}

void BWindow::ScreenChanged(BRect, color_space)
{
}

void BWindow::MenusBeginning()
{
}

void BWindow::MenusEnded()
{
}

void BWindow::WindowActivated(bool)
{
}

void BWindow::Zoom(BPoint origin, float width, float height)
{
	MoveTo(origin);
	ResizeTo(width, height);
}

void BWindow::Minimize(bool minimize)
{
	if (fData->minimized == minimize)
		return;
	fData->minimized = minimize;
	// A hidden window just remembers the state, and Show uses it when the window appears.
	if (fData->showLevel <= 0)
		DisplayServer::Default().SetShown(fData->record, !minimize);
}

// Switches between the zoomed frame and the one before it. The flag changes first, so a Zoom hook
// that calls this again goes the other way.
void BWindow::Zoom()
{
	if (fData->zoomed) {
		fData->zoomed = false;
		const BRect frame = fData->unzoomedFrame;
		Zoom(frame.LeftTop(), frame.Width(), frame.Height());
		return;
	}
	const BRect screen = DisplayServer::Default().ScreenFrame();
	// On a screen 1023 wide the width is at most 1013; starting at 5, the window ends at 1018,
	// which leaves 5 on each side. The height gives up another 19 for the tab.
	const float width = std::min({fData->zoomWidth, fData->maxWidth,
		screen.Width() - 2 * kZoomBorder});
	const float height = std::min({fData->zoomHeight, fData->maxHeight,
		screen.Height() - 2 * kZoomBorder - kZoomTab});
	fData->unzoomedFrame = Frame();
	fData->zoomed = true;
	Zoom(BPoint(screen.left + kZoomBorder, screen.top + kZoomBorder + kZoomTab), width, height);
}

void BWindow::SetZoomLimits(float maxWidth, float maxHeight)
{
	fData->zoomWidth = maxWidth;
	fData->zoomHeight = maxHeight;
}

// showLevel counts the Hides still to be undone, and the window is visible at zero or below. After
// two Hides two Shows are needed; a Show of a visible window does nothing.
void BWindow::Show()
{
	if (fData->showLevel <= 0)
		return;
	fData->showLevel--;
	if (fData->showLevel > 0) {
		// The first Show starts the thread even while an earlier Hide keeps the
		// window hidden (the tool tip window is made that way).
		if (!fData->started) {
			fData->started = true;
			Run();
		}
		return;
	}
	// The whole backing area is drawn afresh, so that no old pixels show.
	WindowAccess::Invalidate(this, fData->backingArea);
	DisplayServer::Default().SetShown(fData->record, !fData->minimized);
	if (!fData->started) {
		// Everything is set up before the thread starts: from then on it owns
		// the window unless the caller holds the lock.
		fData->started = true;
		UpdatePulse(this);
		// Queued ahead of Run, so the first drawing does not have to wait for some other message.
		// The flag set next records that this request is on its way.
		PostMessage(vorlane::kUpdateMessage);
		fData->updateRequested = true;
		Run();
		return;
	}
	UpdatePulse(this);
}

void BWindow::Hide()
{
	fData->showLevel++;
	// Only the step from visible to hidden reaches the server; further calls just raise the number
	// of Shows needed.
	if (fData->showLevel != 1)
		return;
	DisplayServer::Default().SetShown(fData->record, false);
	UpdatePulse(this);
}

bool BWindow::IsHidden() const
{
	return fData->showLevel > 0;
}

bool BWindow::IsMinimized() const
{
	return fData->minimized;
}

void BWindow::Activate(bool active)
{
	DisplayServer::Default().Activate(fData->record, active);
}

bool BWindow::IsActive() const
{
	return DisplayServer::Default().IsActive(*fData->record);
}

bool BWindow::IsFront() const
{
	return DisplayServer::Default().IsFront(*fData->record);
}

BRect BWindow::Frame() const
{
	// The window keeps no copy of its frame, so each call gives what the server has at that
	// moment.
	return DisplayServer::Default().Frame(*fData->record);
}

BRect BWindow::Bounds() const
{
	const BRect frame = Frame();
	return BRect(0, 0, frame.Width(), frame.Height());
}

void BWindow::MoveBy(float dx, float dy)
{
	const BRect frame = Frame();
	MoveTo(frame.left + dx, frame.top + dy);
}

void BWindow::MoveTo(BPoint point)
{
	MoveTo(point.x, point.y);
}

void BWindow::MoveTo(float x, float y)
{
	// The backing store is not touched here; that happens when B_WINDOW_MOVED arrives.
	DisplayServer::Default().SetFrame(fData->record, Frame().OffsetToCopy(x, y));
}

void BWindow::ResizeBy(float dw, float dh)
{
	const BRect frame = Frame();
	ResizeTo(frame.Width() + dw, frame.Height() + dh);
}

void BWindow::ResizeTo(float width, float height)
{
	// The upper limit is raised to the lower one if need be, because std::clamp is undefined for a
	// reversed range. With a minimum of 200 and a maximum of 100 the width is 200.
	width = std::clamp(width, fData->minWidth, std::max(fData->minWidth, fData->maxWidth));
	height = std::clamp(height, fData->minHeight, std::max(fData->minHeight, fData->maxHeight));
	BRect frame = Frame();
	frame.right = frame.left + width;
	frame.bottom = frame.top + height;
	DisplayServer::Default().SetFrame(fData->record, frame);
	// Done at once, so the views have their new size when this returns and do not wait for
	// B_WINDOW_RESIZED.
	SyncSize(this);
}

void BWindow::SetSizeLimits(float minWidth, float maxWidth, float minHeight, float maxHeight)
{
	fData->minWidth = minWidth;
	fData->maxWidth = maxWidth;
	fData->minHeight = minHeight;
	fData->maxHeight = maxHeight;
	UpdateSettings(this);
	const BRect frame = Frame();
	const float width = std::clamp(frame.Width(), minWidth, std::max(minWidth, maxWidth));
	const float height = std::clamp(frame.Height(), minHeight, std::max(minHeight, maxHeight));
	// A window already within the new limits keeps its frame, and no resize is sent.
	if (width != frame.Width() || height != frame.Height())
		ResizeTo(width, height);
}

// Any of the pointers may be NULL for a limit that the caller does not need.
void BWindow::GetSizeLimits(float* minWidth, float* maxWidth, float* minHeight, float* maxHeight)
{
	if (minWidth != NULL)
		*minWidth = fData->minWidth;
	if (maxWidth != NULL)
		*maxWidth = fData->maxWidth;
	if (minHeight != NULL)
		*minHeight = fData->minHeight;
	if (maxHeight != NULL)
		*maxHeight = fData->maxHeight;
}

// Window coordinates start at the frame's left top: with a frame at (100, 50), the point (10, 10)
// is (110, 60) on the screen. The other conversions add or subtract the same offset.
void BWindow::ConvertToScreen(BPoint* point) const
{
	*point += Frame().LeftTop();
}

BPoint BWindow::ConvertToScreen(BPoint point) const
{
	return point + Frame().LeftTop();
}

void BWindow::ConvertToScreen(BRect* rect) const
{
	rect->OffsetBy(Frame().LeftTop());
}

BRect BWindow::ConvertToScreen(BRect rect) const
{
	return rect.OffsetByCopy(Frame().LeftTop());
}

void BWindow::ConvertFromScreen(BPoint* point) const
{
	*point -= Frame().LeftTop();
}

BPoint BWindow::ConvertFromScreen(BPoint point) const
{
	return point - Frame().LeftTop();
}

void BWindow::ConvertFromScreen(BRect* rect) const
{
	rect->OffsetBy(-Frame().LeftTop());
}

BRect BWindow::ConvertFromScreen(BRect rect) const
{
	return rect.OffsetByCopy(-Frame().LeftTop());
}

const char* BWindow::Title() const
{
	return fData->title.c_str();
}

void BWindow::SetTitle(const char* title)
{
	fData->title = title != NULL ? title : "";
	// The looper is named after the window, so both names have to change together.
	SetName(fData->title.c_str());
	UpdateSettings(this);
}

uint32 BWindow::Flags() const
{
	return fData->flags;
}

status_t BWindow::SetFlags(uint32 flags)
{
	fData->flags = flags;
	UpdateSettings(this);
	return B_OK;
}

window_look BWindow::Look() const
{
	return fData->look;
}

status_t BWindow::SetLook(window_look look)
{
	if (!IsLook(look))
		return B_BAD_VALUE;
	fData->look = look;
	UpdateSettings(this);
	return B_OK;
}

window_feel BWindow::Feel() const
{
	return fData->feel;
}

status_t BWindow::SetFeel(window_feel feel)
{
	if (!IsFeel(feel))
		return B_BAD_VALUE;
	fData->feel = feel;
	UpdateSettings(this);
	return B_OK;
}

window_type BWindow::Type() const
{
	// The type is not stored but found from look and feel. A pair that belongs to no type, such as
	// after SetLook alone, gives B_UNTYPED_WINDOW.
	for (window_type type : {B_TITLED_WINDOW, B_DOCUMENT_WINDOW, B_MODAL_WINDOW,
			B_BORDERED_WINDOW, B_FLOATING_WINDOW}) {
		LookAndFeel lookAndFeel = {B_TITLED_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL};
		LookAndFeelOf(type, &lookAndFeel);
		if (lookAndFeel.look == fData->look && lookAndFeel.feel == fData->feel)
			return type;
	}
	return B_UNTYPED_WINDOW;
}

status_t BWindow::SetType(window_type type)
{
	LookAndFeel lookAndFeel = {B_TITLED_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL};
	if (!LookAndFeelOf(type, &lookAndFeel))
		return B_BAD_VALUE;
	fData->look = lookAndFeel.look;
	fData->feel = lookAndFeel.feel;
	UpdateSettings(this);
	return B_OK;
}

uint32 BWindow::Workspaces() const
{
	return fData->workspaces;
}

void BWindow::SetWorkspaces(uint32 workspaces)
{
	if (fData->workspaces == workspaces)
		return;
	const uint32 old = fData->workspaces;
	fData->workspaces = workspaces;
	UpdateSettings(this);
	// Told through a message and not by a direct call, so that the WorkspacesChanged hook runs in
	// the window's thread, whichever thread made the change.
	BMessage changed(B_WORKSPACES_CHANGED);
	changed.AddInt64("when", system_time());
	changed.AddInt32("old", static_cast<int32>(old));
	changed.AddInt32("new", static_cast<int32>(workspaces));
	PostMessage(&changed);
}

bool BWindow::IsModal() const
{
	return fData->feel == B_MODAL_APP_WINDOW_FEEL || fData->feel == B_MODAL_SUBSET_WINDOW_FEEL
		|| fData->feel == B_MODAL_ALL_WINDOW_FEEL;
}

bool BWindow::IsFloating() const
{
	return fData->feel == B_FLOATING_APP_WINDOW_FEEL || fData->feel == B_FLOATING_SUBSET_WINDOW_FEEL
		|| fData->feel == B_FLOATING_ALL_WINDOW_FEEL;
}

void BWindow::AddChild(BView* child, BView* before)
{
	fData->top->AddChild(child, before);
}

bool BWindow::RemoveChild(BView* child)
{
	return fData->top->RemoveChild(child);
}

int32 BWindow::CountChildren() const
{
	return fData->top->CountChildren();
}

BView* BWindow::ChildAt(int32 index) const
{
	return fData->top->ChildAt(index);
}

BView* BWindow::FindView(const char* viewName) const
{
	return fData->top->FindView(viewName);
}

BView* BWindow::FindView(BPoint point) const
{
	// A point outside the window finds nothing, and a point on the bare window gives NULL, since
	// the top view is internal.
	if (!Bounds().Contains(point))
		return NULL;
	BView* view = ViewAccess::ViewAt(fData->top, point);
	return view == fData->top ? NULL : view;
}

BView* BWindow::CurrentFocus() const
{
	return fData->focus.Get();
}

BView* BWindow::LastMouseMovedView() const
{
	return fData->lastMouseMoved.Get();
}

void BWindow::SetDefaultButton(BButton* button)
{
	BButton* old = DefaultButton();
	if (button == old || (button != NULL && button->Window() != this))
		return;
	// Set before the two MakeDefault calls: if one of them asks for the default button or comes
	// back here, it finds the new one in place and the call ends at the test above.
	fData->defaultButton = vorlane::ViewHandle(button);
	if (old != NULL)
		old->MakeDefault(false);
	if (button != NULL)
		button->MakeDefault(true);
}

BButton* BWindow::DefaultButton() const
{
	// The cast is valid because SetDefaultButton fills the handle from a BButton pointer. An empty
	// handle gives NULL.
	return static_cast<BButton*>(fData->defaultButton.Get());
}

void BWindow::AddShortcut(uint32 key, uint32 modifiers, BMessage* message)
{
	AddShortcut(key, modifiers, message, this);
}

// Takes ownership of the message. A NULL target means the focus at the time of the key press,
// while the version without a target means the window.
void BWindow::AddShortcut(uint32 key, uint32 modifiers, BMessage* message, BHandler* target)
{
	if (message == NULL)
		return;
	// Keeps at most one shortcut per key and modifiers, so that the first match in HandleShortcut
	// is the only one.
	RemoveShortcut(key, modifiers);
	Data::Shortcut shortcut;
	shortcut.key = ShortcutKey(key);
	shortcut.modifiers = ShortcutModifiers(modifiers);
	shortcut.message.reset(message);
	if (target != NULL)
		shortcut.target = BMessenger(target);
	fData->shortcuts.push_back(std::move(shortcut));
}

void BWindow::RemoveShortcut(uint32 key, uint32 modifiers)
{
	const uint32 wantedKey = ShortcutKey(key);
	const uint32 wantedModifiers = ShortcutModifiers(modifiers);
	auto& shortcuts = fData->shortcuts;
	shortcuts.erase(std::remove_if(shortcuts.begin(), shortcuts.end(), [&](const Data::Shortcut& shortcut) {
		return shortcut.key == wantedKey && shortcut.modifiers == wantedModifiers;
	}), shortcuts.end());
}

bool BWindow::HasShortcut(uint32 key, uint32 modifiers)
{
	const uint32 wantedKey = ShortcutKey(key);
	const uint32 wantedModifiers = ShortcutModifiers(modifiers);
	return std::any_of(fData->shortcuts.begin(), fData->shortcuts.end(), [&](const Data::Shortcut& shortcut) {
		return shortcut.key == wantedKey && shortcut.modifiers == wantedModifiers;
	});
}

BMenuBar* BWindow::KeyMenuBar() const
{
	return static_cast<BMenuBar*>(fData->keyMenuBar.Get());
}

void BWindow::SetKeyMenuBar(BMenuBar* bar)
{
	fData->keyMenuBar = vorlane::ViewHandle(bar);
}

void BWindow::UpdateIfNeeded()
{
	// Drawing runs in the window's thread alone; a call from another thread does nothing, and the
	// dirty region waits for the update already asked for.
	if (WindowAccess::IsWindowThread(this))
		Update(this);
}

bool BWindow::NeedsUpdate() const
{
	return fData->dirty != nullptr && !cairo_region_is_empty(fData->dirty.get());
}

// Calls nest: updates start again when EnableUpdates has been called as often. Invalid areas go on
// gathering meanwhile.
void BWindow::DisableUpdates()
{
	fData->updatesDisabled++;
}

void BWindow::EnableUpdates()
{
	if (fData->updatesDisabled == 0)
		return;
	fData->updatesDisabled--;
	if (fData->updatesDisabled == 0 && NeedsUpdate()) {
		if (WindowAccess::IsWindowThread(this))
			Update(this);
		else
			RequestUpdate(this);
	}
}

void BWindow::BeginViewTransaction()
{
	DisableUpdates();
}

void BWindow::EndViewTransaction()
{
	EnableUpdates();
}

void BWindow::Flush() const
{
	BWindow* self = const_cast<BWindow*>(this);
	// Shows what was drawn outside an update, without drawing the dirty region. The lock is needed
	// because Present reads and clears that state.
	if (IsLocked())
		Present(self, BRect());
}

void BWindow::Sync() const
{
	Flush();
}

void BWindow::SetPulseRate(bigtime_t rate)
{
	if (rate < 0 || rate == fData->pulseRate)
		return;
	fData->pulseRate = rate;
	// A runner keeps the rate that it was made with, so it is dropped and UpdatePulse makes a new
	// one. A rate of 0 leaves it off.
	fData->pulse.reset();
	UpdatePulse(this);
}

bigtime_t BWindow::PulseRate() const
{
	return fData->pulseRate;
}
