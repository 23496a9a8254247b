// The toolbar window: its menus, the palette built from a catalogue, the palette
// state, the document commands and the lock rule toward design windows.
#include "AppEnvironment.h"

#include <Component.h>
#include <Globals.h>
#include <GlyphButton.h>
#include <MoveWindow.h>
#include <ToolTip.h>
#include <ToolbarWindow.h>

#include <gtest/gtest.h>

#include <Alert.h>
#include <AppDefs.h>
#include <Bitmap.h>
#include <Box.h>
#include <Button.h>
#include <Entry.h>
#include <Menu.h>
#include <MenuBar.h>
#include <MenuItem.h>
#include <Node.h>
#include <NodeInfo.h>
#include <TabView.h>
#include <TextView.h>
#include <VirtualInput.h>

#include "app/MessageDelivery.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using shelltest::Eventually;
using shelltest::Sync;

namespace {

fs::path
SourceDir()
{
	const char* source = getenv("VORLANE_SOURCE_DIR");
	return source != nullptr ? fs::path(source) : fs::path(".");
}


// A data directory with a catalogue of three tabs, made afresh for each test and
// made the current directory, as the host does.
class Toolbar : public ::testing::Test {
protected:
	void SetUp() override
	{
		fPrevious = fs::current_path();
		// The process id and the test name keep runs that happen at the same time out of each
		// other's directories.
		fHome = fs::temp_directory_path()
			/ ("vorlane-toolbar-" + std::to_string(getpid()) + "-"
				+ ::testing::UnitTest::GetInstance()->current_test_info()->name());
		fs::create_directories(fHome / "components");
		// Must be set before a toolbar is built. snprintf() ends the text within the global buffer
		// whatever the length of the path.
		snprintf(app_home, sizeof(app_home), "%s", fHome.c_str());
		fs::current_path(fHome);
	}

	void TearDown() override
	{
		// Quit() needs the window's lock and deletes the window. A test that has closed the
		// toolbar itself must set fToolbar to null, or this would use a deleted object.
		if (fToolbar != nullptr && fToolbar->Lock())
			fToolbar->Quit();
		// Closes a design window the test has left open; NewOpensADesignWindow relies on
		// movewindow being null at its start.
		MoveWindow* form = movewindow;
		if (form != nullptr && form->Lock())
			form->Quit();
		// Leaves the directory before it is removed, so the process does not stay in one that no
		// longer exists.
		fs::current_path(fPrevious);
		fs::remove_all(fHome);
	}

	// Call it before Build() or Start(), as the window reads the catalogue while it is
	// constructed. Plain.ini is listed but never written, which gives the palette a component
	// without a picture, and [Empty] gives a tab without buttons.
	void WriteCatalogue()
	{
		const fs::path glyph = SourceDir() / "components/images/button.png";
		// The picture of the no-component button. MissingCatalogueGivesAnEmptyPalette does without
		// it and expects a button with no glyph.
		fs::copy_file(SourceDir() / "components/arrow.png", fHome / "components/arrow.png");
		Write("components.ini",
			"[First]\n"
			"Button.ini=\"Push me\"\n"
			"Plain.ini=\"Plain one\"\n"
			"Check.ini=\"Check me\"\n"
			"[Second]\n"
			"Solo.ini=\"Only one\"\n"
			"[Empty]\n");
		const std::string image = "[Image]\ntoolbar=\"" + glyph.string() + "\"\n";
		Write("Button.ini", image + "[Class]\nclass=\"BButton\"\n_label=\"Button\"\n");
		Write("Check.ini", image + "[Class]\nclass=\"BCheckBox\"\n");
		Write("Solo.ini", image);
	}

	void Write(const std::string& name, const std::string& text)
	{
		// The temporary stream is closed at the end of this statement, so the file is complete
		// when the function returns.
		std::ofstream(fHome / "components" / name) << text;
	}

	// The window is not shown, so its thread does not run yet and a test may call its methods and
	// read its views directly. Use Start() where messages or clicks have to be handled.
	ToolbarWindow* Build()
	{
		fToolbar = new ToolbarWindow(BRect(8, 24, 447, 113));
		return fToolbar;
	}

	// Built and running, with its thread holding the window's lock from now on.
	ToolbarWindow* Start()
	{
		Build()->Show();
		Sync(fToolbar);
		return fToolbar;
	}

	// Palette buttons bear the name of their catalogue entry. Gives null when there is no such
	// view or it is no BButton.
	BButton* PaletteButton(int32 tab, int32 index)
	{
		return dynamic_cast<BButton*>(fToolbar->FindView(PaletteButtonName(tab, index)));
	}

