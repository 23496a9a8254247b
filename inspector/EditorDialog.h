// What every editor's dialog shares: Escape reaches the dialog wherever the
// focus is, OK applies the dialog's result and closes it, and Cancel and Escape
// close it, changing nothing.
#ifndef _VORLANE_EDITOR_DIALOG_H
#define _VORLANE_EDITOR_DIALOG_H

#include <SupportDefs.h>

#include <functional>

class BMessage;
class BWindow;

// Hands Escape to the dialog's MessageReceived wherever the focus is: a
// focused view does not pass it on. Called once, while the dialog is built.
void TakeEscape(BWindow* dialog);

// Called from the dialog's MessageReceived: when the message is OK (okCode),
// runs apply and quits the dialog; when it is Cancel (cancelCode) or a key-down
// of Escape, quits it. True when it was one of those: the dialog is gone.
bool AnswerDialog(BWindow* dialog, BMessage* message, uint32 okCode, uint32 cancelCode,
	const std::function<void()>& apply);

#endif
