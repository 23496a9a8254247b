// Undo and redo as a user meets them: Command+Z and Command+Shift+Z in the form
// step back and forth through every kind of change, giving back each earlier form
// byte for byte with its selection, in the same window, each form on its own.
#include "scenarios/EditingScenario.h"
#include "scenarios/WithAddOns.h"

#include <Handle.h>
#include <ViewFlags.h>

#include <CheckBox.h>
#include <TextControl.h>

#include <functional>
#include <string>
#include <vector>

using namespace editingscenario;

namespace {

typedef WithAddOns<EditingTest> UndoRedoTest;

// A bare spot of the new form's background.
const BPoint kBackground(200, 160);

}


TEST_F(UndoRedoTest, TwelveChangesUndoneOneByOneGiveBackEachEarlierFormAndRedoneTheLast)
{
	struct Change {
		const char* what;
		std::function<void()> make;
	};
	BView* button = NULL;
	const std::vector<Change> changes = {
		{"a placement", [&] {
			PlaceFromPalette("Button.ini", BPoint(60, 30));
			button = Named("BButton1");
		}},
		{"a second placement", [&] { PlaceFromPalette("TextControl.ini", BPoint(110, 100)); }},
		{"a drag", [&] {
			ClickAt(CentreOnScreen(button));
			const BPoint press = CentreOnScreen(button);
			PressAndMove(press, {press + BPoint(1, 1), press + BPoint(30, 20)});
		}},
		{"a handle's resize", [&] {
			const BPoint handle = OnHandle(Handle::kBottomRight);
			PressAndMove(handle, {handle + BPoint(5, 0), handle + BPoint(10, 5)});
		}},
		{"a nudge", [&] { FormKey("Ctrl+Right"); }},
		{"a keyboard resize", [&] { FormKey("Ctrl+Shift+Down"); }},
		{"an inspector edit", [&] {
			Settle();
			EditRow("_label", "OK");
		}},
		{"a dialog's OK", [&] {
			// The edit left the rebuilt button selected.
			Settle();
			OpenRow("_flags");
			ViewFlags* dialog = NULL;
			ASSERT_TRUE(testsupport::Eventually([&] {
				dialog = dynamic_cast<ViewFlags*>(input::FindWindow("View Flags"));
				return dialog != NULL && dialog->IsActive();
			}));
			const BMessenger dialogWindow(dialog);
			ClickAt(CentreOnScreen(dialog->cbPulseNeeded));
			ClickAt(CentreOnScreen(dialog->bOK));
			ASSERT_TRUE(testsupport::Eventually([&] { return !dialogWindow.IsValid(); }));
		}},
		{"a hint, in the hint add-on's row", [&] {
			Settle();
			EditRow("Hint", "Sends the form");
		}},
		{"a message name, in the message add-on's row", [&] {
			Settle();
			EditRow("Message", "MSG_SEND");
		}},
		{"the window's title", [&] {
			ClickAt(OnScreen(kBackground));
			Settle();
			EditRow("_title", "Login");
		}},
		{"a deletion", [&] {
			ClickAt(CentreOnScreen(Named("BTextControl1")));
			FormKey("Delete");
		}},
	};

	std::vector<std::string> forms = {FormBytes()};
	std::vector<BArchivable*> selections = {Target()};
	for (const Change& change : changes) {
		change.make();
		ASSERT_TRUE(input::WaitIdle());
		forms.push_back(FormBytes());
		ASSERT_NE(forms.back(), forms[forms.size() - 2]) << change.what << " changed the form";
		selections.push_back(Target());
	}
	EXPECT_EQ(ToolbarTitle(), "Vorlane - Untitled *");

	for (size_t step = changes.size(); step > 0; step--) {
		SCOPED_TRACE(std::string("undoing ") + changes[step - 1].what);
		FormKey("Ctrl+Z");
		EXPECT_TRUE(SameForm(FormBytes(), forms[step - 1]));
		EXPECT_EQ(movewindow, form);
	}
	// The form as it was made: nothing to save, nothing further back.
	EXPECT_EQ(ToolbarTitle(), "Vorlane - Untitled");
	FormKey("Ctrl+Z");
	EXPECT_TRUE(SameForm(FormBytes(), forms[0]));

	for (size_t step = 1; step <= changes.size(); step++) {
		SCOPED_TRACE(std::string("redoing ") + changes[step - 1].what);
		FormKey("Ctrl+Shift+Z");
		EXPECT_TRUE(SameForm(FormBytes(), forms[step]));
	}
	EXPECT_EQ(ToolbarTitle(), "Vorlane - Untitled *");
	EXPECT_EQ(Named("BTextControl1"), nullptr);

	// Undoing the deletion brings the text control back selected, with the
	// handles around it and the inspector showing it.
	FormKey("Ctrl+Z");
	BView* control = Named("BTextControl1");
	ASSERT_NE(dynamic_cast<BTextControl*>(control), nullptr);
	EXPECT_EQ(Target(), control);
	EXPECT_EQ(HandleCentre(Handle::kBottomRight), FrameOf(control).RightBottom());
	Settle();
	EXPECT_EQ(Inspected(), control);
	EXPECT_EQ(ValueOf("_name"), "BTextControl1");
	{
		BAutolock lock(form);
		EXPECT_STREQ(form->Title(), "Login");
	}
}


