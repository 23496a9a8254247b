// The bitmap dialog's form as the add-on compiles it in: its archive unflattened
// when the add-on is loaded, and its base class building the window with every
// member bound, the preview a picture view without a picture.
#include "forms/DialogTables.h"

#include <BitmapWindowBase.h>

#include <Message.h>

#include "support/RunningApplication.h"

#include <gtest/gtest.h>

#include <typeinfo>

extern BMessage BitmapWindowArch;
extern status_t BitmapWindowStatus;

TEST(BitmapWindowForm, BaseClassBuildsTheDialogAndBindsEveryMember)
{
	testsupport::RunningApplication<> application("application/x-vnd.KZRT-IDE");
	const dialogtables::DialogTable& dialog = dialogtables::AddOnDialogs()[0];
	dialogtables::ExpectFormArchive(BitmapWindowArch, BitmapWindowStatus, dialog.form);

	// This thread built the window and holds its lock until Quit deletes it.
	BitmapWindowBase* window = new BitmapWindowBase();
	dialogtables::ExpectDialog(window, dialog);
	const BView* members[] = {window->bLoad, window->bClear, window->bOK, window->bCancel,
		window->bitmap};
	ASSERT_EQ(std::size(members), dialog.views.size());
	for (size_t row = 0; row < dialog.views.size(); row++)
		EXPECT_EQ(members[row], window->FindView(dialog.views[row].name)) << dialog.views[row].name;
	ASSERT_NE(window->bitmap, nullptr);
	EXPECT_TRUE(typeid(*window->bitmap) == typeid(PicturePane));
	EXPECT_EQ(window->bitmap->GetBitmap(), nullptr);
	window->Quit();
}
