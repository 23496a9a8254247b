// make-forms: writes the sources of the system's own dialog forms with the
// system itself.
//
//   make-forms ROOT
//
// Each dialog described in SystemForms.cpp is laid into a design window on the
// headless screen and saved as the designer saves, with the catalogue it reads,
// into ROOT/forms (the library's dialogs) or ROOT/addons/<name>/forms (an
// add-on's): <Name>.frm, <Name>Base.h and <Name>Base.cpp. `make forms` runs it
// on the source tree, whose build compiles what it wrote.
#include "SystemForms.h"

#include "Locations.h"

#include "Globals.h"
#include "ToolbarWindow.h"

#include <Application.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

const char kSignature[] = "application/x-vnd.KZRT-IDE-forms";


int
Usage(FILE* stream, int status)
{
	fprintf(stream, "Usage: make-forms ROOT\n"
		"Writes the form files and base classes of the system's own dialogs under ROOT,\n"
		"the source tree: ROOT/forms and ROOT/addons/<name>/forms.\n");
	return status;
}


// Writes every form once it runs, then quits.
class FormsApp : public BApplication {
public:
	explicit FormsApp(const std::string& root) : BApplication(kSignature), fRoot(root) {}

	void ReadyToRun() override
	{
		// The toolbar reads the catalogue, whose components give the include
		// lines. It is never shown: this thread holds its lock.
		ToolbarWindow* window = new ToolbarWindow(BRect(8, 24, 447, 113));
		toolbar = window;
		for (const FormDescription& form : SystemForms()) {
			std::string path;
			std::string reason;
			if (WriteForm(form, fRoot, &path, &reason) != B_OK) {
				fprintf(stderr, "make-forms: cannot write %s: %s\n", path.c_str(),
					reason.c_str());
				fResult = 1;
				break;
			}
		}
		toolbar = nullptr;
		window->Quit();
		Quit();
	}

	int Result() const { return fResult; }

private:
	std::string fRoot;
	int fResult = 0;
};

}


// Never a window on the desktop, whatever the environment says: the library
// reads this as it loads.
extern "C" const char* const vorlane_display = "headless";

int
main(int argc, char** argv)
{
	if (argc == 2 && strcmp(argv[1], "--help") == 0)
		return Usage(stdout, 0);
	if (argc != 2 || argv[1][0] == '-')
		return Usage(stderr, 2);

	// Taken before the data folder becomes the current one.
	std::error_code error;
	const std::string root = std::filesystem::absolute(argv[1], error).string();

	std::string homeError;
	if (!EnterHome(FindLocations().home, &homeError)) {
		fprintf(stderr, "make-forms: %s\n", homeError.c_str());
		return 1;
	}

	FormsApp application(root);
	application.Run();
	return application.Result();
}
