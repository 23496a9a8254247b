// File > Preview: the current form as the program made from it shows it. The
// window is a plain one built from the form archive, outside the design surface,
// so its controls work; the hints the hint add-on keeps become its tips, as the
// generated constructor makes them. Nothing of it goes back into the form.
#include "ToolbarWindow.h"

#include "DesignWindows.h"
#include "FormCommands.h"
#include "Globals.h"
#include "InfoTree.h"
#include "MoveWindow.h"
#include "ToolTip.h"
#include "ViewInfo.h"

#include <Alert.h>
#include <Archivable.h>
#include <Message.h>
#include <View.h>
#include <Window.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// The form archive made into the archive of a plain window that is never
// anything else: whatever the form is named, only BWindow builds it. It is
// always a normal window that can be closed and that quits nothing with it.
void
MakePreviewArchive(BMessage* archive)
{
	archive->RemoveName("class");
	archive->AddString("class", "BWindow");
	uint32 flags = static_cast<uint32>(archive->GetInt32("_flags", 0));
	flags &= ~(B_NOT_CLOSABLE | B_QUIT_ON_WINDOW_CLOSE);
	archive->RemoveName("_flags");
	archive->AddInt32("_flags", static_cast<int32>(flags));
	archive->RemoveName("_wfeel");
	archive->AddInt32("_wfeel", B_NORMAL_WINDOW_FEEL);
}


// The hints as the hint add-on keeps them, each view's name with its text.
typedef std::vector<std::pair<std::string, std::string>> Hints;

const ViewInfo kHints("HINTS", "TEXT");


// The form's hints; the caller holds the form's lock.
Hints
HintsOf(BWindow* form)
{
	Hints hints;
	CInfoNode* group = kHints.Group(form);
	for (CInfoNode* element = group != NULL ? group->FirstChild() : NULL; element != NULL;
			element = element->Next()) {
		if (const char* text = kHints.ValueIn(element))
			hints.emplace_back(element->Name(), text);
	}
	return hints;
}


// The hints as tips, as the generated constructor gives them: named views only.
void
AddHintTips(BWindow* window, const Hints& hints)
{
	for (const auto& [name, text] : hints) {
		if (name.empty() || name[0] == '_')
			continue;
		if (BView* view = window->FindView(name.c_str()))
			Wisp::ToolTip().SetTip(view, text.c_str());
	}
}


void
ShowPreviewFailure(const char* reason)
{
	const std::string text = std::string("The form could not be previewed: ") + reason + ".";
	BAlert* alert = new BAlert("Preview", text.c_str(), "OK", NULL, NULL, B_WIDTH_AS_USUAL,
		B_STOP_ALERT);
	alert->Go(nullptr);
}

}


void
ToolbarWindow::DoPreview()
{
	MoveWindow* form = movewindow;
	if (form == nullptr)
		return;
	// A form that has closed is never touched.
	const status_t locked = DesignWindows::Lock(form, kFormLockTimeout);
	if (locked == B_TIMED_OUT) {
		PostMessage(kPreviewCommand);
		return;
	}
	if (locked != B_OK)
		return;
	BMessage archive;
	const status_t archived = form->Archive(&archive, true);
	const Hints hints = HintsOf(form);
	form->Unlock();

	if (archived != B_OK) {
		ShowPreviewFailure("its views could not be archived");
		return;
	}
	MakePreviewArchive(&archive);
	BWindow* preview = dynamic_cast<BWindow*>(instantiate_object(&archive));
	if (preview == nullptr) {
		ShowPreviewFailure("no window could be built from it");
		return;
	}
	// Not running yet, the window is this thread's until it is shown.
	AddHintTips(preview, hints);
	preview->Show();
}