	const char* PaletteButtonName(int32 tab, int32 index)
	{
		// Mirrors the entries in WriteCatalogue() and has to change with them. The tab without
		// components has no row, so tab must be 0 or 1.
		static const char* names[][3]
			= {{"Button.ini", "Plain.ini", "Check.ini"}, {"Solo.ini", NULL, NULL}};
		return names[tab][index];
	}

	// What the open panel sends for the file, handled and shown.
	void AnswerOpenPanel(const fs::path& path)
	{
		entry_ref ref;
		ASSERT_EQ(get_ref_for_path(path.c_str(), &ref), B_OK);
		BMessage open(B_REFS_RECEIVED);
		open.AddRef("refs", &ref);
		BMessenger(fToolbar).SendMessage(&open);
		// Sync comes first so that the toolbar has handled the message; only then does waiting for
		// idle cover the windows it opened.
		Sync(fToolbar);
		ASSERT_TRUE(vorlane::testing::WaitIdle());
	}

	// For a running toolbar, whose own thread changes the button values under this lock.
	int32 Value(BButton* button)
	{
		fToolbar->Lock();
		int32 value = button->Value();
		fToolbar->Unlock();
		return value;
	}

	fs::path fPrevious;
	fs::path fHome;
	ToolbarWindow* fToolbar = nullptr;
};


// One expected menu item, found by the position of its menu in the bar and its own position in
// that menu. A null label stands for a separator, and a shortcut of 0 for an item without one.
struct MenuCase {
	int32 menu;
	int32 index;
	const char* label;
	uint32 command;
	char shortcut;
	// Besides Command, which every shortcut has.
	uint32 modifiers = 0;
};

}


