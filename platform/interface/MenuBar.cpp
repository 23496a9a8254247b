/*
 * Runs a bar's pull-down menus from mouse, key and message input. fTracking is the state the
 * handlers share: kNone with nothing open, kDragging while the button that opened a menu is held,
 * kSticky once the menus stay open without it. fOpenMenus lists the open menus from the bar
 * outward, and fMenuWindows keeps one window per level for reuse. Input ends in _Open,
 * _OpenSubmenu, _Choose or _Close, and existing menu windows are reached through _LockMenuWindow,
 * which hands them back locked. Attaching installs a message filter and shortcuts in the bar's
 * window, and _Detach removes them.
 */
#include <MenuBar.h>

#include <AppDefs.h>
#include <MenuItem.h>
#include <Message.h>
#include <MessageFilter.h>
#include <Screen.h>
#include <Window.h>

#include "interface/ControlLook.h"
#include "interface/MenuPrivate.h"
#include "interface/MenuWindow.h"

#include <algorithm>

namespace {

// Whether choosing the item opens its submenu.
bool OpensSubmenu(const BMenuItem* item)
{
	// The NULL test lets callers pass ItemAt's result straight in, even for a point that is on no
	// item.
	return item != NULL && item->IsEnabled() && item->Submenu() != NULL;
}

}

// While a menu is open, the bar's window hands every key to the bar, and a press
// outside the bar and the menu closes the menu instead of reaching a view.
class BMenuBar::TrackingFilter : public BMessageFilter {
public:
	explicit TrackingFilter(BMenuBar* bar)
		:
		BMessageFilter(B_ANY_DELIVERY, B_ANY_SOURCE),
		fBar(bar)
	{
	}

	virtual filter_result Filter(BMessage* message, BHandler**)
	{
		if (fBar->fTracking == Tracking::kNone)
			return B_DISPATCH_MESSAGE;
		switch (message->what) {
			case B_KEY_DOWN: {
				// Without a "byte" field the key counts as 0, which chooses nothing but still
				// makes the tracking sticky.
				int8 byte = 0;
				message->FindInt8("byte", &byte);
				fBar->_HandleKey(char(byte));
				return B_SKIP_MESSAGE;
			}
			case B_KEY_UP:
				return B_SKIP_MESSAGE;
			case B_MOUSE_DOWN: {
				BPoint screen;
				// A press without "screen_where", or one that lands on the bar, is dispatched as
				// usual.
				if (fBar->fTracking == Tracking::kSticky
					&& message->FindPoint("screen_where", &screen) == B_OK
					&& fBar->_HandleStickyPress(screen))
					return B_SKIP_MESSAGE;
				return B_DISPATCH_MESSAGE;
			}
		}
		return B_DISPATCH_MESSAGE;
	}

private:
	BMenuBar* fBar;
};

BMenuBar::BMenuBar(BRect frame, const char* title, uint32 resizingMode, menu_layout layout,
	bool resizeToFit)
	:
	BMenu(frame, title, resizingMode, B_WILL_DRAW | B_FRAME_EVENTS, layout, resizeToFit),
	fBorder(B_BORDER_FRAME),
	fTracking(Tracking::kNone),
	fOpenIndex(-1),
	fPressedIndex(-1),
	fMenuTouched(false),
	fTrackingFilter(NULL)
{
}

BMenuBar::BMenuBar(BMessage* archive)
	:
	BMenu(archive),
	fBorder(B_BORDER_FRAME),
	fTracking(Tracking::kNone),
	fOpenIndex(-1),
	fPressedIndex(-1),
	fMenuTouched(false),
	fTrackingFilter(NULL)
{
	// A missing or unknown border value leaves the default, B_BORDER_FRAME.
	const int32 border = archive != NULL ? archive->GetInt32("_border", B_BORDER_FRAME)
		: B_BORDER_FRAME;
	if (border == B_BORDER_CONTENTS || border == B_BORDER_EACH_ITEM)
		fBorder = static_cast<menu_bar_border>(border);
}

BMenuBar::~BMenuBar()
{
	// The view's own detaching comes too late to reach this class.
	if (Window() != NULL)
		_Detach();
}

