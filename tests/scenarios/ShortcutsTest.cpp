// The toolbar's shortcuts from a design window: Command keys the form does not
// use itself do what they do in the toolbar's menus, add-ons' items included;
// the form keeps its Command+arrows, and keys no menu has do nothing.
#include "scenarios/EditingScenario.h"

#include <Looper.h>
#include <Menu.h>
#include <MenuBar.h>
#include <MenuItem.h>

#include <atomic>
#include <string>

using namespace editingscenario;

namespace {

// Where an add-on's menu item sends its message: it counts them.
class Counter : public BLooper {
public:
	Counter() : BLooper("counter") {}

	void MessageReceived(BMessage* message) override
	{
		if (message->what == kCommand)
			fCount++;
		else
			BLooper::MessageReceived(message);
	}

	static constexpr uint32 kCommand = 'tstk';
	std::atomic<int> fCount{0};
};

}


TEST_F(EditingTest, CommandSFromTheFormSavesIt)
{
	codegentest::TempDirectory directory;
	PlaceFromPalette("Button.ini", BPoint(60, 30));
	// Unnamed, the form asks for its name in the save panel, as Save does.
	FormKey("Ctrl+S");
	CancelSavePanel();
	EXPECT_TRUE(form->HasUnsavedChanges());
	AnswerSavePanel(directory.Path(), "Login.frm");
	const std::string file = directory.File("Login.frm");
	const std::string first = codegentest::ReadWhole(file);
	ASSERT_FALSE(first.empty());

	FormKey("Ctrl+Right");
	EXPECT_EQ(ToolbarTitle(), "Vorlane - Login.frm *");
	FormKey("Alt+S");
	EXPECT_NE(codegentest::ReadWhole(file), first);
	EXPECT_EQ(ToolbarTitle(), "Vorlane - Login.frm");
}


TEST_F(EditingTest, TheToolbarsMenusTakeTheFormsCommandKeysAddOnsItemsIncluded)
{
	Counter* counter = new Counter;
	counter->Run();
	{
		BAutolock lock(toolbar);
		BMenu* edit = toolbar.load()->MenuBar()->SubmenuAt(1);
		BMenuItem* item = new BMenuItem("Tidy", new BMessage(Counter::kCommand), 'K',
			B_COMMAND_KEY | B_SHIFT_KEY);
		item->SetTarget(counter);
		edit->AddItem(item);
	}
	BButton* button = Add(new BButton(BRect(10, 10, 110, 40), "BButton1", "Button", NULL));
	ClickAt(CentreOnScreen(button));

	FormKey("Ctrl+Shift+K");
	ASSERT_TRUE(scenario::RoundTrip(counter));
	EXPECT_EQ(counter->fCount.load(), 1);
	// Without Shift it is another shortcut, which no menu has.
	FormKey("Ctrl+K");
	ASSERT_TRUE(scenario::RoundTrip(counter));
	EXPECT_EQ(counter->fCount.load(), 1);

	// The window's own Command+W is no menu's: neither the form nor the
	// toolbar closes. Command+N makes a form as File > New does.
	const BMessenger formWindow(form);
	const BMessenger toolbarWindow(toolbar);
	FormKey("Ctrl+W");
	ASSERT_TRUE(formWindow.IsValid());
	ASSERT_TRUE(toolbarWindow.IsValid());
	movewindow = NULL;
	FormKey("Ctrl+N");
	MoveWindow* made = movewindow;
	ASSERT_NE(made, nullptr);
	EXPECT_NE(made, form);
	made->CloseWithoutSaving();

	// The form keeps its Command+arrows.
	FormKey("Ctrl+Right");
	EXPECT_EQ(FrameOf(button), BRect(11, 10, 111, 40));
	counter->Lock();
	counter->Quit();
}
