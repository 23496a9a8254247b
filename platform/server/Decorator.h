// The borders and tabs that a window's look puts around its content, as the
// composed screen shows them and as clicks find them.
#ifndef VORLANE_SERVER_DECORATOR_H
#define VORLANE_SERVER_DECORATOR_H

#include "server/ServerWindow.h"

#include <cairo.h>

namespace vorlane::server {

// All in screen coordinates; invalid rectangles for parts that a look has not.
struct Decoration {
	BRect content;
	// The content with its border.
	BRect outer;
	BRect tab;
	BRect closeBox;
	BRect zoomBox;
	// The corner of the border that resizes the window; the border's part of it.
	BRect resizeCorner;
};

Decoration DecorationFor(const WindowSettings& settings);

// Everything the window covers on the screen: border and tab included.
BRect CoveredRect(const Decoration& decoration);

// Draws the border and the tab of a window onto a screen surface.
void DrawDecoration(cairo_t* cr, const WindowSettings& settings, bool active);

// The rect-tracking outline: a dotted black and white rectangle.
void DrawTrackingOutline(cairo_t* cr, BRect outline);

}

#endif
