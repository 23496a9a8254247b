// The picture view: its archive carries the picture as a PNG stream and gives it
// back equal, pictures no translator reads give a view without one, and it draws
// the picture at its corner or, empty, a dotted outline.
#include "PictureMaker.h"

#include <PicturePane.h>

#include <Archivable.h>
#include <Autolock.h>
#include <Bitmap.h>
#include <Message.h>
#include <Window.h>
#include <VirtualInput.h>

#include "support/PrintGeometry.h"
#include "support/TestPictures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace input = vorlane::testing;
using testsupport::Patterned;
using testsupport::SamePixels;

namespace {

// Two sides of the view are tested. The archive tests need no window: they archive a pane, in some
// cases alter the "bitmap" message inside, rebuild a pane from the result and look at its picture.
// The drawing tests put a pane in a shown window, wait until it is idle and compare captured
// pixels with the expected colours. Throughout, a bitmap given to SetBitmap becomes the pane's, so
// the tests do not delete it and keep a separate copy where they need the pixels later.
const rgb_color kRed = {255, 0, 0, 255};
const rgb_color kBlack = {0, 0, 0, 255};
const rgb_color kWhite = {255, 255, 255, 255};


std::unique_ptr<PicturePane>
Rebuilt(BMessage* archive)
{
	// A failed build or an object of another class both end as a null pointer, which the callers
	// check before use.
	return std::unique_ptr<PicturePane>(dynamic_cast<PicturePane*>(instantiate_object(archive)));
}


// A picture view's archive whose "bitmap" holds the given "data".
BMessage
ArchiveWithData(const void* data, size_t size, type_code type = B_RAW_TYPE)
{
	BMessage archive;
	// Starting from a real pane's archive keeps the name and frame valid, so only the picture data
	// varies. Even an empty pane writes a "bitmap" message, which ReplaceMessage needs to find.
	PicturePane(BRect(0, 0, 49, 39), "pane", B_FOLLOW_NONE, B_WILL_DRAW).Archive(&archive);
	BMessage bitmap;
	bitmap.AddData("data", type, data, size);
	archive.ReplaceMessage("bitmap", &bitmap);
	return archive;
}


// A shown window holding only the view, drawn.
class ShownPane : public testing::Test {
protected:
	void Show(PicturePane* pane)
	{
		fPane = pane;
		fWindow = new BWindow(BRect(100, 100, 199, 179), "Pane", B_TITLED_WINDOW_LOOK,
			B_NORMAL_WINDOW_FEEL, 0);
		fWindow->AddChild(pane);
		fWindow->Show();
		ASSERT_TRUE(input::WaitIdle());
	}

	void TearDown() override
	{
		// The window is null if a test stopped before Show made one. Quit deletes the window with
		// its child, so the pane is not deleted here.
		if (fWindow != nullptr && fWindow->Lock())
			fWindow->Quit();
	}

	rgb_color Shown(int32 x, int32 y)
	{
		// Captures are in window coordinates, so the pane's corner is added: for a pane at (10,
		// 10), Shown(39, 29) reads the pixel at (49, 39).
		const BPoint corner = fPane->Frame().LeftTop();
		return input::Capture::OfWindow(fWindow).At(corner.x + x, corner.y + y);
	}

	BWindow* fWindow = nullptr;
	PicturePane* fPane = nullptr;
};

}


TEST(PicturePaneArchive, AnEmptyViewArchivesABitmapMessageWithoutData)
{
	PicturePane pane(BRect(5, 6, 54, 45), "pane", B_FOLLOW_ALL, B_WILL_DRAW);
	EXPECT_EQ(pane.GetBitmap(), nullptr);
	BMessage archive;
	ASSERT_EQ(pane.Archive(&archive), B_OK);
	const char* className = NULL;
	ASSERT_EQ(archive.FindString("class", &className), B_OK);
	EXPECT_STREQ(className, "PicturePane");
	BMessage bitmap;
	ASSERT_EQ(archive.FindMessage("bitmap", &bitmap), B_OK);
	EXPECT_EQ(bitmap.what, 0u);
	EXPECT_TRUE(bitmap.IsEmpty());

	std::unique_ptr<PicturePane> rebuilt = Rebuilt(&archive);
	ASSERT_NE(rebuilt, nullptr);
	EXPECT_EQ(rebuilt->GetBitmap(), nullptr);
	EXPECT_EQ(rebuilt->Frame(), BRect(5, 6, 54, 45));
}


