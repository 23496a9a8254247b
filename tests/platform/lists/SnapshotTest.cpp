// Every control of the platform in one window, composed on the headless screen
// and written as PNG files to look at (every_control_window.png,
// every_control_screen.png, and with a menu open, an alert and a file panel
// up: menu_screen.png, alert_screen.png, file_panel_screen.png, all in the
// working directory); a few pixels are checked for the classic look. The same
// with text in many scripts: every_script_screen.png, every_script_menu.png,
// every_script_alert.png, every_script_file_panel.png.
#include <Alert.h>
#include <Bitmap.h>
#include <Box.h>
#include <Button.h>
#include <CheckBox.h>
#include <ColorControl.h>
#include <FilePanel.h>
#include <ListView.h>
#include <MenuBar.h>
#include <MenuItem.h>
#include <RadioButton.h>
#include <ScrollBar.h>
#include <ScrollView.h>
#include <Slider.h>
#include <StringView.h>
#include <TabView.h>
#include <TextControl.h>
#include <TextView.h>
#include <TranslationUtils.h>

#include "ListTestSupport.h"
#include "platform/storage/TempDirectory.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using liststest::ListsTest;
using liststest::RecordingWindow;
namespace input = vorlane::testing;

namespace {

// Lays out windows that hold many kinds of control, shows them on the headless screen, saves PNG
// captures and checks selected pixels. Populate and MakeMenuBar build the first window, while the
// script test builds its own in place. The first test reads its capture back from the PNG file;
// the script test scans captures in memory for a yellow that stands for an emoji. List items
// belong to the fixture and not to the lists, so it keeps them until its base class has torn down.
// Captures are taken after a wait, when the drawing is done.
rgb_color PixelAt(const BBitmap& bitmap, int32 x, int32 y)
{
	// Each pixel is four bytes in the order blue, green, red, alpha, and a row takes BytesPerRow
	// bytes. With 2284 bytes to a row, the pixel at x 3, y 2 starts at byte 2 * 2284 + 3 * 4 =
	// 4580. The caller must keep x and y inside the bitmap.
	const uint8* pixel = static_cast<const uint8*>(bitmap.Bits()) + y * bitmap.BytesPerRow()
		+ x * 4;
	return make_color(pixel[2], pixel[1], pixel[0], pixel[3]);
}

BRect InWindow(BView* view, BRect rect)
{
	// Goes through screen coordinates, so it works for a view nested at any depth in the window.
	// The view must be attached, and the caller holds the window's lock.
	return view->Window()->ConvertFromScreen(view->ConvertToScreen(rect));
}

// Covers the ways an item can look: plain, with a shortcut, with Shift in the shortcut, marked,
// disabled and with a submenu, with separators between. The caller gets a bar that is in no window
// yet and has to add it to one.
BMenuBar* MakeMenuBar(BRect frame)
{
	BMenuBar* bar = new BMenuBar(frame, "MenuBar");
	BMenu* file = new BMenu("File");
	file->AddItem(new BMenuItem("New", new BMessage('new_'), 'N'));
	file->AddSeparatorItem();
	file->AddItem(new BMenuItem("Open", new BMessage('open'), 'O'));
	file->AddItem(new BMenuItem("Save", new BMessage('save'), 'S'));
	BMenuItem* saveAs = new BMenuItem("Save As", new BMessage('sava'), 'A', B_SHIFT_KEY);
	file->AddItem(saveAs);
	BMenuItem* marked = new BMenuItem("Marked", new BMessage('mark'));
	marked->SetMarked(true);
	file->AddItem(marked);
	BMenuItem* disabled = new BMenuItem("Disabled", new BMessage('dis_'));
	disabled->SetEnabled(false);
	file->AddItem(disabled);
	BMenu* recent = new BMenu("Recent");
	recent->AddItem(new BMenuItem("Form1", NULL));
	file->AddItem(recent);
	file->AddSeparatorItem();
	file->AddItem(new BMenuItem("Quit", new BMessage('quit'), 'Q'));
	bar->AddItem(file);
	bar->AddItem(new BMenu("Edit"));
	BMenu* help = new BMenu("Help");
	help->AddItem(new BMenuItem("About", new BMessage('abwt')));
	bar->AddItem(help);
	return bar;
}

// The lists do not own their items: items keeps them.
void Populate(BWindow* window, std::vector<std::unique_ptr<BListItem>>& items)
{
	const BRect bounds = window->Bounds();
	BMenuBar* bar = MakeMenuBar(BRect(0, 0, bounds.right, 18));
	window->AddChild(bar);
	BView* panel = new BView(BRect(0, 19, bounds.right, bounds.bottom), "panel", B_FOLLOW_ALL,
		B_WILL_DRAW);
	panel->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	window->AddChild(panel);

	BBox* buttons = new BBox(BRect(10, 8, 250, 100), "buttons");
	buttons->SetLabel("Buttons");
	panel->AddChild(buttons);
	buttons->AddChild(new BButton(BRect(10, 22, 85, 46), "normal", "Normal", NULL));
	BButton* defaultButton = new BButton(BRect(95, 19, 176, 49), "default", "Default", NULL);
	buttons->AddChild(defaultButton);
	BButton* disabled = new BButton(BRect(10, 58, 85, 82), "disabled", "Disabled", NULL);
	disabled->SetEnabled(false);
	buttons->AddChild(disabled);
	BCheckBox* checked = new BCheckBox(BRect(100, 60, 230, 74), "checked", "Check box", NULL);
	checked->SetValue(B_CONTROL_ON);
	buttons->AddChild(checked);

	BBox* choices = new BBox(BRect(260, 8, 420, 100), "choices", B_FOLLOW_LEFT | B_FOLLOW_TOP,
		B_WILL_DRAW, B_PLAIN_BORDER);
	panel->AddChild(choices);
	BRadioButton* on = new BRadioButton(BRect(10, 8, 150, 22), "on", "Radio on", NULL);
	on->SetValue(B_CONTROL_ON);
	choices->AddChild(on);
	choices->AddChild(new BRadioButton(BRect(10, 28, 150, 42), "off", "Radio off", NULL));
	choices->AddChild(new BStringView(BRect(10, 54, 150, 68), "string", "A string view"));

	panel->AddChild(new BTextControl(BRect(10, 110, 250, 128), "name", "Name:", "Vorlane",
		NULL));
	BTextView* text = new BTextView(BRect(260, 108, 420, 156), "text", BRect(3, 3, 156, 45),
		B_FOLLOW_NONE, B_WILL_DRAW | B_NAVIGABLE);
	text->SetText("A text view wraps its text at the edge of its text rectangle.");
	panel->AddChild(text);

	BSlider* slider = new BSlider(BRect(10, 136, 250, 186), "slider", "Slider", NULL, 0, 100);
	slider->SetLimitLabels("0", "100");
	slider->SetHashMarks(B_HASH_MARKS_BOTH);
	slider->SetHashMarkCount(5);
	slider->SetValue(60);
	panel->AddChild(slider);

	BColorControl* color = new BColorControl(BPoint(10, 196), B_CELLS_32x8, 5, "color");
	color->SetValue(make_color(0x20, 0x80, 0xff));
	panel->AddChild(color);

	// A list in a scroll view, and one beside a bar of its own as the inspector has it.
	BListView* list = new BListView(BRect(432, 10, 544, 120), "list", B_SINGLE_SELECTION_LIST,
		B_FOLLOW_LEFT | B_FOLLOW_TOP);
	for (int32 i = 0; i < 12; i++) {
		// The fixture's vector owns the item and the list gets a plain pointer. Growing the vector
		// moves the unique_ptrs and not the items, so pointers given out earlier stay good.
		items.push_back(std::make_unique<BStringItem>(("Row " + std::to_string(i + 1)).c_str()));
		list->AddItem(items.back().get());
	}
	// Index 2 is Row 3; the pixel test looks up this same row to find the selection's grey.
	list->Select(2);
	panel->AddChild(new BScrollView("scroll", list, B_FOLLOW_LEFT | B_FOLLOW_TOP, 0, false, true));
	BStringItem* greyed = static_cast<BStringItem*>(list->ItemAt(4));
	greyed->SetEnabled(false);

	// The list ends at x 545 and its bar begins at 546, side by side with no shared column. The
	// bar starts with an empty range of 0 to 0.
	BListView* properties = new BListView(BRect(432, 136, 560 - 15, 210), "properties");
	for (const char* name : {"class", "_name", "_frame", "_resize_mode", "_flags", "_label"}) {
		items.push_back(std::make_unique<BStringItem>(name));
		properties->AddItem(items.back().get());
	}
	panel->AddChild(properties);
	BScrollBar* propertiesBar = new BScrollBar(BRect(560 - 14, 136, 560, 210), "Scrollbar",
		properties, 0, 0, B_VERTICAL);
	panel->AddChild(propertiesBar);
	panel->AddChild(new BScrollBar(BRect(432, 216, 560, 216 + B_H_SCROLL_BAR_HEIGHT), "hbar",
		NULL, 0, 100, B_HORIZONTAL));

	BTabView* tabs = new BTabView(BRect(300, 250, 560, 350), "Components");
	for (const char* label : {"Controls", "Views", "Add-ons"}) {
		BRect frame = tabs->Bounds();
		// The page must fit under the row of tabs, so its height is the tab view's less TabHeight.
		frame.bottom -= tabs->TabHeight();
		BBox* page = new BBox(frame, label, B_FOLLOW_LEFT | B_FOLLOW_TOP,
			B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE_JUMP, B_FANCY_BORDER);
		page->AddChild(new BButton(BRect(2, 2, 32, 32), "button", "B", NULL));
		BTab* tab = new BTab();
		tabs->AddTab(page, tab);
		tab->SetLabel(label);
	}
	tabs->Select(1);
	panel->AddChild(tabs);

	// Done last, when the button is already in the window, because a window keeps track of its
	// default button.
	defaultButton->MakeDefault(true);
}

}

