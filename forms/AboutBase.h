// Vorlane generated header file - should not be modified

#include <Window.h>
#include <Button.h>
#include <Box.h>
#include "PicturePane.h"
#include <StringView.h>

#ifndef _VORLANE_ABOUT_BASE_
#define _VORLANE_ABOUT_BASE_
class AboutBase : public BWindow {
public:
	BButton* bOK;
	BBox* box;
	PicturePane* picture;
	BStringView* messageText;

	AboutBase();
};
#endif
