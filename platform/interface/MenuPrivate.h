// What menus, their items and their menu bar tell one another across windows,
// and the key caps that a menu sizes and its items draw for their shortcuts.
#ifndef VORLANE_INTERFACE_MENU_PRIVATE_H
#define VORLANE_INTERFACE_MENU_PRIVATE_H

#include <InterfaceDefs.h>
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

// A shortcut shows a key cap for each of these modifiers it has, in this order,
// before its letter.
constexpr uint32 kKeyCapModifiers[] = {B_SHIFT_KEY, B_CONTROL_KEY, B_OPTION_KEY, B_COMMAND_KEY};
constexpr float kKeyCapWidth = 11;
constexpr float kKeyCapGap = 2;

inline int32 KeyCapCount(uint32 modifiers)
{
	int32 caps = 0;
	for (uint32 modifier : kKeyCapModifiers) {
		if ((modifiers & modifier) != 0)
			caps++;
	}
	return caps;
}

}

#endif
