// The picture view's property editor and its bitmap dialog: the row's text, the
// dialog opened on a copy of the view's picture, Load, Clear, and OK, Cancel,
// Escape and the close box, each as the user presses them.
#include "PictureMaker.h"

#include <BitmapEditor.h>
#include <BitmapPropertyEditor.h>
#include <CProperty.h>
#include <PicturePane.h>

#include <Alert.h>
#include <Autolock.h>
#include <Bitmap.h>
#include <Button.h>
#include <Entry.h>
#include <Message.h>
#include <Messenger.h>
#include <TextView.h>
#include <Window.h>
#include <VirtualInput.h>

#include "codegen/CodegenTestSupport.h"
#include "support/DialogInput.h"
#include "support/Eventually.h"
#include "support/RunningApplication.h"
#include "support/TestPictures.h"

#include <gtest/gtest.h>

#include <png.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace input = vorlane::testing;
using codegentest::TempDirectory;
using testsupport::PressButton;
using testsupport::SamePixels;

namespace {

const char kDialogTitle[] = "Picture Pane Editor";


// A picture of one colour, so that pictures can be told apart by a pixel.
BBitmap*
Plain(int32 width, int32 height, uint8 red)
{
	BBitmap* picture = new BBitmap(BRect(0, 0, width - 1, height - 1), B_RGBA32);
	for (int32 i = 0; i < picture->BitsLength(); i += 4) {
		const uint8 pixel[4] = {10, 20, red, 255};
		memcpy(static_cast<uint8*>(picture->Bits()) + i, pixel, 4);
	}
	return picture;
}


// A PNG file of one colour, the red channel given.
void
WritePng(const std::string& path, int width, int height, uint8 red)
{
	PngPicture picture(width, height, PNG_COLOR_TYPE_RGB, 8);
	picture.sample = [red](int, int, int channel) {
		return static_cast<uint16>(channel == 0 ? red : channel * 10);
	};
	const Bytes png = make_png(picture);
	codegentest::WriteWhole(path, std::string(png.begin(), png.end()));
}


std::string
Flattened(const BMessage& message)
{
	std::string bytes(message.FlattenedSize(), '\0');
	message.Flatten(bytes.data(), bytes.size());
	return bytes;
}


uint8
RedOf(const BBitmap* picture)
{
	return static_cast<const uint8*>(picture->Bits())[2];
}


// A form window with a picture view, shown, and the dialog opened on the view's
// "bitmap" row as the inspector opens it.
class BitmapDialog : public testing::Test {
protected:
	void SetUp() override
	{
		application = std::make_unique<testsupport::RunningApplication<>>(
			"application/x-vnd.KZRT-IDE");
		form = new BWindow(BRect(40, 40, 239, 179), "Form", B_TITLED_WINDOW, 0);
		pane = new PicturePane(BRect(5, 5, 60, 60), "pane", B_FOLLOW_NONE, B_WILL_DRAW);
		pane->SetBitmap(Plain(8, 6, 200));
		form->AddChild(pane);
		form->Show();
		ASSERT_TRUE(input::WaitIdle());
	}

	void TearDown() override
	{
		input::ResetInput();
		if (BWindow* left = input::FindWindow(kDialogTitle); left != nullptr && left->Lock())
			left->Quit();
		if (form->Lock())
			form->Quit();
		input::WaitIdle();
		application.reset();
	}

	// The view's row, as the inspector builds it from the view's archive, and the
	// dialog its editor opens. The row goes right after, as at a refresh.
	BitmapEditor* Open()
	{
		BMessage archive;
		{
			BAutolock lock(form);
			pane->Archive(&archive, false);
		}
		std::string name = "bitmap";
		CProperty row(form, pane, name.data(), 0, B_MESSAGE_TYPE);
		CPropertyEditor* found;
		{
			BAutolock lock(form);
			found = CPropertyEditor::Find(pane, name.data(), B_MESSAGE_TYPE);
		}
		EXPECT_EQ(found, editor);
		found->Edit(&archive, &row, NULL, BRect());
		name.assign("xxxxxx");
		EXPECT_TRUE(input::WaitIdle());
		BitmapEditor* dialog = dynamic_cast<BitmapEditor*>(input::FindWindow(kDialogTitle));
		EXPECT_NE(dialog, nullptr) << "the dialog is shown";
		opened = BMessenger(dialog);
		return dialog;
	}

	// What the open panel sends for the files chosen.
	void Choose(BitmapEditor* dialog, const std::vector<std::string>& paths)
	{
		BMessage refs(B_REFS_RECEIVED);
		for (const std::string& path : paths) {
			entry_ref ref;
			ASSERT_EQ(get_ref_for_path(path.c_str(), &ref), B_OK) << path;
			refs.AddRef("refs", &ref);
		}
		ASSERT_EQ(BMessenger(dialog).SendMessage(&refs), B_OK);
		ASSERT_TRUE(input::WaitIdle());
	}

