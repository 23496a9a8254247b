// What the display server needs of a display: the screen's size and a way to show
// windows. The server calls these with its lock held, from any thread: a backend
// only records or queues what it is told and never calls back into the server
// from inside them.
#ifndef VORLANE_SERVER_BACKEND_H
#define VORLANE_SERVER_BACKEND_H

#include <Rect.h>

#include <memory>
#include <string>

namespace vorlane::server {

class ServerWindow;

class Backend {
public:
	virtual ~Backend() = default;

	virtual const char* Name() const = 0;
	virtual BRect ScreenFrame() const = 0;

	virtual void WindowAdded(const std::shared_ptr<ServerWindow>&) {}
	virtual void WindowRemoved(const std::shared_ptr<ServerWindow>&) {}
	// Shown, hidden, moved, resized, retitled, restyled, raised.
	virtual void WindowChanged(const std::shared_ptr<ServerWindow>&) {}
	// New content in the window's front surface.
	virtual void WindowPresented(const std::shared_ptr<ServerWindow>&) {}
	// Made active, or named again as the active window: the native window
	// system may have put another window in front of it.
	virtual void WindowActivated(const std::shared_ptr<ServerWindow>&) {}
	// The rect-tracking outline moved, appeared or went away.
	virtual void OverlayChanged(const std::shared_ptr<ServerWindow>&) {}
	// The application's clipboard holds this text now, for the desktop's.
	virtual void ClipboardChanged(const std::string&) {}
};

// The backends' factories. Each returns null, and says why in *whyNot, when its
// display cannot be reached here; BackendChoice.h picks among them.

// The virtual 1024 by 768 screen of tests and batch tools: nothing to show. It
// always starts.
std::unique_ptr<Backend> MakeHeadlessBackend(std::string* whyNot);
// SDL on the desktop. Call on the main thread; the backend claims it
// (SetMainThreadOwner) for its event loop.
std::unique_ptr<Backend> MakeSdlBackend(std::string* whyNot);

}

#endif
