#include "Globals.h"

ToolbarWindow* toolbar = nullptr;
char app_home[1024] = "";
MoveWindow* movewindow = nullptr;
InspectorWindow* inspector = nullptr;