	// Whether the dialog opened last has quit.
	bool Closed() { return testsupport::Gone(opened); }

	// A copy of what the view or the preview holds, or null.
	std::unique_ptr<BBitmap> PictureOf(PicturePane* view)
	{
		BAutolock lock(view->Window());
		const BBitmap* picture = view->GetBitmap();
		return std::unique_ptr<BBitmap>(picture != NULL ? new BBitmap(picture) : nullptr);
	}

	BBitmap* Held()
	{
		BAutolock lock(form);
		return pane->GetBitmap();
	}

	std::unique_ptr<testsupport::RunningApplication<>> application;
	BWindow* form = nullptr;
	PicturePane* pane = nullptr;
	BMessenger opened;
	TempDirectory files;
};

}


TEST_F(BitmapDialog, TheRowTellsWhetherTheViewHasAPictureAndTakesNoText)
{
	BView plainView(BRect(0, 0, 9, 9), "plain", B_FOLLOW_NONE, 0);
	EXPECT_TRUE(editor->CanHandle(pane, "bitmap", B_MESSAGE_TYPE));
	EXPECT_TRUE(editor->CanHandle(pane, "bitmap", B_INT32_TYPE)) << "whatever the type";
	EXPECT_FALSE(editor->CanHandle(pane, "bitmaps", B_MESSAGE_TYPE));
	EXPECT_FALSE(editor->CanHandle(pane, "_name", B_STRING_TYPE));
	EXPECT_FALSE(editor->CanHandle(&plainView, "bitmap", B_MESSAGE_TYPE));
	EXPECT_FALSE(editor->CanHandle(NULL, "bitmap", B_MESSAGE_TYPE));

	PicturePane empty(BRect(0, 0, 9, 9), "empty", B_FOLLOW_NONE, 0);
	const struct {
		PicturePane* view;
		const char* text;
	} cases[] = {{pane, "(Bitmap)"}, {&empty, "(Empty)"}};
	for (const auto& test : cases) {
		BMessage archive;
		{
			BAutolock lock(form);
			test.view->Archive(&archive, false);
		}
		CProperty row(form, test.view, "bitmap", 0, B_MESSAGE_TYPE);
		char text[64];
		editor->GetAsString(&archive, &row, text, sizeof(text));
		EXPECT_STREQ(text, test.text);

		const std::string before = Flattened(archive);
		editor->SetAsString(&archive, &row, "(Empty)");
		EXPECT_EQ(Flattened(archive), before) << "a text never changes the picture";
	}
}


TEST_F(BitmapDialog, ThePreviewShowsACopyAndOKGivesTheViewACopyOfThePreview)
{
	BitmapEditor* dialog = Open();
	ASSERT_NE(dialog, nullptr);
	BBitmap* own = Held();
	{
		BAutolock lock(dialog);
		EXPECT_FALSE(dialog->IsHidden());
		EXPECT_EQ(dialog->Feel(), B_NORMAL_WINDOW_FEEL) << "not modal";
		EXPECT_EQ(dialog->DefaultButton(), dialog->bOK);
		ASSERT_NE(dialog->bitmap->GetBitmap(), nullptr);
		EXPECT_NE(dialog->bitmap->GetBitmap(), own);
		EXPECT_TRUE(SamePixels(dialog->bitmap->GetBitmap(), own));
	}

	const std::string other = files.File("other.png");
	WritePng(other, 5, 4, 90);
	Choose(dialog, {other});
	EXPECT_EQ(Held(), own) << "nothing reaches the view before OK";
	std::unique_ptr<BBitmap> loaded = PictureOf(dialog->bitmap);
	ASSERT_NE(loaded, nullptr);
	EXPECT_EQ(loaded->Bounds(), BRect(0, 0, 4, 3));

	PressButton(dialog->bOK);
	ASSERT_TRUE(Closed());
	std::unique_ptr<BBitmap> applied = PictureOf(pane);
	EXPECT_TRUE(SamePixels(applied.get(), loaded.get()));

	// Cleared, OK removes the view's picture.
	dialog = Open();
	ASSERT_NE(dialog, nullptr);
	PressButton(dialog->bClear);
	{
		BAutolock lock(dialog);
		EXPECT_EQ(dialog->bitmap->GetBitmap(), nullptr);
	}
	EXPECT_NE(Held(), nullptr);
	PressButton(dialog->bOK);
	ASSERT_TRUE(Closed());
	EXPECT_EQ(Held(), nullptr);
}


