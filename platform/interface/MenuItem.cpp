/*
 * Implements a menu's entries: the ordinary item and the separator line. An item owns its submenu,
 * while fSuper points back to the menu that holds it and lends it font, margins and a surface to
 * draw on. Most setters store a value and tell that menu through _ItemsChanged; Highlight only
 * invalidates the item's frame. Draw picks the colors, then calls DrawContent and the helpers for
 * mark, shortcut and arrow, which count on those colors. Invoke sends a stamped copy of the
 * message to the item's target or, without one, to the window of the root menu.
 */
#include <MenuItem.h>

#include <Menu.h>
#include <Message.h>
#include <Messenger.h>
#include <Window.h>

#include "interface/MenuPrivate.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

using vorlane::kKeyCapGap;
using vorlane::kKeyCapWidth;

constexpr float kSeparatorHeight = 8;
constexpr float kArrowWidth = 6;

rgb_color MenuBackground()
{
	return ui_color(B_MENU_BACKGROUND_COLOR);
}

}

BMenuItem::BMenuItem(const char* label, BMessage* message, char shortcut, uint32 modifiers)
	:
	fLabel(label != NULL ? label : ""),
	fSubmenu(NULL)
{
	// Must come before SetShortcut, which reads fSuper.
	_Init();
	SetMessage(message);
	SetShortcut(shortcut, modifiers);
}

BMenuItem::BMenuItem(BMenu* menu, BMessage* message)
	:
	fSubmenu(menu)
{
	_Init();
	SetMessage(message);
	if (menu != NULL) {
		// The submenu learns its item here, and from now on the item owns it: the destructor
		// deletes it.
		menu->fSuperitem = this;
		if (menu->Name() != NULL)
			fLabel = menu->Name();
	}
}

BMenuItem::BMenuItem(BMessage* archive)
	:
	BArchivable(archive),
	fSubmenu(NULL)
{
	_Init();
	if (archive == NULL)
		return;
	fLabel = archive->GetString("_label", "");
	fEnabled = !archive->GetBool("_disable", false);
	fMarked = archive->GetBool("_marked", false);
	// Only 1 to 255 is taken as a shortcut; 0 stands for none, and anything else would not fit the
	// char.
	const int32 shortcut = archive->GetInt32("_shortcut", 0);
	if (shortcut > 0 && shortcut < 0x100)
		SetShortcut(char(shortcut), uint32(archive->GetInt32("_mods", 0)));
	BMessage message;
	if (archive->FindMessage("_msg", &message) == B_OK)
		SetMessage(new BMessage(message));
	BMessage submenu;
	if (archive->FindMessage("_submenu", &submenu) == B_OK) {
		// An archived object that turns out not to be a menu is deleted, since nothing else would
		// own it.
		BArchivable* object = instantiate_object(&submenu);
		if (BMenu* menu = dynamic_cast<BMenu*>(object)) {
			fSubmenu = menu;
			menu->fSuperitem = this;
		} else {
			delete object;
		}
	}
}

void BMenuItem::_Init()
{
	fSuper = NULL;
	fShortcut = 0;
	fModifiers = 0;
	fEnabled = true;
	fMarked = false;
	fSelected = false;
}

BMenuItem::~BMenuItem()
{
	// An item deleted while still in a menu leaves it first.
	if (fSuper != NULL)
		fSuper->RemoveItem(this);
	delete fSubmenu;
}

BArchivable* BMenuItem::Instantiate(BMessage* archive)
{
	if (!validate_instantiation(archive, "BMenuItem"))
		return NULL;
	return new BMenuItem(archive);
}

// Apart from the modifiers, which go with a shortcut, only what differs from a new item's defaults
// is written; the archive constructor fills in the rest. The first failure stops further fields
// and is returned.
status_t BMenuItem::Archive(BMessage* archive, bool deep) const
{
	status_t status = BArchivable::Archive(archive, deep);
	if (status == B_OK && !fLabel.empty())
		status = archive->AddString("_label", fLabel.c_str());
	if (status == B_OK && fShortcut != 0) {
		// Stored unsigned, because the archive constructor drops negative values: 0xE9 has to be
		// written as 233, not as -23.
		status = archive->AddInt32("_shortcut", uint8(fShortcut));
		if (status == B_OK)
			status = archive->AddInt32("_mods", int32(fModifiers));
	}
	if (status == B_OK && Message() != NULL)
		status = archive->AddMessage("_msg", Message());
	if (status == B_OK && !fEnabled)
		status = archive->AddBool("_disable", true);
	if (status == B_OK && fMarked)
		status = archive->AddBool("_marked", true);
	if (status == B_OK && deep && fSubmenu != NULL) {
		BMessage submenu;
		status = fSubmenu->Archive(&submenu, true);
		if (status == B_OK)
			status = archive->AddMessage("_submenu", &submenu);
	}
	return status;
}

