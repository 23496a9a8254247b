// The answers every editor's dialog takes: OK applies the dialog's result and
// closes it; Cancel and Escape close it, changing nothing.
#ifndef _VORLANE_DIALOG_ANSWER_H
#define _VORLANE_DIALOG_ANSWER_H

#include <SupportDefs.h>

#include <functional>

class BMessage;
class BWindow;

// Called from the dialog's MessageReceived: when the message is OK (okCode),
// runs apply and quits the dialog; when it is Cancel (cancelCode) or a key-down
// of Escape, quits it. True when it was one of those: the dialog is gone.
bool AnswerDialog(BWindow* dialog, BMessage* message, uint32 okCode, uint32 cancelCode,
	const std::function<void()>& apply);

#endif