TEST_F(Toolbar, BuildsMenusPaletteAndNoComponentButton)
{
	WriteCatalogue();
	ToolbarWindow* window = Build();

	EXPECT_STREQ(window->Title(), "Vorlane");
	EXPECT_EQ(window->Flags(), uint32(B_WILL_ACCEPT_FIRST_CLICK));
	BMenuBar* bar = window->MenuBar();
	ASSERT_NE(bar, nullptr);
	EXPECT_STREQ(bar->Name(), "MenuBar");
	EXPECT_EQ(bar->Frame().bottom, 18);
	ASSERT_EQ(bar->CountItems(), 4);
	const char* titles[] = {"File", "Edit", "Arrange", "Help"};
	for (int32 menu = 0; menu < 4; menu++)
		EXPECT_STREQ(bar->ItemAt(menu)->Label(), titles[menu]);
	// The counts include separators: File has six commands and three separators. Together the
	// menus hold 32 items, one for each row of the table below.
	EXPECT_EQ(bar->SubmenuAt(0)->CountItems(), 9);
	EXPECT_EQ(bar->SubmenuAt(1)->CountItems(), 7);
	EXPECT_EQ(bar->SubmenuAt(2)->CountItems(), 15);
	EXPECT_EQ(bar->SubmenuAt(3)->CountItems(), 1);

	const MenuCase items[] = {
		{0, 0, "New", kNewCommand, 'N'},
		{0, 1, NULL, 0, 0},
		{0, 2, "Open", kOpenCommand, 'O'},
		{0, 3, "Save", kSaveCommand, 'S'},
		{0, 4, "Save As", kSaveAsCommand, 'A'},
		{0, 5, NULL, 0, 0},
		{0, 6, "Preview", kPreviewCommand, 'P'},
		{0, 7, NULL, 0, 0},
		{0, 8, "Quit", kQuitCommand, 'Q'},
		{1, 0, "Undo", kUndoCommand, 'Z'},
		{1, 1, "Redo", kRedoCommand, 'Z', B_SHIFT_KEY},
		{1, 2, NULL, 0, 0},
		{1, 3, "Cut", kCutCommand, 'X'},
		{1, 4, "Copy", kCopyCommand, 'C'},
		{1, 5, "Paste", kPasteCommand, 'V'},
		{1, 6, "Duplicate", kDuplicateCommand, 'D'},
		{2, 0, "Align Left", kAlignLeftCommand, 0},
		{2, 1, "Align Right", kAlignRightCommand, 0},
		{2, 2, "Align Top", kAlignTopCommand, 0},
		{2, 3, "Align Bottom", kAlignBottomCommand, 0},
		{2, 4, "Align Horizontal Centre", kAlignHorizontalCentreCommand, 0},
		{2, 5, "Align Vertical Centre", kAlignVerticalCentreCommand, 0},
		{2, 6, NULL, 0, 0},
		{2, 7, "Same Width", kSameWidthCommand, 0},
		{2, 8, "Same Height", kSameHeightCommand, 0},
		{2, 9, NULL, 0, 0},
		{2, 10, "Distribute Horizontally", kDistributeHorizontallyCommand, 0},
		{2, 11, "Distribute Vertically", kDistributeVerticallyCommand, 0},
		{2, 12, NULL, 0, 0},
		{2, 13, "Bring to Front", kBringToFrontCommand, 0},
		{2, 14, "Send to Back", kSendToBackCommand, 0},
		{3, 0, "About", kAboutCommand, 0},
	};
	for (const MenuCase& test : items) {
		SCOPED_TRACE(testing::Message() << test.menu << "/" << test.index);
		BMenuItem* item = bar->SubmenuAt(test.menu)->ItemAt(test.index);
		ASSERT_NE(item, nullptr);
		if (test.label == NULL) {
			EXPECT_NE(dynamic_cast<BSeparatorItem*>(item), nullptr);
			continue;
		}
		EXPECT_STREQ(item->Label(), test.label);
		EXPECT_EQ(item->Command(), test.command);
		uint32 modifiers = 0;
		// Shortcut() returns the key and fills in the modifiers. Undo and Redo share the letter Z,
		// so only the Shift modifier tells them apart.
		EXPECT_EQ(item->Shortcut(&modifiers), test.shortcut);
		if (test.shortcut != 0) {
			EXPECT_EQ(modifiers, B_COMMAND_KEY | test.modifiers);
		}
	}

	BTabView* palette = dynamic_cast<BTabView*>(window->FindView("Components"));
	ASSERT_NE(palette, nullptr);
	EXPECT_EQ(palette->Frame(), BRect(36, 20, 439, 89));
	ASSERT_EQ(palette->CountTabs(), 3);
	EXPECT_EQ(palette->Selection(), 0);
	const char* sections[] = {"First", "Second", "Empty"};
	const int32 buttons[] = {3, 1, 0};
	for (int32 tab = 0; tab < 3; tab++) {
		SCOPED_TRACE(sections[tab]);
		EXPECT_STREQ(palette->TabAt(tab)->Label(), sections[tab]);
		BBox* box = dynamic_cast<BBox*>(palette->TabAt(tab)->View());
		ASSERT_NE(box, nullptr);
		EXPECT_STREQ(box->Name(), sections[tab]);
		EXPECT_EQ(box->Border(), B_FANCY_BORDER);
		// Has to hold before the loop asks for children by index.
		ASSERT_EQ(box->CountChildren(), buttons[tab]);
		for (int32 index = 0; index < buttons[tab]; index++) {
			BButton* button = dynamic_cast<BButton*>(box->ChildAt(index));
			ASSERT_NE(button, nullptr);
			SCOPED_TRACE(button->Name());
			EXPECT_STREQ(button->Name(), PaletteButtonName(tab, index));
			// Buttons stand 32 apart: index 2 runs from 66 to 96. Both edges of a BRect belong to
			// it, so each button covers 31 pixels and one column stays free before the next.
			EXPECT_EQ(button->Frame(), BRect(2 + 32 * index, 2, 32 + 32 * index, 32));
			EXPECT_EQ(button->ResizingMode(), uint32(B_FOLLOW_LEFT | B_FOLLOW_TOP));
			EXPECT_EQ(button->Flags(), B_WILL_DRAW | B_NAVIGABLE);
			EXPECT_EQ(button->Value(), 0);
			EXPECT_TRUE(Wisp::ToolTip().HasTip(button));

			// Without a readable picture a component gets a labelled button.
			GlyphButton* glyph = dynamic_cast<GlyphButton*>(button);
			const bool hasImage = strcmp(button->Name(), "Plain.ini") != 0;
			EXPECT_EQ(glyph != nullptr, hasImage);
			// A button with a picture has a single blank as its label, while one without shows its
			// catalogue name.
			EXPECT_STREQ(button->Label(), hasImage ? " " : "Plain.ini");

			void* component = nullptr;
			// The button's message carries the component it stands for; DoComponent() is given
			// this message when the button is chosen.
			ASSERT_EQ(button->Message()->FindPointer("Component", &component), B_OK);
			ASSERT_NE(component, nullptr);
			if (glyph != nullptr) {
				// The same bitmap object, not merely an equal picture: the button shows the one
				// its component holds.
				EXPECT_EQ(glyph->GetGlyph(), static_cast<Component*>(component)->GetImage());
			}
		}
	}

	GlyphButton* none = dynamic_cast<GlyphButton*>(window->FindView("NoComponentButton"));
	ASSERT_NE(none, nullptr);
	// 18 is the bottom of the menu bar. The cast drops the fraction, so a tab height of 20.5 would
	// put the button at 42.
	const float top = static_cast<int32>(18 + palette->TabHeight() + 4);
	EXPECT_EQ(none->Frame(), BRect(2, top, 34, top + 30));
	EXPECT_NE(none->GetGlyph(), nullptr);
	// A message without the pointer is what distinguishes this button from the others. It starts
	// out pressed, matching a current component of null.
	EXPECT_FALSE(none->Message()->HasPointer("Component"));
	EXPECT_FALSE(Wisp::ToolTip().HasTip(none));
	EXPECT_EQ(none->Value(), 1);
	EXPECT_EQ(window->CurrentComponent(), nullptr);
}


