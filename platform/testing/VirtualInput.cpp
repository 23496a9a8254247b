/*
 * Drives the display as a mouse and a keyboard would, and reads back what it shows. Pointer calls
 * go straight to the DisplayServer, while named keys pass through SendKey, which joins the
 * modifiers held earlier with those of the chord and of the argument. WaitIdle then sends round
 * trips to the running loopers and watches the count of handled messages until both are quiet, so
 * a test calls it between acting and looking. A Capture copies composed pixels into memory of its
 * own, to be read one by one or written as a PNG file.
 */
#include "VirtualInput.h"

#include <AppDefs.h>
#include <Application.h>
#include <Bitmap.h>
#include <InterfaceDefs.h>
#include <Message.h>
#include <MessageFilter.h>
#include <MessageQueue.h>
#include <Messenger.h>
#include <Window.h>

#include "app/LooperRegistry.h"
#include "interface/WindowData.h"
#include "server/Decorator.h"
#include "server/DisplayServer.h"
#include "server/Keymap.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>
#include <mutex>
#include <string>

using vorlane::server::DisplayServer;
using vorlane::server::KeyStroke;

namespace vorlane::testing {

namespace {

// Modifier keys held down by a lone KeyDown("Shift").
std::mutex sHeldMutex;
// Guarded by sHeldMutex. A bit stays set across calls until a key-up of the same modifier or
// ResetInput() clears it.
uint32 sHeld = 0;

uint32 Held()
{
	std::lock_guard<std::mutex> guard(sHeldMutex);
	return sHeld;
}

// Counts what the application handles, and answers round trips, as windows do
// themselves.
std::atomic<uint64> sApplicationHandled{0};

class IdleFilter : public BMessageFilter {
public:
	IdleFilter()
		:
		BMessageFilter(B_ANY_DELIVERY, B_ANY_SOURCE)
	{
	}

