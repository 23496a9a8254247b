// ColorPicker: the colour of the controls, written through the editor on OK.
#include "ColorPicker.h"

#include "CViewTintwork.h"

#include <CenterWindow.h>
#include <EditorDialog.h>
#include <KeptProperty.h>

#include <Button.h>
#include <ColorControl.h>
#include <Message.h>
#include <Slider.h>

#include <cstdio>

namespace {

enum {
	kOK = '_OK_',
	kCancel = 'CNCL'
};

}


ColorPicker::ColorPicker()
	:
	ColorPickerBase(),
	editor(NULL)
{
	bOK->SetMessage(new BMessage(kOK));
	bCancel->SetMessage(new BMessage(kCancel));
	bOK->MakeDefault(true);
	TakeEscape(this);
	CenterWindow(this);
}


ColorPicker::~ColorPicker()
{
}


void
ColorPicker::MessageReceived(BMessage* message)
{
	if (!AnswerDialog(this, message, kOK, kCancel, [this] { Apply(); }))
		ColorPickerBase::MessageReceived(message);
}


void
ColorPicker::Execute(CProperty* inspected, BMessage* archive, CViewTintwork* owner)
{
	property = std::make_unique<KeptProperty>(inspected);
	editor = owner;
	int32 value;
	if (archive->FindInt32(inspected->Name(), inspected->Index(), &value) == B_OK) {
		const rgb_color color = CViewTintwork::ColorOf(static_cast<uint32>(value));
		colorControl->SetValue(color);
		alphaSlider->SetValue(color.alpha);
	}
	Show();
}


void
ColorPicker::Apply()
{
	const uint32 value = (static_cast<uint32>(colorControl->Value()) & 0xFFFFFF00)
		| static_cast<uint32>(alphaSlider->Value());
	// As the value would be typed: "0x0" and eight digits at most.
	char text[16];
	snprintf(text, sizeof(text), "0x0%X", static_cast<unsigned int>(value));
	// Held throughout, so that the object cannot go while the edit rebuilds it.
	if (property == nullptr || editor == NULL || !property->LockTarget())
		return;
	editor->Edited(property->Property(), text);
	property->UnlockTarget();
}
