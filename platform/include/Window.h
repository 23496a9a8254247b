// Windows: loopers with a frame on the screen and a tree of views.
//
// Frame() is the content area in screen coordinates; the border and tab that the
// look gives lie outside it. The first Show() starts the window's thread. Code in
// other threads locks the window before touching it or its views.
//
// Messages are handled in this order: the common filters, the target handler's
// filters, DispatchMessage(message, handler), then the handler's hooks. The target
// of a mouse message is the frontmost visible view under the pointer (or, while a
// button is held, the view that got the press), or the window over its bare
// background; "where" and "be:view_where" are then in that view's coordinates.
// Key messages go to the focus view, or to the window when there is none; Enter
// goes to the default button when there is one.
#ifndef _WINDOW_H
#define _WINDOW_H

#include <AppDefs.h>
#include <GraphicsDefs.h>
#include <InterfaceDefs.h>
#include <Looper.h>
#include <OS.h>
#include <Point.h>
#include <Rect.h>

#include <memory>

class BButton;
class BMenuBar;
class BMessage;
class BView;

namespace vorlane {
struct WindowAccess;
}

enum window_type {
	B_UNTYPED_WINDOW = 0,
	B_TITLED_WINDOW = 1,
	B_MODAL_WINDOW = 3,
	B_DOCUMENT_WINDOW = 11,
	B_BORDERED_WINDOW = 20,
	B_FLOATING_WINDOW = 21
};

enum window_look {
	B_BORDERED_WINDOW_LOOK = 20,
	B_NO_BORDER_WINDOW_LOOK = 19,
	B_TITLED_WINDOW_LOOK = 1,
	B_DOCUMENT_WINDOW_LOOK = 11,
	B_MODAL_WINDOW_LOOK = 3,
	B_FLOATING_WINDOW_LOOK = 7
};

// Modal windows block the input of the windows they are modal to and stay in
// front of them; floating windows stay above normal windows. There are no
// subsets here: the subset feels act as the application feels.
enum window_feel {
	B_NORMAL_WINDOW_FEEL = 0,
	B_MODAL_SUBSET_WINDOW_FEEL = 2,
	B_MODAL_APP_WINDOW_FEEL = 1,
	B_MODAL_ALL_WINDOW_FEEL = 3,
	B_FLOATING_SUBSET_WINDOW_FEEL = 5,
	B_FLOATING_APP_WINDOW_FEEL = 4,
	B_FLOATING_ALL_WINDOW_FEEL = 6
};

// Window flags.
enum {
	B_NOT_MOVABLE = 0x00000001,
	B_NOT_CLOSABLE = 0x00000020,
	B_NOT_ZOOMABLE = 0x00000040,
	B_NOT_MINIMIZABLE = 0x00004000,
	B_NOT_RESIZABLE = 0x0000000C,
	B_NOT_H_RESIZABLE = 0x00000004,
	B_NOT_V_RESIZABLE = 0x00000008,
	B_OUTLINE_RESIZE = 0x00001000,
	// Without it, a click in an inactive window only activates it.
	B_WILL_ACCEPT_FIRST_CLICK = 0x00000010,
	B_AVOID_FRONT = 0x00000080,
	B_AVOID_FOCUS = 0x00002000,
	B_NO_WORKSPACE_ACTIVATION = 0x00000100,
	B_NOT_ANCHORED_ON_ACTIVATE = 0x00020000,
	B_ASYNCHRONOUS_CONTROLS = 0x00080000,
	B_QUIT_ON_WINDOW_CLOSE = 0x00100000
};

class BWindow : public BLooper {
public:
	BWindow(BRect frame, const char* title, window_type type, uint32 flags,
		uint32 workspace = B_CURRENT_WORKSPACE);
	BWindow(BRect frame, const char* title, window_look look, window_feel feel,
		uint32 flags, uint32 workspace = B_CURRENT_WORKSPACE);
	// Rebuilds the window and its "_views" children; a child whose class cannot
	// be instantiated is left out.
	BWindow(BMessage* archive);
	// Deletes the views. Windows end through Quit().
	virtual ~BWindow();

	static BArchivable* Instantiate(BMessage* archive);
	// "_frame", "_title", "_wlook", "_wfeel", "_type", "_flags", "_wspace",
	// "_prio", "_port_cap", "_zoom", "_sizel", "_pulse"; "_views" when deep.
	virtual status_t Archive(BMessage* archive, bool deep = true) const;

	// Hides the window and deletes it with its views, from its own thread or from
	// another that holds the lock.
	virtual void Quit();
	void Close();
	virtual bool QuitRequested();
	virtual thread_id Run();

	virtual void DispatchMessage(BMessage* message, BHandler* handler);
	virtual void MessageReceived(BMessage* message);

	// Hooks.
	virtual void FrameMoved(BPoint newPosition);
	virtual void FrameResized(float newWidth, float newHeight);
	virtual void WorkspacesChanged(uint32 oldWorkspaces, uint32 newWorkspaces);
	virtual void WorkspaceActivated(int32 workspace, bool active);
	virtual void ScreenChanged(BRect screenFrame, color_space depth);
	virtual void MenusBeginning();
	virtual void MenusEnded();
	virtual void WindowActivated(bool active);
	virtual void Zoom(BPoint origin, float width, float height);
	virtual void Minimize(bool minimize);

