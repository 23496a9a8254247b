// What the three flag dialogs share: how they are set up and opened, and which
// messages close them without applying. Each dialog keeps its target as the
// window and the object's pointer and reaches it only while LockWindowHolding
// finds it there, since the design window may delete it while the dialog is
// open.
#ifndef _VORLANE_FLAG_DIALOG_H
#define _VORLANE_FLAG_DIALOG_H

#include <SupportDefs.h>

#include <functional>

class BArchivable;
class BButton;
class BCheckBox;
class BLooper;
class BMessage;
class BWindow;

// What OK and Cancel send.
enum {
	kFlagDialogOK = 'OkOk',
	kFlagDialogCancel = 'CNCL'
};

// Makes the dialog modal to the application, gives OK and Cancel their
// messages, makes OK the default button (Enter presses it) and hands Escape to
// the dialog's MessageReceived wherever the focus is.
void SetUpFlagDialog(BWindow* dialog, BButton* ok, BButton* cancel);

// Sets the boxes from the target, with setBoxes run while the target's window
// is locked, then centres the dialog on the screen and shows it. When the
// target has gone there is nothing to edit: the dialog quits unshown, and is
// deleted.
void OpenFlagDialog(BWindow* dialog, BLooper* window, BArchivable* target,
	const std::function<void()>& setBoxes);

// The messages that end a flag dialog: OK makes the change to the target with
// apply while LockWindowHolding holds it and announces it (ChangeInPlace), then
// closes the dialog; Cancel and Escape only close it. False for any other
// message, which the dialog handles as a window does.
bool EndFlagDialog(BWindow* dialog, BMessage* message, BLooper* window, BArchivable* target,
	const std::function<void()>& apply);

// Boxes start off; a value only ever switches one on.
void SwitchOnWhen(BCheckBox* box, bool on);
bool IsOn(BCheckBox* box);

#endif
