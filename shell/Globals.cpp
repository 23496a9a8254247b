/*
 * Defines the shared window pointers and data path, initially empty.
 */
#include "Globals.h"

std::atomic<ToolbarWindow*> toolbar(nullptr);
char app_home[1024] = "";
std::atomic<MoveWindow*> movewindow(nullptr);
std::atomic<InspectorWindow*> inspector(nullptr);
