// AnswerDialog.
#include "DialogAnswer.h"

#include <InterfaceDefs.h>
#include <Message.h>
#include <Window.h>

bool
AnswerDialog(BWindow* dialog, BMessage* message, uint32 okCode, uint32 cancelCode,
	const std::function<void()>& apply)
{
	// OK goes on to Quit once apply has returned, so apply can still read the dialog's controls.
	if (message->what == okCode)
		apply();
	else if (message->what != cancelCode
		&& !(message->what == B_KEY_DOWN && message->GetInt32("raw_char", 0) == B_ESCAPE))
		return false;
	dialog->Quit();
	return true;
}
