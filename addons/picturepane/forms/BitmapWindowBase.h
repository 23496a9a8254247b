// Vorlane generated header file - should not be modified

#include <Window.h>
#include <Button.h>
#include "PicturePane.h"

#ifndef _VORLANE_BITMAPWINDOW_BASE_
#define _VORLANE_BITMAPWINDOW_BASE_
class BitmapWindowBase : public BWindow {
public:
	BButton* bLoad;
	BButton* bClear;
	BButton* bOK;
	BButton* bCancel;
	PicturePane* bitmap;

	BitmapWindowBase();
};
#endif