void BMenuItem::SetLabel(const char* label)
{
	fLabel = label != NULL ? label : "";
	if (fSuper != NULL)
		fSuper->_ItemsChanged();
}

void BMenuItem::SetEnabled(bool enabled)
{
	if (enabled == fEnabled)
		return;
	fEnabled = enabled;
	if (fSuper != NULL)
		fSuper->_ItemsChanged();
}

void BMenuItem::SetMarked(bool marked)
{
	if (marked == fMarked)
		return;
	fMarked = marked;
	if (fSuper != NULL)
		fSuper->_ItemsChanged();
}

void BMenuItem::SetShortcut(char shortcut, uint32 modifiers)
{
	fShortcut = shortcut;
	// A shortcut always goes with Command.
	fModifiers = shortcut != 0 ? modifiers | B_COMMAND_KEY : 0;
	// Unlike SetEnabled and SetMarked, this tells the menu even when the value is the same as
	// before.
	if (fSuper != NULL)
		fSuper->_ItemsChanged();
}

const char* BMenuItem::Label() const
{
	return fLabel.c_str();
}

// An item counts as enabled only if its own flag, its submenu's flag and the menu holding it all
// agree, so disabling a menu disables the entries in it.
bool BMenuItem::IsEnabled() const
{
	if (!fEnabled || (fSubmenu != NULL && !fSubmenu->fEnabled))
		return false;
	return fSuper == NULL || fSuper->IsEnabled();
}

bool BMenuItem::IsMarked() const
{
	return fMarked;
}

char BMenuItem::Shortcut(uint32* modifiers) const
{
	if (modifiers != NULL)
		*modifiers = fModifiers;
	return fShortcut;
}

BMenu* BMenuItem::Submenu() const
{
	return fSubmenu;
}

BMenu* BMenuItem::Menu() const
{
	return fSuper;
}

BRect BMenuItem::Frame() const
{
	return fFrame;
}

status_t BMenuItem::Invoke(BMessage* message)
{
	if (!IsEnabled())
		return B_NOT_ALLOWED;
	if (message == NULL)
		message = Message();
	if (message == NULL)
		return B_BAD_VALUE;
	// The fields go into a copy, so the stored message does not gather another "when", "source"
	// and "index" on each call.
	BMessage copy(*message);
	copy.AddInt64("when", system_time());
	copy.AddPointer("source", this);
	// An item outside any menu reports index -1.
	copy.AddInt32("index", fSuper != NULL ? fSuper->IndexOf(this) : -1);
	if (Messenger().IsValid())
		return BInvoker::Invoke(&copy);
	// Without a target the message goes to the window of the menu bar above.
	BMenu* root = fSuper != NULL ? fSuper->_Root() : NULL;
	BWindow* window = root != NULL ? root->Window() : NULL;
	if (window == NULL)
		return B_BAD_VALUE;
	return BMessenger(window).SendMessage(&copy);
}

// Either pointer may be NULL. Sizes are rounded up to whole pixels: ascent 9.3, descent 2.4 and
// leading 0.5 add up to 12.2 and give 13.
void BMenuItem::GetContentSize(float* width, float* height)
{
	BFont font;
	if (fSuper != NULL)
		fSuper->GetFont(&font);
	font_height metrics;
	font.GetHeight(&metrics);
	if (width != NULL)
		*width = ceilf(font.StringWidth(fLabel.c_str()));
	if (height != NULL)
		*height = ceilf(metrics.ascent + metrics.descent + metrics.leading);
}

void BMenuItem::DrawContent()
{
	BMenu* menu = fSuper;
	font_height metrics;
	menu->GetFontHeight(&metrics);
	const BPoint location = ContentLocation();
	// DrawString places text by its baseline, so the ascent is added to the content's top.
	menu->MovePenTo(location.x, ceilf(location.y + metrics.ascent));
	menu->DrawString(fLabel.c_str());
}

