// Archives of lists, scroll bars, scroll views, tab views and menus: the fields
// they write and what instantiate_object makes of them.
#include <ListView.h>
#include <Menu.h>
#include <MenuBar.h>
#include <MenuItem.h>
#include <ScrollBar.h>
#include <ScrollView.h>
#include <StringView.h>
#include <TabView.h>

#include "ListTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

using liststest::RoundTrip;
using liststest::SameArchive;

// Follows one list through three checks: the fields of its deep archive, the list rebuilt from
// that, and a shallow archive. The items are freed by hand at the end because a BListView does not
// own them.
TEST(ListArchive, DeepArchiveKeepsTypeMessagesAndItems)
{
	BListView list(BRect(5, 6, 105, 206), "list", B_MULTIPLE_SELECTION_LIST);
	list.SetInvocationMessage(new BMessage('invk'));
	list.SetSelectionMessage(new BMessage('slct'));
	list.AddItem(new BStringItem("first"));
	// Level 2, collapsed and disabled all differ from a new item's defaults, so the rebuilt item
	// can have them only from the archive.
	BStringItem* second = new BStringItem("second", 2, false);
	second->SetEnabled(false);
	list.AddItem(second);
	list.AddItem(new BStringItem("third"));
	list.Select(0);
	// The true extends the selection. Without it, selecting row 2 would drop row 0.
	list.Select(2, true);

	BMessage archive;
	BMessage again;
	std::unique_ptr<BListView> rebuilt = RoundTrip<BListView>(list, &archive, &again);
	ASSERT_NE(nullptr, rebuilt);
	EXPECT_STREQ("BListView", archive.GetString("class"));
	EXPECT_EQ(B_MULTIPLE_SELECTION_LIST, archive.GetInt32("_lv_type", -1));
	BMessage message;
	ASSERT_EQ(B_OK, archive.FindMessage("_msg", &message));
	EXPECT_EQ(uint32('invk'), message.what);
	ASSERT_EQ(B_OK, archive.FindMessage("_2nd_msg", &message));
	EXPECT_EQ(uint32('slct'), message.what);
	BMessage item;
	// Items are stored in row order under one name, so index 1 is the second row.
	ASSERT_EQ(B_OK, archive.FindMessage("_l_items", 1, &item));
	EXPECT_STREQ("BStringItem", item.GetString("class"));
	EXPECT_STREQ("second", item.GetString("_label"));

	// Compares flattened bytes, so a field lost or changed in rebuilding is noticed even where no
	// line here names it.
	EXPECT_TRUE(SameArchive(archive, again));
	ASSERT_EQ(3, rebuilt->CountItems());
	EXPECT_EQ(B_MULTIPLE_SELECTION_LIST, rebuilt->ListType());
	EXPECT_EQ(uint32('invk'), rebuilt->InvocationCommand());
	EXPECT_EQ(uint32('slct'), rebuilt->SelectionCommand());
	auto* rebuiltSecond = static_cast<BStringItem*>(rebuilt->ItemAt(1));
	EXPECT_STREQ("second", rebuiltSecond->Text());
	EXPECT_FALSE(rebuiltSecond->IsEnabled());
	EXPECT_FALSE(rebuiltSecond->IsExpanded());
	EXPECT_EQ(2u, rebuiltSecond->OutlineLevel());
	// CurrentSelection(n) gives the row of the n-th selected item and -1 past the last. With rows
	// 0 and 2 selected, the answers for 0, 1 and 2 are 0, 2 and -1.
	EXPECT_EQ(0, rebuilt->CurrentSelection(0));
	EXPECT_EQ(2, rebuilt->CurrentSelection(1));
	EXPECT_EQ(-1, rebuilt->CurrentSelection(2));

	// A shallow archive leaves the items out.
	BMessage shallow;
	ASSERT_EQ(B_OK, list.Archive(&shallow, false));
	EXPECT_FALSE(shallow.HasMessage("_l_items"));
	for (int32 i = 0; i < list.CountItems(); i++)
		delete list.ItemAt(i);
	// The rebuilt list has items of its own, made by instantiate_object, and they need freeing as
	// well.
	for (int32 i = 0; i < rebuilt->CountItems(); i++)
		delete rebuilt->ItemAt(i);
}

