/*
 * Holds the items of a menu, works out its size and the frame of each item, and reports what the
 * pointer does to a tracker. Changes to the items go through _ItemsChanged(), which redoes the
 * layout if the menu is in a window and lets the menu bar at the root register its shortcuts
 * again. Menus and items form a tree through fSuper, fSubmenu and fSuperitem, and these links must
 * be kept in step whenever an item comes or goes. The menu owns its items until they are removed.
 * Item frames are valid only while fLayoutValid is set.
 */
#include <Menu.h>

#include <List.h>
#include <MenuBar.h>
#include <MenuItem.h>
#include <Message.h>
#include <Window.h>

#include "interface/ControlLook.h"
#include "interface/MenuPrivate.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

namespace {

// The platform's menus are set in the plain font at this size.
constexpr float kMenuFontSize = 12;
constexpr float kMinColumnWidth = 50;
// Room for the arrow of an item that opens a submenu.
constexpr float kSubmenuArrowRoom = 14;
constexpr float kShortcutGap = 10;

// Holds the lock of the window that shows the menu, if any: a menu open in its
// own window is drawn by that window's thread.
class MenuLock {
public:
	// fWindow is declared before fLocked and so initialised first, which the second initialiser
	// relies on. A window's lock nests, so a method holding one may call another that takes it
	// too.
	explicit MenuLock(BView* menu)
		:
		fWindow(menu->Window()),
		fLocked(fWindow != NULL && fWindow->Lock())
	{
	}

	~MenuLock()
	{
		// Unlocks only what was locked: a menu without a window, or a failed Lock(), leaves
		// nothing to undo.
		if (fLocked)
			fWindow->Unlock();
	}

	// A copy would unlock the same window a second time.
	MenuLock(const MenuLock&) = delete;
	MenuLock& operator=(const MenuLock&) = delete;

private:
	BWindow* fWindow;
	bool fLocked;
};

}

BMenu::BMenu(const char* title, menu_layout layout)
	:
	BMenu(BRect(0, 0, 0, 0), title, B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW, layout, true)
{
}

BMenu::BMenu(BRect frame, const char* name, uint32 resizingMode, uint32 flags,
	menu_layout layout, bool resizeToFit)
	:
	BView(frame, name, resizingMode, flags)
{
	_InitObject(layout, resizeToFit);
	BFont font(be_plain_font);
	font.SetSize(kMenuFontSize);
	SetFont(&font);
	SetViewColor(ui_color(B_MENU_BACKGROUND_COLOR));
	SetLowColor(ViewColor());
	SetHighColor(ui_color(B_MENU_ITEM_TEXT_COLOR));
}

BMenu::BMenu(BMessage* archive)
	:
	BView(archive)
{
	// The font and the colours come with the view's fields.
	const int32 layout = archive != NULL ? archive->GetInt32("_layout", B_ITEMS_IN_COLUMN)
		: B_ITEMS_IN_COLUMN;
	// A layout value other than the known ones falls back to a column.
	_InitObject(layout == B_ITEMS_IN_ROW || layout == B_ITEMS_IN_MATRIX
			? static_cast<menu_layout>(layout) : B_ITEMS_IN_COLUMN,
		archive == NULL || archive->GetBool("_rsize_to_fit", true));
	// Has to follow _InitObject(), which sets the menu to enabled.
	fEnabled = archive == NULL || !archive->GetBool("_disable", false);
	BMessage itemArchive;
	for (int32 i = 0; archive != NULL && archive->FindMessage("_items", i, &itemArchive) == B_OK;
			i++) {
		BArchivable* object = instantiate_object(&itemArchive);
		BMenuItem* item = dynamic_cast<BMenuItem*>(object);
		// AddItem() takes ownership only on success. An object that is no menu item, or is
		// refused, is deleted here.
		if (item == NULL || !AddItem(item))
			delete object;
	}
}

BMenu::~BMenu()
{
	// The links back are cut while the menu is still whole, so that no item refers to a menu that
	// is being destroyed.
	for (std::unique_ptr<BMenuItem>& item : fItems)
		item->fSuper = NULL;
	fItems.clear();
	// The item that opens this menu must not keep a pointer to it.
	if (fSuperitem != NULL)
		fSuperitem->fSubmenu = NULL;
}

void BMenu::_InitObject(menu_layout layout, bool resizeToFit)
{
	fSuperitem = NULL;
	fLayout = layout;
	fResizeToFit = resizeToFit;
	fEnabled = true;
	fLayoutValid = false;
	const bool row = layout == B_ITEMS_IN_ROW;
	// The order is left, top, right, bottom: a row gets 8, 2, 8, 1 and a column 14, 1, 10, 1.
	SetItemMargins(row ? 8 : 14, row ? 2 : 1, row ? 8 : 10, 1);
}

