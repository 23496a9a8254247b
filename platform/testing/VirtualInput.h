// The virtual input driver: tests act on the display as a mouse and a keyboard
// do, and look at what the display shows.
//
// Each call changes the display's pointer and keyboard state at once (GetMouse
// in any window's thread sees it immediately) and posts the messages a device
// would cause to the windows concerned; it never waits for a window. So a test
// may press, move in steps and release while a window's thread runs a drag loop
// that polls GetMouse() every 30 ms. WaitIdle() then waits until every window
// has handled what was sent before.
//
// Windows need no BApplication: each shown window runs its own thread. A test
// that needs be_app (replies, tool tips, BApplication::QuitRequested) creates one
// and runs it on a thread of its own; on the headless display Run() handles the
// application's messages on the calling thread.
#ifndef VORLANE_TESTING_VIRTUAL_INPUT_H
#define VORLANE_TESTING_VIRTUAL_INPUT_H

#include <GraphicsDefs.h>
#include <OS.h>
#include <Point.h>
#include <View.h>

#include <vector>

class BWindow;

namespace vorlane::testing {

// The pointer, in screen coordinates.
void MouseTo(float x, float y);
void MouseTo(BPoint where);
// Moves in equal steps from where the pointer is, one move message per step.
void MouseSteps(BPoint to, int32 steps);
BPoint MousePosition();
uint32 MouseButtons();

void Press(uint32 buttons = B_PRIMARY_MOUSE_BUTTON);
// Lets go of every button.
void Release();
void Click(float x, float y, uint32 buttons = B_PRIMARY_MOUSE_BUTTON);
void DoubleClick(float x, float y, uint32 buttons = B_PRIMARY_MOUSE_BUTTON);
// Positive deltas scroll down and right.
void Wheel(float deltaY, float deltaX = 0);

// A key is a key name ("Left", "Right", "Up", "Down", "Escape", "Enter",
// "Delete", "Backspace", "Tab", "Home", "End", "PageUp", "PageDown", "Insert",
// "Space", "F1".."F12"), a character ("a", "S", "%", "é"), or either of those
// after modifier names: "Ctrl+S", "Alt+Shift+Right". A character is typed as
// it is, Shift included ("Q" is Shift and the Q key); in a chord a letter names
// its key ("Ctrl+S" is Ctrl and the S key). Ctrl and Alt both act as the
// platform's Command key. A lone modifier name holds that modifier until its
// KeyUp. modifiers adds the platform's modifier bits (B_SHIFT_KEY ...). False
// for a name that is no key.
bool KeyDown(const char* key, uint32 modifiers = 0);
bool KeyUp(const char* key, uint32 modifiers = 0);
// KeyDown then KeyUp.
bool Key(const char* key, uint32 modifiers = 0);
// Each character of UTF-8 text as a key-down and key-up, with Shift where the
// character needs it.
void Type(const char* text, uint32 modifiers = 0);

// Returns when every running window has handled every message sent to it
// before the call and nothing new is waiting: round trips to each window,
// repeated until a whole round finds them all idle. A window in a loop that
// polls GetMouse() answers from there. False when the timeout ran out first.
bool WaitIdle(bigtime_t timeout = 10000000);

// The shown window with this title (a hidden one when no shown one has it).
BWindow* FindWindow(const char* title);

// The window's close box on the screen, where a click asks it to quit; an
// invalid rectangle for a window whose look or flags give it none.
BRect CloseBox(BWindow* window);

// What the display shows at one moment, to read pixels from: one window's
// content, or the whole screen with the desktop, the windows' borders and tabs
// and the rect-tracking outline.
class Capture {
public:
	static Capture OfWindow(BWindow* window);
	static Capture OfScreen();

	// False for a capture of no window.
	bool IsValid() const;
	int32 Width() const;
	int32 Height() const;
	// Transparent black outside.
	rgb_color At(int32 x, int32 y) const;
	// As a PNG file; B_ERROR when the file cannot be written.
	status_t WriteTo(const char* path) const;

private:
	Capture() = default;
	Capture(int32 width, int32 height, std::vector<uint32> pixels);

	int32 fWidth = 0;
	int32 fHeight = 0;
	// 0xAARRGGBB, not premultiplied.
	std::vector<uint32> fPixels;
};

// PNG files of what the display shows: one window's content, or the whole
// screen with the desktop, the windows' borders and tabs and the rect-tracking
// outline. B_ERROR when the file cannot be written.
status_t SnapshotWindow(BWindow* window, const char* path);
status_t SnapshotScreen(const char* path);

// Lets go of every button and modifier key, for a test that ends with
// something still held.
void ResetInput();

// "headless" or "sdl".
const char* DisplayBackend();

}

#endif
