#include "CenterWindow.h"

#include <Screen.h>
#include <Window.h>


void
CenterWindow(BWindow* window)
{
	BRect screen = BScreen(B_MAIN_SCREEN_ID).Frame();
	BRect frame = window->Frame();
	// Integer division truncates toward zero: an odd spare pixel goes to the
	// right or the bottom.
	int32 x = (screen.IntegerWidth() - frame.IntegerWidth()) / 2;
	int32 y = (screen.IntegerHeight() - frame.IntegerHeight()) / 2;
	window->MoveTo(x, y);
}
