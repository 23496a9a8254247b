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

#include <Alert.h>
#include <Archivable.h>
#include <Message.h>
#include <View.h>
#include <Window.h>

#include <string>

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


// The tips of the hints under "HINTS", one element per view named after it with
// its text in "TEXT". As in generated code, only named views get them.
void
AddHintTips(BWindow* window, CInfoNode* info)
{
	CInfoNode* hints = info->Find("HINTS");
	if (hints == NULL)
		return;
	for (CInfoNode* hint = hints->FirstChild(); hint != NULL; hint = hint->Next()) {
		const char* name = hint->Name();
		const char* text = hint->Value("TEXT");
		if (name[0] == '\0' || name[0] == '_' || text == NULL)
			continue;
		if (BView* view = window->FindView(name))
			Wisp::ToolTip().SetTip(view, text);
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
	CInfoNode info(static_cast<CInfoNode*>(NULL), "");
	if (CInfoNode* formInfo = CInfoManager::FindInfo(form))
		info.Assign(formInfo);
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
	AddHintTips(preview, &info);
	preview->Show();
}