class EveryControl : public ListsTest {
protected:
	void TearDown() override
	{
		// The base class's teardown comes first, as the lists hold plain pointers to these items.
		// In the other order, a list that is still there would point at deleted rows.
		ListsTest::TearDown();
		fItems.clear();
	}

	std::vector<std::unique_ptr<BListItem>> fItems;
};

// Five views are archived before they are shown and again after they have drawn, and the two
// archives must match. In between, the window's capture is read back from its PNG, so the pixel
// checks cover the written file too.
TEST_F(EveryControl, AWindowOfEveryControlLooksClassic)
{
	RecordingWindow* window = MakeRecordingWindow(BRect(40, 40, 610, 420), "Every control");
	Populate(window, fItems);
	std::map<std::string, BMessage> before;
	for (const char* name : {"list", "Scrollbar", "scroll", "Components", "MenuBar"})
		ASSERT_EQ(B_OK, window->FindView(name)->Archive(&before[name], true));
	ShowAndWait(window);
	ASSERT_EQ(B_OK, input::SnapshotWindow(window, "every_control_window.png"));
	ASSERT_EQ(B_OK, input::SnapshotScreen("every_control_screen.png"));

	std::unique_ptr<BBitmap> shot(BTranslationUtils::GetBitmapFile("every_control_window.png"));
	ASSERT_NE(nullptr, shot);
	BRect row;
	BRect bar;
	BRect tabs;
	{
		// The rectangles are worked out under the lock and in window coordinates, because pixel 0,
		// 0 of the capture is the window's own top left.
		BAutolock lock(window);
		auto* list = static_cast<BListView*>(window->FindView("list"));
		row = InWindow(list, list->ItemFrame(2));
		BView* propertiesBar = window->FindView("Scrollbar");
		bar = InWindow(propertiesBar, propertiesBar->Bounds());
		BView* tabView = window->FindView("Components");
		tabs = InWindow(tabView, tabView->Bounds());
	}
	// The menu bar's grey with its white top edge; the selected row's grey on
	// white; the scroll bar's frame; the tab view's grey.
	EXPECT_EQ(make_color(255, 255, 255), PixelAt(*shot, 200, 0));
	EXPECT_EQ(make_color(216, 216, 216), PixelAt(*shot, 300, 9));
	EXPECT_EQ(tint_color(make_color(255, 255, 255), B_HIGHLIGHT_BACKGROUND_TINT),
		PixelAt(*shot, int32(row.right) - 3, int32(row.top) + 1));
	EXPECT_EQ(tint_color(ui_color(B_PANEL_BACKGROUND_COLOR), B_DARKEN_2_TINT),
		PixelAt(*shot, int32(bar.left), int32(bar.top) + 30));
	EXPECT_EQ(make_color(216, 216, 216), PixelAt(*shot, int32(tabs.left) + 2, int32(tabs.top) + 3));

	// Drawing changed nothing that the views archive.
	{
		BAutolock lock(window);
		for (const char* name : {"list", "Scrollbar", "scroll", "Components", "MenuBar"}) {
			BMessage after;
			ASSERT_EQ(B_OK, window->FindView(name)->Archive(&after, true));
			EXPECT_TRUE(liststest::SameArchive(before[name], after)) << name;
		}
	}

	// The File menu open above everything.
	BPoint file;
	{
		// The lock ends with this block, before the click, since the window's thread needs it to
		// handle the click.
		BAutolock lock(window);
		BMenuBar* menuBar = static_cast<BMenuBar*>(window->FindView("MenuBar"));
		const BRect frame = menuBar->ItemAt(0)->Frame();
		file = menuBar->ConvertToScreen(BPoint(frame.left + 5, frame.top + 5));
	}
	ClickAt(file);
	ASSERT_TRUE(input::WaitIdle());
	ASSERT_EQ(B_OK, input::SnapshotScreen("menu_screen.png"));
	input::Key("Escape");
	ASSERT_TRUE(input::WaitIdle());
}