TEST_F(BitmapDialog, CancelEscapeAndTheCloseBoxLeaveTheViewsPicture)
{
	BBitmap* own = Held();
	std::unique_ptr<BBitmap> before = PictureOf(pane);
	const auto ways = testsupport::Dismissals([](BWindow* dialog) {
		return static_cast<BitmapEditor*>(dialog)->bCancel;
	});
	for (const testsupport::Dismissal& way : ways) {
		SCOPED_TRACE(way.name);
		BitmapEditor* dialog = Open();
		ASSERT_NE(dialog, nullptr);
		PressButton(dialog->bClear);
		way.dismiss(dialog);
		EXPECT_TRUE(Closed());
		EXPECT_EQ(Held(), own);
		std::unique_ptr<BBitmap> after = PictureOf(pane);
		EXPECT_TRUE(SamePixels(after.get(), before.get()));
	}
}


// The panel lets several files be chosen; the first one is loaded.
TEST_F(BitmapDialog, OfSeveralFilesChosenOnlyTheFirstLoads)
{
	const std::string first = files.File("first.png");
	const std::string second = files.File("second.png");
	WritePng(first, 3, 3, 11);
	WritePng(second, 7, 7, 222);
	JpegPicture jpegPicture = {6, 5, true, false, false, [](int, int, int) { return uint16(128); }};
	const Bytes jpeg = make_jpeg(jpegPicture);
	const std::string photo = files.File("photo.jpg");
	codegentest::WriteWhole(photo, std::string(jpeg.begin(), jpeg.end()));

	BitmapEditor* dialog = Open();
	ASSERT_NE(dialog, nullptr);
	Choose(dialog, {first, second});
	std::unique_ptr<BBitmap> shown = PictureOf(dialog->bitmap);
	ASSERT_NE(shown, nullptr);
	EXPECT_EQ(shown->Bounds(), BRect(0, 0, 2, 2));
	EXPECT_EQ(RedOf(shown.get()), 11);

	// Any picture a translator reads.
	Choose(dialog, {photo});
	shown = PictureOf(dialog->bitmap);
	ASSERT_NE(shown, nullptr);
	EXPECT_EQ(shown->Bounds(), BRect(0, 0, 5, 4));

	// A message without files changes nothing.
	Choose(dialog, {});
	EXPECT_EQ(PictureOf(dialog->bitmap)->Bounds(), BRect(0, 0, 5, 4));
}


// A file that cannot be read as a picture leaves the preview as it was, and an
// alert says so; the dialog goes on.
TEST_F(BitmapDialog, AFileNoTranslatorReadsLeavesThePreviewAndIsTold)
{
	const std::string words = files.File("notes.png");
	codegentest::WriteWhole(words, "not a picture at all");
	const std::string missing = files.File("gone.png");
	const struct {
		const char* name;
		std::string path;
		std::string text;
	} cases[] = {
		{"words", words, "The picture could not be loaded from " + words
			+ ": no translator reads it as a picture."},
		{"a missing file", missing, "The picture could not be loaded from " + missing
			+ ": it cannot be opened."},
	};
	BitmapEditor* dialog = Open();
	ASSERT_NE(dialog, nullptr);
	std::unique_ptr<BBitmap> before = PictureOf(dialog->bitmap);
	for (const auto& test : cases) {
		SCOPED_TRACE(test.name);
		Choose(dialog, {test.path});
		BAlert* alert = NULL;
		ASSERT_TRUE(testsupport::Eventually([&] {
			alert = dynamic_cast<BAlert*>(input::FindWindow("Load"));
			return alert != NULL && alert->IsActive();
		}));
		{
			BAutolock lock(alert);
			EXPECT_EQ(std::string(alert->TextView()->Text()), test.text);
		}
		ASSERT_TRUE(input::Key("Enter"));
		ASSERT_TRUE(testsupport::Eventually([] { return input::FindWindow("Load") == NULL; }));
		ASSERT_TRUE(input::WaitIdle());
		std::unique_ptr<BBitmap> after = PictureOf(dialog->bitmap);
		EXPECT_TRUE(SamePixels(after.get(), before.get()));
	}
	PressButton(dialog->bOK);
	EXPECT_TRUE(Closed());
}


// The view is rebuilt, or deleted, while the dialog is open: OK touches neither
// it nor the view in its place, and only closes.
TEST_F(BitmapDialog, OKAfterTheViewWentOnlyCloses)
{
	BitmapEditor* dialog = Open();
	ASSERT_NE(dialog, nullptr);
	PressButton(dialog->bClear);
	PicturePane* successor;
	{
		BAutolock lock(form);
		pane->RemoveSelf();
		delete pane;
		successor = new PicturePane(BRect(5, 5, 60, 60), "pane", B_FOLLOW_NONE, B_WILL_DRAW);
		successor->SetBitmap(Plain(4, 4, 77));
		form->AddChild(successor);
		pane = successor;
	}
	BBitmap* kept = Held();
	PressButton(dialog->bOK);
	EXPECT_TRUE(Closed());
	EXPECT_EQ(Held(), kept);
}
