#include "VorlaneApp.h"

#include "FormCommands.h"
#include "Globals.h"
#include "ToolbarWindow.h"

#include <Entry.h>

#include <cstdio>
#include <string>

const char kVorlaneSignature[] = "application/x-vnd.KZRT-IDE";

namespace {

// The toolbar's frame on the screen.
const BRect kToolbarFrame(8, 24, 447, 113);


// What the toolbar's alert says of a file that does not open is also written to
// standard error.
void
OpenForm(const char* path)
{
	entry_ref ref;
	std::string problem;
	if (get_ref_for_path(path, &ref) == B_OK)
		toolbar.load()->LoadForm(&ref, &problem);
	else {
		problem = MissingFolderProblem(path);
		ShowOpenFailure(problem);
	}
	if (!problem.empty())
		fprintf(stderr, "vorlane: %s\n", problem.c_str());
}

}


VorlaneApp::VorlaneApp(std::vector<std::string> forms)
	:
	BApplication(kVorlaneSignature),
	fForms(std::move(forms))
{
}


void
VorlaneApp::ReadyToRun()
{
	ToolbarWindow* window = new ToolbarWindow(kToolbarFrame);
	toolbar = window;
	window->Show();

	for (const std::string& form : fForms)
		OpenForm(form.c_str());
	fForms.clear();
}


void
VorlaneApp::RefsReceived(BMessage* message)
{
	ToolbarWindow* current = toolbar;
	if (current == nullptr)
		return;
	entry_ref ref;
	for (int32 index = 0; message->FindRef("refs", index, &ref) == B_OK; index++)
		current->LoadForm(&ref);
}