// The components directory exists but is empty. The palette view is still created, with no tabs,
// and the no-component button still works as the initial choice.
TEST_F(Toolbar, MissingCatalogueGivesAnEmptyPalette)
{
	ToolbarWindow* window = Build();
	BTabView* palette = dynamic_cast<BTabView*>(window->FindView("Components"));
	ASSERT_NE(palette, nullptr);
	EXPECT_EQ(palette->CountTabs(), 0);
	GlyphButton* none = dynamic_cast<GlyphButton*>(window->FindView("NoComponentButton"));
	ASSERT_NE(none, nullptr);
	EXPECT_EQ(none->GetGlyph(), nullptr);
	EXPECT_EQ(none->Value(), 1);
	EXPECT_EQ(window->CurrentComponent(), nullptr);
}


// The column left of the palette is the toolbar's grey around the no-component
// button, from below the menu bar to the bottom.
TEST_F(Toolbar, TheColumnLeftOfThePaletteIsGrey)
{
	WriteCatalogue();
	ToolbarWindow* window = Start();
	// The window must have finished drawing before its pixels are captured.
	ASSERT_TRUE(vorlane::testing::WaitIdle());
	// The window's thread is running, so the geometry is copied under the lock and the lock is
	// given back before the capture.
	window->Lock();
	const BRect button = window->FindView("NoComponentButton")->Frame();
	const BRect bounds = window->Bounds();
	window->Unlock();
	const vorlane::testing::Capture toolbar = vorlane::testing::Capture::OfWindow(window);
	ASSERT_TRUE(toolbar.IsValid());
	const rgb_color grey = ui_color(B_PANEL_BACKGROUND_COLOR);
	int32 otherPixels = 0;
	// The menu bar ends at 18 and the palette starts at x = 36, so these loops cover exactly the
	// column between them.
	for (int32 y = 19; y <= bounds.bottom; y++) {
		for (int32 x = 0; x < 36; x++) {
			if (button.Contains(BPoint(x, y)))
				continue;
			const rgb_color pixel = toolbar.At(x, y);
			// Wrong pixels are counted and checked once at the end, so a wrong colour gives one
			// failure instead of one for each pixel.
			if (pixel.red != grey.red || pixel.green != grey.green || pixel.blue != grey.blue)
				otherPixels++;
		}
	}
	EXPECT_EQ(otherPixels, 0);
}


// Clicks on the palette, as a user makes them on the screen.
TEST_F(Toolbar, PaletteClicksSelectOneComponent)
{
	WriteCatalogue();
	ToolbarWindow* window = Start();
	BButton* none = dynamic_cast<BButton*>(window->FindView("NoComponentButton"));
	BButton* first = PaletteButton(0, 0);
	BButton* third = PaletteButton(0, 2);
	ASSERT_NE(first, nullptr);
	ASSERT_NE(third, nullptr);

	// Works out the screen position under the lock but clicks without it, since the window's
	// thread needs the lock to handle the click.
	auto click = [&](BButton* button) {
		window->Lock();
		// A palette button covers 31 pixels each way, so an offset of 15 is its middle.
		BPoint centre = button->ConvertToScreen(button->Bounds()).LeftTop() + BPoint(15, 15);
		window->Unlock();
		vorlane::testing::Click(centre.x, centre.y);
		ASSERT_TRUE(vorlane::testing::WaitIdle());
	};
	auto componentOf = [&](BButton* button) {
		void* component = nullptr;
		button->Message()->FindPointer("Component", &component);
		return static_cast<Component*>(component);
	};

	click(first);
	EXPECT_EQ(Value(first), 1);
	// The buttons act as one group: choosing a component releases the no-component button, and the
	// next choice releases this one.
	EXPECT_EQ(Value(none), 0);
	EXPECT_EQ(window->CurrentComponent(), componentOf(first));

	click(third);
	EXPECT_EQ(Value(third), 1);
	EXPECT_EQ(Value(first), 0);
	EXPECT_EQ(window->CurrentComponent(), componentOf(third));

	// A second click on the chosen button must leave it pressed; it does not toggle.
	click(third);
	EXPECT_EQ(Value(third), 1);
	EXPECT_EQ(window->CurrentComponent(), componentOf(third));

	click(none);
	EXPECT_EQ(Value(none), 1);
	EXPECT_EQ(Value(third), 0);
	EXPECT_EQ(window->CurrentComponent(), nullptr);
}