TEST(PicturePaneArchive, APictureComesBackEqualThroughPngAndTheFirstViewKeepsItsOwn)
{
	PicturePane pane(BRect(0, 0, 49, 39), "pane", B_FOLLOW_NONE, B_WILL_DRAW);
	std::unique_ptr<BBitmap> original = Patterned(19, 11);
	// The pane gets a copy because it will delete what it is given, while the original is still
	// needed for the comparisons.
	BBitmap* own = new BBitmap(original.get());
	pane.SetBitmap(own);
	EXPECT_EQ(pane.GetBitmap(), own);

	BMessage archive;
	ASSERT_EQ(pane.Archive(&archive), B_OK);
	BMessage bitmap;
	ASSERT_EQ(archive.FindMessage("bitmap", &bitmap), B_OK);
	type_code type = 0;
	int32 count = 0;
	ASSERT_EQ(bitmap.GetInfo("data", &type, &count), B_OK);
	EXPECT_EQ(type, (type_code)B_RAW_TYPE);
	EXPECT_EQ(count, 1);
	const void* data = NULL;
	ssize_t size = 0;
	ASSERT_EQ(bitmap.FindData("data", B_RAW_TYPE, &data, &size), B_OK);
	// Makes sure that the eight signature bytes compared next are there to read.
	ASSERT_GT(size, 8);
	EXPECT_EQ(memcmp(data, "\x89PNG\r\n\x1A\n", 8), 0);

	std::unique_ptr<PicturePane> rebuilt = Rebuilt(&archive);
	ASSERT_NE(rebuilt, nullptr);
	ASSERT_NE(rebuilt->GetBitmap(), nullptr);
	// Each pane must have a bitmap of its own, or both would delete the same one.
	EXPECT_NE(rebuilt->GetBitmap(), own);
	EXPECT_TRUE(SamePixels(rebuilt->GetBitmap(), original.get()));
	EXPECT_EQ(pane.GetBitmap(), own);
	EXPECT_TRUE(SamePixels(own, original.get()));
}


// PNG is only the hint: any picture a translator reads loads; anything else
// leaves the view without a picture and its other fields as archived.
TEST(PicturePaneArchive, DataOfAnyReadableFormatLoadsAndAnythingElseGivesNoPicture)
{
	JpegPicture jpegPicture = {8, 6, false, false, false,
		[](int x, int y, int channel) { return (uint16)(channel == 0 ? x * 30 : y * 40); }};
	const Bytes jpeg = make_jpeg(jpegPicture);
	BMessage archive = ArchiveWithData(jpeg.data(), jpeg.size());
	std::unique_ptr<PicturePane> fromJpeg = Rebuilt(&archive);
	ASSERT_NE(fromJpeg, nullptr);
	ASSERT_NE(fromJpeg->GetBitmap(), nullptr);
	EXPECT_EQ(fromJpeg->GetBitmap()->Bounds(), BRect(0, 0, 7, 5));

	PicturePane source(BRect(0, 0, 9, 9), "source", B_FOLLOW_NONE, 0);
	source.SetBitmap(Patterned(6, 4).release());
	BMessage sourceArchive;
	ASSERT_EQ(source.Archive(&sourceArchive), B_OK);
	BMessage sourceBitmap;
	ASSERT_EQ(sourceArchive.FindMessage("bitmap", &sourceBitmap), B_OK);
	// Points into sourceBitmap, which has to stay alive and unchanged until the last archive has
	// been made from it.
	const void* png = NULL;
	ssize_t pngSize = 0;
	ASSERT_EQ(sourceBitmap.FindData("data", B_RAW_TYPE, &png, &pngSize), B_OK);
	std::string damaged(static_cast<const char*>(png), pngSize);
	// XOR with a value other than zero is sure to change the byte. The damage is done to a copy,
	// as later cases need the PNG whole.
	damaged[damaged.size() / 2] ^= 0x55;
	const char text[] = "not a picture";

	const struct {
		const char* name;
		BMessage archive;
	} unreadable[] = {
		{"a cut PNG", ArchiveWithData(png, pngSize / 2)},
		{"a damaged PNG", ArchiveWithData(damaged.data(), damaged.size())},
		{"words", ArchiveWithData(text, sizeof(text))},
		{"no bytes", ArchiveWithData(NULL, 0)},
		{"PNG bytes of another type", ArchiveWithData(png, pngSize, B_STRING_TYPE)},
	};
	for (const auto& test : unreadable) {
		SCOPED_TRACE(test.name);
		// The table is const while Rebuilt takes a pointer it may write through, so each case is
		// rebuilt from a copy.
		BMessage copy = test.archive;
		std::unique_ptr<PicturePane> rebuilt = Rebuilt(&copy);
		ASSERT_NE(rebuilt, nullptr);
		EXPECT_EQ(rebuilt->GetBitmap(), nullptr);
		EXPECT_STREQ(rebuilt->Name(), "pane");
		EXPECT_EQ(rebuilt->Frame(), BRect(0, 0, 49, 39));
	}

	// The PNG is good here, but the whole "bitmap" field is then removed, unlike the cases above,
	// which keep the message with unusable data.
	BMessage withoutBitmap = ArchiveWithData(png, pngSize);
	withoutBitmap.RemoveName("bitmap");
	std::unique_ptr<PicturePane> bare = Rebuilt(&withoutBitmap);
	ASSERT_NE(bare, nullptr);
	EXPECT_EQ(bare->GetBitmap(), nullptr);
}