BArchivable* BMenuBar::Instantiate(BMessage* archive)
{
	if (!validate_instantiation(archive, "BMenuBar"))
		return NULL;
	return new BMenuBar(archive);
}

status_t BMenuBar::Archive(BMessage* archive, bool deep) const
{
	status_t status = BMenu::Archive(archive, deep);
	if (status == B_OK)
		status = archive->AddInt32("_border", fBorder);
	return status;
}

void BMenuBar::AttachedToWindow()
{
	BMenu::AttachedToWindow();
	BWindow* window = Window();
	// The first bar attached becomes the window's key menu bar; a later one does not displace it.
	if (window->KeyMenuBar() == NULL)
		window->SetKeyMenuBar(this);
	fTrackingFilter = new TrackingFilter(this);
	window->AddCommonFilter(fTrackingFilter);
	_RegisterShortcuts();
}

void BMenuBar::DetachedFromWindow()
{
	_Detach();
	BMenu::DetachedFromWindow();
}

// Called from DetachedFromWindow and from the destructor, so it has to bear a second call: by then
// fTracking is kNone, both lists are empty and the filter is NULL.
void BMenuBar::_Detach()
{
	BWindow* window = Window();
	_Close();
	_UnregisterShortcuts();
	if (fTrackingFilter != NULL) {
		// Removed before it is deleted, so the window keeps no pointer to a dead filter.
		window->RemoveCommonFilter(fTrackingFilter);
		delete fTrackingFilter;
		fTrackingFilter = NULL;
	}
	for (int32 level = 0; level < int32(fMenuWindows.size()); level++) {
		// Quit expects the looper locked and disposes of it, so no Unlock follows.
		if (vorlane::MenuWindow* menuWindow = _LockMenuWindow(level))
			menuWindow->Quit();
	}
	fMenuWindows.clear();
}

void BMenuBar::Draw(BRect updateRect)
{
	if (!fLayoutValid)
		_Layout();
	vorlane::ScopedDrawingState state(this);
	const BRect bounds = Bounds();
	const rgb_color background = ViewColor();
	// B_BORDER_CONTENTS gets no bevel at all. The bevels of B_BORDER_EACH_ITEM come after each
	// item's own drawing, so a highlighted item's fill does not cover them.
	if (fBorder == B_BORDER_FRAME) {
		vorlane::DrawBevel(this, bounds, ui_color(B_SHINE_COLOR),
			tint_color(background, B_DARKEN_2_TINT));
	}
	for (int32 i = 0; i < CountItems(); i++) {
		BMenuItem* item = ItemAt(i);
		if (!item->Frame().Intersects(updateRect))
			continue;
		item->Draw();
		if (fBorder == B_BORDER_EACH_ITEM) {
			vorlane::DrawBevel(this, item->Frame(), ui_color(B_SHINE_COLOR),
				tint_color(background, B_DARKEN_2_TINT));
		}
	}
}

void BMenuBar::MouseDown(BPoint where)
{
	const int32 index = _ItemIndexAt(where);
	BMenuItem* item = ItemAt(index);
	if (fTracking != Tracking::kNone && (index == fOpenIndex || !OpensSubmenu(item))) {
		// A press on the bar while a menu is open: its own item closes it, another
		// item opens its menu instead.
		_Close();
		return;
	}
	if (!OpensSubmenu(item)) {
		// An item of the bar itself waits for the release.
		if (item != NULL && item->IsEnabled()) {
			// MouseMoved and MouseUp test fPressedIndex before fTracking, so this press is
			// followed to its release with no menu open.
			fPressedIndex = index;
			item->Highlight(true);
		}
		return;
	}
	// _Open reads fTracking to tell a first menu from a switch, so the new state is set only after
	// it. Clearing fMenuTouched lets a quick release on the same item make the menu sticky.
	_Open(index);
	fTracking = Tracking::kDragging;
	fMenuTouched = false;
}

