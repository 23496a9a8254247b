// vorlane: the designer. Fills app_home with the data directory (the installed
// share/vorlane, or the source tree when run from the build tree), makes it the
// current directory, loads the add-ons and starts the application.
#include "AddOns.h"
#include "Locations.h"
#include "VorlaneApp.h"

#include "VorlaneOpenToolsAPI.h"

#include <AppDefs.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <pthread.h>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

void
PrintHelp()
{
	printf("Usage: vorlane [OPTION]... [FORM.frm]...\n"
		"Vorlane, a visual window designer: opens the toolbar, and each form file given.\n"
		"\n"
		"  --help      show this help and exit\n"
		"  --version   show the version and exit\n"
		"\n"
		"It needs a display ($DISPLAY or $WAYLAND_DISPLAY); VORLANE_DISPLAY=headless runs\n"
		"it on the virtual screen instead. VORLANE_DISPLAY may list displays to try in\n"
		"order, such as sdl,headless.\n");
}


void
PrintVersion()
{
	printf("vorlane %s (%s)\n", VORLANE_VERSION,
		VorlaneOpenToolsAPI::Instance()->VorlaneVersionString());
}


bool
NonEmpty(const char* value)
{
	return value != nullptr && value[0] != '\0';
}


// VORLANE_DISPLAY lists the displays to try in order, comma-separated; with the
// headless screen among them the designer needs no desktop.
bool
NamesHeadless(std::string_view names)
{
	for (size_t start = 0; start <= names.size();) {
		const size_t end = std::min(names.find(',', start), names.size());
		std::string_view name = names.substr(start, end - start);
		const size_t first = name.find_first_not_of(" \t");
		if (first != std::string_view::npos
			&& name.substr(first, name.find_last_not_of(" \t") + 1 - first) == "headless")
			return true;
		start = end + 1;
	}
	return false;
}


bool
HasDisplay()
{
	const char* choice = getenv("VORLANE_DISPLAY");
	if (NonEmpty(choice) && NamesHeadless(choice))
		return true;
	return NonEmpty(getenv("DISPLAY")) || NonEmpty(getenv("WAYLAND_DISPLAY"));
}


// SIGTERM and SIGINT ask the application to quit, as closing the toolbar does.
// The handler only writes to a pipe; a thread of its own reads it and posts the
// request, so a signal that comes before the application runs is kept until then.
class QuitOnSignals {
public:
	QuitOnSignals()
	{
		if (pipe(sPipe) != 0)
			return;
		struct sigaction action = {};
		action.sa_handler = &QuitOnSignals::OnSignal;
		sigemptyset(&action.sa_mask);
		action.sa_flags = SA_RESTART;
		sigaction(SIGTERM, &action, nullptr);
		sigaction(SIGINT, &action, nullptr);
		// A starter may hand them over blocked, to be taken once the handler is set.
		sigset_t signals;
		sigemptyset(&signals);
		sigaddset(&signals, SIGTERM);
		sigaddset(&signals, SIGINT);
		pthread_sigmask(SIG_UNBLOCK, &signals, nullptr);
		fReady = true;
	}

	void Start()
	{
		if (!fReady)
			return;
		fThread = std::thread([this] {
			char byte;
			while (read(sPipe[0], &byte, 1) == 1 && !fStopping.load()) {
				if (be_app != nullptr)
					be_app->PostMessage(B_QUIT_REQUESTED);
			}
		});
	}

	~QuitOnSignals()
	{
		Stop();
	}

	// Ends the thread, so that nothing posts to the application after this.
	void Stop()
	{
		if (!fThread.joinable())
			return;
		fStopping.store(true);
		const char byte = 0;
		if (write(sPipe[1], &byte, 1) == 1)
			fThread.join();
		else
			fThread.detach();
	}

private:
	static void OnSignal(int)
	{
		const char byte = 0;
		ssize_t written = write(sPipe[1], &byte, 1);
		(void)written;
	}

	static inline int sPipe[2] = {-1, -1};
	bool fReady = false;
	std::atomic<bool> fStopping{false};
	std::thread fThread;
};

}


int
main(int argc, char** argv)
{
	QuitOnSignals signals;

	std::vector<std::string> forms;
	bool optionsEnded = false;
	for (int index = 1; index < argc; index++) {
		const char* argument = argv[index];
		if (!optionsEnded && strcmp(argument, "--") == 0) {
			optionsEnded = true;
			continue;
		}
		if (!optionsEnded && strcmp(argument, "--help") == 0) {
			PrintHelp();
			return 0;
		}
		if (!optionsEnded && strcmp(argument, "--version") == 0) {
			PrintVersion();
			return 0;
		}
		if (!optionsEnded && argument[0] == '-' && argument[1] != '\0') {
			fprintf(stderr, "vorlane: unknown option %s (see vorlane --help)\n", argument);
			return 2;
		}
		// Relative to the directory it was started in, which is left below.
		std::error_code error;
		fs::path path = fs::absolute(argument, error);
		forms.push_back(error ? std::string(argument) : path.string());
	}

	if (!HasDisplay()) {
		fprintf(stderr, "vorlane: no display (set DISPLAY, or VORLANE_DISPLAY=headless)\n");
		return 1;
	}

	Locations locations = FindLocations();
	std::string error;
	if (!EnterHome(locations.home, &error)) {
		fprintf(stderr, "vorlane: %s\n", error.c_str());
		return 1;
	}

	VorlaneApp* application = new VorlaneApp(std::move(forms));
	if (application->InitCheck() != B_OK) {
		fprintf(stderr, "vorlane: the application could not be set up\n");
		delete application;
		return 1;
	}
	LoadAddOns(locations.addOns);
	signals.Start();
	application->Run();
	signals.Stop();
	delete application;
	return 0;
}