TEST_F(Toolbar, IgnoresComponentMessagesFromOtherApplications)
{
	WriteCatalogue();
	ToolbarWindow* window = Build();
	BButton* first = PaletteButton(0, 0);
	ASSERT_NE(first, nullptr);

	BMessage message(*first->Message());
	// The message holds a bare void pointer, so the cast decides which address is stored. An
	// invoked control adds itself as a BControl, and the test has to send the same address.
	message.AddPointer("source", static_cast<BControl*>(first));
	message.DeliveryInfo().delivered = true;
	// Any id other than this process's own makes the message count as coming from another
	// application.
	message.DeliveryInfo().sourceTeam = getpid() + 1;
	ASSERT_TRUE(message.IsSourceRemote());
	window->DoComponent(&message);
	EXPECT_EQ(first->Value(), 0);
	EXPECT_EQ(window->CurrentComponent(), nullptr);

	// The same message with only the sender changed is accepted, which shows that the refusal
	// above was due to the sender alone.
	message.DeliveryInfo().sourceTeam = getpid();
	window->DoComponent(&message);
	EXPECT_EQ(first->Value(), 1);
	EXPECT_NE(window->CurrentComponent(), nullptr);
}


// Any invoker may send 'comp' (a plug-in's menu item): only the toolbar's own
// buttons are taken, and the pointer is never followed to find out.
TEST_F(Toolbar, TakesComponentMessagesOnlyFromItsButtons)
{
	WriteCatalogue();
	ToolbarWindow* window = Build();
	BButton* first = PaletteButton(0, 0);
	ASSERT_NE(first, nullptr);
	BMenuItem item("Plug-in", NULL);
	// A genuine button that belongs to no window: being a BButton is not enough to be accepted.
	BButton stranger(BRect(0, 0, 10, 10), "stranger", "Stranger", NULL);
	static char junk[64] = {};
	struct Case {
		const char* what;
		void* source;
	} cases[] = {
		{"a menu item", &item},
		{"a button of no window of the toolbar", static_cast<BControl*>(&stranger)},
		{"no object at all", junk},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.what);
		// Copies a real palette message with a valid component, so the source is the only reason
		// left to refuse it.
		BMessage message(*first->Message());
		message.AddPointer("source", c.source);
		window->DoComponent(&message);
		EXPECT_EQ(first->Value(), 0);
		EXPECT_EQ(stranger.Value(), 0);
		EXPECT_EQ(window->CurrentComponent(), nullptr);
	}
}