// The archive is written by hand with three item entries, of which just the last describes a list
// item. The bad ones come first, so the test also shows that they do not stop the reading of later
// entries.
TEST(ListArchive, AnItemThatIsNoListItemIsLeftOut)
{
	BMessage archive;
	archive.AddString("class", "BListView");
	archive.AddRect("_frame", BRect(0, 0, 50, 50));
	BMessage notAnItem;
	// A real archivable class that is not a list item: it can be built and must then be turned
	// down. The entry after it fails sooner, as its class cannot be found.
	notAnItem.AddString("class", "BStringView");
	notAnItem.AddRect("_frame", BRect(0, 0, 10, 10));
	archive.AddMessage("_l_items", &notAnItem);
	BMessage unknown;
	unknown.AddString("class", "NoSuchItemClass");
	archive.AddMessage("_l_items", &unknown);
	BMessage item;
	item.AddString("class", "BStringItem");
	item.AddString("_label", "kept");
	archive.AddMessage("_l_items", &item);
	// 77 is not a list type, and the rebuilt list is expected to fall back to single selection.
	archive.AddInt32("_lv_type", 77);

	std::unique_ptr<BArchivable> object(instantiate_object(&archive));
	auto* list = dynamic_cast<BListView*>(object.get());
	ASSERT_NE(nullptr, list);
	EXPECT_EQ(B_SINGLE_SELECTION_LIST, list->ListType());
	ASSERT_EQ(1, list->CountItems());
	EXPECT_STREQ("kept", static_cast<BStringItem*>(list->ItemAt(0))->Text());
	delete list->ItemAt(0);
}

// The numbers are all different, so two fields swapped while writing or reading would show.
TEST(ScrollBarArchive, KeepsRangeStepsValueOrientationAndProportion)
{
	BScrollBar bar(BRect(0, 0, 200, B_H_SCROLL_BAR_HEIGHT), "bar", NULL, 10, 500, B_HORIZONTAL);
	bar.SetSteps(3, 40);
	// Lies inside the range of 10 to 500, so the bar keeps it unchanged.
	bar.SetValue(123);
	bar.SetProportion(0.25F);

	BMessage archive;
	BMessage again;
	std::unique_ptr<BScrollBar> rebuilt = RoundTrip<BScrollBar>(bar, &archive, &again);
	ASSERT_NE(nullptr, rebuilt);
	float first = 0;
	float second = 0;
	// Range and steps are each two floats under one name: index 0 holds the minimum or the small
	// step, index 1 the maximum or the large step.
	ASSERT_EQ(B_OK, archive.FindFloat("_range", 0, &first));
	ASSERT_EQ(B_OK, archive.FindFloat("_range", 1, &second));
	EXPECT_EQ(10, first);
	EXPECT_EQ(500, second);
	ASSERT_EQ(B_OK, archive.FindFloat("_steps", 0, &first));
	ASSERT_EQ(B_OK, archive.FindFloat("_steps", 1, &second));
	EXPECT_EQ(3, first);
	EXPECT_EQ(40, second);
	EXPECT_EQ(123, archive.GetFloat("_val", 0));
	EXPECT_EQ(B_HORIZONTAL, archive.GetInt32("_orient", -1));
	// 0.25 is exact in binary, so comparing for equality holds.
	EXPECT_EQ(0.25F, archive.GetFloat("_prop", 0));
	EXPECT_TRUE(SameArchive(archive, again));
	EXPECT_EQ(B_HORIZONTAL, rebuilt->Orientation());
	EXPECT_EQ(123, rebuilt->Value());
}

