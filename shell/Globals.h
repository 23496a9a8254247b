// The process-wide state that the designer's windows share.
//
// The window pointers are atomic: windows' threads set and clear them while
// other threads read them. Use what one read gave: a test for null and a call
// through a second read may meet two different windows.
#ifndef _VORLANE_GLOBALS_H
#define _VORLANE_GLOBALS_H

#include <atomic>

class InspectorWindow;
class MoveWindow;
class ToolbarWindow;

// The one toolbar window; set by the host application after it has built it,
// cleared when it closes.
extern std::atomic<ToolbarWindow*> toolbar;

// The application's data directory, without a trailing '/'; the catalogue is its
// "components" subdirectory. Filled by the host application before the toolbar
// is built.
extern char app_home[1024];

// The design window that the document commands, the handles and the inspector
// act on; null when there is none. Design windows set it as they are activated
// or select.
extern std::atomic<MoveWindow*> movewindow;

// The one inspector, created on first need; null until then, and every call on it
// is skipped while it is null.
extern std::atomic<InspectorWindow*> inspector;

// Sets global to null only while it names object, in one step: a test and then a
// store would clear another object that took its place in between.
template<class Object>
void
ClearIfCurrent(std::atomic<Object*>& global, Object* object)
{
	global.compare_exchange_strong(object, nullptr);
}

#endif
