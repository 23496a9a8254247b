// No lost work: the toolbar's title says which form is current and whether it
// has unsaved changes, and closing a changed form or quitting asks first, with
// "Don't Save", "Cancel" and "Save" each doing what it says.
#include "scenarios/EditingScenario.h"

#include <FilePanel.h>
#include <Menu.h>
#include <MenuBar.h>
#include <MenuItem.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace editingscenario;

namespace {

std::vector<std::string>
Labels(BAlert* alert)
{
	std::vector<std::string> labels;
	BAutolock lock(alert);
	for (int32 index = 0; alert->ButtonAt(index) != NULL; index++)
		labels.push_back(alert->ButtonAt(index)->Label());
	return labels;
}

}


class UnsavedChangesTest : public EditingTest {
protected:
	// File > New: the new form, which the test closes.
	MoveWindow* NewForm()
	{
		movewindow = NULL;
		EXPECT_EQ(toolbar.load()->PostMessage(kNewCommand), B_OK);
		EXPECT_TRUE(scenario::RoundTrip(toolbar));
		EXPECT_TRUE(input::WaitIdle());
		return movewindow;
	}

	bool MenuItemEnabled(const char* label)
	{
		BAutolock lock(toolbar);
		BMenuItem* item = toolbar.load()->MenuBar()->FindItem(label);
		return item != NULL && item->IsEnabled();
	}
};


TEST_F(UnsavedChangesTest, TheToolbarsTitleShowsTheCurrentFormAndItsUnsavedChanges)
{
	EXPECT_EQ(ToolbarTitle(), "Vorlane - Untitled");
	EXPECT_FALSE(MenuItemEnabled("Undo"));
	PlaceFromPalette("Button.ini", BPoint(60, 30));
	EXPECT_EQ(ToolbarTitle(), "Vorlane - Untitled *");
	EXPECT_TRUE(MenuItemEnabled("Undo"));
	EXPECT_FALSE(MenuItemEnabled("Redo"));
	// The form's own title is part of the form and stays.
	{
		BAutolock lock(form);
		EXPECT_STREQ(form->Title(), "Form");
	}

	codegentest::TempDirectory directory;
	AnswerSavePanel(directory.Path(), "Login.frm");
	EXPECT_EQ(ToolbarTitle(), "Vorlane - Login.frm");
	EXPECT_TRUE(MenuItemEnabled("Undo"));

	// Another form, once current, has the title; the first one, active again,
	// takes it back.
	MoveWindow* second = NewForm();
	ASSERT_NE(second, nullptr);
	EXPECT_EQ(ToolbarTitle(), "Vorlane - Untitled");
	EXPECT_FALSE(MenuItemEnabled("Undo"));
	{
		BAutolock lock(form);
		form->Activate();
	}
	EXPECT_EQ(ToolbarTitle(), "Vorlane - Login.frm");
	second->CloseWithoutSaving();

	// With no current form, the toolbar is the plain Vorlane.
	form->CloseWithoutSaving();
	form = nullptr;
	EXPECT_EQ(ToolbarTitle(), "Vorlane");
	EXPECT_FALSE(MenuItemEnabled("Undo"));
}


