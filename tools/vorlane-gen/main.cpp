// vorlane-gen: regenerates a form's sources as the designer's Save writes them,
// for build systems.
//
//   vorlane-gen FORM.frm [--out DIR]
//
// It opens the form on the headless screen with the catalogue and the add-ons
// that the designer loads, and saves it into DIR (or the form's own folder): the
// refreshed form file <Name>.frm, <Name>Base.h and <Name>Base.cpp, and the
// skeleton <Name>.h and <Name>.cpp when they are absent. <Name> comes from the
// file's name, as when the designer opens it.
#include "AddOns.h"
#include "Locations.h"

#include "FormCommands.h"
#include "Globals.h"
#include "MoveWindow.h"
#include "ToolbarWindow.h"

#include <Application.h>
#include <Entry.h>

#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const char kSignature[] = "application/x-vnd.KZRT-IDE-gen";


void
PrintHelp()
{
	printf("Usage: vorlane-gen FORM.frm [--out DIR]\n"
		"Writes the sources of a Vorlane form as the designer's Save does: the form file\n"
		"<Name>.frm, the classes <Name>Base.h and <Name>Base.cpp, and the skeleton\n"
		"<Name>.h and <Name>.cpp when they do not exist yet. <Name> is the form file's\n"
		"name up to its first '.', with blanks turned into '_'.\n"
		"\n"
		"  --out DIR   write into DIR (made when missing) instead of the form's folder\n"
		"  --help      show this help and exit\n"
		"  --version   show the version and exit\n");
}


// One line on standard error, and the exit status for it.
int
Fail(const std::string& message)
{
	fprintf(stderr, "vorlane-gen: %s\n", message.c_str());
	return 1;
}


int
Usage(const std::string& message)
{
	fprintf(stderr, "vorlane-gen: %s (see vorlane-gen --help)\n", message.c_str());
	return 2;
}


// The application, run on a thread of its own while the main thread works.
class GeneratorApp : public BApplication {
public:
	GeneratorApp() : BApplication(kSignature) {}

	void ReadyToRun() override
	{
		std::lock_guard<std::mutex> guard(fMutex);
		fReady = true;
		fChanged.notify_all();
	}

	void WaitUntilReady()
	{
		std::unique_lock<std::mutex> guard(fMutex);
		fChanged.wait(guard, [this] { return fReady; });
	}

private:
	std::mutex fMutex;
	std::condition_variable fChanged;
	bool fReady = false;
};


// Runs the application from construction to deletion on its own thread.
class RunningApplication {
public:
	RunningApplication()
	{
		std::mutex mutex;
		std::condition_variable created;
		bool made = false;
		fThread = std::thread([&, this] {
			GeneratorApp* application = new GeneratorApp;
			const bool running = application->InitCheck() == B_OK;
			{
				std::lock_guard<std::mutex> guard(mutex);
				fApplication = application;
				fRunning = running;
				made = true;
				created.notify_all();
			}
			if (running)
				application->Run();
			delete application;
		});
		std::unique_lock<std::mutex> guard(mutex);
		created.wait(guard, [&] { return made; });
		guard.unlock();
		if (fRunning)
			fApplication->WaitUntilReady();
	}

	~RunningApplication()
	{
		// One that could not be set up has ended, and is deleted, already.
		if (IsRunning())
			fApplication->Quit();
		fThread.join();
	}

	bool IsRunning() const { return fRunning; }

private:
	GeneratorApp* fApplication = nullptr;
	bool fRunning = false;
	std::thread fThread;
};


// Opens the form and saves it into folder; the exit status.
int
Generate(const std::string& form, const std::string& folder)
{
	entry_ref ref;
	status_t status = get_ref_for_path(form.c_str(), &ref);
	if (status != B_OK)
		return Fail(form + ": cannot be found (status " + std::to_string(status) + ")");

	MoveWindow* window = nullptr;
	status_t archiveStatus = B_ERROR;
	status = OpenFormWindow(&ref, &window, &archiveStatus);
	if (status != B_OK)
		return Fail(form + ": cannot be read (status " + std::to_string(status) + ")");
	// The window was never shown: this thread holds its lock, and quitting it
	// deletes it at once.
	if (archiveStatus != B_OK) {
		window->Quit();
		return Fail(form + ": not a form file (its array holds no archive)");
	}

	window->setPath(folder.c_str());
	movewindow = window;
	std::string path;
	std::string reason;
	status = SaveForm(window, &path, &reason);
	movewindow = nullptr;
	window->Quit();
	if (status != B_OK) {
		if (path.empty())
			return Fail(form + ": cannot be saved (status " + std::to_string(status) + ")");
		return Fail("cannot write " + path + ": " + reason);
	}
	return 0;
}

}


int
main(int argc, char** argv)
{
	std::string form;
	std::string out;
	for (int index = 1; index < argc; index++) {
		const char* argument = argv[index];
		if (strcmp(argument, "--help") == 0) {
			PrintHelp();
			return 0;
		}
		if (strcmp(argument, "--version") == 0) {
			printf("vorlane-gen %s\n", VORLANE_VERSION);
			return 0;
		}
		if (strcmp(argument, "--out") == 0) {
			if (index + 1 >= argc)
				return Usage("--out needs a folder");
			out = argv[++index];
		} else if (strncmp(argument, "--out=", 6) == 0)
			out = argument + 6;
		else if (argument[0] == '-' && argument[1] != '\0')
			return Usage(std::string("unknown option ") + argument);
		else if (!form.empty())
			return Usage("one form file at a time");
		else
			form = argument;
	}
	if (form.empty())
		return Usage("no form file given");

	// Paths are taken before the data folder becomes the current one.
	std::error_code error;
	const fs::path formPath = fs::absolute(form, error);
	if (!fs::exists(formPath, error))
		return Fail(form + ": " + strerror(ENOENT));
	if (fs::is_directory(formPath, error))
		return Fail(form + ": " + strerror(EISDIR));
	FILE* readable = fopen(formPath.c_str(), "rb");
	if (readable == nullptr)
		return Fail(form + ": " + strerror(errno));
	fclose(readable);

	fs::path folder = formPath.parent_path();
	if (!out.empty()) {
		folder = fs::absolute(out, error);
		fs::create_directories(folder, error);
		if (!fs::is_directory(folder, error))
			return Fail(out + ": not a folder that can be made");
	}

	// Never a window on the desktop, whatever the environment says.
	setenv("VORLANE_DISPLAY", "headless", 1);

	Locations locations = FindLocations();
	std::string homeError;
	if (!EnterHome(locations.home, &homeError))
		return Fail(homeError);

	RunningApplication application;
	if (!application.IsRunning())
		return Fail("the application could not be set up");
	LoadAddOns(locations.addOns);

	// The toolbar reads the catalogue, whose components give the include lines.
	// It is never shown: this thread holds its lock.
	ToolbarWindow* window = new ToolbarWindow(BRect(8, 24, 447, 113));
	toolbar = window;
	int result = Generate(formPath.string(), folder.string());
	toolbar = nullptr;
	window->Quit();
	return result;
}