BArchivable* BMenu::Instantiate(BMessage* archive)
{
	if (!validate_instantiation(archive, "BMenu"))
		return NULL;
	return new BMenu(archive);
}

status_t BMenu::Archive(BMessage* archive, bool deep) const
{
	status_t status = BView::Archive(archive, deep);
	if (status == B_OK)
		status = archive->AddInt32("_layout", fLayout);
	if (status == B_OK)
		status = archive->AddBool("_rsize_to_fit", fResizeToFit);
	if (status == B_OK && !fEnabled)
		status = archive->AddBool("_disable", true);
	for (size_t i = 0; deep && status == B_OK && i < fItems.size(); i++) {
		BMessage itemArchive;
		status = fItems[i]->Archive(&itemArchive, true);
		if (status == B_OK)
			status = archive->AddMessage("_items", &itemArchive);
	}
	return status;
}

void BMenu::AttachedToWindow()
{
	BView::AttachedToWindow();
	// Before this, _ItemsChanged() only marks the layout as invalid, so items added earlier get
	// their frames here.
	_Layout();
}

void BMenu::Draw(BRect updateRect)
{
	// InvalidateLayout() and SetItemMargins() only clear the flag, and the work is done at the
	// next drawing.
	if (!fLayoutValid)
		_Layout();
	vorlane::ScopedDrawingState state(this);
	if (fLayout != B_ITEMS_IN_ROW) {
		vorlane::DrawBevel(this, Bounds(), ui_color(B_SHINE_COLOR),
			tint_color(ViewColor(), B_DARKEN_2_TINT));
	}
	for (std::unique_ptr<BMenuItem>& item : fItems) {
		if (item->Frame().Intersects(updateRect))
			item->Draw();
	}
}

void BMenu::MouseMoved(BPoint where, uint32 transit, const BMessage*)
{
	// In its own window the open menu follows the pointer itself; while a button
	// pressed on the bar is held, the bar does it.
	if (!fTracker.IsValid())
		return;
	// Outside the view, between items and over a disabled item, the index is -1, which clears the
	// highlight.
	int32 index = transit == B_EXITED_VIEW || transit == B_OUTSIDE_VIEW ? -1
		: _ItemIndexAt(where);
	if (index >= 0 && !fItems[index]->IsEnabled())
		index = -1;
	const int32 current = _Highlighted();
	// Leaving for the submenu it opened, an item stays highlighted.
	if (index < 0 && current >= 0 && fItems[current]->Submenu() != NULL)
		return;
	// The tracker hears of changes only, not of each movement within one item.
	if (index == current)
		return;
	_SetHighlight(index);
	BMessage hover(vorlane::kMenuHoverMessage);
	hover.AddPointer("menu", this);
	hover.AddInt32("index", index);
	fTracker.SendMessage(&hover);
}

void BMenu::MouseUp(BPoint where)
{
	// Releasing the button over a disabled item or outside the menu sends no choice.
	const int32 index = Bounds().Contains(where) ? _ItemIndexAt(where) : -1;
	if (index < 0 || !fItems[index]->IsEnabled() || !fTracker.IsValid())
		return;
	BMessage choice(vorlane::kMenuChoiceMessage);
	choice.AddPointer("menu", this);
	choice.AddInt32("index", index);
	fTracker.SendMessage(&choice);
}

void BMenu::GetPreferredSize(float* width, float* height)
{
	float w = 0;
	float h = 0;
	_ComputeSize(&w, &h);
	if (width != NULL)
		*width = w;
	if (height != NULL)
		*height = h;
}

bool BMenu::AddItem(BMenuItem* item)
{
	return AddItem(item, CountItems());
}

bool BMenu::AddItem(BMenuItem* item, int32 index)
{
	// An item belongs to one menu at a time, which fSuper records. When the item is refused, the
	// caller still owns it.
	if (item == NULL || item->fSuper != NULL || index < 0 || index > CountItems())
		return false;
	MenuLock lock(this);
	fItems.emplace(fItems.begin() + index, item);
	item->fSuper = this;
	item->fSelected = false;
	_ItemsChanged();
	return true;
}

bool BMenu::AddItem(BMenu* submenu)
{
	return AddItem(submenu, CountItems());
}

