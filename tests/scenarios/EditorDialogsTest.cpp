// The add-ons' editor dialogs as a user meets them, from the inspector's rows:
// a picture loaded through the bitmap dialog and its open panel survives save
// and open; Clear then Cancel keeps the picture; the colour picker changes a
// view's colour and the form shows it. Composed screenshots of both dialogs are
// left in the build folder.
#include "scenarios/InspectorScenario.h"
#include "support/DialogInput.h"
#include "support/HomeFolder.h"
#include "support/TestPictures.h"

#include <BitmapEditor.h>
#include <ColorPicker.h>
#include <PicturePane.h>

#include <Bitmap.h>
#include <BitmapStream.h>
#include <ColorControl.h>
#include <File.h>
#include <ListItem.h>
#include <ListView.h>
#include <Slider.h>
#include <TranslatorRoster.h>

using namespace inspectorscenario;
using codegentest::TempDirectory;
using testsupport::PressButton;
using testsupport::SamePixels;

namespace {

const char kPictureDialog[] = "Picture Pane Editor";
const char kColorPicker[] = "Color Picker";


// The open panel starts in the home folder.
const testsupport::HomeFolder sHome;


class EditorDialogs : public InspectorTest {
protected:
	void TearDown() override
	{
		for (const char* title : {kPictureDialog, kColorPicker, "Open File"}) {
			BWindow* left = input::FindWindow(title);
			if (left != nullptr && !left->IsHidden())
				ADD_FAILURE() << "the test left " << title << " open";
		}
		InspectorTest::TearDown();
	}

	// A new window of that title, shown and active, so that a click lands in it.
	template<typename Window>
	Window* ShownWindow(const char* title)
	{
		Window* window = NULL;
		EXPECT_TRUE(testsupport::Eventually([&] {
			window = dynamic_cast<Window*>(input::FindWindow(title));
			return window != NULL && !window->IsHidden() && window->IsActive();
		})) << title << " is shown and active";
		EXPECT_TRUE(input::WaitIdle());
		return window;
	}

	// The same for the dialog a row opened, which Closed then watches.
	template<typename Dialog>
	Dialog* OpenedDialog(const char* title)
	{
		Dialog* dialog = ShownWindow<Dialog>(title);
		opened = BMessenger(dialog);
		return dialog;
	}

	// Whether the dialog opened last has quit.
	bool Closed() { return testsupport::Gone(opened); }

	void ClickOn(BView* view, BPoint where)
	{
		BPoint screen;
		{
			BAutolock lock(view->Window());
			screen = view->ConvertToScreen(where);
		}
		ClickAt(screen);
	}

	// Chooses a file of the home folder in the open panel with a double click.
	void ChooseInOpenPanel(const char* leaf)
	{
		BWindow* panel = ShownWindow<BWindow>("Open File");
		ASSERT_NE(panel, nullptr);
		BPoint row;
		{
			BAutolock lock(panel);
			BListView* list = dynamic_cast<BListView*>(panel->FindView("_list_"));
			ASSERT_NE(list, nullptr);
			int32 index = -1;
			for (int32 item = 0; item < list->CountItems(); item++) {
				if (strcmp(static_cast<BStringItem*>(list->ItemAt(item))->Text(), leaf) == 0)
					index = item;
			}
			ASSERT_GE(index, 0) << leaf << " is listed";
			const BRect frame = list->ItemFrame(index);
			row = list->ConvertToScreen(BPoint(frame.left + 30, floorf((frame.top + frame.bottom) / 2)));
		}
		input::DoubleClick(row.x, row.y);
		ASSERT_TRUE(input::WaitIdle());
	}

	PicturePane* PlacePicture()
	{
		PlaceFromPalette("PicturePane.ini", BPoint(110, 90));
		Settle();
		PicturePane* pane = dynamic_cast<PicturePane*>(Named("PicturePane1"));
		EXPECT_NE(pane, nullptr);
		return pane;
	}

	std::unique_ptr<BBitmap> PictureOf(PicturePane* pane)
	{
		BAutolock lock(pane->Window());
		const BBitmap* picture = pane->GetBitmap();
		return std::unique_ptr<BBitmap>(picture != NULL ? new BBitmap(picture) : nullptr);
	}

	// The centre of a cell of the colour control, on the screen.
	void ClickCell(BColorControl* control, int32 column, int32 row)
	{
		float size;
		{
			BAutolock lock(control->Window());
			size = control->CellSize();
		}
		ClickOn(control, BPoint(2 + column * size + size / 2, 2 + row * size + size / 2));
	}

	BMessenger opened;
};

}