TEST_F(EveryControl, AlertAndFilePanelLookClassic)
{
	BAlert* alert = new BAlert("Bad Component Name",
		"Component names must not have spaces in them", "OK", NULL, NULL, B_WIDTH_AS_USUAL,
		B_INFO_ALERT);
	// With NULL the call returns at once and the alert runs in its own thread, so the test can
	// take its picture. A call without an argument would block until a button is pressed. The
	// alert deletes itself when it closes.
	ASSERT_EQ(B_OK, alert->Go(NULL));
	ASSERT_TRUE(input::WaitIdle());
	ASSERT_EQ(B_OK, input::SnapshotScreen("alert_screen.png"));
	// Enter presses the default button, which closes the alert before the next one comes up.
	input::Key("Enter");
	ASSERT_TRUE(input::WaitIdle());

	for (alert_type type : {B_IDEA_ALERT, B_WARNING_ALERT, B_STOP_ALERT}) {
		BAlert* other = new BAlert("Types", "Each type has its own icon.", "Cancel", "Other",
			"Go on", B_WIDTH_FROM_LABEL, B_OFFSET_SPACING, type);
		ASSERT_EQ(B_OK, other->Go(NULL));
		ASSERT_TRUE(input::WaitIdle());
		const std::string name = "alert_screen_" + std::to_string(type) + ".png";
		ASSERT_EQ(B_OK, input::SnapshotScreen(name.c_str()));
		input::Key("Enter");
		ASSERT_TRUE(input::WaitIdle());
	}

	BFilePanel panel(B_SAVE_PANEL, NULL, NULL, 0, false, NULL, NULL, true);
	panel.SetPanelDirectory(getenv("VORLANE_SOURCE_DIR"));
	panel.Show();
	ASSERT_TRUE(input::WaitIdle());
	ASSERT_EQ(B_OK, input::SnapshotScreen("file_panel_screen.png"));
	panel.Hide();
}

