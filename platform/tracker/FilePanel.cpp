/*
 * Offers the file panel as an object that is itself no window: the constructor packs its arguments
 * into settings for a FilePanelWindow, and the other calls are handed on to that window. It runs
 * in a thread of its own, so a call that reads or changes its state locks it first, and does
 * nothing or returns a fallback when the lock fails. In the other direction the window calls
 * WasHidden(), SelectionChanged() and SendMessage() on this object.
 */
#include <FilePanel.h>

#include <Application.h>
#include <Autolock.h>
#include <Directory.h>
#include <Entry.h>
#include <FindDirectory.h>
#include <Message.h>
#include <Path.h>

#include "tracker/FilePanelWindow.h"

BRefFilter::~BRefFilter() = default;

namespace {

// Tries the given directory, then the user's home, then the root. A path that turns out not to be
// a directory is dealt with by the window's constructor, which falls back to "/".
std::string StartDirectory(const entry_ref* directory)
{
	if (directory != NULL) {
		BPath path(directory);
		if (path.InitCheck() == B_OK)
			return path.Path();
	}
	BPath home;
	if (find_directory(B_USER_DIRECTORY, &home) == B_OK)
		return home.Path();
	return "/";
}

}

BFilePanel::BFilePanel(file_panel_mode mode, BMessenger* target, const entry_ref* directory,
	uint32 nodeFlavors, bool allowMultipleSelection, BMessage* message, BRefFilter* filter,
	bool modal, bool hideWhenDone)
{
	vorlane::FilePanelSettings settings;
	settings.mode = mode;
	// Without a target of its own, the panel reports to the application.
	settings.target = target != NULL ? *target : be_app_messenger;
	settings.directory = StartDirectory(directory);
	settings.flavors = nodeFlavors != 0 ? nodeFlavors : uint32(B_FILE_NODE);
	settings.multipleSelection = allowMultipleSelection;
	// The window gets a copy, so the caller's message stays the caller's.
	if (message != NULL)
		settings.message = std::make_unique<BMessage>(*message);
	// Only the pointer is kept, so the filter has to live as long as the panel may refresh its
	// list.
	settings.filter = filter;
	settings.modal = modal;
	settings.hideWhenDone = hideWhenDone;
	fWindow = new vorlane::FilePanelWindow(this, std::move(settings));
	// The window runs hidden from now on; every call below locks it.
	fWindow->Run();
}

BFilePanel::~BFilePanel()
{
	// Quit() needs the lock and takes the window and its thread down with it, which is why neither
	// an unlock nor a delete follows.
	if (fWindow->Lock())
		fWindow->Quit();
}

void BFilePanel::Show()
{
	BAutolock lock(fWindow);
	if (lock.IsLocked())
		fWindow->ShowPanel();
}

void BFilePanel::Hide()
{
	BAutolock lock(fWindow);
	if (lock.IsLocked())
		fWindow->HidePanel();
}

bool BFilePanel::IsShowing() const
{
	BAutolock lock(fWindow);
	return lock.IsLocked() && !fWindow->IsHidden();
}

// Called in the window's thread after a visible panel was hidden, but not for Hide() on a hidden
// one.
void BFilePanel::WasHidden()
{
}

void BFilePanel::SelectionChanged()
{
}

// Choices and cancel messages both leave the panel through here, which makes it the one place to
// change or hold back what the target gets.
void BFilePanel::SendMessage(const BMessenger* target, BMessage* message)
{
	if (target != NULL && message != NULL)
		target->SendMessage(message);
}

BWindow* BFilePanel::Window() const
{
	// Handed out without locking; the caller locks the window before working with it.
	return fWindow;
}

BMessenger BFilePanel::Messenger() const
{
	BAutolock lock(fWindow);
	return lock.IsLocked() ? fWindow->Target() : BMessenger();
}

BRefFilter* BFilePanel::RefFilter() const
{
	BAutolock lock(fWindow);
	return lock.IsLocked() ? fWindow->Filter() : NULL;
}

file_panel_mode BFilePanel::PanelMode() const
{
	BAutolock lock(fWindow);
	return lock.IsLocked() ? fWindow->Mode() : B_OPEN_PANEL;
}

status_t BFilePanel::GetPanelDirectory(entry_ref* ref) const
{
	if (ref == NULL)
		return B_BAD_VALUE;
	BAutolock lock(fWindow);
	if (!lock.IsLocked())
		return B_NO_INIT;
	return BEntry(fWindow->Directory().c_str()).GetRef(ref);
}

void BFilePanel::SetTarget(BMessenger target)
{
	BAutolock lock(fWindow);
	if (lock.IsLocked())
		fWindow->SetTarget(target);
}

void BFilePanel::SetMessage(BMessage* message)
{
	BAutolock lock(fWindow);
	if (lock.IsLocked())
		fWindow->SetMessage(message);
}

void BFilePanel::SetRefFilter(BRefFilter* filter)
{
	BAutolock lock(fWindow);
	if (lock.IsLocked())
		fWindow->SetFilter(filter);
}

void BFilePanel::SetSaveText(const char* text)
{
	BAutolock lock(fWindow);
	if (lock.IsLocked())
		fWindow->SetSaveText(text);
}

void BFilePanel::SetButtonLabel(file_panel_button button, const char* label)
{
	BAutolock lock(fWindow);
	if (lock.IsLocked())
		fWindow->SetButtonLabel(button, label);
}

// The forms for an entry, a directory and a ref all end in the one for a path, which does the
// locking. An argument that yields no path leaves the shown directory as it is.
void BFilePanel::SetPanelDirectory(const BEntry* entry)
{
	BPath path;
	if (entry != NULL && entry->GetPath(&path) == B_OK)
		SetPanelDirectory(path.Path());
}

void BFilePanel::SetPanelDirectory(const BDirectory* directory)
{
	BEntry entry;
	if (directory != NULL && directory->GetEntry(&entry) == B_OK)
		SetPanelDirectory(&entry);
}

void BFilePanel::SetPanelDirectory(const entry_ref* ref)
{
	BPath path;
	if (ref != NULL && path.SetTo(ref) == B_OK)
		SetPanelDirectory(path.Path());
}

void BFilePanel::SetPanelDirectory(const char* path)
{
	BAutolock lock(fWindow);
	if (lock.IsLocked())
		fWindow->SetDirectory(path);
}

void BFilePanel::SetHideWhenDone(bool hideWhenDone)
{
	BAutolock lock(fWindow);
	if (lock.IsLocked())
		fWindow->SetHideWhenDone(hideWhenDone);
}

bool BFilePanel::HidesWhenDone() const
{
	BAutolock lock(fWindow);
	return lock.IsLocked() && fWindow->HidesWhenDone();
}

void BFilePanel::Refresh()
{
	BAutolock lock(fWindow);
	if (lock.IsLocked())
		fWindow->Refresh();
}

void BFilePanel::Rewind()
{
	BAutolock lock(fWindow);
	if (lock.IsLocked())
		fWindow->Rewind();
}

status_t BFilePanel::GetNextSelectedRef(entry_ref* ref)
{
	BAutolock lock(fWindow);
	if (!lock.IsLocked())
		return B_NO_INIT;
	// Moves the window's position in the selection on by one ref; B_ENTRY_NOT_FOUND marks the end
	// and Rewind() starts over.
	return fWindow->NextSelectedRef(ref);
}