TEST(PicturePaneArchive, OnlyAPicturePaneArchiveBuildsOne)
{
	BMessage archive;
	PicturePane(BRect(0, 0, 9, 9), "pane", B_FOLLOW_NONE, 0).Archive(&archive);
	archive.ReplaceString("class", "BView");
	// Called directly, because instantiate_object would go by the class name and turn to BView
	// instead.
	EXPECT_EQ(PicturePane::Instantiate(&archive), nullptr);
}


TEST_F(ShownPane, AnEmptyViewDrawsADottedOutlineInItsHighAndLowColours)
{
	Show(new PicturePane(BRect(10, 10, 49, 39), "pane", B_FOLLOW_NONE, B_WILL_DRAW));
	// On the top and bottom edges, allowing just these two colours and requiring neighbours to
	// differ leaves only a strict alternation. The side edges are checked for the difference
	// alone.
	auto blackOrWhite = [](rgb_color color) { return color == kBlack || color == kWhite; };
	// Black and white in turn along every edge, and nothing drawn inside.
	for (int32 x = 0; x < 40; x++) {
		SCOPED_TRACE(x);
		EXPECT_TRUE(blackOrWhite(Shown(x, 0)));
		EXPECT_TRUE(blackOrWhite(Shown(x, 29)));
		if (x > 0) {
			EXPECT_NE(Shown(x, 0), Shown(x - 1, 0));
			EXPECT_NE(Shown(x, 29), Shown(x - 1, 29));
		}
	}
	for (int32 y = 1; y < 30; y++) {
		SCOPED_TRACE(y);
		EXPECT_NE(Shown(0, y), Shown(0, y - 1));
		EXPECT_NE(Shown(39, y), Shown(39, y - 1));
		// Row 29 is the bottom edge and belongs to the outline, so the inside ends at 28.
		if (y < 29) {
			EXPECT_EQ(Shown(20, y), kWhite);
		}
	}
}


TEST_F(ShownPane, APictureIsDrawnUnscaledAtTheCornerAndSetBitmapRedraws)
{
	Show(new PicturePane(BRect(10, 10, 49, 39), "pane", B_FOLLOW_NONE, B_WILL_DRAW));
	std::unique_ptr<BBitmap> picture = Patterned(12, 9, true);
	fPane->SetBitmap(new BBitmap(picture.get()));
	ASSERT_TRUE(input::WaitIdle());
	const uint8* bits = static_cast<const uint8*>(picture->Bits());
	for (int32 y = 0; y < 9; y++) {
		for (int32 x = 0; x < 12; x++) {
			// Rows are stepped by BytesPerRow, which may be more than the 48 bytes that 12 pixels
			// take. A pixel is stored as blue, green, red, alpha, hence the reversed indexes
			// below.
			const uint8* pixel = bits + y * picture->BytesPerRow() + x * 4;
			const rgb_color expected = {pixel[2], pixel[1], pixel[0], 255};
			ASSERT_EQ(Shown(x, y), expected) << x << ", " << y;
		}
	}
	// Column 12 is the first one right of a picture 12 pixels wide.
	EXPECT_EQ(Shown(12, 4), kWhite) << "beside the picture, the view colour";
	EXPECT_EQ(Shown(39, 29), kWhite) << "no outline with a picture";

	BBitmap* red = new BBitmap(BRect(0, 0, 3, 3), B_RGBA32);
	for (int32 i = 0; i < red->BitsLength(); i += 4)
		memcpy(static_cast<uint8*>(red->Bits()) + i, "\x00\x00\xff\xff", 4);
	fPane->SetBitmap(red);
	ASSERT_TRUE(input::WaitIdle());
	EXPECT_EQ(Shown(2, 2), kRed);
	// This point lay inside the 12 by 9 picture and lies outside the 4 by 4 one, so white shows
	// that the old picture was cleared and not just drawn over.
	EXPECT_EQ(Shown(5, 5), kWhite);
	{
		BAutolock lock(fWindow);
		EXPECT_EQ(fPane->GetBitmap(), red);
	}

	fPane->SetBitmap(NULL);
	ASSERT_TRUE(input::WaitIdle());
	EXPECT_NE(Shown(0, 0), Shown(1, 0)) << "the dotted outline is back";
	// Red a moment ago; the inside has to be cleared when the outline returns.
	EXPECT_EQ(Shown(2, 2), kWhite);
}