namespace {

// Text with characters of one, two, three and four bytes in UTF-8, so that one string tries each
// length. The last is an emoji, which is what ShowsEmoji looks for.
const char* const kMixed = "Gr\u00f6\u00dfe \u2713 \u65e5\u672c\u8a9e \U0001f600";

// Whether the capture shows, inside the rect, a colour that only an emoji
// brings: a yellow.
bool ShowsEmoji(const input::Capture& shot, BRect rect)
{
	// Both ends are included, as a BRect's right and bottom are pixels of its own. A rectangle
	// that isn't valid gives no pass through the loops and so false.
	for (int32 y = int32(rect.top); y <= int32(rect.bottom); y++) {
		for (int32 x = int32(rect.left); x <= int32(rect.right); x++) {
			const rgb_color pixel = shot.At(x, y);
			// High red and green with low blue make the yellow: 255, 200, 40 passes, while white
			// and a grey of 216, 216, 216 fail on blue.
			if (pixel.red > 0xC0 && pixel.green > 0x90 && pixel.blue < 0x60)
				return true;
		}
	}
	return false;
}

// Locks the window by itself. A looper's lock may be taken again by the thread that has it, so the
// caller may already hold it.
BRect OnScreenFrame(BView* view)
{
	BAutolock lock(view->Window());
	return view->ConvertToScreen(view->Bounds());
}

}

