// The flag dialogs opened from the inspector as a user opens them: a double
// click on a flags row shows its dialog modal and centred, a box switched and
// OK change the live window or view and its row, and Cancel, Escape and the
// close box change nothing. A target deleted while its dialog is open is not
// touched.
#include "scenarios/InspectorScenario.h"

#include <FormFile.h>
#include <InfoTree.h>
#include <ViewFlags.h>
#include <ViewResize.h>
#include <WindowFlags.h>

#include <CheckBox.h>
#include <Screen.h>

#include <functional>

using namespace inspectorscenario;

namespace {

const char kViewFlagsTitle[] = "View Flags";

class FlagDialogsTest : public InspectorTest {
protected:
	// Double clicks the row and waits for the dialog to be the active window,
	// which a click then reaches.
	template<typename Dialog>
	Dialog* OpenDialog(const char* row, const char* title)
	{
		OpenRow(row);
		Dialog* dialog = NULL;
		EXPECT_TRUE(testsupport::Eventually([&] {
			dialog = dynamic_cast<Dialog*>(input::FindWindow(title));
			return dialog != NULL && dialog->IsActive();
		})) << "the " << title << " dialog is shown and active";
		EXPECT_TRUE(input::WaitIdle());
		fOpened = BMessenger(dialog);
		return dialog;
	}

	void ClickOn(BView* view) { ClickAt(CentreOnScreen(view)); }

	// Waits until the dialog opened last has quit and the windows have handled
	// what it sent them.
	bool Closed(const char* title)
	{
		const bool closed = testsupport::Eventually([&] {
			return !fOpened.IsValid() && input::FindWindow(title) == NULL;
		});
		EXPECT_TRUE(input::WaitIdle());
		return closed;
	}

	uint32 FlagsOf(BView* view)
	{
		BAutolock lock(form);
		return view->Flags();
	}

	BButton* PlaceButton()
	{
		PlaceFromPalette("Button.ini", BPoint(100, 60));
		Settle();
		return dynamic_cast<BButton*>(Named("BButton1"));
	}

private:
	BMessenger fOpened;
};

}


TEST_F(FlagDialogsTest, TheFlagsRowOpensTheDialogCentredAndOKChangesTheViewAndItsRow)
{
	BButton* button = PlaceButton();
	ASSERT_NE(button, nullptr);
	ASSERT_EQ(FlagsOf(button), B_WILL_DRAW | B_NAVIGABLE);
	ASSERT_EQ(ValueOf("_flags"), "B_WILL_DRAW B_NAVIGABLE ");

	ViewFlags* dialog = OpenDialog<ViewFlags>("_flags", kViewFlagsTitle);
	ASSERT_NE(dialog, nullptr);
	{
		BAutolock lock(dialog);
		EXPECT_EQ(dialog->Feel(), B_MODAL_APP_WINDOW_FEEL);
		EXPECT_EQ(dialog->DefaultButton(), dialog->bOK);
		const BRect frame = dialog->Frame();
		const BRect screen = BScreen().Frame();
		EXPECT_EQ(frame.left, (screen.IntegerWidth() - frame.IntegerWidth()) / 2);
		EXPECT_EQ(frame.top, (screen.IntegerHeight() - frame.IntegerHeight()) / 2);
		EXPECT_EQ(frame.IntegerWidth(), 173);
		EXPECT_EQ(dialog->cbWillDraw->Value(), B_CONTROL_ON);
		EXPECT_EQ(dialog->cbNavigable->Value(), B_CONTROL_ON);
		EXPECT_EQ(dialog->cbPulseNeeded->Value(), B_CONTROL_OFF);
	}
	EXPECT_EQ(input::SnapshotScreen(VORLANE_SNAPSHOT_DIR "/view_flags_dialog_screen.png"), B_OK);

	// Modal to the application: a click into the form selects nothing.
	ClickAt(OnScreen(BPoint(200, 160)));
	EXPECT_EQ(Target(), button);

	ClickOn(dialog->cbPulseNeeded);
	ClickOn(dialog->bOK);
	ASSERT_TRUE(Closed(kViewFlagsTitle));
	Settle();

	// Changed in place: the same view, not rebuilt.
	EXPECT_EQ(Named("BButton1"), button);
	EXPECT_EQ(FlagsOf(button), B_WILL_DRAW | B_PULSE_NEEDED | B_NAVIGABLE);
	EXPECT_EQ(Inspected(), button);
	EXPECT_EQ(ValueOf("_flags"), "B_WILL_DRAW B_PULSE_NEEDED B_NAVIGABLE ");
}


