// A developer's program built against the installed library from the classes
// that vorlane-gen writes for the Login fixture, whose OK button has a hint and
// a message: it prints the message the button sends and the tip that shows once
// the pointer rests on it.
#include <Application.h>
#include <Message.h>

#include "support/RestingTip.h"

#include "Login.h"

#include <cstdio>

int
main()
{
	BApplication application("application/x-vnd.vorlane-tip-test");
	Login* window = new Login();
	const BMessage* message = window->bOK->Message();
	printf("bOK sends %s\n", message != NULL && message->what == MSG_SIGN_IN ? "MSG_SIGN_IN"
		: "another message");
	window->Show();
	printf("bOK tip: %s\n", testsupport::TipAfterResting(window->bOK).c_str());
	window->Lock();
	window->Quit();
	return 0;
}
