/*
 * Copies the typed name into the greeting label on the greet message, and ends the whole
 * application when the window closes.
 */
#include "Hello.h"

#include <Application.h>
#include <String.h>

void Hello::MessageReceived(BMessage* message) {
	switch (message->what) {
	case kGreet: {
		BString greeting("Hello, ");
		greeting << tName->Text() << "!";
		sGreeting->SetText(greeting.String());
		return;
	}
	}

	BWindow::MessageReceived(message);
}

bool Hello::QuitRequested() {
	be_app->PostMessage(B_QUIT_REQUESTED);
	return true;
}

BString Hello::Greeting() {
	BString greeting;
	// The lock lets other threads call this; if it fails, the result is an empty string.
	if (Lock()) {
		greeting = sGreeting->Text();
		Unlock();
	}
	return greeting;
}