bool BMenu::AddItem(BMenu* submenu, int32 index)
{
	// The same limits are checked before the wrapping item is created, so that a refused call does
	// not leave one behind.
	if (submenu == NULL || submenu->fSuperitem != NULL || index < 0 || index > CountItems())
		return false;
	return AddItem(new BMenuItem(submenu), index);
}

bool BMenu::AddList(BList* list, int32 index)
{
	if (list == NULL || index < 0 || index > CountItems())
		return false;
	for (int32 i = 0; i < list->CountItems(); i++) {
		// Adding i keeps the order of the list: index 2 puts its items at 2, 3, 4 and so on. Items
		// placed before a refusal stay.
		if (!AddItem(static_cast<BMenuItem*>(list->ItemAt(i)), index + i))
			return false;
	}
	return true;
}

bool BMenu::AddSeparatorItem()
{
	return AddItem(new BSeparatorItem());
}

bool BMenu::RemoveItem(BMenuItem* item)
{
	return RemoveItem(IndexOf(item)) != NULL;
}

BMenuItem* BMenu::RemoveItem(int32 index)
{
	BMenuItem* item = ItemAt(index);
	if (item == NULL || !RemoveItems(index, 1, false))
		return NULL;
	return item;
}

bool BMenu::RemoveItems(int32 index, int32 count, bool deleteItems)
{
	if (index < 0 || count < 0 || index + count > CountItems())
		return false;
	// An open menu must not lose the item it was opened from.
	if (BMenuBar* bar = dynamic_cast<BMenuBar*>(this))
		bar->_Close();
	MenuLock lock(this);
	// Each item is detached first. Without deleteItems its pointer is released to the caller, so
	// the erase() below destroys only what the menu still owns.
	for (int32 i = index; i < index + count; i++) {
		std::unique_ptr<BMenuItem>& item = fItems[i];
		item->fSuper = NULL;
		item->fSelected = false;
		if (!deleteItems)
			item.release();
	}
	fItems.erase(fItems.begin() + index, fItems.begin() + index + count);
	_ItemsChanged();
	return true;
}

bool BMenu::RemoveItem(BMenu* submenu)
{
	// A null or unknown submenu gives index -1, for which RemoveItem() returns NULL, so submenu is
	// not used before that check.
	BMenuItem* item = RemoveItem(IndexOf(submenu));
	if (item == NULL)
		return false;
	// Both links are cut before the wrapping item is deleted, so neither side keeps a pointer to
	// the other. The submenu stays with the caller.
	item->fSubmenu = NULL;
	submenu->fSuperitem = NULL;
	delete item;
	return true;
}

BMenuItem* BMenu::ItemAt(int32 index) const
{
	return index >= 0 && index < CountItems() ? fItems[index].get() : NULL;
}

BMenu* BMenu::SubmenuAt(int32 index) const
{
	BMenuItem* item = ItemAt(index);
	return item != NULL ? item->Submenu() : NULL;
}

int32 BMenu::CountItems() const
{
	return int32(fItems.size());
}

int32 BMenu::IndexOf(BMenuItem* item) const
{
	for (int32 i = 0; i < CountItems(); i++) {
		if (fItems[i].get() == item)
			return i;
	}
	return -1;
}

int32 BMenu::IndexOf(BMenu* submenu) const
{
	if (submenu == NULL)
		return -1;
	for (int32 i = 0; i < CountItems(); i++) {
		if (fItems[i]->Submenu() == submenu)
			return i;
	}
	return -1;
}

BMenuItem* BMenu::FindItem(const char* label) const
{
	if (label == NULL)
		return NULL;
	// Searches depth first: an item is compared before its submenu is entered, and that submenu is
	// searched before the next item. The first match wins.
	for (const std::unique_ptr<BMenuItem>& item : fItems) {
		if (strcmp(item->Label(), label) == 0)
			return item.get();
		if (item->Submenu() != NULL) {
			if (BMenuItem* found = item->Submenu()->FindItem(label))
				return found;
		}
	}
	return NULL;
}

BMenuItem* BMenu::FindItem(uint32 command) const
{
	for (const std::unique_ptr<BMenuItem>& item : fItems) {
		// An item without a message is left out of the comparison.
		if (item->Message() != NULL && item->Command() == command)
			return item.get();
		if (item->Submenu() != NULL) {
			if (BMenuItem* found = item->Submenu()->FindItem(command))
				return found;
		}
	}
	return NULL;
}

status_t BMenu::SetTargetForItems(BHandler* target)
{
	status_t result = B_OK;
	for (std::unique_ptr<BMenuItem>& item : fItems) {
		// A failure does not stop the loop; the other items still get the target, and the last
		// error is returned.
		const status_t status = item->SetTarget(target);
		if (status != B_OK)
			result = status;
	}
	return result;
}

