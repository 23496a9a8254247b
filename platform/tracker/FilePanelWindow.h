// The window of a BFilePanel: the directory's path, its entries in a list, a
// name field in save mode, and the Cancel and Open (or Save) buttons. While it
// is shown the list follows the directory. Saving over an existing entry asks
// first. Its methods expect the window's lock to be held.
#ifndef VORLANE_TRACKER_FILE_PANEL_WINDOW_H
#define VORLANE_TRACKER_FILE_PANEL_WINDOW_H

#include "tracker/DirectoryWatch.h"

#include <FilePanel.h>
#include <MessageRunner.h>
#include <Window.h>

#include <memory>
#include <string>
#include <vector>

class BButton;
class BListView;
class BStringView;
class BTextControl;

namespace vorlane {

class FileItem;

struct FilePanelSettings {
	file_panel_mode mode = B_OPEN_PANEL;
	BMessenger target;
	std::string directory;
	uint32 flavors = B_FILE_NODE;
	bool multipleSelection = true;
	std::unique_ptr<BMessage> message;
	BRefFilter* filter = nullptr;
	bool modal = false;
	bool hideWhenDone = true;
};

class FilePanelWindow : public BWindow {
public:
	FilePanelWindow(BFilePanel* panel, FilePanelSettings settings);
	virtual ~FilePanelWindow();

	virtual void MessageReceived(BMessage* message);
	// Escape cancels; so does the close box, which only hides the panel.
	virtual void DispatchMessage(BMessage* message, BHandler* handler);

	void ShowPanel();
	void HidePanel();

	file_panel_mode Mode() const;
	BMessenger Target() const;
	void SetTarget(const BMessenger& target);
	void SetMessage(const BMessage* message);
	BRefFilter* Filter() const;
	void SetFilter(BRefFilter* filter);
	void SetSaveText(const char* text);
	void SetButtonLabel(file_panel_button button, const char* label);
	void SetHideWhenDone(bool hideWhenDone);
	bool HidesWhenDone() const;

	// Lists the directory; false, and nothing changes, when it cannot be read.
	// select names the entry to select in it.
	bool SetDirectory(const char* path, const char* select = NULL);
	const std::string& Directory() const;
	void Refresh();

	void Rewind();
	status_t NextSelectedRef(entry_ref* ref);

private:
	void _BuildViews();
	void _ClearList();
	void _Enter(const FileItem* item);
	// The default button, or Enter: open or save what is chosen.
	void _DefaultAction();
	// A double click in the list.
	void _Invoked();
	void _Open();
	void _Save();
	// Asks whether to replace the entry that has the typed name.
	void _AskToReplace(const char* name);
	void _Replied(BMessage* reply);
	void _SendSave(const char* name);
	void _Cancel();
	// Lists the directory again when its entries changed, keeping the selection.
	void _Follow();
	void _Send(BMessage* message);
	bool _MayChoose(const FileItem* item) const;
	std::vector<FileItem*> _Selected() const;
	// A copy of the message set with SetMessage, or an empty one of the usual code.
	BMessage _ChoiceMessage() const;
	uint32 _ChoiceCode() const;

	BFilePanel* fPanel;
	FilePanelSettings fSettings;
	std::string fPath;
	BStringView* fPathView;
	BListView* fList;
	BTextControl* fName;
	BButton* fDefaultButton;
	BButton* fCancelButton;
	// Where GetNextSelectedRef is among the selected items.
	int32 fNextSelected;
	DirectoryWatch fWatch;
	// Asks for a look at the watch while the panel is shown.
	std::unique_ptr<BMessageRunner> fWatchRunner;
};

}

#endif
