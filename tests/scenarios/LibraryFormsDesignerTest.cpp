// The library's own dialog forms open in the designer as any form does: File >
// Open on forms/<Name>.frm shows the dialog for editing.
#include "scenarios/CodegenScenario.h"

#include "forms/DialogTables.h"

#include <Control.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

class LibraryFormsDesigner : public codegenscenario::SaveTest {};

}


TEST_F(LibraryFormsDesigner, EachDialogOpensForEditing)
{
	const char* source = getenv("VORLANE_SOURCE_DIR");
	ASSERT_NE(source, nullptr);
	for (const dialogtables::DialogTable& dialog : dialogtables::LibraryDialogs()) {
		SCOPED_TRACE(dialog.form);
		// The dialog opened next becomes the test's form.
		CloseForm();
		AnswerOpenPanel(std::string(source) + "/forms/" + dialog.form + ".frm");
		const BPoint background(dialog.frame.Width() - 5, 5);
		MoveWindow* opened = OpenedForm(dialog.title, background);
		ASSERT_NE(opened, nullptr);
		dialogtables::ExpectDialog(opened, dialog);
		{
			BAutolock lock(opened);
			EXPECT_STREQ(opened->getWindowName(), dialog.form);
		}

		// A click on a check box selects it, as in any form, and leaves it as it was.
		BControl* first = dynamic_cast<BControl*>(Named(dialog.views[1].name));
		ASSERT_NE(first, nullptr);
		ClickAt(CentreOnScreen(first));
		EXPECT_EQ(Target(), first);
		EXPECT_EQ(ValueOf(first), B_CONTROL_OFF);
	}
}
