// A menu bar: a row of items at the top of a window, each opening its submenu.
//
// A press on an item opens its menu: dragging to an item of the menu and
// releasing there invokes it; releasing on the bar leaves the menu open, so that
// a click on an item invokes it, and a click anywhere else, Escape, or leaving
// the window closes it. Arrow keys move through an open menu and along the
// bar, and Enter invokes the highlighted item.
//
// Once attached, the bar is the window's key menu bar when it had none, and the
// shortcut of every item in its menus is registered with the window.
//
// Archives: BMenu's fields and "_border" INT32.
#ifndef _MENU_BAR_H
#define _MENU_BAR_H

#include <Menu.h>

#include <utility>
#include <vector>

class BMessageFilter;

namespace vorlane {
class MenuWindow;
}

enum menu_bar_border {
	B_BORDER_FRAME,
	B_BORDER_CONTENTS,
	B_BORDER_EACH_ITEM
};

class BMenuBar : public BMenu {
public:
	BMenuBar(BRect frame, const char* title,
		uint32 resizingMode = B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP,
		menu_layout layout = B_ITEMS_IN_ROW, bool resizeToFit = true);
	BMenuBar(BMessage* archive);
	virtual ~BMenuBar();

	static BArchivable* Instantiate(BMessage* archive);
	virtual status_t Archive(BMessage* archive, bool deep = true) const;

	virtual void AttachedToWindow();
	virtual void DetachedFromWindow();
	virtual void Draw(BRect updateRect);
	virtual void MouseDown(BPoint where);
	virtual void MouseUp(BPoint where);
	virtual void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage);
	virtual void MessageReceived(BMessage* message);
	virtual void WindowActivated(bool active);

	virtual void SetBorder(menu_bar_border border);
	menu_bar_border Border() const;

private:
	friend class BMenu;
	class TrackingFilter;

	enum class Tracking { kNone, kDragging, kSticky };

	// What leaving the window undoes: the open menu, the shortcuts, the filter.
	void _Detach();
	void _RegisterShortcuts();
	void _UnregisterShortcuts();
	void _CollectShortcuts(BMenu* menu);
	bool _Contains(const BMenuItem* item) const;

	// The open menus: the one of a bar item at level 0, each submenu opened from
	// the level before it above that. Each level has a window of its own.
	void _Open(int32 index);
	void _OpenSubmenu(int32 level, BMenuItem* item);
	void _ShowMenu(int32 level, BMenu* menu, BPoint screenWhere);
	void _CloseFrom(int32 level);
	void _Close();
	void _Choose(BMenuItem* item);
	// The window of a level, locked; NULL when it is gone.
	vorlane::MenuWindow* _LockMenuWindow(int32 level);
	int32 _LevelOf(const BMenu* menu) const;
	// After the highlight of a level moved to index: opens the submenu there,
	// or closes the levels above.
	void _Hovered(int32 level, int32 index);
	// The pointer over the open menus, while the button pressed on the bar is held.
	void _Track(BPoint screenWhere, bool released);
	// A key while the menus are open: Escape closes them, the arrows move
	// through them, Enter and Space choose.
	void _HandleKey(char byte);
	// A press seen by the window while the menus stay open without a button held.
	bool _HandleStickyPress(BPoint screenWhere);
	int32 _NextEnabledItem(int32 index, int32 delta) const;

	menu_bar_border fBorder;
	Tracking fTracking;
	int32 fOpenIndex;
	// An item without a submenu, pressed and not yet released.
	int32 fPressedIndex;
	// Whether the pointer has highlighted an item of an open menu since the
	// bar's item was pressed.
	bool fMenuTouched;
	std::vector<BMenu*> fOpenMenus;
	std::vector<BMessenger> fMenuWindows;
	BMessageFilter* fTrackingFilter;
	std::vector<std::pair<uint32, uint32>> fShortcuts;
};

#endif
