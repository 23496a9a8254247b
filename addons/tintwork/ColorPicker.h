// The colour picker, on the base class generated from the ColorPicker form: a
// colour control and an alpha slider, OK and Cancel. It is not modal. OK writes
// the colour through the editor that opened it, as a typed value would be;
// Cancel, Escape and the close box change nothing. An object deleted while the
// picker is open is never touched: OK then only closes.
#ifndef _VORLANE_COLOR_PICKER_H
#define _VORLANE_COLOR_PICKER_H

#include <ColorPickerBase.h>

#include <memory>

class CProperty;
class CViewTintwork;
class KeptProperty;

class ColorPicker : public ColorPickerBase {
public:
	// Builds the picker, hidden and centred.
	ColorPicker();
	virtual ~ColorPicker();

	virtual void MessageReceived(BMessage* message);

	// Sets the controls to the property's value in the archive (the form's
	// values stay when it cannot be read) and shows the picker; returns at
	// once. Called in the inspector's thread while the property is valid.
	void Execute(CProperty* property, BMessage* archive, CViewTintwork* editor);

private:
	void Apply();

	std::unique_ptr<KeptProperty> property;
	CViewTintwork* editor;
};

#endif