TEST(ScrollViewArchive, RebuildsItsBarsOnceAroundTheTarget)
{
	BScrollView scroller("scroller", new BListView(BRect(0, 0, 80, 120), "list"),
		B_FOLLOW_LEFT | B_FOLLOW_TOP, 0, true, true, B_PLAIN_BORDER);
	BMessage archive;
	BMessage again;
	std::unique_ptr<BScrollView> rebuilt = RoundTrip<BScrollView>(scroller, &archive, &again);
	ASSERT_NE(nullptr, rebuilt);
	// Only the target is a child in the archive; the bars are built again.
	int32 children = 0;
	type_code type;
	ASSERT_EQ(B_OK, archive.GetInfo("_views", &type, &children));
	EXPECT_EQ(1, children);
	EXPECT_TRUE(SameArchive(archive, again));
	// The target and two bars. Had the bars been archived as children too, rebuilding would give
	// five: the target, two bars from the archive and two newly made.
	EXPECT_EQ(3, rebuilt->CountChildren());
	EXPECT_EQ(B_PLAIN_BORDER, rebuilt->Border());
	ASSERT_NE(nullptr, rebuilt->Target());
	EXPECT_STREQ("list", rebuilt->Target()->Name());
	ASSERT_NE(nullptr, rebuilt->ScrollBar(B_VERTICAL));
	ASSERT_NE(nullptr, rebuilt->ScrollBar(B_HORIZONTAL));
	EXPECT_EQ(rebuilt->Target(), rebuilt->ScrollBar(B_VERTICAL)->Target());
	// Checks the link in both directions: the bar knows its target, and the target finds the same
	// bar, not another one.
	EXPECT_EQ(rebuilt->ScrollBar(B_VERTICAL), rebuilt->Target()->ScrollBar(B_VERTICAL));
}

// The palette's way: boxes made in code, each added with its tab.
TEST(TabViewArchive, RebuildsEachTabWithItsViewOnceAndNoSecondContainer)
{
	BTabView tabs(BRect(0, 0, 300, 200), "Components");
	for (const char* label : {"Controls", "Views", "Add-ons"}) {
		BRect frame = tabs.Bounds();
		// The page is as high as the tab view less the strip of tabs.
		frame.bottom -= tabs.TabHeight();
		BView* page = new BView(frame, label, B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW);
		page->AddChild(new BStringView(BRect(5, 5, 80, 20), "text", label));
		BTab* tab = new BTab();
		// The tab is made without a view and gets its page here. From now on the tab view holds
		// both.
		tabs.AddTab(page, tab);
		tab->SetLabel(label);
	}
	tabs.TabAt(2)->SetEnabled(false);
	// Tab 1 selected and tab 2 disabled are not what a new tab view starts with, so both must
	// survive through the archive.
	tabs.Select(1);

	BMessage archive;
	BMessage again;
	std::unique_ptr<BTabView> rebuilt = RoundTrip<BTabView>(tabs, &archive, &again);
	ASSERT_NE(nullptr, rebuilt);
	EXPECT_EQ(tabs.TabHeight(), archive.GetFloat("_high", -1));
	int16 width = -1;
	// The width is stored as an int16, and BMessage matches the type as well as the name, so
	// reading it as an int32 would not find it.
	ASSERT_EQ(B_OK, archive.FindInt16("_but_width", &width));
	EXPECT_EQ(B_WIDTH_AS_USUAL, width);
	EXPECT_EQ(1, archive.GetInt32("_sel", -1));
	type_code type;
	int32 count = 0;
	ASSERT_EQ(B_OK, archive.GetInfo("_l_items", &type, &count));
	EXPECT_EQ(3, count);
	ASSERT_EQ(B_OK, archive.GetInfo("_views", &type, &count));
	// Three entries, although the rebuilt tab view has a single direct child, its container. The
	// container is made anew and is not archived as a child.
	EXPECT_EQ(3, count);
	BMessage tab;
	ASSERT_EQ(B_OK, archive.FindMessage("_l_items", 2, &tab));
	EXPECT_STREQ("BTab", tab.GetString("class"));
	EXPECT_STREQ("Add-ons", tab.GetString("_label"));
	EXPECT_TRUE(tab.GetBool("_disable", false));
	EXPECT_TRUE(SameArchive(archive, again));

	// One container, holding the three pages; each page once, under its tab.
	EXPECT_EQ(1, rebuilt->CountChildren());
	BView* container = rebuilt->ContainerView();
	ASSERT_NE(nullptr, container);
	EXPECT_EQ(container, rebuilt->ChildAt(0));
	EXPECT_EQ(3, container->CountChildren());
	ASSERT_EQ(3, rebuilt->CountTabs());
	const char* labels[] = {"Controls", "Views", "Add-ons"};
	for (int32 i = 0; i < 3; i++) {
		EXPECT_STREQ(labels[i], rebuilt->TabAt(i)->Label());
		ASSERT_NE(nullptr, rebuilt->ViewForTab(i));
		EXPECT_STREQ(labels[i], rebuilt->ViewForTab(i)->Name());
		EXPECT_EQ(container, rebuilt->ViewForTab(i)->Parent());
		EXPECT_EQ(1, rebuilt->ViewForTab(i)->CountChildren());
		// The page of the selected tab is the visible one. Hiding is asked relative to the tab
		// view, which is in no window here. For i = 1 both sides are true, for 0 and 2 both are
		// false.
		EXPECT_EQ(i == 1, !rebuilt->ViewForTab(i)->IsHidden(rebuilt.get()));
	}
	EXPECT_EQ(1, rebuilt->Selection());
	EXPECT_FALSE(rebuilt->TabAt(2)->IsEnabled());

	// Rebuilding the rebuilt one again still gives one of everything.
	BMessage second;
	BMessage third;
	// A second pass catches copies that add up, such as two containers or six pages.
	std::unique_ptr<BTabView> twice = RoundTrip<BTabView>(*rebuilt, &second, &third);
	ASSERT_NE(nullptr, twice);
	EXPECT_EQ(1, twice->CountChildren());
	EXPECT_EQ(3, twice->ContainerView()->CountChildren());
}