status_t BMenu::SetTargetForItems(BMessenger messenger)
{
	for (std::unique_ptr<BMenuItem>& item : fItems)
		item->SetTarget(messenger);
	return B_OK;
}

void BMenu::SetEnabled(bool enabled)
{
	if (enabled == fEnabled)
		return;
	fEnabled = enabled;
	MenuLock lock(this);
	Invalidate();
	// The item that opens this menu is shown in the menu above, which therefore has to be laid out
	// and drawn again.
	if (fSuperitem != NULL && fSuperitem->fSuper != NULL)
		fSuperitem->fSuper->_ItemsChanged();
}

bool BMenu::IsEnabled() const
{
	if (!fEnabled)
		return false;
	if (fSuperitem == NULL)
		return true;
	// A menu counts as enabled only if its item and the menus above are enabled too, up to the
	// root.
	return fSuperitem->fEnabled
		&& (fSuperitem->fSuper == NULL || fSuperitem->fSuper->IsEnabled());
}

BMenu* BMenu::Supermenu() const
{
	return fSuperitem != NULL ? fSuperitem->fSuper : NULL;
}

BMenuItem* BMenu::Superitem() const
{
	return fSuperitem;
}

menu_layout BMenu::Layout() const
{
	return fLayout;
}

void BMenu::SetResizeToFit(bool resizeToFit)
{
	if (resizeToFit == fResizeToFit)
		return;
	fResizeToFit = resizeToFit;
	_ItemsChanged();
}

bool BMenu::IsResizeToFit() const
{
	return fResizeToFit;
}

void BMenu::InvalidateLayout()
{
	fLayoutValid = false;
	Invalidate();
}

void BMenu::SetItemMargins(float left, float top, float right, float bottom)
{
	fPad[0] = left;
	fPad[1] = top;
	fPad[2] = right;
	fPad[3] = bottom;
	fLayoutValid = false;
}

void BMenu::GetItemMargins(float* left, float* top, float* right, float* bottom) const
{
	if (left != NULL)
		*left = fPad[0];
	if (top != NULL)
		*top = fPad[1];
	if (right != NULL)
		*right = fPad[2];
	if (bottom != NULL)
		*bottom = fPad[3];
}

void BMenu::_ComputeSize(float* width, float* height)
{
	// "Along" is the direction in which items follow one another, so it adds up; "across" is the
	// other one, where the largest item decides.
	float along = 0;
	float across = 0;
	for (std::unique_ptr<BMenuItem>& item : fItems) {
		float itemAlong = 0;
		float itemAcross = 0;
		_ItemExtent(item.get(), &itemAlong, &itemAcross);
		along += itemAlong;
		across = std::max(across, itemAcross);
	}
	if (fLayout == B_ITEMS_IN_ROW) {
		// An empty bar still gets the height of a line of text.
		if (across == 0)
			across = vorlane::FontLineHeight(this) + fPad[1] + fPad[3];
		// One pixel of bevel on each side.
		*width = along + 1;
		*height = across + 1;
		return;
	}
	bool submenus = false;
	for (std::unique_ptr<BMenuItem>& item : fItems)
		submenus = submenus || item->Submenu() != NULL;
	// Shortcuts and submenu arrows share the space at the right, so the wider one is reserved and
	// not their sum. A label 80 wide with arrows and the default margins gives 14 + 80 + 10 + 14 +
	// 1 = 119.
	const float extra = std::max(_ShortcutWidth(), submenus ? kSubmenuArrowRoom : 0.0F);
	*width = std::max(kMinColumnWidth, fPad[0] + across + fPad[2] + extra + 1);
	*height = std::max(along + 1, 2.0F);
}