TEST_F(UndoRedoTest, EachFormHasItsOwnHistoryWhichASaveKeeps)
{
	codegentest::TempDirectory directory;
	PlaceFromPalette("Button.ini", BPoint(60, 30));
	AnswerSavePanel(directory.Path(), "My Login.frm");
	EXPECT_EQ(ToolbarTitle(), "Vorlane - My_Login.frm");
	// Its name is the form's first class in the archive.
	const std::string placed = FormBytes();

	FormKey("Ctrl+Right");
	EXPECT_EQ(ToolbarTitle(), "Vorlane - My_Login.frm *");
	// Back at what the save wrote: nothing to save.
	FormKey("Ctrl+Z");
	EXPECT_TRUE(SameForm(FormBytes(), placed));
	EXPECT_EQ(ToolbarTitle(), "Vorlane - My_Login.frm");
	EXPECT_FALSE(form->HasUnsavedChanges());
	// Further back than the save, undo keeps the window's name and folder.
	FormKey("Ctrl+Z");
	EXPECT_EQ(Named("BButton1"), nullptr);
	EXPECT_EQ(ToolbarTitle(), "Vorlane - My_Login.frm *");
	{
		BAutolock lock(form);
		EXPECT_STREQ(form->getWindowName(), "My_Login");
		EXPECT_EQ(std::string(form->getPath()), directory.Path());
	}
	// Redo through the Edit menu; the handles work on the view it brings back.
	ASSERT_EQ(toolbar.load()->PostMessage(kRedoCommand), B_OK);
	ASSERT_TRUE(input::WaitIdle());
	EXPECT_TRUE(SameForm(FormBytes(), placed));
	BView* button = Named("BButton1");
	ASSERT_NE(button, nullptr);
	ClickAt(CentreOnScreen(button));
	const BRect frame = FrameOf(button);
	const BPoint handle = OnHandle(Handle::kBottomRight);
	PressAndMove(handle, {handle + BPoint(4, 0), handle + BPoint(8, 2)});
	EXPECT_EQ(FrameOf(button), BRect(frame.left, frame.top, frame.right + 8, frame.bottom + 2));

	// A second form undoes its own changes only.
	const std::string first = FormBytes();
	MoveWindow* firstForm = form;
	MoveWindow* second = NewForm();
	ASSERT_NE(second, nullptr);
	const std::string empty = FormBytes(second);
	PlaceFromPalette("CheckBox.ini", BPoint(50, 50), second);
	FormKey("Ctrl+Z", second);
	EXPECT_TRUE(SameForm(FormBytes(second), empty));
	EXPECT_TRUE(SameForm(FormBytes(firstForm), first));
	second->CloseWithoutSaving();
}


// A form read from its file starts from the file, its FORM INFO tree included:
// undoing the first change gives the file's form back, with nothing to save.
TEST_F(UndoRedoTest, AnOpenedFormUndoesBackToWhatItsFileHolds)
{
	form->CloseWithoutSaving();
	form = nullptr;
	AnswerOpenPanel(codegentest::FixtureFormPath("Login.frm"));
	ASSERT_NE(OpenedForm("Sign in", BPoint(40, 145)), nullptr);
	EXPECT_EQ(ToolbarTitle(), "Vorlane - Login.frm");
	const std::string opened = FormBytes();
	EXPECT_NE(opened.find("<HINTS>"), std::string::npos);

	ClickAt(CentreOnScreen(Named("bOK")));
	FormKey("Ctrl+Left");
	EXPECT_EQ(ToolbarTitle(), "Vorlane - Login.frm *");
	FormKey("Ctrl+Z");
	EXPECT_TRUE(SameForm(FormBytes(), opened));
	EXPECT_EQ(ToolbarTitle(), "Vorlane - Login.frm");
	EXPECT_EQ(Target(), Named("bOK"));
}