void BMenuItem::Draw()
{
	BMenu* menu = fSuper;
	// The helpers use fSuper without testing it, so an item without a menu or a laid-out frame
	// must stop here.
	if (menu == NULL || !fFrame.IsValid())
		return;
	const rgb_color background = MenuBackground();
	const bool enabled = IsEnabled();
	// A disabled item keeps the plain background even while selected.
	rgb_color fill = background;
	if (fSelected && enabled) {
		fill = ui_color(B_MENU_SELECTION_BACKGROUND_COLOR);
		menu->SetHighColor(fill);
		menu->FillRect(fFrame);
		if (_IsInRow()) {
			// A bar item stands pressed while its menu is open.
			menu->SetHighColor(tint_color(fill, B_DARKEN_2_TINT));
			menu->StrokeLine(fFrame.LeftBottom(), fFrame.LeftTop());
			// Continues from where the previous line ended, the top left corner.
			menu->StrokeLine(fFrame.RightTop());
		}
	}
	// The low color has to match what lies behind the text, as glyph edges are blended with it;
	// _DrawShortcut also derives a cap's shade from it.
	menu->SetLowColor(fill);
	menu->SetHighColor(enabled ? ui_color(fSelected ? B_MENU_SELECTED_ITEM_TEXT_COLOR
		: B_MENU_ITEM_TEXT_COLOR) : tint_color(background, B_DISABLED_LABEL_TINT));
	DrawContent();
	// Items in a row show only their content, without mark, shortcut or arrow.
	if (_IsInRow())
		return;
	if (fMarked)
		_DrawMark(fFrame);
	if (fShortcut != 0)
		_DrawShortcut(fFrame);
	if (fSubmenu != NULL)
		_DrawSubmenuArrow(fFrame);
}

// Changes no pixels itself; the invalidated frame is redrawn later by Draw.
void BMenuItem::Highlight(bool highlighted)
{
	if (highlighted == fSelected)
		return;
	fSelected = highlighted;
	if (fSuper != NULL && fFrame.IsValid())
		fSuper->Invalidate(fFrame);
}

bool BMenuItem::IsSelected() const
{
	return fSelected;
}

BPoint BMenuItem::ContentLocation() const
{
	float left = 0;
	float top = 0;
	if (fSuper != NULL)
		fSuper->GetItemMargins(&left, &top, NULL, NULL);
	return BPoint(fFrame.left + left, fFrame.top + top);
}

bool BMenuItem::_IsInRow() const
{
	return fSuper != NULL && fSuper->Layout() == B_ITEMS_IN_ROW;
}

void BMenuItem::_DrawMark(BRect frame)
{
	BMenu* menu = fSuper;
	const float middle = floorf((frame.top + frame.bottom) / 2);
	const float left = frame.left + 3;
	// For a frame with left 0, top 20 and bottom 35, middle is 27 and the tick runs from (3, 27)
	// through (6, 30) to (11, 23). The pen size goes back to 1 for whatever is drawn next.
	menu->SetPenSize(2);
	menu->StrokeLine(BPoint(left, middle), BPoint(left + 3, middle + 3));
	menu->StrokeLine(BPoint(left + 8, middle - 4));
	menu->SetPenSize(1);
}