TEST_F(FlagDialogsTest, CancelEscapeAndTheCloseBoxChangeNothing)
{
	BButton* button = PlaceButton();
	ASSERT_NE(button, nullptr);
	const struct {
		const char* name;
		std::function<void(ViewFlags*)> close;
	} closers[] = {
		{"Cancel", [this](ViewFlags* dialog) { ClickOn(dialog->bCancel); }},
		{"Escape", [this](ViewFlags*) { Key("Escape"); }},
		{"close box", [this](ViewFlags* dialog) { ClickCloseBox(dialog); }},
	};
	for (const auto& closer : closers) {
		SCOPED_TRACE(closer.name);
		ViewFlags* dialog = OpenDialog<ViewFlags>("_flags", kViewFlagsTitle);
		ASSERT_NE(dialog, nullptr);
		ClickOn(dialog->cbPulseNeeded);
		ClickOn(dialog->cbWillDraw);
		closer.close(dialog);
		ASSERT_TRUE(Closed(kViewFlagsTitle));
		Settle();
		EXPECT_EQ(FlagsOf(button), B_WILL_DRAW | B_NAVIGABLE);
		EXPECT_EQ(ValueOf("_flags"), "B_WILL_DRAW B_NAVIGABLE ");
		EXPECT_EQ(Named("BButton1"), button);
	}

	// Escape with a box focused by the keyboard closes the dialog too.
	ViewFlags* dialog = OpenDialog<ViewFlags>("_flags", kViewFlagsTitle);
	ASSERT_NE(dialog, nullptr);
	Key("Tab");
	Key("Space");
	{
		BAutolock lock(dialog);
		ASSERT_NE(dialog->CurrentFocus(), nullptr);
	}
	Key("Escape");
	ASSERT_TRUE(Closed(kViewFlagsTitle));
	EXPECT_EQ(FlagsOf(button), B_WILL_DRAW | B_NAVIGABLE);
}


TEST_F(FlagDialogsTest, TheWindowsFlagsAndAViewsResizingModeChangeThroughTheirDialogs)
{
	BButton* button = PlaceButton();
	ASSERT_NE(button, nullptr);
	ASSERT_EQ(ValueOf("_resize_mode"), "B_FOLLOW_LEFT B_FOLLOW_TOP ");
	ViewResize* resize = OpenDialog<ViewResize>("_resize_mode", "View Resize Mode");
	ASSERT_NE(resize, nullptr);
	// Left and right, and Enter for OK.
	ClickOn(resize->cbRight);
	Key("Enter");
	ASSERT_TRUE(Closed("View Resize Mode"));
	Settle();
	{
		BAutolock lock(form);
		EXPECT_EQ(button->ResizingMode(), B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP);
	}
	EXPECT_EQ(ValueOf("_resize_mode"), "B_FOLLOW_LEFT_RIGHT B_FOLLOW_TOP ");

	// The form's own window.
	ClickAt(OnScreen(BPoint(200, 160)));
	Settle();
	ASSERT_EQ(Inspected(), form);
	uint32 flags;
	{
		BAutolock lock(form);
		flags = form->Flags();
	}
	WindowFlags* windowFlags = OpenDialog<WindowFlags>("_flags", "Window Flags");
	ASSERT_NE(windowFlags, nullptr);
	ClickOn(windowFlags->cbClosable);
	ClickOn(windowFlags->bOK);
	ASSERT_TRUE(Closed("Window Flags"));
	Settle();
	{
		BAutolock lock(form);
		// Only the fourteen flags of the boxes are kept.
		EXPECT_EQ(form->Flags(), (flags & 0x001A71FD) | B_NOT_CLOSABLE);
	}
	EXPECT_NE(ValueOf("_flags").find("B_NOT_CLOSABLE "), std::string::npos) << ValueOf("_flags");
}


