// Vorlane generated class file - should not be modified

#include <Message.h>
#include "ViewFlagsBase.h"
#include "ViewFlags.frm"

// Stays above the status below: objects in one file are initialized in order, and Unflatten needs
// a constructed message.
BMessage ViewFlagsArch;
status_t ViewFlagsStatus = ViewFlagsArch.Unflatten((char*)&ViewFlagsFrm);

ViewFlagsBase::ViewFlagsBase() : BWindow(&ViewFlagsArch)
{
	// FindView gives NULL for a name the form lacks, and the C-style cast checks no class, so both
	// must match the form.
	cbWillDraw = (BCheckBox*)FindView("cbWillDraw");
	cbPulseNeeded = (BCheckBox*)FindView("cbPulseNeeded");
	cbFrameEvents = (BCheckBox*)FindView("cbFrameEvents");
	cbFullFrame = (BCheckBox*)FindView("cbFullFrame");
	cbNavigable = (BCheckBox*)FindView("cbNavigable");
	cbNavigableJump = (BCheckBox*)FindView("cbNavigableJump");
	cbSubpixel = (BCheckBox*)FindView("cbSubpixel");
	bOK = (BButton*)FindView("bOK");
	bCancel = (BButton*)FindView("bCancel");
};