TEST_F(UnsavedChangesTest, ClosingAChangedFormAsksAndEachAnswerDoesWhatItSays)
{
	codegentest::TempDirectory directory;
	PlaceFromPalette("Button.ini", BPoint(60, 30));
	AnswerSavePanel(directory.Path(), "Login.frm");
	const std::string login = directory.File("Login.frm");
	const std::string saved = codegentest::ReadWhole(login);
	FormKey("Ctrl+Right");

	BMessenger formWindow(form);
	ClickCloseBox(form);
	BAlert* question = Question();
	ASSERT_NE(question, nullptr);
	EXPECT_EQ(QuestionText(question), "Save changes to Login.frm?");
	EXPECT_EQ(Labels(question), (std::vector<std::string>{"Don't Save", "Cancel", "Save"}));
	Answer(question, "Cancel");
	ASSERT_TRUE(formWindow.IsValid());
	EXPECT_TRUE(form->HasUnsavedChanges());
	EXPECT_EQ(codegentest::ReadWhole(login), saved);

	// Don't Save closes and writes nothing.
	CloseAndAnswer("Don't Save");
	EXPECT_TRUE(FormClosed(formWindow));
	EXPECT_EQ(codegentest::ReadWhole(login), saved);
	EXPECT_EQ(ToolbarTitle(), "Vorlane");

	// Save saves through the toolbar, then closes.
	form = NewForm();
	ASSERT_NE(form, nullptr);
	formWindow = BMessenger(form);
	PlaceFromPalette("CheckBox.ini", BPoint(60, 30));
	AnswerSavePanel(directory.Path(), "Other.frm");
	const std::string other = directory.File("Other.frm");
	const std::string first = codegentest::ReadWhole(other);
	FormKey("Ctrl+Down");
	CloseAndAnswer("Save");
	EXPECT_TRUE(FormClosed(formWindow));
	EXPECT_NE(codegentest::ReadWhole(other), first);

	// Unchanged since it was saved, a form closes without asking.
	form = NewForm();
	ASSERT_NE(form, nullptr);
	formWindow = BMessenger(form);
	ClickCloseBox(form);
	EXPECT_TRUE(FormClosed(formWindow));
	EXPECT_EQ(input::FindWindow("Save Changes"), nullptr);
}


TEST_F(UnsavedChangesTest, SavingAnUnnamedFormAsksForItsNameAndClosesOnlyOnceSaved)
{
	codegentest::TempDirectory directory;
	PlaceFromPalette("Button.ini", BPoint(60, 30));
	const BMessenger formWindow(form);

	// The save panel cancelled: the form stays, with its changes.
	CloseAndAnswer("Save");
	CancelSavePanel();
	ASSERT_TRUE(formWindow.IsValid());
	EXPECT_TRUE(form->HasUnsavedChanges());

	// Named in the panel, it is saved and closes.
	CloseAndAnswer("Save");
	AnswerSavePanel(directory.Path(), "Fresh.frm");
	EXPECT_TRUE(FormClosed(formWindow));
	EXPECT_TRUE(std::filesystem::exists(directory.File("Fresh.frm")));
	EXPECT_TRUE(std::filesystem::exists(directory.File("FreshBase.cpp")));
}


TEST_F(UnsavedChangesTest, QuittingAsksForEachChangedFormInTurn)
{
	const BMessenger toolbarWindow(toolbar);
	PlaceFromPalette("Button.ini", BPoint(60, 30));
	const BMessenger firstWindow(form);
	MoveWindow* unchanged = NewForm();
	const BMessenger unchangedWindow(unchanged);
	MoveWindow* second = NewForm();
	ASSERT_NE(second, nullptr);
	const BMessenger secondWindow(second);
	PlaceFromPalette("CheckBox.ini", BPoint(60, 30), second);

	// File > Quit: the first changed form asks; Don't Save closes it and the
	// next changed one asks; Cancel there ends the quit.
	ASSERT_EQ(toolbar.load()->PostMessage(kQuitCommand), B_OK);
	BAlert* question = Question();
	ASSERT_NE(question, nullptr);
	Answer(question, "Don't Save");
	EXPECT_TRUE(FormClosed(firstWindow));
	question = Question();
	ASSERT_NE(question, nullptr);
	Answer(question, "Cancel");
	ASSERT_TRUE(secondWindow.IsValid());
	ASSERT_TRUE(unchangedWindow.IsValid());
	ASSERT_TRUE(toolbarWindow.IsValid());

	// Closing the toolbar is quitting too: it stays while a form asks.
	ClickCloseBox(toolbar);
	question = Question();
	ASSERT_NE(question, nullptr);
	EXPECT_TRUE(toolbarWindow.IsValid());
	Answer(question, "Cancel");
	ASSERT_TRUE(toolbarWindow.IsValid());
	ASSERT_TRUE(secondWindow.IsValid());

	form = second;
	unchanged->CloseWithoutSaving();
}
