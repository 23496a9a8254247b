// What menus, their items and their menu bar tell one another across windows.
#ifndef VORLANE_INTERFACE_MENU_PRIVATE_H
#define VORLANE_INTERFACE_MENU_PRIVATE_H

#include <SupportDefs.h>

namespace vorlane {

enum : uint32 {
	// From an open menu's window to its bar: "menu" (pointer) and "index" were
	// chosen with the pointer.
	kMenuChoiceMessage = '_mCH',
	// From an open menu's window to its bar: the pointer moved the highlight to
	// "index" of "menu" (pointer), -1 for none.
	kMenuHoverMessage = '_mHV',
	// From the window to the bar on an item's shortcut: "item" (pointer).
	kMenuShortcutMessage = '_mSC'
};

}

#endif