void BMenu::_Layout()
{
	float width = 0;
	float height = 0;
	_ComputeSize(&width, &height);
	if (fResizeToFit) {
		// The resizing mode packs one edge into each group of four bits; bits 8 to 11 hold the
		// left edge and bits 0 to 3 the right one.
		const uint32 mode = ResizingMode();
		// A bar stretched between its parent's sides keeps its width.
		const bool keepWidth = fLayout == B_ITEMS_IN_ROW
			&& ((mode >> 8) & 0xf) == _VIEW_LEFT_ && (mode & 0xf) == _VIEW_RIGHT_;
		const BRect bounds = Bounds();
		const float newWidth = keepWidth ? bounds.Width() : width;
		// Resizes only on a real difference, so a repeated layout does not cause further resizing.
		if (newWidth != bounds.Width() || height != bounds.Height())
			ResizeTo(newWidth, height);
	}
	// Read again, because ResizeTo() may have changed them.
	const BRect bounds = Bounds();
	// Starts one pixel in, beside the bevel. As edges are inclusive, an item of extent 30 covers 1
	// to 30 and the next one begins at 31.
	float position = fLayout == B_ITEMS_IN_ROW ? bounds.left + 1 : bounds.top + 1;
	for (std::unique_ptr<BMenuItem>& item : fItems) {
		float along = 0;
		float across = 0;
		_ItemExtent(item.get(), &along, &across);
		if (fLayout == B_ITEMS_IN_ROW) {
			item->fFrame = BRect(position, bounds.top + 1, position + along - 1,
				bounds.bottom - 1);
		} else {
			item->fFrame = BRect(bounds.left + 1, position, bounds.right - 1,
				position + along - 1);
		}
		position += along;
	}
	fLayoutValid = true;
}

void BMenu::_ItemExtent(BMenuItem* item, float* along, float* across)
{
	float width = 0;
	float height = 0;
	item->GetContentSize(&width, &height);
	if (fLayout == B_ITEMS_IN_ROW) {
		*along = fPad[0] + width + fPad[2];
		*across = height + fPad[1] + fPad[3];
		return;
	}
	// A separator takes no margins above and below.
	const bool separator = dynamic_cast<BSeparatorItem*>(item) != NULL;
	*along = separator ? height : height + fPad[1] + fPad[3];
	*across = width;
}

void BMenu::_ItemsChanged()
{
	MenuLock lock(this);
	fLayoutValid = false;
	// Without a window the flag is enough, as AttachedToWindow() does the layout later.
	if (Window() != NULL) {
		_Layout();
		Invalidate();
	}
	// A change deep in a submenu can add or remove a shortcut, so it is passed on to the bar at
	// the top, if there is one in a window.
	if (BMenuBar* bar = dynamic_cast<BMenuBar*>(_Root()); bar != NULL && bar->Window() != NULL)
		bar->_RegisterShortcuts();
}

BMenu* BMenu::_Root()
{
	BMenu* menu = this;
	// Stops at a menu without an opening item, or whose opening item is in no menu.
	while (menu->fSuperitem != NULL && menu->fSuperitem->fSuper != NULL)
		menu = menu->fSuperitem->fSuper;
	return menu;
}

int32 BMenu::_ItemIndexAt(BPoint where) const
{
	for (int32 i = 0; i < CountItems(); i++) {
		if (fItems[i]->Frame().Contains(where))
			return i;
	}
	return -1;
}

void BMenu::_SetHighlight(int32 index)
{
	// Visits all items, so at most one stays highlighted; -1 clears them all.
	for (int32 i = 0; i < CountItems(); i++)
		fItems[i]->Highlight(i == index);
}

int32 BMenu::_Highlighted() const
{
	for (int32 i = 0; i < CountItems(); i++) {
		if (fItems[i]->IsSelected())
			return i;
	}
	return -1;
}

int32 BMenu::_NextChoosable(int32 index, int32 delta) const
{
	const int32 count = CountItems();
	if (count == 0)
		return -1;
	int32 next = index;
	// Without a start, counting begins outside the list: forward tries 0 first, backward the last
	// item.
	if (next < 0)
		next = delta > 0 ? -1 : count;
	for (int32 step = 0; step < count; step++) {
		// Adding count keeps the result positive, as % in C++ keeps the sign. With 5 items, going
		// back from 0 gives (-1 + 5) % 5 = 4. After count steps the search is back at its start,
		// so a sole enabled item finds itself and a menu with none enabled gives -1.
		next = ((next + delta) % count + count) % count;
		if (fItems[next]->IsEnabled())
			return next;
	}
	return -1;
}

float BMenu::_ShortcutWidth()
{
	float widest = 0;
	for (std::unique_ptr<BMenuItem>& item : fItems) {
		uint32 modifiers = 0;
		const char shortcut = item->Shortcut(&modifiers);
		if (shortcut == 0)
			continue;
		// toupper() is undefined for negative values other than EOF, which a plain char may hold,
		// hence the cast to uint8.
		const char letter[2] = {char(toupper(uint8(shortcut))), '\0'};
		const float caps = vorlane::KeyCapCount(modifiers)
			* (vorlane::kKeyCapWidth + vorlane::kKeyCapGap);
		widest = std::max(widest, caps + ceilf(StringWidth(letter)));
	}
	// The gap is added only if there is a shortcut, so menus without any reserve no space.
	return widest > 0 ? widest + kShortcutGap : 0;
}
