// Vorlane generated class file - should not be modified

#include <Message.h>
#include "BitmapWindowBase.h"
#include "BitmapWindow.frm"

BMessage BitmapWindowArch;
// Unpacked once, during static initialization and after the archive declared above it; each window
// built later starts from this one archive.
status_t BitmapWindowStatus = BitmapWindowArch.Unflatten((char*)&BitmapWindowFrm);

BitmapWindowBase::BitmapWindowBase() : BWindow(&BitmapWindowArch)
{
	bLoad = (BButton*)FindView("bLoad");
	bClear = (BButton*)FindView("bClear");
	bOK = (BButton*)FindView("bOK");
	bCancel = (BButton*)FindView("bCancel");
	bitmap = (PicturePane*)FindView("bitmap");
};