// While another thread holds the toolbar, as a save does while it waits for a
// design window, the reset must not wait for it: the component reads as none at
// once and the buttons follow when the toolbar is free.
TEST_F(Toolbar, ClearCurrentComponentNeverWaitsForABusyToolbar)
{
	WriteCatalogue();
	ToolbarWindow* window = Start();
	BButton* first = PaletteButton(0, 0);
	BButton* none = dynamic_cast<BButton*>(window->FindView("NoComponentButton"));
	BMessage select(*first->Message());
	select.AddPointer("source", static_cast<BControl*>(first));
	BMessenger(window).SendMessage(&select);
	Sync(window);
	ASSERT_NE(window->CurrentComponent(), nullptr);

	// A handshake between the two threads: locked tells the test that the holder has the window,
	// and release tells the holder to let go. Both flags are read and written only under the
	// mutex.
	std::mutex mutex;
	std::condition_variable changed;
	bool locked = false;
	bool release = false;
	std::thread holder([&] {
		window->Lock();
		{
			std::lock_guard<std::mutex> guard(mutex);
			locked = true;
			changed.notify_all();
		}
		std::unique_lock<std::mutex> guard(mutex);
		// Waiting gives up the mutex but keeps the window's lock, so the toolbar stays busy until
		// release is set.
		changed.wait(guard, [&] { return release; });
		window->Unlock();
	});
	{
		std::unique_lock<std::mutex> guard(mutex);
		// The predicate is tested before waiting, so nothing is missed if the holder was faster
		// and has already signalled.
		changed.wait(guard, [&] { return locked; });
	}

	// The holder lets go only further down, after this call has returned. If the call waited for
	// the window, the test would hang here.
	window->ClearCurrentComponent();
	EXPECT_EQ(window->CurrentComponent(), nullptr);

	{
		std::lock_guard<std::mutex> guard(mutex);
		release = true;
		changed.notify_all();
	}
	holder.join();
	// The toolbar's thread needs a turn after the lock is free, before the buttons can show the
	// reset.
	Sync(window);
	EXPECT_EQ(Value(none), 1);
	EXPECT_EQ(Value(first), 0);
}


TEST_F(Toolbar, NewOpensADesignWindow)
{
	ToolbarWindow* window = Start();
	ASSERT_EQ(movewindow, nullptr);
	BMessenger(window).SendMessage(kNewCommand);
	Sync(window);
	MoveWindow* form = movewindow;
	ASSERT_NE(form, nullptr);
	// The form runs in its own thread, so its properties are read under its lock.
	form->Lock();
	EXPECT_STREQ(form->Title(), "Form");
	EXPECT_EQ(form->Frame(), BRect(420, 140, 640, 320));
	EXPECT_FALSE(form->IsHidden());
	form->Unlock();
}


TEST_F(Toolbar, SaveRequestNamesTheFormAndSaves)
{
	ToolbarWindow* window = Start();
	// Built like the message a file panel sends: the directory as a ref and the typed name as a
	// string.
	BMessage request(B_SAVE_REQUESTED);
	entry_ref directory;
	ASSERT_EQ(get_ref_for_path(fHome.c_str(), &directory), B_OK);
	request.AddRef("directory", &directory);
	request.AddString("name", "My Form.frm");

	// Without a design window nothing is saved.
	EXPECT_EQ(window->HandleSaveRequested(&request), -1);

	BMessenger(window).SendMessage(kNewCommand);
	Sync(window);
	MoveWindow* form = movewindow;
	ASSERT_NE(form, nullptr);

	// A request without a directory must fail before it changes the form, whose name therefore
	// stays empty.
	BMessage incomplete(B_SAVE_REQUESTED);
	incomplete.AddString("name", "Other.frm");
	EXPECT_NE(window->HandleSaveRequested(&incomplete), B_OK);
	EXPECT_STREQ(form->getWindowName(), "");

	BMessenger(window).SendMessage(&request);
	Sync(window);
	// The name "My Form.frm" loses its suffix and its blank becomes an underscore, and the result
	// also names the files on disk.
	EXPECT_STREQ(form->getWindowName(), "My_Form");
	EXPECT_STREQ(form->getPath(), fHome.c_str());

	const fs::path saved = fHome / "My_Form.frm";
	ASSERT_TRUE(fs::is_regular_file(saved));
	// The type and the preferred application are stored as attributes of the file, so they are
	// read from its node and not from its contents.
	BNode node(saved.c_str());
	BNodeInfo info(&node);
	char type[B_MIME_TYPE_LENGTH];
	ASSERT_EQ(info.GetType(type), B_OK);
	EXPECT_STREQ(type, "text/vorlane-form");
	char signature[B_MIME_TYPE_LENGTH];
	ASSERT_EQ(info.GetPreferredApp(signature, B_OPEN), B_OK);
	EXPECT_STREQ(signature, "application/x-vnd.KZRT-IDE");

	// Opening it gives a second design window under the file's name, with the
	// title the archive holds.
	form->Lock();
	// The saved file holds the title "Form". Giving the open form another title makes the lookup
	// below find only the window that was loaded.
	form->SetTitle("Renamed after saving");
	form->Unlock();
	AnswerOpenPanel(saved);
	MoveWindow* opened = dynamic_cast<MoveWindow*>(vorlane::testing::FindWindow("Form"));
	ASSERT_NE(opened, nullptr);
	ASSERT_NE(opened, form);
	opened->Lock();
	EXPECT_STREQ(opened->getWindowName(), "My_Form");
	EXPECT_STREQ(opened->getPath(), fHome.c_str());
	EXPECT_FALSE(opened->IsHidden());
	// Two design windows are open here while movewindow can refer to only one, so the test closes
	// both itself.
	opened->Quit();
	if (form->Lock())
		form->Quit();
}


