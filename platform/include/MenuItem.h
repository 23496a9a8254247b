// Items of a menu: a label with a message, or a submenu.
//
// A shortcut letter always goes with the Command key; when the item's menu bar
// is in a window, the window sends Command+letter (plus the item's other
// modifiers) to the item, which invokes it if it and its menus are enabled.
// Invoke() sends the message to the item's target, or to the window of the menu
// bar when no target was set, with "when", "source" (the item as a BMenuItem*)
// and "index" (its place in its menu).
//
// Archives: "_label" STRING, "_shortcut" and "_mods" INT32, "_msg" MESSAGE,
// "_disable" and "_marked" BOOL, and the submenu in "_submenu" (deep).
#ifndef _MENU_ITEM_H
#define _MENU_ITEM_H

#include <Archivable.h>
#include <Invoker.h>
#include <Rect.h>

#include <memory>
#include <string>

class BMenu;
class BMessage;

class BMenuItem : public BArchivable, public BInvoker {
public:
	BMenuItem(const char* label, BMessage* message, char shortcut = 0, uint32 modifiers = 0);
	// The item takes the menu, and its label is the menu's name.
	BMenuItem(BMenu* menu, BMessage* message = NULL);
	BMenuItem(BMessage* archive);
	// Deletes the submenu.
	virtual ~BMenuItem();

	static BArchivable* Instantiate(BMessage* archive);
	virtual status_t Archive(BMessage* archive, bool deep = true) const;

	virtual void SetLabel(const char* label);
	virtual void SetEnabled(bool enabled);
	virtual void SetMarked(bool marked);
	// 0 removes the shortcut.
	virtual void SetShortcut(char shortcut, uint32 modifiers);

	const char* Label() const;
	// False when the item, its submenu or a menu above it is disabled.
	bool IsEnabled() const;
	bool IsMarked() const;
	char Shortcut(uint32* modifiers = NULL) const;
	BMenu* Submenu() const;
	// The menu that the item is in.
	BMenu* Menu() const;
	// In the menu's coordinates, once the menu has laid out its items.
	BRect Frame() const;

	virtual status_t Invoke(BMessage* message = NULL);

protected:
	virtual void GetContentSize(float* width, float* height);
	// The label at ContentLocation().
	virtual void DrawContent();
	// The background, the mark, the content, the shortcut and the submenu arrow.
	virtual void Draw();
	virtual void Highlight(bool highlighted);
	bool IsSelected() const;
	BPoint ContentLocation() const;

private:
	friend class BMenu;
	friend class BMenuBar;

	void _Init();
	void _DrawShortcut(BRect frame);
	void _DrawMark(BRect frame);
	void _DrawSubmenuArrow(BRect frame);
	bool _IsInRow() const;

	std::string fLabel;
	BMenu* fSubmenu;
	BMenu* fSuper;
	BRect fFrame;
	char fShortcut;
	uint32 fModifiers;
	bool fEnabled;
	bool fMarked;
	bool fSelected;
};

class BSeparatorItem : public BMenuItem {
public:
	BSeparatorItem();
	BSeparatorItem(BMessage* archive);
	virtual ~BSeparatorItem();

	static BArchivable* Instantiate(BMessage* archive);
	virtual status_t Archive(BMessage* archive, bool deep = true) const;

	// A separator is never enabled.
	virtual void SetEnabled(bool enabled);

protected:
	virtual void GetContentSize(float* width, float* height);
	virtual void Draw();
};

#endif
