// The flag dialogs' shared set-up, opening and closing.
#include "FlagDialog.h"

#include "CProperty.h"
#include "CenterWindow.h"
#include "EditorDialog.h"

#include <Button.h>
#include <CheckBox.h>
#include <Message.h>
#include <Window.h>

void
SetUpFlagDialog(BWindow* dialog, BButton* ok, BButton* cancel)
{
	dialog->SetFeel(B_MODAL_APP_WINDOW_FEEL);
	ok->SetMessage(new BMessage(kFlagDialogOK));
	cancel->SetMessage(new BMessage(kFlagDialogCancel));
	ok->MakeDefault(true);
	TakeEscape(dialog);
}


void
OpenFlagDialog(BWindow* dialog, BLooper* window, BArchivable* target,
	const std::function<void()>& setBoxes)
{
	if (!LockWindowHolding(window, target)) {
		// Quit has to be called with the dialog's own lock held.
		dialog->Lock();
		dialog->Quit();
		return;
	}
	// The dialog runs no thread yet: its boxes are set without its lock.
	setBoxes();
	// Given up before the dialog shows, so the design window is not held while the user chooses.
	window->Unlock();
	CenterWindow(dialog);
	dialog->Show();
}


bool
EndFlagDialog(BWindow* dialog, BMessage* message, BLooper* window, BArchivable* target,
	const std::function<void()>& apply)
{
	// Capturing apply by reference is enough, as AnswerDialog runs the lambda before it returns.
	// The result of ChangeInPlace is dropped, so OK closes the dialog even when the target has
	// gone.
	return AnswerDialog(dialog, message, kFlagDialogOK, kFlagDialogCancel,
		[window, target, &apply] { ChangeInPlace(window, target, apply); });
}


void
SwitchOnWhen(BCheckBox* box, bool on)
{
	if (on)
		box->SetValue(B_CONTROL_ON);
}


bool
IsOn(BCheckBox* box)
{
	return box->Value() == B_CONTROL_ON;
}
