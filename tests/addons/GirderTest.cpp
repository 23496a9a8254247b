// Girder: a view's frame shown as Top, Left, Width and Height in place of its
// "_frame" row, and each number written back into the real frame.
#include <Girder.h>

#include <CProperty.h>
#include <PropertyEditor.h>
#include <PropertyEnumerator.h>

#include <Button.h>
#include <Message.h>
#include <Window.h>

#include "support/FieldNames.h"
#include "support/PrintGeometry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The inspector's archive copy of a button with that frame.
BMessage
Inspected(BRect frame)
{
	BButton button(frame, "bOK", "OK", NULL);
	BMessage archive;
	button.Archive(&archive, false);
	PropertyEnumerator::Scan(&button, &archive);
	return archive;
}


// The frame a fresh archive of the button holds after an edit of one row.
BRect
Edited(BRect frame, const char* row, const char* text)
{
	BButton button(frame, "bOK", "OK", NULL);
	BMessage archive;
	button.Archive(&archive, true);
	CPropertyEditor* editor = CPropertyEditor::Find(&button, row, B_INT32_TYPE);
	EXPECT_EQ(editor, framePropertyEditor) << row;
	CProperty property(NULL, &button, row, 0, B_INT32_TYPE);
	editor->SetAsString(&archive, &property, text);
	BRect written;
	archive.FindRect("_frame", &written);
	return written;
}

}


TEST(Girder, TheFrameIsShownAsFourTruncatedNumbersInPlaceOfItsRow)
{
	struct Case {
		BRect frame;
		int32 top, left, width, height;
	} cases[] = {
		{BRect(10, 20, 110, 44), 20, 10, 100, 24},
		// The differences are taken before they are truncated.
		{BRect(10.7, 20.2, 50.9, 30.0), 20, 10, 40, 9},
		{BRect(-10.5, -3.9, 5, 0), -3, -10, 15, 3},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(testing::PrintToString(c.frame));
		const BMessage archive = Inspected(c.frame);
		EXPECT_FALSE(archive.HasRect("_frame"));
		EXPECT_EQ(archive.GetInt32("Top", -1), c.top);
		EXPECT_EQ(archive.GetInt32("Left", -1), c.left);
		EXPECT_EQ(archive.GetInt32("Width", -1), c.width);
		EXPECT_EQ(archive.GetInt32("Height", -1), c.height);
	}

	// After the view's own fields, in this order.
	std::vector<std::string> names = testsupport::FieldNames(Inspected(BRect(10, 20, 110, 44)));
	ASSERT_GE(names.size(), 4u);
	EXPECT_EQ(std::vector<std::string>(names.end() - 4, names.end()),
		(std::vector<std::string>{"Top", "Left", "Width", "Height"}));
}


TEST(Girder, EachNumberIsWrittenIntoTheRealFrame)
{
	const BRect frame(10, 20, 110, 44);
	struct Case {
		const char* row;
		const char* text;
		BRect written;
	} cases[] = {
		// Top and Left move the view and keep its size.
		{"Top", "50", BRect(10, 50, 110, 74)},
		{"Left", "0", BRect(0, 20, 100, 44)},
		// Width and Height keep its left and top edges.
		{"Width", "30", BRect(10, 20, 40, 44)},
		{"Height", "5", BRect(10, 20, 110, 25)},
		// Written as given, whatever the size or place.
		{"Width", "-5", BRect(10, 20, 5, 44)},
		{"Top", " -7", BRect(10, -7, 110, 17)},
		{"Left", "12abc", BRect(12, 20, 112, 44)},
		// No number: the frame stays.
		{"Height", "abc", frame},
		{"Height", "", frame},
	};
	for (const Case& c : cases)
		EXPECT_EQ(Edited(frame, c.row, c.text), c.written) << c.row << " '" << c.text << "'";

	// Fractions of the other edges are kept.
	EXPECT_EQ(Edited(BRect(10.5, 20.25, 50.75, 30.5), "Top", "5"), BRect(10.5, 5, 50.75, 15.25));
}


TEST(Girder, TheWindowAndOtherRowsAreLeftToTheLibrary)
{
	BWindow* window = new BWindow(BRect(100, 100, 300, 200), "Form", B_TITLED_WINDOW, 0);
	BMessage archive;
	window->Archive(&archive, false);
	PropertyEnumerator::Scan(window, &archive);
	EXPECT_TRUE(archive.HasRect("_frame"));
	EXPECT_FALSE(archive.HasInt32("Top"));
	EXPECT_NE(CPropertyEditor::Find(window, "Top", B_INT32_TYPE), framePropertyEditor);
	window->Quit();

	BButton button(BRect(10, 20, 110, 44), "bOK", "OK", NULL);
	EXPECT_EQ(CPropertyEditor::Find(&button, "Width", B_INT32_TYPE), framePropertyEditor);
	EXPECT_NE(CPropertyEditor::Find(&button, "width", B_INT32_TYPE), framePropertyEditor);
	EXPECT_NE(CPropertyEditor::Find(&button, "Width", B_INT16_TYPE), framePropertyEditor);
	EXPECT_NE(CPropertyEditor::Find(NULL, "Width", B_INT32_TYPE), framePropertyEditor);

	// An archive without a frame gets no rows, and an edit writes nothing.
	BMessage frameless;
	frameless.AddString("class", "BButton");
	framePropertyEnumerator->EnumerateProperties(&button, &frameless);
	EXPECT_FALSE(frameless.HasInt32("Top"));
	CProperty property(NULL, &button, "Top", 0, B_INT32_TYPE);
	framePropertyEditor->SetAsString(&frameless, &property, "5");
	EXPECT_FALSE(frameless.HasRect("_frame"));
}
