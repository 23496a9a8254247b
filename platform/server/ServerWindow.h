// The display server's record of one window: where it is, how it looks, and the
// content it last presented.
#ifndef VORLANE_SERVER_SERVER_WINDOW_H
#define VORLANE_SERVER_SERVER_WINDOW_H

#include <Messenger.h>
#include <Rect.h>
#include <Window.h>

#include "interface/Drawing.h"

#include <mutex>
#include <string>

namespace vorlane::server {

struct WindowSettings {
	std::string title;
	BRect frame;
	window_look look = B_TITLED_WINDOW_LOOK;
	window_feel feel = B_NORMAL_WINDOW_FEEL;
	uint32 flags = 0;
	uint32 workspaces = B_CURRENT_WORKSPACE;
	float minWidth = 0;
	float maxWidth = 32768;
	float minHeight = 0;
	float maxHeight = 32768;
};

class ServerWindow {
public:
	ServerWindow(BWindow* window, BMessenger messenger, const WindowSettings& settings)
		:
		window(window),
		messenger(messenger),
		settings(settings)
	{
	}

	// Identity only: the window may be touched in its own thread or under its lock.
	BWindow* const window;
	// The window's preferred handler: the window routes what it gets there.
	const BMessenger messenger;

	// Guarded by the display server's lock.
	WindowSettings settings;
	bool shown = false;

	// What the window last presented, and where its top left pixel is in the
	// window's coordinates; the window's thread writes them, snapshots and
	// backends read them.
	mutable std::mutex surfaceMutex;
	SurfacePtr front;
	BPoint frontOrigin;
};

}

#endif