// Whether the looper answers a round trip within a generous bound: a toolbar
// that waits for a busy window without end does not.
bool
Answers(BLooper* looper)
{
	BMessage ask('sync');
	BMessage reply;
	// Delivery has no time limit, but the reply has one of 10,000,000 microseconds, or 10 seconds.
	// Any reply counts, including one that says the message was not understood.
	return BMessenger(looper).SendMessage(&ask, &reply, B_INFINITE_TIMEOUT, 10000000) == B_OK;
}


// Save and Save As reach the form only under its lock. While another thread
// holds it, the toolbar goes on answering and saves once the form is free, as
// it then is; a form that closes meanwhile is never touched.
TEST_F(Toolbar, SavesOfABusyFormWaitForItAndSkipAClosedOne)
{
	ToolbarWindow* window = Start();
	entry_ref directory;
	ASSERT_EQ(get_ref_for_path(fHome.c_str(), &directory), B_OK);
	BMessage saveAs(B_SAVE_REQUESTED);
	saveAs.AddRef("directory", &directory);
	saveAs.AddString("name", "Typed.frm");
	BMessage save(kSaveCommand);
	// The last field is the name the files must get: Save uses the form's name at the time it
	// runs, while Save As uses the name in the request.
	struct Case {
		const char* what;
		BMessage* request;
		const char* saved;
	} cases[] = {
		{"Save", &save, "Renamed"},
		{"Save As", &saveAs, "Typed"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.what);
		for (bool closing : {false, true}) {
			BMessenger(window).SendMessage(kNewCommand);
			Sync(window);
			MoveWindow* form = movewindow;
			ASSERT_NE(form, nullptr);
			// From here on this thread holds the form's lock, which is what makes the form busy
			// for the toolbar.
			ASSERT_TRUE(form->Lock());
			form->setPath(fHome.c_str());
			form->setWindowName("Busy");
			BMessenger(window).SendMessage(c.request);
			// Messages are handled in order, so an answer shows that the toolbar has dealt with
			// the request and did not block on the form.
			ASSERT_TRUE(Answers(window)) << "the toolbar waits for the busy form";
			EXPECT_FALSE(fs::exists(fHome / "Busy.frm"));
			// Renamed while the toolbar cannot reach the form: a file called Busy.frm would mean
			// the name had been read too early.
			form->setWindowName("Renamed");
			// Quit() deletes the form, so in this case the pointer must not be used again; the
			// code below touches it only when closing is false.
			if (closing)
				form->Quit();
			else
				form->Unlock();
			// The save tried again may have been posted after the first round trip.
			ASSERT_TRUE(Answers(window));
			ASSERT_TRUE(Answers(window));

			const fs::path saved = fHome / (std::string(c.saved) + ".frm");
			if (!closing) {
				EXPECT_TRUE(fs::exists(saved));
				EXPECT_FALSE(fs::exists(fHome / "Busy.frm"));
				ASSERT_TRUE(form->Lock());
				form->Quit();
			}
			// Closed, the form was saved whole just before, or not at all.
			const bool whole = fs::exists(saved)
				&& fs::exists(fHome / (std::string(c.saved) + "Base.cpp"));
			// Either neither file is there or the .frm has its Base.cpp beside it; a .frm alone
			// would be half a save.
			EXPECT_EQ(fs::exists(saved), whole);
			// Clears the results so that the next round cannot mistake them for its own. Removing
			// a file that does not exist is no error.
			for (const char* suffix : {".frm", "Base.h", "Base.cpp", ".h", ".cpp"})
				fs::remove(fHome / (std::string(c.saved) + suffix));
		}
	}
}


