// The flag dialogs' shared set-up, opening and closing.
#include "FlagDialog.h"

#include "CProperty.h"
#include "CenterWindow.h"

#include <Button.h>
#include <CheckBox.h>
#include <InterfaceDefs.h>
#include <Message.h>
#include <MessageFilter.h>
#include <Window.h>

namespace {

bool
IsEscape(BMessage* message)
{
	int32 key = 0;
	return message->what == B_KEY_DOWN && message->FindInt32("raw_char", &key) == B_OK
		&& key == B_ESCAPE;
}


// A key goes to the focused view, which does not pass Escape on; with no focus
// the window's keyboard navigation takes it. So Escape is taken before either.
filter_result
EscapeToDialog(BMessage* message, BHandler**, BMessageFilter* filter)
{
	if (!IsEscape(message))
		return B_DISPATCH_MESSAGE;
	filter->Looper()->MessageReceived(message);
	return B_SKIP_MESSAGE;
}

}


void
SetUpFlagDialog(BWindow* dialog, BButton* ok, BButton* cancel)
{
	dialog->SetFeel(B_MODAL_APP_WINDOW_FEEL);
	ok->SetMessage(new BMessage(kFlagDialogOK));
	cancel->SetMessage(new BMessage(kFlagDialogCancel));
	ok->MakeDefault(true);
	dialog->AddCommonFilter(new BMessageFilter(B_KEY_DOWN, EscapeToDialog));
}


void
OpenFlagDialog(BWindow* dialog, BLooper* window, BArchivable* target,
	const std::function<void()>& setBoxes)
{
	if (!LockWindowHolding(window, target)) {
		dialog->Lock();
		dialog->Quit();
		return;
	}
	// The dialog runs no thread yet: its boxes are set without its lock.
	setBoxes();
	window->Unlock();
	CenterWindow(dialog);
	dialog->Show();
}


bool
EndFlagDialog(BWindow* dialog, BMessage* message, BLooper* window, BArchivable* target,
	const std::function<void()>& apply)
{
	if (message->what == kFlagDialogOK)
		ChangeInPlace(window, target, apply);
	else if (message->what != kFlagDialogCancel && !IsEscape(message))
		return false;
	dialog->Quit();
	return true;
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
