// BitmapEditor: loading, clearing and applying the picture of a picture view.
#include "BitmapEditor.h"

#include <CenterWindow.h>
#include <EditorDialog.h>
#include <KeptProperty.h>
#include <PicturePane.h>

#include <Alert.h>
#include <Bitmap.h>
#include <BitmapStream.h>
#include <Button.h>
#include <Entry.h>
#include <File.h>
#include <FilePanel.h>
#include <Path.h>
#include <TranslatorRoster.h>

#include <string>

namespace {

enum {
	kOK = '_OK_',
	kCancel = 'CNCL',
	kLoad = 'LOAD',
	kClear = 'CLER'
};


// Pictures are copied across the boundary between the form and the dialog, so
// that each side owns its own.
BBitmap*
CopyOf(const BBitmap* picture)
{
	return picture != NULL ? new BBitmap(picture) : NULL;
}


void
ShowLoadFailure(const char* path, const char* reason)
{
	const std::string text = std::string("The picture could not be loaded from ") + path
		+ ": " + reason + ".";
	BAlert* alert = new BAlert("Load", text.c_str(), "OK", NULL, NULL, B_WIDTH_AS_USUAL,
		B_STOP_ALERT);
	// A null invoker makes Go return at once, so the dialog keeps answering messages while the
	// alert is open.
	alert->Go(NULL);
}

}


BitmapEditor::BitmapEditor()
	:
	BitmapWindowBase(),
	panel(new BFilePanel(B_OPEN_PANEL, NULL, NULL, 0, true, NULL, NULL, false, true))
{
	// Without this target the panel would send B_REFS_RECEIVED to the application, and HandleLoad
	// would not run.
	panel->SetTarget(BMessenger(this));
	bOK->SetMessage(new BMessage(kOK));
	bCancel->SetMessage(new BMessage(kCancel));
	bLoad->SetMessage(new BMessage(kLoad));
	bClear->SetMessage(new BMessage(kClear));
	bOK->MakeDefault(true);
	TakeEscape(this);
	CenterWindow(this);
}


// Defined here, where KeptProperty and BFilePanel are complete: the header only declares them, and
// unique_ptr needs the full types to delete them.
BitmapEditor::~BitmapEditor()
{
}


void
BitmapEditor::MessageReceived(BMessage* message)
{
	if (AnswerDialog(this, message, kOK, kCancel, [this] { Apply(); }))
		return;
	switch (message->what) {
		case kLoad:
			panel->Show();
			break;
		case kClear:
			bitmap->SetBitmap(NULL);
			break;
		case B_REFS_RECEIVED:
			HandleLoad(message);
			break;
	}
	BitmapWindowBase::MessageReceived(message);
}


void
BitmapEditor::Execute(CProperty* inspected)
{
	// The caller's property is only sure to be valid during this call, while Apply runs later, on
	// OK.
	property = std::make_unique<KeptProperty>(inspected);
	// The picture is copied under the target's lock but handed over after the unlock, because
	// SetBitmap locks the dialog's window: the two locks are not nested. If the target cannot be
	// locked, the dialog still opens.
	if (property->LockTarget()) {
		BBitmap* copy = NULL;
		if (PicturePane* pane = dynamic_cast<PicturePane*>(property->Target()))
			copy = CopyOf(pane->GetBitmap());
		property->UnlockTarget();
		bitmap->SetBitmap(copy);
	}
	Show();
}


status_t
BitmapEditor::HandleLoad(BMessage* message)
{
	entry_ref ref;
	if (message->FindRef("refs", &ref) != B_OK)
		return B_BAD_VALUE;
	BEntry entry;
	status_t status = entry.SetTo(&ref, false);
	BPath path;
	if (status == B_OK)
		status = entry.GetPath(&path);
	if (status != B_OK) {
		ShowLoadFailure(ref.name != NULL ? ref.name : "a file", "it cannot be found");
		return status;
	}

	BFile file(path.Path(), B_READ_ONLY);
	status = file.InitCheck();
	if (status != B_OK) {
		ShowLoadFailure(path.Path(), "it cannot be opened");
		return status;
	}
	BBitmapStream stream;
	status = BTranslatorRoster::Default()->Translate(&file, NULL, NULL, &stream,
		B_TRANSLATOR_BITMAP);
	BBitmap* picture = NULL;
	// Detaching takes the bitmap from the stream, which would otherwise delete it on return. The
	// preview changes only after this last step succeeds.
	if (status == B_OK)
		status = stream.DetachBitmap(&picture);
	if (status != B_OK) {
		ShowLoadFailure(path.Path(), "no translator reads it as a picture");
		return status;
	}
	bitmap->SetBitmap(picture);
	return B_OK;
}


void
BitmapEditor::Apply()
{
	if (property == nullptr)
		return;
	const BBitmap* preview = bitmap->GetBitmap();
	BArchivable* target = property->Target();
	// SetBitmap takes ownership, so the view gets its own copy; with a shared pointer both panes
	// would delete one bitmap. After Clear the copy is NULL, and OK empties the view.
	property->ChangeTarget([preview, target] {
		if (PicturePane* pane = dynamic_cast<PicturePane*>(target))
			pane->SetBitmap(CopyOf(preview));
	});
}
