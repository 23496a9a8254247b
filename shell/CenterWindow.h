// Places a window in the middle of the main screen; dialogs call it before they
// are shown.
#ifndef _VORLANE_CENTER_WINDOW_H
#define _VORLANE_CENTER_WINDOW_H

class BWindow;

// Moves the window's top-left corner so that its content area is centred on the
// main screen; its size is left alone. A window larger than the screen gets a
// negative coordinate, truncated toward zero.
void CenterWindow(BWindow* window);

#endif
