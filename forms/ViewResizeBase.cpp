// Vorlane generated class file - should not be modified

#include <Message.h>
#include "ViewResizeBase.h"
#include "ViewResize.frm"

BMessage ViewResizeArch;
// Runs during static initialization, so a window made by a static object in another file could
// find the archive still empty.
status_t ViewResizeStatus = ViewResizeArch.Unflatten((char*)&ViewResizeFrm);

// The base constructor builds the child views from the archive, which is why FindView can already
// reach them in the body.
ViewResizeBase::ViewResizeBase() : BWindow(&ViewResizeArch)
{
	BStringView1 = (BStringView*)FindView("BStringView1");
	cbLeft = (BCheckBox*)FindView("cbLeft");
	cbRight = (BCheckBox*)FindView("cbRight");
	cbHCenter = (BCheckBox*)FindView("cbHCenter");
	cbTop = (BCheckBox*)FindView("cbTop");
	cbBottom = (BCheckBox*)FindView("cbBottom");
	cbVCenter = (BCheckBox*)FindView("cbVCenter");
	bCancel = (BButton*)FindView("bCancel");
	bOK = (BButton*)FindView("bOK");
	cbAllSides = (BCheckBox*)FindView("cbAllSides");
};