TEST(TabViewArchive, RemovedTabHandsItsViewBack)
{
	BTabView tabs(BRect(0, 0, 300, 200), "tabs", B_WIDTH_FROM_LABEL);
	BView* first = new BView(BRect(0, 0, 10, 10), "first", B_FOLLOW_NONE, 0);
	BView* second = new BView(BRect(0, 0, 10, 10), "second", B_FOLLOW_NONE, 0);
	tabs.AddTab(first);
	tabs.AddTab(second);
	// The first tab added becomes the selected one without a call to Select().
	EXPECT_EQ(0, tabs.Selection());
	// No BTab was passed, so the label comes from the view's name.
	EXPECT_STREQ("second", tabs.TabAt(1)->Label());

	// RemoveTab() hands the tab to the caller, hence the unique_ptr.
	std::unique_ptr<BTab> removed(tabs.RemoveTab(0));
	ASSERT_NE(nullptr, removed);
	EXPECT_EQ(first, removed->View());
	EXPECT_EQ(nullptr, first->Parent());
	EXPECT_FALSE(first->IsHidden());
	EXPECT_EQ(1, tabs.CountTabs());
	// Still 0, but now another tab: "second" has moved down from index 1 and taken over the
	// selection, so its page must be showing.
	EXPECT_EQ(0, tabs.Selection());
	EXPECT_FALSE(second->IsHidden(&tabs));
	// One tab is left, so index 5 is out of range and gives null.
	EXPECT_EQ(nullptr, tabs.RemoveTab(5));
}

