// The Hello example: a window built from the form Hello.frm by the classes that
// the designer generated (HelloBase) and the developer's own subclass (Hello).
//
//   hello                shows the window: Greet greets the name typed in, and
//                        closing the window ends the program
//   hello --greet NAME   greets NAME at once, prints the greeting and ends; with
//                        VORLANE_DISPLAY=headless it needs no display
#include "Hello.h"

#include <Application.h>
#include <Messenger.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
	BApplication application("application/x-vnd.Vorlane-Hello");
	Hello* window = new Hello();
	if (argc == 3 && strcmp(argv[1], "--greet") == 0) {
		// The window's thread is not running yet: this thread holds its lock.
		window->tName->SetText(argv[2]);
		window->Show();
		// Answered once the window has handled the greeting.
		BMessage reply;
		BMessenger(window).SendMessage(kGreet, &reply);
		printf("%s\n", window->Greeting().String());
		window->PostMessage(B_QUIT_REQUESTED);
	} else
		window->Show();
	application.Run();
	return 0;
}
