// The process-wide state that the designer's windows share.
#ifndef _VORLANE_GLOBALS_H
#define _VORLANE_GLOBALS_H

class InspectorWindow;
class MoveWindow;
class ToolbarWindow;

// The one toolbar window; set by the host application after it has built it.
extern ToolbarWindow* toolbar;

// The application's data directory, without a trailing '/'; the catalogue is its
// "components" subdirectory. Filled by the host application before the toolbar
// is built.
extern char app_home[1024];

// The design window that the document commands, the handles and the inspector
// act on; null when there is none.
extern MoveWindow* movewindow;

// The one inspector, created on first need; null until then, and every call on it
// is skipped while it is null.
extern InspectorWindow* inspector;

#endif
