// A module for the designer that tells which forms it opened. Once the application
// has handled its start, where the forms named on the command line are opened, it
// writes one line on standard error for each window title listed in
// VORLANE_PROBE_TITLES (separated by '|'): "shown: <title>" or "not shown: <title>",
// and asks the application to quit.
#include <Application.h>
#include <Messenger.h>
#include <Window.h>

#include "VirtualInput.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>

namespace {

void
Report()
{
	// Answered after B_READY_TO_RUN, which the application handles first.
	BMessage reply;
	be_app_messenger.SendMessage('prob', &reply);
	const char* titles = getenv("VORLANE_PROBE_TITLES");
	std::istringstream list(titles != nullptr ? titles : "");
	for (std::string title; std::getline(list, title, '|');) {
		BWindow* window = vorlane::testing::FindWindow(title.c_str());
		bool shown = false;
		if (window != nullptr && window->Lock()) {
			shown = !window->IsHidden();
			window->Unlock();
		}
		fprintf(stderr, "%s: %s\n", shown ? "shown" : "not shown", title.c_str());
	}
	be_app_messenger.SendMessage(B_QUIT_REQUESTED);
}


// Started when the designer loads the module, which it does before it runs the
// application; joined when the process ends.
struct Probe {
	std::thread thread{Report};
	~Probe() { thread.join(); }
} sProbe;

}
