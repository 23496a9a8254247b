// The colour editor: which rows it takes, their text, and the swatch it draws in
// front of the text.
#include <CViewTintwork.h>

#include <CProperty.h>

#include <Autolock.h>
#include <Bitmap.h>
#include <Message.h>
#include <Slider.h>
#include <View.h>
#include <Window.h>
#include <VirtualInput.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace input = vorlane::testing;

namespace {

const rgb_color kBlack = {0, 0, 0, 255};
const rgb_color kWhite = {255, 255, 255, 255};


// The editor the add-on registered, as the inspector finds it.
CPropertyEditor*
Found(BArchivable* target, const char* name)
{
	return CPropertyEditor::Find(target, name, B_INT32_TYPE);
}


BMessage
Colours()
{
	BMessage archive;
	archive.AddInt32("_color", 0x000000FF);
	archive.AddInt32("_color", static_cast<int32>(0xFFFFFFFF));
	archive.AddInt32("_color", 0x336699CC);
	archive.AddString("_bcolor", "not a number");
	return archive;
}


std::string
TextOf(BMessage* archive, const char* name, int32 index)
{
	CProperty row(NULL, NULL, name, index, B_INT32_TYPE);
	char text[64];
	CViewTintwork().GetAsString(archive, &row, text, sizeof(text));
	return text;
}


// A row of the inspector, drawn by the editor as the inspector draws it: the pen
// at the start of the value column, on the baseline.
class RowView : public BView {
public:
	RowView(BMessage archive, int32 index)
		:
		BView(BRect(0, 0, 199, 15), "row", B_FOLLOW_NONE, B_WILL_DRAW),
		archive(archive),
		index(index)
	{
	}

	void Draw(BRect) override
	{
		CProperty row(Window(), this, "_color", index, B_INT32_TYPE);
		MovePenTo(0, 12);
		CViewTintwork().Draw(&archive, &row, this, Bounds(), true);
	}

	BMessage archive;
	int32 index;
};

}


TEST(CViewTintwork, TakesTheColoursOfViewsAndNothingElse)
{
	BView view(BRect(0, 0, 9, 9), "view", B_FOLLOW_NONE, 0);
	BSlider slider(BRect(0, 0, 99, 30), "slider", "Alpha", NULL, 0, 255);
	BWindow* window = new BWindow(BRect(10, 10, 100, 100), "Form", B_TITLED_WINDOW, 0);
	BBitmap bitmap(BRect(0, 0, 3, 3), B_RGBA32);
	const struct {
		BArchivable* target;
		const char* name;
		bool taken;
	} cases[] = {
		{&view, "_color", true},
		{&slider, "_color", true},
		{&slider, "_bcolor", true},
		{&view, "_bcolor", true},
		{&slider, "_fcolor", false},
		{&view, "_colors", false},
		{&view, "_name", false},
		{window, "_color", false},
		{&bitmap, "_color", false},
		{NULL, "_color", false},
	};
	for (const auto& test : cases) {
		SCOPED_TRACE(test.name);
		CPropertyEditor* found = Found(test.target, test.name);
		ASSERT_NE(found, nullptr);
		EXPECT_EQ(std::string(found->ClassName()) == "CViewTintwork", test.taken);
		EXPECT_EQ(CViewTintwork().CanHandle(test.target, test.name, B_STRING_TYPE), test.taken)
			<< "whatever the type";
	}
	window->Lock();
	window->Quit();
}


TEST(CViewTintwork, ShowsTheValueInEightHexadecimalDigitsOrError)
{
	BMessage archive = Colours();
	EXPECT_EQ(TextOf(&archive, "_color", 0), "0x000000FF");
	EXPECT_EQ(TextOf(&archive, "_color", 1), "0xFFFFFFFF");
	EXPECT_EQ(TextOf(&archive, "_color", 2), "0x336699CC");
	EXPECT_EQ(TextOf(&archive, "_color", 3), "error");
	EXPECT_EQ(TextOf(&archive, "_bcolor", 0), "error");
	EXPECT_EQ(TextOf(&archive, "_missing", 0), "error");

	// Typed text is read as an integer's: hexadecimal after "0x".
	CProperty row(NULL, NULL, "_color", 0, B_INT32_TYPE);
	CViewTintwork().SetAsString(&archive, &row, "0x0FF8000FF");
	EXPECT_EQ(archive.GetInt32("_color", 0), static_cast<int32>(0xFF8000FF));
}


TEST(CViewTintwork, DrawsASwatchOutlinedInBlackBeforeTheText)
{
	const rgb_color grey = make_color(128, 128, 128);
	// The row of the colour at index, as the display shows it.
	auto shownRow = [grey](int32 index) {
		BWindow* window = new BWindow(BRect(100, 100, 299, 115), "Row", B_TITLED_WINDOW, 0);
		RowView* row = new RowView(Colours(), index);
		row->SetViewColor(grey);
		window->AddChild(row);
		window->Show();
		EXPECT_TRUE(input::WaitIdle());
		input::Capture shown = input::Capture::OfWindow(window);
		window->Lock();
		window->Quit();
		return shown;
	};

	const struct {
		const char* name;
		int32 index;
		rgb_color inside;
	} cases[] = {
		{"black", 0, kBlack},
		{"white", 1, kWhite},
	};
	for (const auto& test : cases) {
		SCOPED_TRACE(test.name);
		const input::Capture shown = shownRow(test.index);
		// The swatch is (2, 2)-(18, 13) of the row.
		for (BPoint corner : {BPoint(2, 2), BPoint(18, 2), BPoint(2, 13), BPoint(18, 13)})
			EXPECT_EQ(shown.At(corner.x, corner.y), kBlack) << corner.x << "," << corner.y;
		EXPECT_EQ(shown.At(10, 7), test.inside);
		EXPECT_EQ(shown.At(20, 7), grey) << "a gap before the text";
		int32 text = 0;
		for (int32 x = 22; x < 120; x++) {
			for (int32 y = 0; y < 16; y++)
				text += shown.At(x, y) != grey;
		}
		EXPECT_GT(text, 0) << "the text follows 22 pixels to the right";
	}

	// A value that cannot be read has no swatch: its text "error" starts at once.
	const input::Capture shown = shownRow(3);
	EXPECT_EQ(shown.At(2, 2), grey);
	EXPECT_EQ(shown.At(18, 13), grey) << "no outline";
}
