// The window that shows a menu opened from a menu bar: borderless but for a
// line, above every other window, and never active, so that the keys stay with
// the bar's window.
#ifndef VORLANE_INTERFACE_MENU_WINDOW_H
#define VORLANE_INTERFACE_MENU_WINDOW_H

#include <Window.h>

class BMenu;

namespace vorlane {

class MenuWindow : public BWindow {
public:
	MenuWindow();
	// Hands the menu back to its item: the window never deletes it.
	virtual ~MenuWindow();

	// Shows the menu with its left top at a screen point. The caller holds the lock.
	void Open(BMenu* menu, BPoint screenWhere);
	// Takes the menu out and hides. The caller holds the lock.
	void Close();
	BMenu* Menu() const;

private:
	BMenu* fMenu;
};

}

#endif