// Press and release on bar item 2 without entering its menu, and the menu turns sticky. If the
// pointer highlighted an entry in between and came back to item 2, fMenuTouched is true and the
// release goes to _Track, which closes the menus unless one of them lies under the point.
void BMenuBar::MouseUp(BPoint where)
{
	if (fPressedIndex >= 0) {
		BMenuItem* item = ItemAt(fPressedIndex);
		fPressedIndex = -1;
		if (item == NULL)
			return;
		item->Highlight(false);
		if (item->Frame().Contains(where))
			item->Invoke();
		return;
	}
	if (fTracking != Tracking::kDragging)
		return;
	// A click on the bar item leaves its menu open for a second click.
	if (Bounds().Contains(where) && _ItemIndexAt(where) == fOpenIndex && !fMenuTouched) {
		fTracking = Tracking::kSticky;
		return;
	}
	_Track(ConvertToScreen(where), true);
}

void BMenuBar::MouseMoved(BPoint where, uint32, const BMessage*)
{
	if (fPressedIndex >= 0) {
		if (BMenuItem* item = ItemAt(fPressedIndex))
			item->Highlight(item->Frame().Contains(where));
		return;
	}
	if (fTracking == Tracking::kNone)
		return;
	// Off the bar the index is -1 and no item is found, so the open menu stays. Another bar item
	// with a submenu takes over in both modes, while only a drag goes on to _Track.
	const int32 index = Bounds().Contains(where) ? _ItemIndexAt(where) : -1;
	if (index != fOpenIndex && OpensSubmenu(ItemAt(index))) {
		_Open(index);
		return;
	}
	if (fTracking == Tracking::kDragging)
		_Track(ConvertToScreen(where), false);
}

void BMenuBar::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case vorlane::kMenuChoiceMessage:
		case vorlane::kMenuHoverMessage: {
			void* menu = NULL;
			int32 index = -1;
			// A message can arrive after its menu has closed. The pointer is therefore only
			// compared with the entries of fOpenMenus, and the item is fetched through the
			// matching entry.
			if (fTracking == Tracking::kNone || message->FindPointer("menu", &menu) != B_OK
				|| message->FindInt32("index", &index) != B_OK)
				break;
			const int32 level = _LevelOf(static_cast<BMenu*>(menu));
			if (level < 0)
				break;
			BMenuItem* item = fOpenMenus[level]->ItemAt(index);
			// A choice on no item, or on one with a submenu, is treated like hovering. A choice on
			// a disabled plain item does nothing and leaves the menus open.
			if (message->what == vorlane::kMenuHoverMessage || item == NULL
				|| item->Submenu() != NULL)
				_Hovered(level, index);
			else if (item->IsEnabled())
				_Choose(item);
			break;
		}
		case vorlane::kMenuShortcutMessage: {
			void* pointer = NULL;
			message->FindPointer("item", &pointer);
			BMenuItem* item = static_cast<BMenuItem*>(pointer);
			// The item may have left the bar since its shortcut was registered.
			if (item != NULL && _Contains(item) && item->IsEnabled())
				item->Invoke();
			break;
		}
		default:
			BMenu::MessageReceived(message);
	}
}

void BMenuBar::WindowActivated(bool active)
{
	BMenu::WindowActivated(active);
	// The menus take their keys through this window's filter, so they close when it stops being
	// the active one.
	if (!active)
		_Close();
}

void BMenuBar::SetBorder(menu_bar_border border)
{
	fBorder = border;
	Invalidate();
}

menu_bar_border BMenuBar::Border() const
{
	return fBorder;
}

void BMenuBar::_RegisterShortcuts()
{
	// Starting from an empty list keeps a repeated call from entering a shortcut twice.
	_UnregisterShortcuts();
	_CollectShortcuts(this);
}

void BMenuBar::_UnregisterShortcuts()
{
	// Works from the recorded key and modifier pairs, not from the items, whose shortcuts may have
	// changed since.
	BWindow* window = Window();
	if (window != NULL) {
		for (const auto& [key, modifiers] : fShortcuts)
			window->RemoveShortcut(key, modifiers);
	}
	fShortcuts.clear();
}

