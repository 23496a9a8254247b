// Vorlane generated class file - should not be modified

#include <Message.h>
#include "ColorPickerBase.h"
#include "ColorPicker.frm"

// Rebuilds the window from the form's flattened archive, unpacked once during static
// initialization, then looks up its four controls by name for derived classes.
BMessage ColorPickerArch;
status_t ColorPickerStatus = ColorPickerArch.Unflatten((char*)&ColorPickerFrm);

ColorPickerBase::ColorPickerBase() : BWindow(&ColorPickerArch)
{
	alphaSlider = (BSlider*)FindView("alphaSlider");
	colorControl = (BColorControl*)FindView("colorControl");
	bCancel = (BButton*)FindView("bCancel");
	bOK = (BButton*)FindView("bOK");
};
