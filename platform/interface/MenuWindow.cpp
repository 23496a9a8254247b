/*
 * Shows one borrowed menu at a time as the window's child, hidden between uses; Open and Close
 * keep fMenu equal to that child, or NULL.
 */
#include "interface/MenuWindow.h"

#include <Menu.h>

namespace vorlane {

MenuWindow::MenuWindow()
	:
	BWindow(BRect(0, 0, 10, 10), "", B_BORDERED_WINDOW_LOOK, B_FLOATING_ALL_WINDOW_FEEL,
		B_NOT_MOVABLE | B_NOT_CLOSABLE | B_NOT_ZOOMABLE | B_NOT_MINIMIZABLE | B_NOT_RESIZABLE
			| B_AVOID_FOCUS | B_WILL_ACCEPT_FIRST_CLICK),
	fMenu(NULL)
{
}

MenuWindow::~MenuWindow()
{
	// BWindow deletes the children it still has, so the menu must leave first.
	if (fMenu != NULL)
		RemoveChild(fMenu);
}

void MenuWindow::Open(BMenu* menu, BPoint screenWhere)
{
	Close();
	fMenu = menu;
	menu->MoveTo(0, 0);
	AddChild(menu);
	const BRect bounds = menu->Bounds();
	ResizeTo(bounds.Width(), bounds.Height());
	MoveTo(screenWhere);
	SetTitle(menu->Name());
	Show();
}

void MenuWindow::Close()
{
	if (fMenu == NULL)
		return;
	RemoveChild(fMenu);
	fMenu = NULL;
	if (!IsHidden())
		Hide();
}

BMenu* MenuWindow::Menu() const
{
	return fMenu;
}

}
