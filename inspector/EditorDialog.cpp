// The editor dialogs' Escape and their answers.
#include "EditorDialog.h"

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
TakeEscape(BWindow* dialog)
{
	dialog->AddCommonFilter(new BMessageFilter(B_KEY_DOWN, EscapeToDialog));
}


bool
AnswerDialog(BWindow* dialog, BMessage* message, uint32 okCode, uint32 cancelCode,
	const std::function<void()>& apply)
{
	if (message->what == okCode)
		apply();
	else if (message->what != cancelCode && !IsEscape(message))
		return false;
	dialog->Quit();
	return true;
}
