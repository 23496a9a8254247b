// The designer's main window: the menu bar with the document commands, and the
// component palette whose current component the next click into a design window
// places.
#ifndef _VORLANE_TOOLBAR_WINDOW_H
#define _VORLANE_TOOLBAR_WINDOW_H

#include <Window.h>

#include <atomic>
#include <memory>
#include <string>

class BBitmap;
class BButton;
class BFilePanel;
class BMenuBar;
class BMenuItem;
class BTabView;
class Component;
class GlyphButton;
class MoveWindow;
struct entry_ref;

// Commands of the toolbar.
enum {
	kNewCommand = 'new_',
	kOpenCommand = 'open',
	kSaveCommand = 'save',
	kSaveAsCommand = 'sava',
	kQuitCommand = 'quit',
	kAboutCommand = 'abwt',
	kUndoCommand = 'undo',
	kRedoCommand = 'redo',
	kPreviewCommand = 'prvw',
	// Edit and Arrange: the current form's selection.
	kCutCommand = 'cut_',
	kCopyCommand = 'copy',
	kPasteCommand = 'past',
	kDuplicateCommand = 'dupl',
	kAlignLeftCommand = 'alnl',
	kAlignRightCommand = 'alnr',
	kAlignTopCommand = 'alnt',
	kAlignBottomCommand = 'alnb',
	kAlignHorizontalCentreCommand = 'alnh',
	kAlignVerticalCentreCommand = 'alnv',
	kSameWidthCommand = 'samw',
	kSameHeightCommand = 'samh',
	kDistributeHorizontallyCommand = 'dsth',
	kDistributeVerticallyCommand = 'dstv',
	kBringToFrontCommand = 'frnt',
	kSendToBackCommand = 'back',
	// From a palette button, with the pointer "Component"; from the no-component
	// button, without it.
	kComponentCommand = 'comp'
};

// What design windows tell the toolbar.
enum {
	// The current form's state for the title and the Edit menu: the pointer
	// "form", the string "file" and the bools "unsaved", "undo" and "redo".
	kFormStateNotice = 'fstt',
	// A key-down with Command that a design window does not use itself, as it
	// came: the toolbar's menus' shortcuts take it as if it were pressed here.
	kDesignShortcut = 'dsct',
	// Save the design window "form" (pointer), as Save does the current one.
	kSaveFormRequest = 'svfm'
};

// Whether the command is one of the Arrange menu's, which act on the current
// form's selection.
bool IsArrangeCommand(uint32 command);

class ToolbarWindow : public BWindow {
public:
	// Builds the menus, the palette from the catalogue under app_home, the
	// no-component button and the file panels; does not show the window.
	explicit ToolbarWindow(BRect frame);
	virtual ~ToolbarWindow();

	virtual void MessageReceived(BMessage* message);
	// Asks the application to quit and lets the toolbar close. While a design
	// window has unsaved changes, asks that window instead, which asks the user
	// and then asks for the quit again, and stays.
	virtual bool QuitRequested();

	BMenuBar* MenuBar() const;

	void DoNew();
	void DoOpen();
	void DoSaveAs();
	void DoAbout();
	void DoComponent(BMessage* message);

	// Saves the current design window: its form file and its class files.
	void DoSave();
	// Opens a window built from the current form's archive, as the program made
	// from the form shows it, with its controls live and its hints as tips.
	void DoPreview();
	// Opens the form file and shows a new design window for it. A file that is no
	// whole form opens nothing: an alert names it and says why, which *problem
	// (when not null) receives too, and the error is returned.
	status_t LoadForm(entry_ref* ref, std::string* problem = NULL);

	// The component the next click into a design window places, or null in
	// selection mode. Read from design windows' threads without a lock.
	Component* CurrentComponent() const;
	// Back to selection mode. Called from a design window's thread after a
	// placement, while that window is locked; see the lock rule in the source.
	void ClearCurrentComponent();

	// Takes the directory and name of the save panel's message into the current
	// design window, under its lock: 0 to go on and save, -1 without a design
	// window, or the status of the first step that failed. A window that stays
	// busy gets the message again later (B_TIMED_OUT).
	status_t HandleSaveRequested(BMessage* message);
	// Loads the first file of the open panel's message.
	status_t HandleOpenRequested(BMessage* message);

private:
	// Saves the design window (DoSave), and tells it whether that succeeded.
	void SaveFormOf(MoveWindow* window);
	// The title and the Edit menu for the state of a design window, when it is
	// the current one.
	void ShowFormState(BMessage* notice);
	// Invokes the menu item whose shortcut the key-down is, as the menu bar does.
	void InvokeShortcut(BMessage* keyDown);

	void BuildMenus();
	void BuildPalette();
	void BuildNoComponentButton();
	void BuildFilePanels();
	void AddComponentButton(BView* box, BRect frame, const char* key, const char* tip);
	// Shows the no-component button pressed and every other one released.
	void ShowSelectionMode();

	BMenuBar* menuBar;
	BMenuItem* undoItem;
	BMenuItem* redoItem;
	BTabView* palette;
	GlyphButton* noComponentButton;
	std::atomic<Component*> currentComponent;
	BButton* pressedButton;
	// Created once with the window, closed with it.
	std::unique_ptr<BFilePanel> savePanel;
	std::unique_ptr<BFilePanel> openPanel;
	// The no-component button's glyph, which the button only borrows.
	std::unique_ptr<BBitmap> arrowGlyph;
};

#endif