TEST_F(EditorDialogs, APictureLoadedThroughTheDialogSurvivesSaveAndOpen)
{
	ASSERT_FALSE(sHome.path.empty());
	std::unique_ptr<BBitmap> original = testsupport::Patterned(40, 30, true);
	{
		BBitmapStream stream(original.get());
		BFile file((sHome.path + "/sunset.png").c_str(), B_READ_WRITE | B_CREATE_FILE);
		ASSERT_EQ(BTranslatorRoster::Default()->Translate(&stream, NULL, NULL, &file,
			B_PNG_FORMAT), B_OK);
		BBitmap* borrowed;
		stream.DetachBitmap(&borrowed);
	}

	PicturePane* pane = PlacePicture();
	ASSERT_NE(pane, nullptr);
	EXPECT_EQ(ValueOf("bitmap"), "(Empty)");
	OpenRow("bitmap");
	BitmapEditor* dialog = OpenedDialog<BitmapEditor>(kPictureDialog);
	ASSERT_NE(dialog, nullptr);
	PressButton(dialog->bLoad);
	ChooseInOpenPanel("sunset.png");
	ASSERT_TRUE(scenario::RoundTrip(dialog));
	std::unique_ptr<BBitmap> preview = PictureOf(dialog->bitmap);
	EXPECT_TRUE(SamePixels(preview.get(), original.get())) << "the preview shows the file";
	EXPECT_EQ(PictureOf(pane), nullptr) << "nothing reaches the form before OK";
	EXPECT_EQ(input::SnapshotScreen(VORLANE_SNAPSHOT_DIR "/picture_dialog_screen.png"), B_OK);

	PressButton(dialog->bOK);
	ASSERT_TRUE(Closed());
	Settle();
	EXPECT_EQ(ValueOf("bitmap"), "(Bitmap)");
	std::unique_ptr<BBitmap> applied = PictureOf(pane);
	EXPECT_TRUE(SamePixels(applied.get(), original.get()));

	TempDirectory directory;
	AnswerSavePanel(directory.Path(), "Gallery.frm");
	CloseForm();
	AnswerOpenPanel(directory.File("Gallery.frm"));
	ASSERT_NE(OpenedForm("Form", BPoint(200, 170)), nullptr);
	PicturePane* opened = dynamic_cast<PicturePane*>(Named("PicturePane1"));
	ASSERT_NE(opened, nullptr);
	std::unique_ptr<BBitmap> reopened = PictureOf(opened);
	EXPECT_TRUE(SamePixels(reopened.get(), original.get())) << "the form file kept the pixels";
}


TEST_F(EditorDialogs, ClearThenCancelKeepsThePicture)
{
	PicturePane* pane = PlacePicture();
	ASSERT_NE(pane, nullptr);
	BBitmap* own = testsupport::Patterned(12, 10).release();
	{
		BAutolock lock(form);
		pane->SetBitmap(own);
		form->FormChanged();
	}
	Settle();
	EXPECT_EQ(ValueOf("bitmap"), "(Bitmap)");

	OpenRow("bitmap");
	BitmapEditor* dialog = OpenedDialog<BitmapEditor>(kPictureDialog);
	ASSERT_NE(dialog, nullptr);
	PressButton(dialog->bClear);
	EXPECT_EQ(PictureOf(dialog->bitmap), nullptr);
	PressButton(dialog->bCancel);
	ASSERT_TRUE(Closed());
	Settle();
	BAutolock lock(form);
	EXPECT_EQ(pane->GetBitmap(), own);
}


// The view colour of a box, the third "_color" row, picked as green in the
// colour control: the box redraws in it and the row shows it.
TEST_F(EditorDialogs, TheColourPickerRecoloursAView)
{
	PlaceFromPalette("Box.ini", BPoint(110, 90));
	Settle();
	BView* box = Named("BBox1");
	ASSERT_NE(box, nullptr);
	const int32 row = RowIndex("_color", 2);
	ASSERT_GE(row, 0);
	OpenRowAt(row);
	ColorPicker* picker = OpenedDialog<ColorPicker>(kColorPicker);
	ASSERT_NE(picker, nullptr);
	{
		BAutolock lock(picker);
		EXPECT_EQ(picker->alphaSlider->Value(), 255) << "the box's colour is opaque";
	}

	// Black from the grey ramp, then full green from the green one.
	ClickCell(picker->colorControl, 0, 0);
	ClickCell(picker->colorControl, 31, 4);
	{
		BAutolock lock(picker);
		EXPECT_EQ(static_cast<uint32>(picker->colorControl->Value()), 0x00FF0000u);
	}
	EXPECT_EQ(input::SnapshotScreen(VORLANE_SNAPSHOT_DIR "/color_picker_screen.png"), B_OK);
	PressButton(picker->bOK);
	ASSERT_TRUE(Closed());
	Settle();

	box = Named("BBox1");
	ASSERT_NE(box, nullptr) << "the box, rebuilt";
	BPoint inside;
	{
		BAutolock lock(form);
		EXPECT_EQ(box->ViewColor(), make_color(0, 255, 0, 255));
		const BRect frame = box->Frame();
		inside = BPoint(floorf((frame.left + frame.right) / 2), floorf(frame.bottom - 10));
	}
	ASSERT_TRUE(input::WaitIdle());
	EXPECT_EQ(input::Capture::OfWindow(form).At(inside.x, inside.y), make_color(0, 255, 0, 255))
		<< "the box redrew in the new colour";
	EXPECT_EQ(Rows()[RowIndex("_color", 2)].value, "0x00FF00FF");
}