TEST_F(FlagDialogsTest, OKOnlyClosesWhenTheTargetWentWhileTheDialogWasOpen)
{
	BButton* button = PlaceButton();
	ASSERT_NE(button, nullptr);
	ViewFlags* dialog = OpenDialog<ViewFlags>("_flags", kViewFlagsTitle);
	ASSERT_NE(dialog, nullptr);
	{
		BAutolock lock(form);
		form->DeleteTarget();
	}
	ClickOn(dialog->cbPulseNeeded);
	ClickOn(dialog->bOK);
	EXPECT_TRUE(Closed(kViewFlagsTitle));
	Settle();
	EXPECT_EQ(Named("BButton1"), nullptr);
	EXPECT_EQ(Inspected(), form);

	// The form's window itself closed under its dialog.
	WindowFlags* windowFlags = OpenDialog<WindowFlags>("_flags", "Window Flags");
	ASSERT_NE(windowFlags, nullptr);
	const BMessenger formMessenger(form);
	// Its change left unsaved, as Don't Save leaves it.
	form->CloseWithoutSaving();
	ASSERT_TRUE(testsupport::Eventually([&] { return !formMessenger.IsValid(); }));
	// Gone: nothing is left for the fixture to close.
	form = nullptr;
	ClickOn(windowFlags->bOK);
	EXPECT_TRUE(Closed("Window Flags"));
}


// A form that quits its application when its window closes: the form keeps the
// flag in its row, its dialog, its file and when opened again, while closing its
// design window quits nothing.
TEST_F(FlagDialogsTest, AFormThatQuitsOnCloseKeepsTheFlagAndClosingItQuitsNothing)
{
	ClickAt(OnScreen(BPoint(200, 160)));
	Settle();
	ASSERT_EQ(Inspected(), form);
	WindowFlags* windowFlags = OpenDialog<WindowFlags>("_flags", "Window Flags");
	ASSERT_NE(windowFlags, nullptr);
	ClickOn(windowFlags->cbQuitOnClose);
	ClickOn(windowFlags->bOK);
	ASSERT_TRUE(Closed("Window Flags"));
	Settle();
	auto expectTheFormQuitsOnClose = [this](MoveWindow* window) {
		{
			BAutolock lock(window);
			EXPECT_EQ(window->Flags() & B_QUIT_ON_WINDOW_CLOSE, 0u);
			EXPECT_NE(window->FormFlags() & B_QUIT_ON_WINDOW_CLOSE, 0u);
		}
		EXPECT_NE(ValueOf("_flags").find("B_QUIT_ON_WINDOW_CLOSE "), std::string::npos)
			<< ValueOf("_flags");
		WindowFlags* dialog = OpenDialog<WindowFlags>("_flags", "Window Flags");
		ASSERT_NE(dialog, nullptr);
		{
			BAutolock lock(dialog);
			EXPECT_EQ(dialog->cbQuitOnClose->Value(), B_CONTROL_ON);
		}
		Key("Escape");
		ASSERT_TRUE(Closed("Window Flags"));
	};
	expectTheFormQuitsOnClose(form);

	codegentest::TempDirectory directory;
	AnswerSavePanel(directory.Path(), "Quitter.frm");
	BMessage archive;
	std::unique_ptr<CInfoNode> info;
	ASSERT_EQ(LoadFormFile(directory.File("Quitter.frm").c_str(), &archive, &info), B_OK);
	EXPECT_NE(archive.GetInt32("_flags", 0) & B_QUIT_ON_WINDOW_CLOSE, 0);

	// Saved, so that closing asks nothing and the window closes at once.
	CloseForm();
	AnswerOpenPanel(directory.File("Quitter.frm"));
	MoveWindow* opened = OpenedForm("Form", BPoint(200, 160));
	ASSERT_NE(opened, nullptr);
	Settle();
	expectTheFormQuitsOnClose(opened);
	const BMessenger openedWindow(opened);
	CloseForm();
	ASSERT_TRUE(testsupport::Eventually([&] { return !openedWindow.IsValid(); }));
	EXPECT_TRUE(scenario::RoundTrip(be_app)) << "the designer runs on";
	EXPECT_TRUE(scenario::RoundTrip(toolbar));
}
