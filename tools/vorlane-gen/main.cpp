// vorlane-gen: writes a form's class files as the designer's Save writes them,
// for build systems, and looks at forms without changing them.
//
//   vorlane-gen [--out DIR] [--write-form] FORM.frm
//   vorlane-gen --dump FORM.frm
//   vorlane-gen --check FORM.frm
//
// It reads the form, and with the catalogue and the add-ons that the designer
// loads writes into DIR (or the form's own folder) <Name>Base.h and
// <Name>Base.cpp, and the skeleton <Name>.h and <Name>.cpp when they are absent.
// The form file is written only with --write-form. The class files come from the
// form's archive as the file holds it, with no view built: a view whose class
// this process does not have keeps its member, and its class is named on
// standard error. <Name> comes from the file's name, as when the designer opens
// it. Hooks of add-ons get a stand-in design window (StandInForm.h). --dump and
// --check are in DumpCommand.h and CheckCommand.h.
#include "AddOns.h"
#include "CheckCommand.h"
#include "DumpCommand.h"
#include "Failure.h"
#include "FormInput.h"
#include "Locations.h"

#include "Catalogue.h"
#include "ClassGenerator.h"
#include "CodeGenerationPlugin.h"
#include "FormFile.h"
#include "FormSave.h"
#include "Globals.h"
#include "InfoTree.h"
#include "MoveWindow.h"
#include "StandInForm.h"
#include "ToolbarWindow.h"

#include <Application.h>
#include <Archivable.h>
#include <Message.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const char kSignature[] = "application/x-vnd.KZRT-IDE-gen";


enum class Command {
	kGenerate,
	kDump,
	kCheck
};


struct Options {
	std::string form;
	std::string out;
	bool writeForm = false;
	Command command = Command::kGenerate;
	// Whether two different commands were asked for.
	bool commandsMixed = false;
	bool help = false;
	bool version = false;

	void Choose(Command chosen)
	{
		commandsMixed = commandsMixed || (command != Command::kGenerate && command != chosen);
		command = chosen;
	}
};


// The options, one line each: a new option is one more entry.
struct Option {
	const char* name;
	// What follows the option, for its help line; null for an option alone.
	const char* value;
	const char* help;
	void (*take)(Options* options, const char* value);
};

const Option kOptions[] = {
	{"--out", "DIR", "write into DIR (made when missing) instead of the form's folder",
		[](Options* options, const char* value) { options->out = value; }},
	{"--write-form", NULL, "also write the form file <Name>.frm, as the designer's Save does",
		[](Options* options, const char*) { options->writeForm = true; }},
	{"--dump", NULL, "print the form as readable text instead (a git textconv driver)",
		[](Options* options, const char*) { options->Choose(Command::kDump); }},
	{"--check", NULL, "say in one line instead whether the designer can open the form",
		[](Options* options, const char*) { options->Choose(Command::kCheck); }},
	{"--help", NULL, "show this help and exit",
		[](Options* options, const char*) { options->help = true; }},
	{"--version", NULL, "show the version and exit",
		[](Options* options, const char*) { options->version = true; }},
};


void
PrintHelp()
{
	printf("Usage: vorlane-gen [OPTION]... FORM.frm\n"
		"       vorlane-gen --dump FORM.frm\n"
		"       vorlane-gen --check FORM.frm\n"
		"Writes the class files of a Vorlane form as the designer's Save does: <Name>Base.h\n"
		"and <Name>Base.cpp, and the skeleton <Name>.h and <Name>.cpp when they do not exist\n"
		"yet. <Name> is the form file's name up to its first '.', with blanks turned into\n"
		"'_'. The form file itself is read, and written only when asked for. A view whose\n"
		"class cannot be built here keeps its member; its class is named on standard error.\n"
		"--dump and --check write nothing.\n"
		"\n");
	for (const Option& option : kOptions) {
		std::string left = option.name;
		if (option.value != NULL)
			left += std::string(" ") + option.value;
		printf("  %-16s %s\n", left.c_str(), option.help);
	}
}


int
Usage(const std::string& message)
{
	fprintf(stderr, "vorlane-gen: %s (see vorlane-gen --help)\n", message.c_str());
	return 2;
}