// The bar holds File, with New, a separator, Save As and the submenu Recent, and a disabled Edit.
// That covers nesting, marks, shortcuts and disabled entries in one archive.
TEST(MenuArchive, MenuBarKeepsItsMenusItemsAndShortcuts)
{
	BMenuBar bar(BRect(0, 0, 300, 18), "MenuBar");
	BMenu* file = new BMenu("File");
	file->AddItem(new BMenuItem("New", new BMessage('new_'), 'N'));
	file->AddSeparatorItem();
	BMenuItem* save = new BMenuItem("Save As", new BMessage('sava'), 'A', B_SHIFT_KEY);
	save->SetMarked(true);
	file->AddItem(save);
	BMenu* recent = new BMenu("Recent");
	BMenuItem* old = new BMenuItem("Old", new BMessage('old_'));
	old->SetEnabled(false);
	recent->AddItem(old);
	file->AddItem(recent);
	bar.AddItem(file);
	BMenu* edit = new BMenu("Edit");
	edit->SetEnabled(false);
	bar.AddItem(edit);
	bar.SetBorder(B_BORDER_EACH_ITEM);

	BMessage archive;
	BMessage again;
	std::unique_ptr<BMenuBar> rebuilt = RoundTrip<BMenuBar>(bar, &archive, &again);
	ASSERT_NE(nullptr, rebuilt);
	EXPECT_STREQ("BMenuBar", archive.GetString("class"));
	EXPECT_EQ(B_ITEMS_IN_ROW, archive.GetInt32("_layout", -1));
	EXPECT_TRUE(archive.GetBool("_rsize_to_fit", false));
	EXPECT_EQ(B_BORDER_EACH_ITEM, archive.GetInt32("_border", -1));
	BMessage fileItem;
	// Menus nest as item, then submenu, then items: the bar's first item holds the File menu,
	// whose own first item is New.
	ASSERT_EQ(B_OK, archive.FindMessage("_items", 0, &fileItem));
	BMessage fileMenu;
	ASSERT_EQ(B_OK, fileItem.FindMessage("_submenu", &fileMenu));
	EXPECT_STREQ("File", fileMenu.GetString("_name"));
	EXPECT_EQ(B_ITEMS_IN_COLUMN, fileMenu.GetInt32("_layout", -1));
	BMessage newItem;
	ASSERT_EQ(B_OK, fileMenu.FindMessage("_items", 0, &newItem));
	EXPECT_STREQ("New", newItem.GetString("_label"));
	EXPECT_EQ('N', newItem.GetInt32("_shortcut", 0));
	// New was made without modifiers. The command key is added to a shortcut by itself, which is
	// also why Save As has command and shift further down.
	EXPECT_EQ(int32(B_COMMAND_KEY), newItem.GetInt32("_mods", 0));
	EXPECT_TRUE(SameArchive(archive, again));

	ASSERT_EQ(2, rebuilt->CountItems());
	BMenu* rebuiltFile = rebuilt->SubmenuAt(0);
	ASSERT_NE(nullptr, rebuiltFile);
	EXPECT_EQ(rebuilt.get(), rebuiltFile->Supermenu());
	EXPECT_EQ(rebuilt->ItemAt(0), rebuiltFile->Superitem());
	ASSERT_EQ(4, rebuiltFile->CountItems());
	EXPECT_NE(nullptr, dynamic_cast<BSeparatorItem*>(rebuiltFile->ItemAt(1)));
	// The search starts at the bar and goes down into submenus: Save As is one menu deep, Old two.
	BMenuItem* rebuiltSave = rebuilt->FindItem("Save As");
	ASSERT_NE(nullptr, rebuiltSave);
	uint32 modifiers = 0;
	EXPECT_EQ('A', rebuiltSave->Shortcut(&modifiers));
	EXPECT_EQ(uint32(B_COMMAND_KEY | B_SHIFT_KEY), modifiers);
	EXPECT_TRUE(rebuiltSave->IsMarked());
	EXPECT_EQ(uint32('sava'), rebuiltSave->Command());
	EXPECT_EQ(rebuilt->FindItem(uint32('old_')), rebuilt->FindItem("Old"));
	EXPECT_FALSE(rebuilt->FindItem("Old")->IsEnabled());
	EXPECT_FALSE(rebuilt->SubmenuAt(1)->IsEnabled());
	// Edit was disabled as a menu, and the item that stands for it in the bar is disabled with it.
	EXPECT_FALSE(rebuilt->ItemAt(1)->IsEnabled());
	EXPECT_EQ(B_BORDER_EACH_ITEM, rebuilt->Border());
}

TEST(MenuArchive, ItemsMoveBetweenMenusOnlyWhenFree)
{
	BMenu menu("menu");
	BMenu other("other");
	BMenuItem* item = new BMenuItem("item", NULL);
	ASSERT_TRUE(menu.AddItem(item));
	// An item belongs to one menu at a time, so a second menu refuses it until the first has let
	// it go.
	EXPECT_FALSE(other.AddItem(item));
	BMenuItem* late = new BMenuItem("late", NULL);
	// With one item in the menu, index 5 is past the end and refused. The item stays free, so it
	// can then go in at index 1, which equals the count and appends.
	EXPECT_FALSE(menu.AddItem(late, 5));
	ASSERT_TRUE(menu.AddItem(late, 1));
	EXPECT_EQ(2, menu.CountItems());
	// The cast picks the overload by index, since a bare 0 could also mean a null pointer.
	EXPECT_EQ(item, menu.RemoveItem(int32(0)));
	EXPECT_EQ(nullptr, item->Menu());
	EXPECT_TRUE(other.AddItem(item));
	EXPECT_EQ(nullptr, menu.RemoveItem(int32(7)));
	// "late" has moved to index 0 by now. The true deletes it as well as removing it.
	EXPECT_TRUE(menu.RemoveItems(0, 1, true));
	EXPECT_EQ(0, menu.CountItems());
}
