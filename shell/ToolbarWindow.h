// The designer's main window: the menu bar with the document commands, and the
// component palette whose current component the next click into a design window
// places.
#ifndef _VORLANE_TOOLBAR_WINDOW_H
#define _VORLANE_TOOLBAR_WINDOW_H

#include "ComponentChoice.h"
#include "ToolbarMessages.h"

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

class ToolbarWindow : public BWindow, public ComponentChoice {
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

	// The palette's choice; see the lock rule in the source.
	virtual Component* CurrentComponent() const;
	virtual void ClearCurrentComponent();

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