// Walks all submenus, including disabled ones; whether an item may fire is decided when its
// shortcut message arrives.
void BMenuBar::_CollectShortcuts(BMenu* menu)
{
	BWindow* window = Window();
	for (int32 i = 0; i < menu->CountItems(); i++) {
		BMenuItem* item = menu->ItemAt(i);
		uint32 modifiers = 0;
		const char shortcut = item->Shortcut(&modifiers);
		if (shortcut != 0 && window != NULL) {
			// The window takes ownership of the message. The uint8 casts keep key codes above 127
			// positive: 0xE9 is registered as 233, not as -23.
			BMessage* message = new BMessage(vorlane::kMenuShortcutMessage);
			message->AddPointer("item", item);
			window->AddShortcut(uint8(shortcut), modifiers, message, this);
			fShortcuts.emplace_back(uint8(shortcut), modifiers);
		}
		if (item->Submenu() != NULL)
			_CollectShortcuts(item->Submenu());
	}
}

bool BMenuBar::_Contains(const BMenuItem* item) const
{
	for (const BMenu* menu = item->Menu(); menu != NULL; menu = menu->Supermenu()) {
		if (menu == this)
			return true;
	}
	return false;
}

// Shows a bar item's submenu at level 0 in place of whatever is open. MenusBeginning is sent only
// when tracking starts, not on a switch, to match the single MenusEnded in _Close. A caller
// starting from kNone must set fTracking afterwards.
void BMenuBar::_Open(int32 index)
{
	BMenuItem* item = ItemAt(index);
	BMenu* menu = item != NULL ? item->Submenu() : NULL;
	if (menu == NULL)
		return;
	if (fTracking == Tracking::kNone) {
		Window()->MenusBeginning();
	} else {
		_CloseFrom(0);
		if (BMenuItem* open = ItemAt(fOpenIndex))
			open->Highlight(false);
	}
	fOpenIndex = index;
	item->Highlight(true);
	// The placement below needs the menu's final size.
	menu->_Layout();
	// Under the item, inside the screen.
	const BRect screen = BScreen(Window()).Frame();
	const BRect bounds = menu->Bounds();
	// On a screen from 0 to 1023, a menu 120 wide under an item at 980 moves to min(980, 902) =
	// 902. The max comes last, so a menu wider than the screen keeps its left edge visible.
	BPoint where = ConvertToScreen(BPoint(item->Frame().left, Bounds().bottom + 2));
	where.x = std::max(screen.left + 1, std::min(where.x, screen.right - 1 - bounds.Width()));
	if (where.y + bounds.Height() > screen.bottom - 1)
		where.y = std::max(screen.top + 1, screen.bottom - 1 - bounds.Height());
	_ShowMenu(0, menu, where);
}

void BMenuBar::_OpenSubmenu(int32 level, BMenuItem* item)
{
	BMenu* submenu = item->Submenu();
	if (submenu == NULL || !item->IsEnabled() || level >= int32(fOpenMenus.size()))
		return;
	// Hovering again over an item whose submenu is already open must not close and reopen it, or
	// the deeper menus would go too.
	if (int32(fOpenMenus.size()) > level + 1 && fOpenMenus[level + 1] == submenu)
		return;
	_CloseFrom(level + 1);
	// The parent window stays locked only while its menu's coordinates are read.
	vorlane::MenuWindow* parent = _LockMenuWindow(level);
	if (parent == NULL)
		return;
	BMenu* menu = fOpenMenus[level];
	BPoint where = menu->ConvertToScreen(BPoint(menu->Bounds().right + 2, item->Frame().top - 1));
	const BRect parentFrame = parent->Frame();
	parent->Unlock();
	// Right of the menu it comes from, or left of it at the screen's edge.
	submenu->_Layout();
	const BRect screen = BScreen(Window()).Frame();
	const BRect bounds = submenu->Bounds();
	// With the screen's right edge at 1023, a submenu 120 wide at 950 would end at 1070, past
	// 1022. If the parent window starts at 800, it goes to 800 - 2 - 120 = 678.
	if (where.x + bounds.Width() > screen.right - 1)
		where.x = std::max(screen.left + 1, parentFrame.left - 2 - bounds.Width());
	if (where.y + bounds.Height() > screen.bottom - 1)
		where.y = std::max(screen.top + 1, screen.bottom - 1 - bounds.Height());
	_ShowMenu(level + 1, submenu, where);
}