void BMenuItem::_DrawShortcut(BRect frame)
{
	BMenu* menu = fSuper;
	float right = 0;
	menu->GetItemMargins(NULL, NULL, &right, NULL);
	// The uint8 cast matters because toupper is undefined for negative values other than EOF.
	const char letter[2] = {char(toupper(uint8(fShortcut))), '\0'};
	const float letterWidth = ceilf(menu->StringWidth(letter));
	// Starts far enough left for all caps and the letter. With two caps, x begins two cap-and-gap
	// steps before the letter and the loop moves it back there, so KeyCapCount has to agree with
	// the modifiers the loop draws.
	float x = frame.right - right - letterWidth
		- vorlane::KeyCapCount(fModifiers) * (kKeyCapWidth + kKeyCapGap);
	const float middle = floorf((frame.top + frame.bottom) / 2);
	const rgb_color text = menu->HighColor();
	const rgb_color low = menu->LowColor();
	for (uint32 modifier : vorlane::kKeyCapModifiers) {
		if ((fModifiers & modifier) == 0)
			continue;
		// A small key cap; the Command key's is plain, the others carry a sign.
		const BRect cap(x, middle - 5, x + kKeyCapWidth - 1, middle + 4);
		// Set anew for each cap, since the plain one below changes the high color.
		menu->SetHighColor(text);
		menu->StrokeRoundRect(cap, 2, 2);
		const BPoint center((cap.left + cap.right) / 2, (cap.top + cap.bottom) / 2);
		if (modifier == B_SHIFT_KEY) {
			menu->FillTriangle(BPoint(center.x, cap.top + 2), BPoint(cap.left + 2, center.y + 1),
				BPoint(cap.right - 2, center.y + 1));
			menu->FillRect(BRect(center.x - 1, center.y + 1, center.x + 1, cap.bottom - 2));
		} else if (modifier == B_CONTROL_KEY) {
			menu->StrokeLine(BPoint(cap.left + 2, center.y + 1), BPoint(center.x, cap.top + 2));
			menu->StrokeLine(BPoint(cap.right - 2, center.y + 1));
		} else if (modifier == B_OPTION_KEY) {
			menu->StrokeLine(BPoint(cap.left + 2, cap.top + 3), BPoint(center.x - 1, cap.top + 3));
			menu->StrokeLine(BPoint(center.x + 1, cap.bottom - 2));
			menu->StrokeLine(BPoint(cap.right - 2, cap.bottom - 2));
		} else {
			menu->SetHighColor(tint_color(low, B_DARKEN_1_TINT));
			menu->FillRect(cap.InsetByCopy(2, 2));
		}
		x += kKeyCapWidth + kKeyCapGap;
	}
	menu->SetHighColor(text);
	font_height metrics;
	menu->GetFontHeight(&metrics);
	menu->DrawString(letter, BPoint(x, ContentLocation().y + ceilf(metrics.ascent)));
}

void BMenuItem::_DrawSubmenuArrow(BRect frame)
{
	BMenu* menu = fSuper;
	const float middle = floorf((frame.top + frame.bottom) / 2);
	const float right = frame.right - 5;
	// With frame.right at 100 the tip is at 95 and the base at 95 - 6 + 2 = 91, reaching 4 pixels
	// above and below the middle.
	menu->FillTriangle(BPoint(right, middle), BPoint(right - kArrowWidth + 2, middle - 4),
		BPoint(right - kArrowWidth + 2, middle + 4));
}

BSeparatorItem::BSeparatorItem()
	:
	BMenuItem("", NULL)
{
	// Calls the base class by name, because this class's own SetEnabled does nothing. A separator
	// thus stays disabled, and Invoke refuses it.
	BMenuItem::SetEnabled(false);
}

BSeparatorItem::BSeparatorItem(BMessage* archive)
	:
	BMenuItem(archive)
{
	BMenuItem::SetEnabled(false);
}

BSeparatorItem::~BSeparatorItem() = default;

BArchivable* BSeparatorItem::Instantiate(BMessage* archive)
{
	if (!validate_instantiation(archive, "BSeparatorItem"))
		return NULL;
	return new BSeparatorItem(archive);
}

status_t BSeparatorItem::Archive(BMessage* archive, bool deep) const
{
	return BMenuItem::Archive(archive, deep);
}

void BSeparatorItem::SetEnabled(bool)
{
}

void BSeparatorItem::GetContentSize(float* width, float* height)
{
	// The width of 0 means a separator asks for no room of its own across the menu.
	if (width != NULL)
		*width = 0;
	if (height != NULL)
		*height = kSeparatorHeight;
}

void BSeparatorItem::Draw()
{
	BMenu* menu = Menu();
	if (menu == NULL)
		return;
	const BRect frame = Frame();
	// A frame from 40 to 47 gives 43: the dark line runs at 43 and the light one right below at
	// 44, which looks like a groove.
	const float middle = floorf((frame.top + frame.bottom) / 2);
	const rgb_color background = MenuBackground();
	// The count passed here must cover the AddLine calls that follow.
	menu->BeginLineArray(2);
	menu->AddLine(BPoint(frame.left + 1, middle), BPoint(frame.right - 1, middle),
		tint_color(background, B_DARKEN_2_TINT));
	menu->AddLine(BPoint(frame.left + 1, middle + 1), BPoint(frame.right - 1, middle + 1),
		ui_color(B_SHINE_COLOR));
	menu->EndLineArray();
}