// Each view checked has an emoji in its text, label or rows, and the test looks for yellow inside
// that view's rectangle. A glyph left out or drawn in the text colour brings no such yellow. The
// other scripts are there for the pictures and have no pixel check of their own.
TEST_F(EveryControl, TextInEveryScriptShowsInEveryKindOfView)
{
	RecordingWindow* window = MakeRecordingWindow(BRect(40, 40, 610, 330), kMixed);
	BMenuBar* bar = new BMenuBar(BRect(0, 0, 570, 18), "MenuBar");
	BMenu* menu = new BMenu("Datei \u2713");
	menu->AddItem(new BMenuItem("\u65e5\u672c\u8a9e\u3092\u958b\u304f", new BMessage('open'), 'O'));
	menu->AddItem(new BMenuItem("\u0421\u043e\u0445\u0440\u0430\u043d\u0438\u0442\u044c \U0001f4be",
		new BMessage('save'), 'S'));
	menu->AddItem(new BMenuItem("\ud55c\uad6d\uc5b4 \u2192 \u221e", new BMessage('kore')));
	bar->AddItem(menu);
	bar->AddItem(new BMenu("\u0395\u03c0\u03b5\u03be\u03b5\u03c1\u03b3\u03b1\u03c3\u03af\u03b1"));
	window->AddChild(bar);
	BView* panel = new BView(BRect(0, 19, 570, 290), "panel", B_FOLLOW_ALL, B_WILL_DRAW);
	panel->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	window->AddChild(panel);

	BBox* box = new BBox(BRect(10, 8, 270, 130), "box");
	box->SetLabel("\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac \u2605 \u4e2d\u6587 \U0001f680");
	panel->AddChild(box);
	BButton* button = new BButton(BRect(10, 22, 250, 46), "button", kMixed, NULL);
	box->AddChild(button);
	BCheckBox* check = new BCheckBox(BRect(10, 54, 250, 70), "check",
		"\u041f\u0440\u0438\u0432\u0435\u0442 \u2713 \U0001f44d", NULL);
	check->SetValue(B_CONTROL_ON);
	box->AddChild(check);
	BRadioButton* radio = new BRadioButton(BRect(10, 74, 250, 90), "radio",
		"\u10d2\u10d0\u10db\u10d0\u10e0\u10ef\u10dd\u10d1\u10d0 \u0532\u0561\u0580\u0565\u0582 \U0001f389",
		NULL);
	radio->SetValue(B_CONTROL_ON);
	box->AddChild(radio);
	BStringView* string = new BStringView(BRect(10, 96, 250, 112), "string",
		"\ud55c\uad6d\uc5b4 \u2605 \u2192 \u221e \u2211 \U0001f600");
	box->AddChild(string);

	BTextControl* name = new BTextControl(BRect(10, 140, 270, 158), "name",
		"\u540d\u524d \U0001f4dd:", "J\u00fcrgen \U0001f600 \u65e5\u672c", NULL);
	panel->AddChild(name);
	BTextView* text = new BTextView(BRect(10, 166, 270, 226), "text", BRect(3, 3, 256, 57),
		B_FOLLOW_NONE, B_WILL_DRAW | B_NAVIGABLE);
	text->SetText("Gr\u00f6\u00dfe \u2713 \u65e5\u672c\u8a9e\u306e\u30c6\u30ad\u30b9\u30c8\u304c"
		"\u6298\u308a\u8fd4\u3055\u308c\u307e\u3059 \U0001f600\U0001f680 \u041f\u0440\u0438"
		"\u0432\u0435\u0442 \u039a\u03b1\u03bb\u03b7\u03bc\u03ad\u03c1\u03b1 \u2605 \ud55c\uad6d\uc5b4");
	panel->AddChild(text);

	BListView* list = new BListView(BRect(290, 10, 550, 110), "list");
	for (const char* row : {"\u4e2d\u6587\u754c\u9762", "\U0001f600 Emoji", "\u2713 \u2605 \u2192",
			"\u0420\u0443\u0441\u0441\u043a\u0438\u0439", "\ud55c\uad6d\uc5b4"}) {
		fItems.push_back(std::make_unique<BStringItem>(row));
		list->AddItem(fItems.back().get());
	}
	list->Select(1);
	panel->AddChild(list);

	BTabView* tabs = new BTabView(BRect(290, 130, 550, 226), "tabs");
	for (const char* label : {"\u4e2d\u6587", "\U0001f600 Emoji", "\u0420\u0443\u0441"}) {
		BRect frame = tabs->Bounds();
		frame.bottom -= tabs->TabHeight();
		BTab* tab = new BTab();
		// The pages are empty views, so an emoji seen inside the tab view comes from a tab's
		// label.
		tabs->AddTab(new BView(frame, label, B_FOLLOW_NONE, B_WILL_DRAW), tab);
		tab->SetLabel(label);
	}
	panel->AddChild(tabs);

	ShowAndWait(window);
	ASSERT_EQ(B_OK, input::SnapshotScreen("every_script_screen.png"));
	// One capture serves for the checks of all nine views, so they are judged by the same picture.
	const input::Capture screen = input::Capture::OfScreen();
	for (BView* view : {static_cast<BView*>(box), static_cast<BView*>(button),
			static_cast<BView*>(check), static_cast<BView*>(radio), static_cast<BView*>(string),
			static_cast<BView*>(name), static_cast<BView*>(text), static_cast<BView*>(list),
			static_cast<BView*>(tabs)}) {
		BAutolock lock(window);
		EXPECT_TRUE(ShowsEmoji(screen, OnScreenFrame(view))) << view->Name();
	}
	// The window's tab holds the title.
	EXPECT_TRUE(ShowsEmoji(screen, BRect(40, 20, 300, 39)));

	BPoint file;
	{
		BAutolock lock(window);
		const BRect frame = bar->ItemAt(0)->Frame();
		file = bar->ConvertToScreen(BPoint(frame.left + 5, frame.top + 5));
	}
	ClickAt(file);
	ASSERT_TRUE(input::WaitIdle());
	ASSERT_EQ(B_OK, input::SnapshotScreen("every_script_menu.png"));
	// The bar covers screen rows 40 to 58, so this rectangle starts just below it, where the menu
	// opens.
	EXPECT_TRUE(ShowsEmoji(input::Capture::OfScreen(), BRect(40, 60, 300, 130)));
	input::Key("Escape");
	ASSERT_TRUE(input::WaitIdle());

	BAlert* alert = new BAlert("Script", "\u65e5\u672c\u8a9e\u306e\u30c6\u30ad\u30b9\u30c8 \u2713"
		" Gr\u00f6\u00dfe \U0001f600 \u041f\u0440\u0438\u0432\u0435\u0442",
		"\u30ad\u30e3\u30f3\u30bb\u30eb", "OK \U0001f44d", NULL, B_WIDTH_FROM_LABEL, B_INFO_ALERT);
	ASSERT_EQ(B_OK, alert->Go(NULL));
	ASSERT_TRUE(input::WaitIdle());
	ASSERT_EQ(B_OK, input::SnapshotScreen("every_script_alert.png"));
	{
		// The alert is still up, as nothing has pressed a button yet, so its pointer can be used.
		// After Enter it can't.
		BAutolock lock(alert);
		EXPECT_TRUE(ShowsEmoji(input::Capture::OfScreen(), alert->Frame()));
	}
	input::Key("Enter");
	ASSERT_TRUE(input::WaitIdle());

	// Declared outside the panel's block, so that it outlives the panel that lists it.
	TempDirectory folder;
	for (const char* file : {"\u65e5\u672c\u8a9e.frm", "Gr\u00f6\u00dfe \u2713.frm",
			"\U0001f600 Emoji.png"})
		folder.MakeFile(file);
	{
		BFilePanel filePanel(B_OPEN_PANEL);
		filePanel.SetPanelDirectory(folder.Path().c_str());
		filePanel.Show();
		ASSERT_TRUE(input::WaitIdle());
		ASSERT_EQ(B_OK, input::SnapshotScreen("every_script_file_panel.png"));
		EXPECT_TRUE(ShowsEmoji(input::Capture::OfScreen(), filePanel.Window()->Frame()));
		filePanel.Hide();
	}
}
