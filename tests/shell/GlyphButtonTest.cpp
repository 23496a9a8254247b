// The glyph button draws its borrowed bitmap at (4, 4) over the button's face,
// blending by the bitmap's alpha, and never deletes it.
#include <GlyphButton.h>

#include <gtest/gtest.h>

#include <Bitmap.h>
#include <TranslationUtils.h>
#include <VirtualInput.h>
#include <Window.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const rgb_color kRed = {255, 0, 0, 255};


// 22 x 22 opaque red, with a transparent top-left pixel.
std::unique_ptr<BBitmap>
RedGlyph()
{
	auto glyph = std::make_unique<BBitmap>(BRect(0, 0, 21, 21), B_RGBA32);
	uint8* bits = static_cast<uint8*>(glyph->Bits());
	for (int32 y = 0; y < 22; y++) {
		for (int32 x = 0; x < 22; x++) {
			uint8* pixel = bits + y * glyph->BytesPerRow() + x * 4;
			pixel[0] = 0;
			pixel[1] = 0;
			pixel[2] = 255;
			pixel[3] = (x == 0 && y == 0) ? 0 : 255;
		}
	}
	return glyph;
}


rgb_color
PixelAt(const BBitmap& bitmap, int32 x, int32 y)
{
	const uint8* pixel = static_cast<const uint8*>(bitmap.Bits()) + y * bitmap.BytesPerRow()
		+ x * 4;
	return rgb_color{pixel[2], pixel[1], pixel[0], pixel[3]};
}


bool
IsRed(rgb_color color)
{
	return color.red == kRed.red && color.green == kRed.green && color.blue == kRed.blue;
}


// What the window shows now, read back from a snapshot.
std::unique_ptr<BBitmap>
Snapshot(BWindow* window)
{
	EXPECT_TRUE(vorlane::testing::WaitIdle());
	const fs::path path = fs::temp_directory_path()
		/ ("vorlane-glyph-" + std::to_string(getpid()) + ".png");
	EXPECT_EQ(vorlane::testing::SnapshotWindow(window, path.c_str()), B_OK);
	std::unique_ptr<BBitmap> shot(BTranslationUtils::GetBitmapFile(path.c_str()));
	fs::remove(path);
	return shot;
}

}


TEST(GlyphButton, DrawsItsGlyphAndLeavesItWithItsOwner)
{
	std::unique_ptr<BBitmap> glyph = RedGlyph();
	BWindow* window = new BWindow(BRect(100, 100, 199, 199), "glyph", B_TITLED_WINDOW, 0);
	GlyphButton* button = new GlyphButton(BRect(10, 10, 49, 49), "glyph", glyph.get(),
		new BMessage('glph'), B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW | B_NAVIGABLE);
	EXPECT_STREQ(button->Label(), " ");
	EXPECT_EQ(button->GetGlyph(), glyph.get());
	window->AddChild(button);
	window->Show();

	std::unique_ptr<BBitmap> shown = Snapshot(window);
	ASSERT_NE(shown, nullptr);
	// The glyph's left top is at (4, 4) in the button: (14, 14) in the window.
	EXPECT_TRUE(IsRed(PixelAt(*shown, 15, 15)));
	EXPECT_TRUE(IsRed(PixelAt(*shown, 35, 35)));
	EXPECT_FALSE(IsRed(PixelAt(*shown, 14, 14)));
	EXPECT_FALSE(IsRed(PixelAt(*shown, 13, 15)));
	EXPECT_FALSE(IsRed(PixelAt(*shown, 36, 36)));

	window->Lock();
	button->SetGlyph(nullptr);
	EXPECT_EQ(button->GetGlyph(), nullptr);
	window->Unlock();
	shown = Snapshot(window);
	ASSERT_NE(shown, nullptr);
	EXPECT_FALSE(IsRed(PixelAt(*shown, 15, 15)));

	window->Lock();
	button->SetGlyph(glyph.get());
	button->RemoveSelf();
	delete button;
	window->Quit();
	// Still the caller's, and whole.
	EXPECT_TRUE(glyph->IsValid());
	EXPECT_TRUE(IsRed(PixelAt(*glyph, 5, 5)));
}
