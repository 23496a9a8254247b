// Which backend a process gets. VORLANE_DISPLAY names backends ("headless",
// "sdl"), comma-separated, to be tried in order: an unknown name, or a backend
// that cannot reach its display, passes to the next. Without the variable the
// list is "sdl,headless" on a desktop ($DISPLAY or $WAYLAND_DISPLAY) and
// "headless" elsewhere. A program that never shows a window on the desktop (the
// tools) defines `extern "C" const char* const vorlane_display` with its own list,
// which wins over the variable: it is seen as the library loads, so no desktop's
// display is reached at all.
#ifndef VORLANE_SERVER_BACKEND_CHOICE_H
#define VORLANE_SERVER_BACKEND_CHOICE_H

#include "server/Backend.h"

#include <memory>
#include <string>
#include <string_view>

namespace vorlane::server {

// The list to try, as VORLANE_DISPLAY gives it or by default.
std::string ChosenBackendNames();

// Whether a backend of the list must start on the main thread, before
// BApplication::Run: then the display server starts as the library loads.
bool NamesMainThreadBackend(std::string_view names);

// The first backend of the list that starts. Null when none does, and *error
// then names each one tried and why it did not start.
std::unique_ptr<Backend> StartBackend(std::string_view names, std::string* error);

}

#endif
