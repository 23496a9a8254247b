// Vorlane generated header file - should not be modified

#include <Window.h>
#include <Slider.h>
#include <ColorControl.h>
#include <Button.h>

#ifndef _VORLANE_COLORPICKER_BASE_
#define _VORLANE_COLORPICKER_BASE_
class ColorPickerBase : public BWindow {
public:
	BSlider* alphaSlider;
	BColorControl* colorControl;
	BButton* bCancel;
	BButton* bOK;

	ColorPickerBase();
};
#endif
