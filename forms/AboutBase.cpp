// Vorlane generated class file - should not be modified

#include <Message.h>
#include "AboutBase.h"
#include "About.frm"

BMessage AboutArch;
status_t AboutStatus = AboutArch.Unflatten((char*)&AboutFrm);

AboutBase::AboutBase() : BWindow(&AboutArch)
{
	bOK = (BButton*)FindView("bOK");
	box = (BBox*)FindView("box");
	picture = (PicturePane*)FindView("picture");
	messageText = (BStringView*)FindView("messageText");
};
