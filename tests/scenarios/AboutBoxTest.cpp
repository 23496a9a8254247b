// Help > About with the PicturePane add-on loaded as the designer loads it: the
// box opens modal and centred with the product's picture in its frame, and OK,
// Enter and its close box each close it.
#include "scenarios/DesignerHarness.h"

#include "AddOns.h"

#include <About.h>

#include <Bitmap.h>
#include <Box.h>
#include <DataIO.h>
#include <MenuBar.h>
#include <Menu.h>
#include <MenuItem.h>
#include <Screen.h>
#include <StringView.h>
#include <TranslationUtils.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

extern BMessage AboutArch;

namespace {

namespace input = vorlane::testing;

const char kAboutTitle[] = "About Vorlane";


// The picture the About form carries, read from its archive.
std::unique_ptr<BBitmap>
FormPicture()
{
	BMessage box;
	BMessage picture;
	BMessage bitmap;
	const void* data = NULL;
	ssize_t size = 0;
	if (AboutArch.FindMessage("_views", 1, &box) != B_OK
		|| box.FindMessage("_views", 0, &picture) != B_OK
		|| picture.FindMessage("bitmap", &bitmap) != B_OK
		|| bitmap.FindData("data", B_RAW_TYPE, &data, &size) != B_OK)
		return nullptr;
	BMemoryIO source(data, size);
	return std::unique_ptr<BBitmap>(BTranslationUtils::GetBitmap(&source));
}


class AboutBox : public scenario::DesignerTest {
protected:
	static void SetUpTestSuite()
	{
		// As the host does, before it builds the toolbar.
		LoadAddOns(VORLANE_BUILD_ADDON_DIR);
		DesignerTest::SetUpTestSuite();
	}

	BPoint Centre(BView* view, BRect frame)
	{
		BAutolock lock(view->Window());
		return view->ConvertToScreen(BPoint(floorf((frame.left + frame.right) / 2),
			floorf((frame.top + frame.bottom) / 2)));
	}

	// Help > About, clicked in the toolbar's menu bar.
	About* OpenAbout()
	{
		BMenuBar* bar = toolbar.load()->MenuBar();
		BMenu* help;
		BRect title;
		{
			BAutolock lock(toolbar);
			// The last menu.
			const int32 last = bar->CountItems() - 1;
			help = bar->SubmenuAt(last);
			title = bar->ItemAt(last)->Frame();
		}
		ClickAt(Centre(bar, title));
		EXPECT_NE(help->Window(), nullptr) << "the Help menu is open";
		if (help->Window() == nullptr)
			return nullptr;
		BRect item;
		{
			BAutolock lock(help->Window());
			item = help->ItemAt(0)->Frame();
		}
		ClickAt(Centre(help, item));
		About* about = dynamic_cast<About*>(input::FindWindow(kAboutTitle));
		EXPECT_NE(about, nullptr) << "an About box is shown";
		return about;
	}

	BPoint OKButton(About* about)
	{
		BAutolock lock(about);
		return about->bOK->ConvertToScreen(BPoint(30, 10));
	}

	// Waits until the box that the messenger was made for, before it was asked to
	// close, has quit.
	bool Closed(const BMessenger& box)
	{
		EXPECT_TRUE(input::WaitIdle());
		return !box.IsValid() && input::FindWindow(kAboutTitle) == nullptr;
	}
};

}


TEST_F(AboutBox, HelpAboutOpensTheBoxModalAndCentredWithThePicture)
{
	About* about = OpenAbout();
	ASSERT_NE(about, nullptr);
	BRect frame;
	BRect picture;
	{
		BAutolock lock(about);
		EXPECT_FALSE(about->IsHidden());
		EXPECT_EQ(about->Feel(), B_MODAL_APP_WINDOW_FEEL);
		EXPECT_EQ(about->DefaultButton(), about->bOK);
		frame = about->Frame();
		EXPECT_EQ(std::string(about->messageText->Text()).rfind("Vorlane v0.1a Beta 7", 0), 0u)
			<< about->messageText->Text();
		ASSERT_NE(about->picture, nullptr) << "the add-on's class builds the picture";
		EXPECT_EQ(about->picture->Parent(), about->box);
		picture = about->picture->ConvertToParent(about->picture->Bounds());
		picture = about->box->ConvertToParent(picture);
	}
	const BRect screen = BScreen().Frame();
	EXPECT_EQ(frame.left, (screen.IntegerWidth() - frame.IntegerWidth()) / 2);
	EXPECT_EQ(frame.top, (screen.IntegerHeight() - frame.IntegerHeight()) / 2);

	// The window shows the form's picture at the picture view's top-left corner.
	std::unique_ptr<BBitmap> expected = FormPicture();
	ASSERT_NE(expected, nullptr);
	ASSERT_EQ(expected->Bounds(), BRect(0, 0, 319, 239));
	const input::Capture shown = input::Capture::OfWindow(about);
	const uint8* bits = static_cast<const uint8*>(expected->Bits());
	int32 differing = 0;
	for (int32 y = 0; y < 240; y++) {
		for (int32 x = 0; x < 320; x++) {
			const uint8* pixel = bits + y * expected->BytesPerRow() + x * 4;
			const rgb_color color = shown.At(picture.left + x, picture.top + y);
			differing += color.blue != pixel[0] || color.green != pixel[1]
				|| color.red != pixel[2];
		}
	}
	EXPECT_EQ(differing, 0) << "pixels of the picture that the window does not show";
	EXPECT_EQ(input::SnapshotScreen(VORLANE_SNAPSHOT_DIR "/about_box_screen.png"), B_OK);

	// Modal to the application: a click on the palette changes nothing.
	ClickAt(CentreOnScreen(PaletteButton("Button.ini")));
	EXPECT_EQ(toolbar.load()->CurrentComponent(), nullptr);

	const BMessenger box(about);
	ClickAt(OKButton(about));
	EXPECT_TRUE(Closed(box));
}


TEST_F(AboutBox, OKEnterAndTheCloseBoxEachCloseIt)
{
	const struct {
		const char* name;
		std::function<void(About*)> close;
	} closers[] = {
		{"OK", [this](About* about) { ClickAt(OKButton(about)); }},
		{"Enter", [this](About*) { Key("Enter"); }},
		{"close box", [this](About* about) { ClickCloseBox(about); }},
	};
	for (const auto& closer : closers) {
		SCOPED_TRACE(closer.name);
		About* about = OpenAbout();
		ASSERT_NE(about, nullptr);
		const BMessenger box(about);
		closer.close(about);
		EXPECT_TRUE(Closed(box));
	}
}
