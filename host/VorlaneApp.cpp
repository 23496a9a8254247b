#include "VorlaneApp.h"

#include "Globals.h"
#include "ToolbarWindow.h"

#include <Entry.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

const char kVorlaneSignature[] = "application/x-vnd.KZRT-IDE";

namespace {

// The toolbar's frame on the screen.
const BRect kToolbarFrame(8, 24, 447, 113);


void
OpenForm(const char* path)
{
	std::error_code error;
	if (!std::filesystem::is_regular_file(path, error)) {
		fprintf(stderr, "vorlane: %s: no such form file\n", path);
		return;
	}
	entry_ref ref;
	status_t status = get_ref_for_path(path, &ref);
	if (status == B_OK)
		status = toolbar->LoadForm(&ref);
	if (status != B_OK)
		fprintf(stderr, "vorlane: %s: cannot be opened (status %d)\n", path,
			static_cast<int>(status));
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
	if (toolbar == nullptr)
		return;
	entry_ref ref;
	for (int32 index = 0; message->FindRef("refs", index, &ref) == B_OK; index++)
		toolbar->LoadForm(&ref);
}
