// The screen a window is shown on. There is one, the main screen: 1024 by 768
// pixels on the headless display, the desktop's size on a real one.
#ifndef _SCREEN_H
#define _SCREEN_H

#include <GraphicsDefs.h>
#include <Rect.h>

class BWindow;

class BScreen {
public:
	BScreen(screen_id id = B_MAIN_SCREEN_ID);
	BScreen(BWindow* window);
	~BScreen();

	// Only the main screen is valid.
	bool IsValid();
	// There is no next screen: B_ERROR, and the screen stays as it was.
	status_t SetToNext();
	screen_id ID();

	BRect Frame();
	color_space ColorSpace();
	rgb_color DesktopColor();
	void SetDesktopColor(rgb_color color, bool makeDefault = true);
	status_t WaitForRetrace();
	status_t WaitForRetrace(bigtime_t timeout);

private:
	screen_id fID;
};

#endif