void BMenuBar::_ShowMenu(int32 level, BMenu* menu, BPoint screenWhere)
{
	if (int32(fMenuWindows.size()) <= level)
		fMenuWindows.resize(level + 1);
	// A window left from an earlier menu at this level is used again; a new one is made if there
	// is none or it can't be locked.
	vorlane::MenuWindow* window = _LockMenuWindow(level);
	if (window == NULL) {
		window = new vorlane::MenuWindow();
		// Running releases the lock that constructing took.
		window->Run();
		// Locked again, so both paths reach Open with the lock held and share one Unlock.
		window->Lock();
		fMenuWindows[level] = BMessenger(window);
	}
	menu->_SetHighlight(-1);
	menu->fTracker = BMessenger(this);
	window->Open(menu, screenWhere);
	window->Unlock();
	fOpenMenus.resize(level);
	fOpenMenus.push_back(menu);
}

// Closes the menus at this level and deeper, deepest first. With levels 0 to 2 open, level 1
// closes 2, then 1, and leaves 0. The entries in fMenuWindows stay for the next menu.
void BMenuBar::_CloseFrom(int32 level)
{
	for (int32 i = int32(fOpenMenus.size()) - 1; i >= std::max<int32>(level, 0); i--) {
		BMenu* menu = fOpenMenus[i];
		vorlane::MenuWindow* window = _LockMenuWindow(i);
		menu->_SetHighlight(-1);
		menu->fTracker = BMessenger();
		if (window != NULL) {
			window->Close();
			window->Unlock();
		}
	}
	if (level < int32(fOpenMenus.size()))
		fOpenMenus.resize(std::max<int32>(level, 0));
}

// The one way out of tracking. It does nothing when fTracking is kNone, so callers need not check,
// and MenusEnded is not sent twice for one session.
void BMenuBar::_Close()
{
	if (fTracking == Tracking::kNone)
		return;
	_CloseFrom(0);
	if (BMenuItem* item = ItemAt(fOpenIndex))
		item->Highlight(false);
	fOpenIndex = -1;
	fTracking = Tracking::kNone;
	fMenuTouched = false;
	if (Window() != NULL)
		Window()->MenusEnded();
}

// The menus are closed first, so MenusEnded has run before the item's message is sent.
void BMenuBar::_Choose(BMenuItem* item)
{
	_Close();
	item->Invoke();
}

// Returns the level's window locked, or NULL with nothing left locked. A caller that gets a window
// must unlock it, or quit it as _Detach does.
vorlane::MenuWindow* BMenuBar::_LockMenuWindow(int32 level)
{
	if (level < 0 || level >= int32(fMenuWindows.size()))
		return NULL;
	BMessenger& messenger = fMenuWindows[level];
	if (!messenger.IsValid() || !messenger.LockTarget())
		return NULL;
	BLooper* looper = NULL;
	BHandler* handler = messenger.Target(&looper);
	BLooper* locked = handler != NULL ? handler->Looper() : looper;
	auto* window = dynamic_cast<vorlane::MenuWindow*>(locked);
	if (window == NULL && locked != NULL)
		locked->Unlock();
	return window;
}

int32 BMenuBar::_LevelOf(const BMenu* menu) const
{
	for (int32 level = 0; level < int32(fOpenMenus.size()); level++) {
		if (fOpenMenus[level] == menu)
			return level;
	}
	return -1;
}

// An index of -1, a disabled item or one without a submenu closes the menus deeper than this
// level.
void BMenuBar::_Hovered(int32 level, int32 index)
{
	if (level < 0 || level >= int32(fOpenMenus.size()))
		return;
	BMenuItem* item = fOpenMenus[level]->ItemAt(index);
	if (OpensSubmenu(item))
		_OpenSubmenu(level, item);
	else
		_CloseFrom(level + 1);
}