	// Zooms to the zoom limits, or back to the frame before zooming.
	void Zoom();
	void SetZoomLimits(float maxWidth, float maxHeight);

	// Show and Hide nest like a view's.
	virtual void Show();
	virtual void Hide();
	bool IsHidden() const;
	bool IsMinimized() const;

	// Makes the window the active one, which gets the keys, and brings it to the
	// front; Activate(false) gives the activation to the next window.
	void Activate(bool active = true);
	bool IsActive() const;
	bool IsFront() const;

	BRect Frame() const;
	BRect Bounds() const;
	// Each move or resize is followed by '_WMV' ("where") or '_WRS' ("width",
	// "height") to the window, which calls FrameMoved() or FrameResized().
	void MoveBy(float dx, float dy);
	void MoveTo(BPoint point);
	void MoveTo(float x, float y);
	void ResizeBy(float dw, float dh);
	void ResizeTo(float width, float height);
	void SetSizeLimits(float minWidth, float maxWidth, float minHeight, float maxHeight);
	void GetSizeLimits(float* minWidth, float* maxWidth, float* minHeight,
		float* maxHeight);

	void ConvertToScreen(BPoint* point) const;
	BPoint ConvertToScreen(BPoint point) const;
	void ConvertToScreen(BRect* rect) const;
	BRect ConvertToScreen(BRect rect) const;
	void ConvertFromScreen(BPoint* point) const;
	BPoint ConvertFromScreen(BPoint point) const;
	void ConvertFromScreen(BRect* rect) const;
	BRect ConvertFromScreen(BRect rect) const;

	const char* Title() const;
	void SetTitle(const char* title);
	uint32 Flags() const;
	status_t SetFlags(uint32 flags);
	window_look Look() const;
	status_t SetLook(window_look look);
	window_feel Feel() const;
	status_t SetFeel(window_feel feel);
	// The type that the look and feel make, B_UNTYPED_WINDOW when they make none.
	window_type Type() const;
	status_t SetType(window_type type);
	uint32 Workspaces() const;
	void SetWorkspaces(uint32 workspaces);
	bool IsModal() const;
	bool IsFloating() const;

	// The top-level views: their Parent() is NULL.
	void AddChild(BView* child, BView* before = NULL);
	bool RemoveChild(BView* child);
	int32 CountChildren() const;
	BView* ChildAt(int32 index) const;
	// Searches every view of the window.
	BView* FindView(const char* viewName) const;
	// The frontmost visible view at a point in window coordinates.
	BView* FindView(BPoint point) const;
	BView* CurrentFocus() const;
	BView* LastMouseMovedView() const;

	// Enter goes to the default button as a key-down. The window calls
	// MakeDefault(false) on the old button and MakeDefault(true) on the new one;
	// BButton::MakeDefault calls SetDefaultButton in turn, which does nothing
	// when the button is already the default.
	void SetDefaultButton(BButton* button);
	BButton* DefaultButton() const;

	// Command+key shortcuts (Alt or Ctrl on a PC keyboard): the message is sent to
	// the target, or to the focus view (the window when there is none) for a NULL
	// target. B_COMMAND_KEY is implied; B_SHIFT_KEY, B_CONTROL_KEY and
	// B_OPTION_KEY must match. Letters match in either case. The window owns the
	// message. Every window has Command+W (close) unless B_NOT_CLOSABLE, and
	// Command+X, C, V and A sending B_CUT, B_COPY, B_PASTE and B_SELECT_ALL.
	// Shortcuts are matched in BWindow::DispatchMessage, before the focus view's
	// KeyDown: a window that takes its key-downs in its own DispatchMessage
	// sees them all.
	void AddShortcut(uint32 key, uint32 modifiers, BMessage* message);
	void AddShortcut(uint32 key, uint32 modifiers, BMessage* message, BHandler* target);
	void RemoveShortcut(uint32 key, uint32 modifiers);
	bool HasShortcut(uint32 key, uint32 modifiers);

	BMenuBar* KeyMenuBar() const;
	void SetKeyMenuBar(BMenuBar* bar);

	// Draws what was invalidated now, from the window's thread.
	void UpdateIfNeeded();
	bool NeedsUpdate() const;
	// Between these, invalidations are collected but not drawn; they nest.
	void DisableUpdates();
	void EnableUpdates();
	void BeginViewTransaction();
	void EndViewTransaction();
	void Flush() const;
	void Sync() const;

	// B_PULSE to every view with B_PULSE_NEEDED at this period; 0 turns it off.
	void SetPulseRate(bigtime_t rate);
	bigtime_t PulseRate() const;

protected:
	virtual BHandler* _DetermineTarget(BMessage* message, BHandler* target);
	virtual void _MessageHandled();

private:
	friend class BView;
	friend struct vorlane::WindowAccess;

	BWindow(const BWindow&) = delete;
	BWindow& operator=(const BWindow&) = delete;

	void _Init(BRect frame, const char* title, window_look look, window_feel feel,
		uint32 flags, uint32 workspaces);

	struct Data;
	std::unique_ptr<Data> fData;
};

#endif