// A file that is no whole form opens no window: one alert names it and says why.
TEST_F(Toolbar, OpeningWhatIsNoFormShowsWhyAndOpensNothing)
{
	ToolbarWindow* window = Start();
	const fs::path file = fHome / "notaform.frm";
	std::ofstream(file) << "int main() { return 0; }\n";
	AnswerOpenPanel(file);

	EXPECT_EQ(movewindow, nullptr);
	EXPECT_EQ(vorlane::testing::FindWindow(""), nullptr) << "no empty design window";
	BAlert* alert = dynamic_cast<BAlert*>(vorlane::testing::FindWindow("Open"));
	ASSERT_NE(alert, nullptr);
	alert->Lock();
	// The comparison uses the canonical path because the temporary directory may be reached
	// through a symbolic link.
	EXPECT_EQ(std::string(alert->TextView()->Text()),
		fs::canonical(file).string() + " is not a Vorlane form");
	alert->Unlock();
	// Enter answers the alert through its default button. The alert closes in its own thread,
	// hence the repeated check below.
	vorlane::testing::Key("Enter");
	ASSERT_TRUE(vorlane::testing::WaitIdle());
	EXPECT_TRUE(Eventually([] { return vorlane::testing::FindWindow("Open") == nullptr; }));

	// Called directly, it returns the error and the same words.
	entry_ref ref;
	ASSERT_EQ(get_ref_for_path(file.c_str(), &ref), B_OK);
	std::string problem;
	// The caller gets the reason as text besides the error code, worded exactly as in the alert.
	EXPECT_EQ(window->LoadForm(&ref, &problem), B_BAD_DATA);
	EXPECT_EQ(problem, fs::canonical(file).string() + " is not a Vorlane form");
	ASSERT_TRUE(vorlane::testing::WaitIdle());
	vorlane::testing::Key("Enter");
	ASSERT_TRUE(vorlane::testing::WaitIdle());
}


// Quit asks the application; the toolbar stays until the application acts.
TEST_F(Toolbar, QuitAsksTheApplication)
{
	ToolbarWindow* window = Start();
	// The application object is shared by the tests, so only an increase over the earlier count
	// proves that this window asked.
	const int before = shelltest::AppEnvironment::Application()->QuitRequests();
	BMessenger messenger(window);
	messenger.SendMessage(kQuitCommand);
	Sync(window);
	// Sync covers the toolbar's thread only; the application receives the request in its own, some
	// time later.
	ASSERT_TRUE(Eventually([&] {
		return shelltest::AppEnvironment::Application()->QuitRequests() > before;
	}));
	EXPECT_TRUE(messenger.IsValid());
}


// The close box while clicks still reach a form, as the application ends: the
// form's thread finds the toolbar there or gone, and the form goes on selecting
// without it. Each round gives the threads another chance to meet.
TEST_F(Toolbar, ClosedWhileAFormIsClickedLeavesTheFormSelecting)
{
	for (int round = 0; round < 30; round++) {
		ToolbarWindow* window = Start();
		// The form finds the toolbar through this global, which the window resets when it goes, as
		// checked at the end of the round.
		toolbar = window;
		MoveWindow* form = new MoveWindow(BRect(420, 140, 640, 320));
		form->Show();
		ASSERT_TRUE(vorlane::testing::WaitIdle());
		// Made while the window exists. Afterwards it can tell that the window is gone without
		// touching the window pointer, which is then invalid.
		const BMessenger closing(window);
		// The point (500,200) lies inside the form's frame. Clicks before and after the quit
		// message let the closing fall among clicks the form is still handling.
		for (int click = 0; click < 20; click++)
			vorlane::testing::Click(500, 200);
		closing.SendMessage(B_QUIT_REQUESTED);
		for (int click = 0; click < 20; click++)
			vorlane::testing::Click(500, 200);
		ASSERT_TRUE(Eventually([&] { return !closing.IsValid(); })) << "the toolbar closed";
		// The toolbar has deleted itself, so TearDown must not try to close it again.
		fToolbar = nullptr;
		ASSERT_TRUE(vorlane::testing::WaitIdle());
		EXPECT_EQ(toolbar, nullptr);
		ASSERT_TRUE(form->Lock());
		// After all the clicks, with no toolbar left, the form itself must be the target.
		EXPECT_EQ(form->Target(), form);
		form->Quit();
	}
}


TEST_F(Toolbar, ItsFilePanelsCloseWithIt)
{
	ToolbarWindow* window = Start();
	// Both panels exist as windows as soon as the toolbar runs, before any Open or Save command is
	// given.
	ASSERT_NE(vorlane::testing::FindWindow("Open File"), nullptr);
	ASSERT_NE(vorlane::testing::FindWindow("Save File"), nullptr);
	ASSERT_TRUE(window->Lock());
	window->Quit();
	fToolbar = nullptr;
	// Checked straight after Quit() without waiting: the panels must be gone by the time the
	// toolbar is.
	EXPECT_EQ(vorlane::testing::FindWindow("Open File"), nullptr);
	EXPECT_EQ(vorlane::testing::FindWindow("Save File"), nullptr);
}