// The options of the command line into *options; an empty text, or why they are
// wrong.
std::string
ParseOptions(int argc, char** argv, Options* options)
{
	for (int index = 1; index < argc; index++) {
		const char* argument = argv[index];
		const Option* known = NULL;
		const char* value = NULL;
		for (const Option& option : kOptions) {
			const size_t length = strlen(option.name);
			if (strncmp(argument, option.name, length) != 0)
				continue;
			if (argument[length] == '\0') {
				known = &option;
				if (option.value != NULL) {
					if (index + 1 >= argc)
						return std::string(option.name) + " needs " + option.value;
					value = argv[++index];
				}
			} else if (argument[length] == '=' && option.value != NULL) {
				known = &option;
				value = argument + length + 1;
			}
			if (known != NULL)
				break;
		}
		if (known != NULL)
			known->take(options, value != NULL ? value : "");
		else if (argument[0] == '-' && argument[1] != '\0')
			return std::string("unknown option ") + argument;
		else if (!options->form.empty())
			return "one form file at a time";
		else
			options->form = argument;
	}
	if (options->help || options->version)
		return std::string();
	if (options->form.empty())
		return "no form file given";
	if (options->commandsMixed)
		return "--dump and --check go one at a time";
	if (options->command != Command::kGenerate && (!options->out.empty() || options->writeForm))
		return "--out and --write-form go with generating only";
	return std::string();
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


// The classes, each once in the order met, of the views whose own class (the
// first item of "class") this process does not have.
void
CollectUnknownClasses(const std::vector<ArchivedView>& views, std::vector<std::string>* unknown)
{
	for (const ArchivedView& view : views) {
		const char* className = view.ClassName();
		if (find_instantiation_func(className) == NULL
			&& std::find(unknown->begin(), unknown->end(), className) == unknown->end())
			unknown->push_back(className);
		CollectUnknownClasses(view.children, unknown);
	}
}


// A form file read on a thread of its own: reading needs neither the add-ons nor
// the catalogue, so it goes on while they load.
class FormReading {
public:
	explicit FormReading(const std::string& form)
		:
		fThread([this, form] {
			fComplete = ReadCompleteForm(form, &fContent.archive, &fInfo);
			if (fComplete)
				fContent.views = ArchivedViews(fContent.archive);
		})
	{
	}

	~FormReading()
	{
		Wait();
	}

	// Whether the whole form was read; the reading ends first.
	bool Wait()
	{
		if (fThread.joinable())
			fThread.join();
		return fComplete;
	}

	// What was read, once Wait has said it is complete.
	FormContent* Content() { return &fContent; }
	std::unique_ptr<CInfoNode>* Info() { return &fInfo; }

private:
	FormContent fContent;
	std::unique_ptr<CInfoNode> fInfo;
	bool fComplete = false;
	// Last: it runs on the members above as it starts.
	std::thread fThread;
};


// Writes the files of the form being read into folder; the exit status.
int
Generate(const std::string& form, FormReading* reading, const std::string& folder,
	bool writeForm)
{
	if (!reading->Wait())
		return 1;
	FormContent& content = *reading->Content();
	std::unique_ptr<CInfoNode>& info = *reading->Info();
	// A design window would lack these views; the class files keep them.
	std::vector<std::string> unknown;
	CollectUnknownClasses(content.views, &unknown);
	for (const std::string& className : unknown) {
		fprintf(stderr, "vorlane-gen: %s: class %s cannot be built here; the class files are"
			" written from the archive as it is\n", form.c_str(), className.c_str());
	}

	content.name = FormNameOf(fs::path(form).filename().c_str());
	content.directory = folder;
	NameFormArchive(&content.archive, content.name.c_str());
	content.info = FormInfoBlock(info.get());
	// The hooks are given a design window, made only when there are hooks.
	MoveWindow* window = NULL;
	if (HasCodeGenerationHooks()) {
		window = MakeStandInForm(content.archive, content.name.c_str(), folder.c_str(),
			info.release());
		movewindow = window;
	}
	std::string path;
	std::string reason;
	// A build makes the base files again; the form file is the developer's work.
	const status_t status = SaveFormFiles(window, content,
		kSaveClassFiles | kBaseFilesForBuild | (writeForm ? kSaveFormFile : 0), &path, &reason);
	if (window != NULL) {
		movewindow = NULL;
		window->Quit();
	}
	if (status != B_OK) {
		if (path.empty())
			return Fail(form + ": cannot be saved (status " + std::to_string(status) + ")");
		return Fail("cannot write " + path + ": " + reason);
	}
	return 0;
}


// Whether the designer opens the form: with the application and the toolbar, as
// in the designer; the exit status.
int
Check(const std::string& form, const Locations& locations)
{
	RunningApplication application;
	if (!application.IsRunning())
		return Fail("the application could not be set up");
	LoadAddOns(locations.addOns);
	// It is never shown: this thread holds its lock.
	ToolbarWindow* window = new ToolbarWindow(BRect(8, 24, 447, 113));
	toolbar = window;
	const int result = CheckFormFile(form);
	toolbar = nullptr;
	window->Quit();
	return result;
}

}


// Never a window on the desktop, whatever the environment says: the library
// reads this as it loads.
extern "C" const char* const vorlane_display = "headless";

int
main(int argc, char** argv)
{
	Options options;
	const std::string wrong = ParseOptions(argc, argv, &options);
	if (!wrong.empty())
		return Usage(wrong);
	if (options.help) {
		PrintHelp();
		return 0;
	}
	if (options.version) {
		printf("vorlane-gen %s\n", VORLANE_VERSION);
		return 0;
	}

	// Paths are taken before the data folder becomes the current one.
	std::error_code error;
	const fs::path formPath = fs::absolute(options.form, error);
	// Needs neither the application nor the catalogue.
	if (options.command == Command::kDump)
		return DumpFormFile(formPath.string());

	fs::path folder = formPath.parent_path();
	if (!options.out.empty()) {
		folder = fs::absolute(options.out, error);
		fs::create_directories(folder, error);
		if (!fs::is_directory(folder, error))
			return Fail(options.out + ": not a folder that can be made");
	}


	std::optional<FormReading> reading;
	if (options.command == Command::kGenerate)
		reading.emplace(formPath.string());

	Locations locations = FindLocations();
	std::string homeError;
	if (!EnterHome(locations.home, &homeError))
		return Fail(homeError);

	if (options.command == Command::kCheck)
		return Check(formPath.string(), locations);
	LoadAddOns(locations.addOns);
	// The components give the include lines, as the designer's palette reads them.
	LoadCatalogue(kNoPicture);
	return Generate(formPath.string(), &*reading, folder.string(), options.writeForm);
}