// Applies a pointer position during a drag to the topmost menu under it. Without a release it
// highlights and opens submenus; with one it chooses, turns sticky or closes.
void BMenuBar::_Track(BPoint screenWhere, bool released)
{
	// The deepest menu lies above the ones it came from.
	for (int32 level = int32(fOpenMenus.size()) - 1; level >= 0; level--) {
		vorlane::MenuWindow* window = _LockMenuWindow(level);
		if (window == NULL)
			continue;
		BMenu* menu = fOpenMenus[level];
		const BPoint where = menu->ConvertFromScreen(screenWhere);
		if (!menu->Bounds().Contains(where)) {
			window->Unlock();
			continue;
		}
		int32 index = menu->_ItemIndexAt(where);
		if (index >= 0 && !menu->ItemAt(index)->IsEnabled())
			index = -1;
		if (!released)
			menu->_SetHighlight(index);
		// Unlocked before the calls below, which may lock menu windows themselves.
		window->Unlock();
		BMenuItem* item = menu->ItemAt(index);
		if (item != NULL)
			fMenuTouched = true;
		if (!released) {
			_Hovered(level, index);
		} else if (item == NULL) {
			_Close();
		} else if (item->Submenu() != NULL) {
			// Released on an item with a submenu, the menus stay open.
			fTracking = Tracking::kSticky;
			_Hovered(level, index);
		} else {
			_Choose(item);
		}
		return;
	}
	if (released) {
		_Close();
		return;
	}
	// Off all menus, only the deepest loses its highlight; the items leading to it keep theirs.
	if (!fOpenMenus.empty()) {
		const int32 deepest = int32(fOpenMenus.size()) - 1;
		if (vorlane::MenuWindow* window = _LockMenuWindow(deepest)) {
			fOpenMenus[deepest]->_SetHighlight(-1);
			window->Unlock();
		}
	}
}

void BMenuBar::_HandleKey(char byte)
{
	if (byte == B_ESCAPE) {
		_Close();
		return;
	}
	// A key takes over from a drag, so letting go of the button afterwards no longer chooses or
	// closes anything in MouseUp.
	fTracking = Tracking::kSticky;
	if (fOpenMenus.empty())
		return;
	const int32 deepest = int32(fOpenMenus.size()) - 1;
	BMenu* menu = fOpenMenus[deepest];
	BMenuItem* highlighted = NULL;
	if (vorlane::MenuWindow* window = _LockMenuWindow(deepest)) {
		if (byte == B_UP_ARROW || byte == B_DOWN_ARROW) {
			menu->_SetHighlight(menu->_NextChoosable(menu->_Highlighted(),
				byte == B_UP_ARROW ? -1 : 1));
			fMenuTouched = true;
		}
		highlighted = menu->ItemAt(menu->_Highlighted());
		window->Unlock();
	}
	switch (byte) {
		case B_LEFT_ARROW:
			// Left in a nested menu goes back one level; in the first menu it moves to the
			// previous bar item that opens one.
			if (deepest > 0) {
				_CloseFrom(deepest);
			} else if (const int32 next = _NextEnabledItem(fOpenIndex, -1); next != fOpenIndex) {
				_Open(next);
			}
			break;
		case B_RIGHT_ARROW:
		case B_ENTER:
		case B_SPACE:
			if (OpensSubmenu(highlighted)) {
				// Into the submenu, at its first item.
				_OpenSubmenu(deepest, highlighted);
				if (int32(fOpenMenus.size()) > deepest + 1) {
					if (vorlane::MenuWindow* window = _LockMenuWindow(deepest + 1)) {
						BMenu* submenu = fOpenMenus[deepest + 1];
						submenu->_SetHighlight(submenu->_NextChoosable(-1, 1));
						window->Unlock();
					}
				}
			} else if (byte == B_RIGHT_ARROW) {
				if (const int32 next = _NextEnabledItem(fOpenIndex, 1); next != fOpenIndex)
					_Open(next);
			} else if (highlighted != NULL && highlighted->IsEnabled()) {
				_Choose(highlighted);
			}
			break;
	}
}

bool BMenuBar::_HandleStickyPress(BPoint screenWhere)
{
	// Presses on the bar go on to MouseDown, which switches or closes menus.
	if (Bounds().Contains(ConvertFromScreen(screenWhere)) && !IsHidden())
		return false;
	_Close();
	return true;
}

// Finds the next item that opens a submenu, wrapping at both ends. With 4 items, index 0 and delta
// -1, the first step gives (-1 % 4 + 4) % 4 = 3. The last step is back at index, which callers
// take as nowhere to go.
int32 BMenuBar::_NextEnabledItem(int32 index, int32 delta) const
{
	const int32 count = CountItems();
	for (int32 step = 1; step <= count; step++) {
		const int32 next = ((index + delta * step) % count + count) % count;
		if (OpensSubmenu(ItemAt(next)))
			return next;
	}
	return index;
}
