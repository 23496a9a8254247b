// Menus: views that list BMenuItems in a column (pop-up menus) or in a row (menu
// bars). A menu owns its items, and an item owns its submenu.
//
// A menu that opens from a menu bar is shown in a window of its own, on top of
// everything, and follows the pointer: the item under it is highlighted and the
// one under the release is invoked. While it is open in that window, changes to
// its items lock that window.
//
// Archives: "_layout" INT32, "_rsize_to_fit" BOOL, "_disable" BOOL (disabled menus
// only) and the items in "_items" (deep).
#ifndef _MENU_H
#define _MENU_H

#include <Messenger.h>
#include <View.h>

#include <memory>
#include <vector>

class BList;
class BMenuBar;
class BMenuItem;

enum menu_layout {
	B_ITEMS_IN_ROW = 0,
	B_ITEMS_IN_COLUMN,
	B_ITEMS_IN_MATRIX
};

class BMenu : public BView {
public:
	BMenu(const char* title, menu_layout layout = B_ITEMS_IN_COLUMN);
	BMenu(BMessage* archive);
	virtual ~BMenu();

	static BArchivable* Instantiate(BMessage* archive);
	virtual status_t Archive(BMessage* archive, bool deep = true) const;

	virtual void AttachedToWindow();
	virtual void Draw(BRect updateRect);
	virtual void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage);
	virtual void MouseUp(BPoint where);
	virtual void GetPreferredSize(float* width, float* height);

	// The Add and Remove calls fail (false, NULL) for NULL, for indexes outside
	// the menu and for items that are in a menu already. Removing hands the item
	// back without deleting it.
	virtual bool AddItem(BMenuItem* item);
	virtual bool AddItem(BMenuItem* item, int32 index);
	virtual bool AddItem(BMenu* submenu);
	virtual bool AddItem(BMenu* submenu, int32 index);
	virtual bool AddList(BList* list, int32 index);
	virtual bool AddSeparatorItem();
	virtual bool RemoveItem(BMenuItem* item);
	virtual BMenuItem* RemoveItem(int32 index);
	virtual bool RemoveItems(int32 index, int32 count, bool deleteItems = false);
	// Removes the item that holds the submenu, and deletes that item but not
	// the submenu.
	virtual bool RemoveItem(BMenu* submenu);

	BMenuItem* ItemAt(int32 index) const;
	BMenu* SubmenuAt(int32 index) const;
	int32 CountItems() const;
	int32 IndexOf(BMenuItem* item) const;
	int32 IndexOf(BMenu* submenu) const;
	// Search this menu and its submenus, depth first.
	BMenuItem* FindItem(const char* label) const;
	BMenuItem* FindItem(uint32 command) const;

	virtual status_t SetTargetForItems(BHandler* target);
	virtual status_t SetTargetForItems(BMessenger messenger);

	virtual void SetEnabled(bool enabled);
	// False when this menu or one above it is disabled.
	bool IsEnabled() const;

	BMenu* Supermenu() const;
	BMenuItem* Superitem() const;

	menu_layout Layout() const;
	// A menu that resizes to fit takes the size its items need; a row that
	// follows both sides of its parent keeps its width.
	void SetResizeToFit(bool resizeToFit);
	bool IsResizeToFit() const;
	// Lays the items out again at the next need.
	void InvalidateLayout();

protected:
	BMenu(BRect frame, const char* name, uint32 resizingMode, uint32 flags, menu_layout layout,
		bool resizeToFit);

	// The space around each item's content.
	void SetItemMargins(float left, float top, float right, float bottom);
	void GetItemMargins(float* left, float* top, float* right, float* bottom) const;

private:
	friend class BMenuItem;
	friend class BMenuBar;

	void _InitObject(menu_layout layout, bool resizeToFit);
	// Places the items and, when it resizes to fit, resizes the menu.
	void _Layout();
	void _ComputeSize(float* width, float* height);
	// The room an item takes along the layout's direction and across it: with
	// the margins in a row; in a column, its content's width.
	void _ItemExtent(BMenuItem* item, float* along, float* across);
	// Called after every change of the items: lays them out again, redraws, and
	// tells the menu bar at the top to register its shortcuts again.
	void _ItemsChanged();
	BMenu* _Root();
	int32 _ItemIndexAt(BPoint where) const;
	void _SetHighlight(int32 index);
	int32 _Highlighted() const;
	// The next item that can be chosen, from index in steps of delta; -1 when none.
	int32 _NextChoosable(int32 index, int32 delta) const;
	// Widest shortcut among the items, with the room it needs.
	float _ShortcutWidth();

	std::vector<std::unique_ptr<BMenuItem>> fItems;
	BMenuItem* fSuperitem;
	menu_layout fLayout;
	bool fResizeToFit;
	bool fEnabled;
	bool fLayoutValid;
	float fPad[4];
	// The menu bar that opened this menu, to hear of choices made in the menu's
	// window.
	BMessenger fTracker;
};

#endif