	filter_result Filter(BMessage* message, BHandler**) override
	{
		if (message->what != kSyncMessage) {
			// Counted before the dispatch, so that work the application has begun already shows as
			// activity to WaitIdle().
			sApplicationHandled++;
			return B_DISPATCH_MESSAGE;
		}
		BMessage reply(B_REPLY);
		reply.AddInt32("waiting", Looper()->MessageQueue()->CountMessages());
		message->SendReply(&reply);
		return B_SKIP_MESSAGE;
	}
};

// The application that has the filter.
std::mutex sWatchedMutex;
// Guarded by sWatchedMutex. Comparing it with be_app_messenger keeps one application from getting
// two filters, while an application created later still gets its own.
BMessenger sWatched;

void WatchApplication(bigtime_t timeout)
{
	std::lock_guard<std::mutex> guard(sWatchedMutex);
	if (be_app == NULL || sWatched == be_app_messenger)
		return;
	// When the lock cannot be had in time, sWatched stays as it is and the next WaitIdle() tries
	// again.
	if (be_app->LockWithTimeout(timeout) != B_OK)
		return;
	be_app->AddCommonFilter(new IdleFilter);
	be_app->Unlock();
	sWatched = be_app_messenger;
}

uint64 Activity()
{
	// The sum itself means nothing; WaitIdle() only compares two readings to see whether anything
	// was handled between them.
	return WindowAccess::HandledCount() + sApplicationHandled;
}

bool IsRunning(const BMessenger& messenger)
{
	// A looper without a thread could not answer a round trip and would use up the whole timeout,
	// so WaitIdle() passes over it.
	const std::optional<LooperTarget> target = LooperRegistry::Default().Find(
		messenger._LooperToken(), messenger._LooperToken(), false);
	return target.has_value() && target->thread >= 0;
}

// A round trip; the number of messages waiting behind it, or -1 when the
// looper could not answer.
int32 RoundTrip(const BMessenger& messenger, bigtime_t timeout)
{
	BMessage sync(kSyncMessage);
	BMessage reply;
	if (messenger.SendMessage(&sync, &reply, timeout, timeout) != B_OK)
		return -1;
	return reply.GetInt32("waiting", 0);
}

// The common path of KeyDown, KeyUp and Key. A name that is no key returns false before the
// display is touched. A lone modifier changes sHeld; any other key sets the modifiers, sends its
// strokes and then goes back to the held ones.
bool SendKey(const char* key, uint32 modifiers, bool down, bool up)
{
	if (key == NULL)
		return false;
	uint32 chordModifiers = 0;
	std::string name;
	if (!server::ParseChord(key, &chordModifiers, &name))
		return false;
	const uint32 modifierKey = server::ModifierKeyBits(name);
	DisplayServer& display = DisplayServer::Default();
	// Key("Shift") comes with both down and up, so its bit is set and cleared again within one
	// call and nothing stays held.
	if (modifierKey != 0) {
		std::lock_guard<std::mutex> guard(sHeldMutex);
		if (down)
			sHeld |= modifierKey;
		if (up)
			sHeld &= ~modifierKey;
		// Only the named modifier is kept in sHeld. The chord's and the argument's bits reach the
		// display here but are gone after the next ordinary key, which ends by setting Held().
		display.SetModifiers(sHeld | chordModifiers | modifiers);
		return true;
	}
	// In a chord a letter names its key: "Ctrl+S" is Ctrl and the S key.
	if (chordModifiers != 0 && name.size() == 1 && std::isalpha(static_cast<unsigned char>(name[0])))
		name[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
	// Held() takes sHeldMutex itself and the mutex is not recursive, so it may only be called
	// where no guard on it is alive.
	uint32 all = Held() | chordModifiers | modifiers;
	KeyStroke stroke;
	if (!server::KeyForName(name, all, &stroke))
		return false;
	// "Q" without Shift comes back with needsShift set; the Shift bits are added and the key is
	// looked up again, so that the stroke fits the modifiers sent with it.
	if (stroke.needsShift) {
		all |= B_SHIFT_KEY | B_LEFT_SHIFT_KEY;
		server::KeyForName(name, all, &stroke);
	}
	display.SetModifiers(all);
	if (down)
		display.Key(true, stroke, all);
	if (up)
		display.Key(false, stroke, all);
	// Drops the chord's, the argument's and the added Shift bits: after "Ctrl+S" with nothing
	// held, the display has no modifiers left.
	display.SetModifiers(Held());
	return true;
}

}

void MouseTo(float x, float y)
{
	DisplayServer::Default().MouseMoved(BPoint(x, y));
}

void MouseTo(BPoint where)
{
	MouseTo(where.x, where.y);
}

void MouseSteps(BPoint to, int32 steps)
{
	const BPoint from = MousePosition();
	// Zero or a negative count becomes a single jump, which also keeps the division below from
	// dividing by zero.
	steps = std::max<int32>(steps, 1);
	// Counting from 1 makes the first step move and the last one, with fraction 1, arrive at the
	// goal: from x = 0 to 100 in 4 steps gives 25, 50, 75 and 100.
	for (int32 step = 1; step <= steps; step++) {
		const float fraction = static_cast<float>(step) / static_cast<float>(steps);
		MouseTo(from.x + (to.x - from.x) * fraction, from.y + (to.y - from.y) * fraction);
	}
}

BPoint MousePosition()
{
	BPoint where;
	DisplayServer::Default().GetPointer(&where, NULL);
	return where;
}

uint32 MouseButtons()
{
	uint32 buttons = 0;
	DisplayServer::Default().GetPointer(NULL, &buttons);
	return buttons;
}

void Press(uint32 buttons)
{
	// SetButtons() takes the whole set of buttons, so those already down are merged in; otherwise
	// pressing a second button would let go of the first.
	DisplayServer::Default().SetButtons(MouseButtons() | buttons);
}

void Release()
{
	DisplayServer::Default().SetButtons(0);
}

void Click(float x, float y, uint32 buttons)
{
	MouseTo(x, y);
	Press(buttons);
	Release();
}

void DoubleClick(float x, float y, uint32 buttons)
{
	Click(x, y, buttons);
	Click(x, y, buttons);
}

void Wheel(float deltaY, float deltaX)
{
	// The two deltas change places: callers give the vertical one first, the display takes the
	// horizontal one first.
	DisplayServer::Default().Wheel(deltaX, deltaY);
}

bool KeyDown(const char* key, uint32 modifiers)
{
	return SendKey(key, modifiers, true, false);
}

bool KeyUp(const char* key, uint32 modifiers)
{
	return SendKey(key, modifiers, false, true);
}

bool Key(const char* key, uint32 modifiers)
{
	return SendKey(key, modifiers, true, true);
}

void Type(const char* text, uint32 modifiers)
{
	if (text == NULL)
		return;
	DisplayServer& display = DisplayServer::Default();
	for (const char* c = text; *c != '\0';) {
		const unsigned char lead = static_cast<unsigned char>(*c);
		// The lead byte tells the length of a UTF-8 character: "a" (0x61) takes 1 byte, "é" (0xc3
		// 0xa9) takes 2, and leads from 0xe0 and 0xf0 take 3 and 4.
		size_t length = lead < 0x80 ? 1 : lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : 2;
		// A character cut off by the end of the text is shortened to the bytes that are left, so c
		// never steps past the terminator.
		length = std::min(length, strlen(c));
		const uint32 all = Held() | modifiers;
		KeyStroke stroke = server::KeyForCharacter(std::string(c, length), all);
		// Worked out anew for each character: in "Ab" Shift goes with the A and is gone again for
		// the b.
		const uint32 typed = stroke.needsShift ? all | B_SHIFT_KEY | B_LEFT_SHIFT_KEY : all;
		display.SetModifiers(typed);
		display.Key(true, stroke, typed);
		display.Key(false, stroke, typed);
		c += length;
	}
	display.SetModifiers(Held());
}

// Must not be called from the thread of a looper it asks, since that looper could not answer while
// it waits here.
bool WaitIdle(bigtime_t timeout)
{
	const bigtime_t deadline = system_time() + timeout;
	// Comes before the first round, because the filter is what answers the application's round
	// trips.
	WatchApplication(timeout);
	// Something a looper sends after answering its round trip shows in the next
	// round at the latest: two quiet rounds in a row mean that all is handled.
	int32 quietRounds = 0;
	while (quietRounds < 2) {
		const uint64 before = Activity();
		bool quiet = true;
		// Gathered anew in each round, as handling a message may open or close windows.
		std::vector<BMessenger> loopers;
		for (const auto& window : DisplayServer::Default().Windows())
			loopers.push_back(window->messenger);
		if (be_app != NULL)
			loopers.push_back(be_app_messenger);
		for (const BMessenger& looper : loopers) {
			if (!IsRunning(looper))
				continue;
			// Stays at 1 microsecond or more even when the deadline passes in the middle of a
			// round, so the timeout never turns zero or negative.
			const bigtime_t left = std::max<bigtime_t>(deadline - system_time(), 1);
			if (RoundTrip(looper, left) > 0)
				quiet = false;
		}
		// One waiting message or one change in the count starts the two quiet rounds over from
		// zero.
		quietRounds = quiet && Activity() == before ? quietRounds + 1 : 0;
		// The deadline is looked at after a round, so a timeout of 0 still runs one round, and
		// then returns false because a second would be needed.
		if (quietRounds < 2 && system_time() >= deadline)
			return false;
	}
	return true;
}

BWindow* FindWindow(const char* title)
{
	return DisplayServer::Default().FindWindow(title);
}

BRect CloseBox(BWindow* window)
{
	if (window == NULL)
		return BRect();
	const DisplayServer& display = DisplayServer::Default();
	return server::DecorationFor(display.Settings(*WindowAccess::Record(window))).closeBox;
}

namespace {

// The pixels of a composed surface, no longer premultiplied.
struct Pixels {
	int32 width = 0;
	int32 height = 0;
	std::vector<uint32> values;
};

Pixels PixelsOf(const SurfacePtr& surface)
{
	Pixels pixels;
	const std::unique_ptr<BBitmap> bitmap = BitmapFromSurface(surface.get());
	// The empty result has size 0 by 0, which makes the Capture built from it invalid.
	if (bitmap == nullptr || !bitmap->IsValid())
		return pixels;
	// Bounds are inclusive: a bitmap that reaches from 0 to 99 is 100 pixels wide.
	pixels.width = bitmap->Bounds().IntegerWidth() + 1;
	pixels.height = bitmap->Bounds().IntegerHeight() + 1;
	pixels.values.resize(static_cast<size_t>(pixels.width) * pixels.height);
	const auto* bits = static_cast<const uint8*>(bitmap->Bits());
	for (int32 y = 0; y < pixels.height; y++) {
		// Copied row by row, since BytesPerRow() may be larger than the width times 4, while
		// values has no gaps between rows.
		memcpy(&pixels.values[static_cast<size_t>(y) * pixels.width], bits + y * bitmap->BytesPerRow(),
			static_cast<size_t>(pixels.width) * 4);
	}
	return pixels;
}

}

Capture::Capture(int32 width, int32 height, std::vector<uint32> pixels)
	:
	fWidth(width),
	fHeight(height),
	fPixels(std::move(pixels))
{
}

Capture Capture::OfWindow(BWindow* window)
{
	if (window == NULL)
		return Capture();
	Pixels pixels = PixelsOf(DisplayServer::Default().ComposeWindow(*WindowAccess::Record(window)));
	return Capture(pixels.width, pixels.height, std::move(pixels.values));
}

Capture Capture::OfScreen()
{
	Pixels pixels = PixelsOf(DisplayServer::Default().ComposeScreen());
	return Capture(pixels.width, pixels.height, std::move(pixels.values));
}

bool Capture::IsValid() const
{
	return fWidth > 0 && fHeight > 0;
}

int32 Capture::Width() const
{
	return fWidth;
}

int32 Capture::Height() const
{
	return fHeight;
}

rgb_color Capture::At(int32 x, int32 y) const
{
	// An invalid capture has width and height 0, so this test also keeps every read away from its
	// empty pixels.
	if (x < 0 || y < 0 || x >= fWidth || y >= fHeight)
		return make_color(0, 0, 0, 0);
	const uint32 pixel = fPixels[static_cast<size_t>(y) * fWidth + x];
	// For example, 0x80FF4000 gives red 255, green 64, blue 0 and alpha 128.
	return make_color((pixel >> 16) & 0xff, (pixel >> 8) & 0xff, pixel & 0xff, pixel >> 24);
}

status_t Capture::WriteTo(const char* path) const
{
	if (path == NULL || !IsValid())
		return B_BAD_VALUE;
	SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, fWidth, fHeight));
	// Cairo wants a flush before its pixels are written directly and cairo_surface_mark_dirty()
	// afterwards, or it may work with stale contents.
	cairo_surface_flush(surface.get());
	unsigned char* data = cairo_image_surface_get_data(surface.get());
	const int stride = cairo_image_surface_get_stride(surface.get());
	for (int32 y = 0; y < fHeight; y++) {
		auto* row = reinterpret_cast<uint32*>(data + y * stride);
		for (int32 x = 0; x < fWidth; x++) {
			// Cairo keeps its pixels premultiplied by their alpha.
			const uint32 pixel = fPixels[static_cast<size_t>(y) * fWidth + x];
			const uint32 alpha = pixel >> 24;
			// The 127 rounds to the nearest value: 200 at alpha 128 gives (25600 + 127) / 255 =
			// 100, and at alpha 255 each component stays as it is.
			auto scale = [alpha](uint32 component) { return (component * alpha + 127) / 255; };
			row[x] = (alpha << 24) | (scale((pixel >> 16) & 0xff) << 16)
				| (scale((pixel >> 8) & 0xff) << 8) | scale(pixel & 0xff);
		}
	}
	cairo_surface_mark_dirty(surface.get());
	return cairo_surface_write_to_png(surface.get(), path) == CAIRO_STATUS_SUCCESS ? B_OK : B_ERROR;
}

status_t SnapshotWindow(BWindow* window, const char* path)
{
	if (window == NULL || path == NULL)
		return B_BAD_VALUE;
	// A window that yields no pixels gives an invalid capture, which WriteTo() answers with
	// B_BAD_VALUE.
	return Capture::OfWindow(window).WriteTo(path);
}

status_t SnapshotScreen(const char* path)
{
	if (path == NULL)
		return B_BAD_VALUE;
	return Capture::OfScreen().WriteTo(path);
}

void ResetInput()
{
	{
		std::lock_guard<std::mutex> guard(sHeldMutex);
		// Without this the next key would bring the old modifiers back, as it ends by setting
		// Held().
		sHeld = 0;
	}
	DisplayServer::Default().SetButtons(0);
	DisplayServer::Default().SetModifiers(0);
}

const char* DisplayBackend()
{
	return DisplayServer::Default().BackendName();
}

}
