// Tracker's open and save panels: a window that lists a directory, directories
// first, and lets the user move through directories and choose files.
//
// An open panel sends B_REFS_RECEIVED with one "refs" item per chosen entry; a
// save panel sends B_SAVE_REQUESTED with "directory" (the entry_ref of the
// directory shown) and "name" (the text typed). A message set with SetMessage
// replaces the code, and the fields are added to a copy of it. Cancelling (the
// Cancel button, Escape, the close box) sends B_CANCEL with "old_what", the code
// that choosing would have sent. Messages go to the target, be_app when none
// was given.
//
// Node flavors say what an open panel may choose: B_FILE_NODE (also what 0
// means), B_DIRECTORY_NODE, B_SYMLINK_NODE. A directory that may not be chosen
// is entered by double click, Enter or the Open button.
#ifndef _FILE_PANEL_H
#define _FILE_PANEL_H

#include <Entry.h>
#include <Messenger.h>
#include <StorageDefs.h>

#include <sys/stat.h>

class BDirectory;
class BEntry;
class BMessage;
class BNode;
class BWindow;

namespace vorlane {
class FilePanelWindow;
}

enum file_panel_mode {
	B_OPEN_PANEL,
	B_SAVE_PANEL
};

enum file_panel_button {
	B_CANCEL_BUTTON,
	B_DEFAULT_BUTTON
};

// Chooses the entries a panel lists; the panel does not own it.
class BRefFilter {
public:
	virtual ~BRefFilter();
	virtual bool Filter(const entry_ref* ref, BNode* node, struct stat* st,
		const char* filetype) = 0;
};

class BFilePanel {
public:
	// With no directory the panel starts in the user's home directory. The
	// message is copied.
	BFilePanel(file_panel_mode mode = B_OPEN_PANEL, BMessenger* target = NULL,
		const entry_ref* directory = NULL, uint32 nodeFlavors = 0,
		bool allowMultipleSelection = true, BMessage* message = NULL,
		BRefFilter* filter = NULL, bool modal = false, bool hideWhenDone = true);
	virtual ~BFilePanel();

	// Shows the panel with its directory listed afresh.
	void Show();
	void Hide();
	bool IsShowing() const;

	// Hooks, called in the panel's window thread.
	virtual void WasHidden();
	virtual void SelectionChanged();
	// Sends every message the panel sends; the default sends it to target.
	virtual void SendMessage(const BMessenger* target, BMessage* message);

	BWindow* Window() const;
	BMessenger Messenger() const;
	BRefFilter* RefFilter() const;
	file_panel_mode PanelMode() const;
	status_t GetPanelDirectory(entry_ref* ref) const;

	void SetTarget(BMessenger target);
	void SetMessage(BMessage* message);
	void SetRefFilter(BRefFilter* filter);
	void SetSaveText(const char* text);
	void SetButtonLabel(file_panel_button button, const char* label);
	// A directory that cannot be read leaves the panel where it was.
	void SetPanelDirectory(const BEntry* entry);
	void SetPanelDirectory(const BDirectory* directory);
	void SetPanelDirectory(const entry_ref* ref);
	void SetPanelDirectory(const char* path);
	void SetHideWhenDone(bool hideWhenDone);
	bool HidesWhenDone() const;
	void Refresh();

	// The selected entries, one at a time: B_ENTRY_NOT_FOUND after the last.
	void Rewind();
	status_t GetNextSelectedRef(entry_ref* ref);

private:
	BFilePanel(const BFilePanel&) = delete;
	BFilePanel& operator=(const BFilePanel&) = delete;

	vorlane::FilePanelWindow* fWindow;
};

#endif
