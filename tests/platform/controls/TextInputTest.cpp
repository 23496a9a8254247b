// Typing into text controls and text views through the virtual input driver:
// editing keys, selection by keys and mouse, the clipboard, and when a text
// control invokes.
#include <Button.h>
#include <Clipboard.h>
#include <TextControl.h>
#include <TextView.h>

#include "ControlTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

using controltest::ControlTest;
using controltest::kInvoked;
using controltest::kModified;
using controltest::RecordingWindow;
namespace input = vorlane::testing;

namespace {

std::string TextOf(BTextControl* control)
{
	BAutolock lock(control->Window());
	return control->Text();
}

std::pair<int32, int32> SelectionOf(BTextView* view)
{
	BAutolock lock(view->Window());
	int32 start;
	int32 end;
	view->GetSelection(&start, &end);
	return {start, end};
}

BControl* SourceOf(const BMessage& message)
{
	void* source = NULL;
	EXPECT_EQ(B_OK, message.FindPointer("source", &source));
	return static_cast<BControl*>(source);
}

class TextInput : public ControlTest {
protected:
	void SetUp() override
	{
		ControlTest::SetUp();
		fWindow = MakeRecordingWindow();
		fFirst = new BTextControl(BRect(10, 10, 210, 28), "first", "Name:", "",
			new BMessage(kInvoked));
		fSecond = new BTextControl(BRect(10, 40, 210, 58), "second", "Other:", "",
			new BMessage(kInvoked));
		fFirst->SetModificationMessage(new BMessage(kModified));
		fWindow->AddChild(fFirst);
		fWindow->AddChild(fSecond);
	}

	void ClickInto(BTextControl* control)
	{
		const BPoint where = CenterOf(control->TextView());
		input::Click(where.x, where.y);
	}

	RecordingWindow* fWindow = nullptr;
	BTextControl* fFirst = nullptr;
	BTextControl* fSecond = nullptr;
};

}

TEST_F(TextInput, TheEditingKeysOfATextControl)
{
	ShowAndWait(fWindow);
	ClickInto(fFirst);
	input::Type("hello");
	ASSERT_TRUE(input::WaitIdle());
	EXPECT_EQ("hello", TextOf(fFirst));
	EXPECT_EQ(5u, fWindow->Count(kModified));

	struct Step {
		const char* key;
		const char* typed;
		const char* expected;
	};
	const Step steps[] = {
		{"Backspace", "", "hell"},
		{"Left", "", "hell"},
		{"Left", "X", "heXll"},
		{"Home", "<", "<heXll"},
		{"End", ">", "<heXll>"},
		{"Shift+Left", "", "<heXll>"},
		{"Shift+Left", "!", "<heXl!"},
		{"Right", "", "<heXl!"},
		{"Ctrl+A", "new", "new"},
		{"Home", "", "new"},
		{"Delete", "", "ew"},
		{"End", "é", "ewé"},
		{"Backspace", "", "ew"},
		{"Left", "ü", "eüw"},
		{"Left", "", "eüw"},
		{"Delete", "", "ew"},
	};
	for (const Step& step : steps) {
		// Ctrl+A's message comes after the keys already waiting: let it arrive.
		ASSERT_TRUE(input::Key(step.key)) << step.key;
		ASSERT_TRUE(input::WaitIdle());
		input::Type(step.typed);
		ASSERT_TRUE(input::WaitIdle());
		EXPECT_EQ(step.expected, TextOf(fFirst)) << step.key << " then \"" << step.typed << '"';
	}
	// Editing alone never invokes.
	EXPECT_EQ(0u, fWindow->Count(kInvoked));
}

TEST_F(TextInput, ATextControlInvokesOnEnterAndWhenItLosesTheFocusAfterAChange)
{
	ShowAndWait(fWindow);
	ClickInto(fFirst);
	input::Type("x");
	input::Key("Enter");
	ASSERT_TRUE(input::WaitIdle());
	std::vector<BMessage> messages = fWindow->Messages(kInvoked);
	ASSERT_EQ(1u, messages.size());
	EXPECT_EQ(static_cast<BControl*>(fFirst), SourceOf(messages[0]));

	// Tab moves the focus on; nothing changed since Enter, so no invocation.
	input::Key("Tab");
	ASSERT_TRUE(input::WaitIdle());
	{
		BAutolock lock(fWindow);
		EXPECT_TRUE(fSecond->TextView()->IsFocus());
	}
	EXPECT_EQ(1u, fWindow->Count(kInvoked));

	input::Type("y");
	ClickInto(fFirst);
	ASSERT_TRUE(input::WaitIdle());
	messages = fWindow->Messages(kInvoked);
	ASSERT_EQ(2u, messages.size());
	EXPECT_EQ(static_cast<BControl*>(fSecond), SourceOf(messages[1]));
	EXPECT_EQ("y", TextOf(fSecond));

	// Focus that comes and goes without a change invokes nothing; Shift+Tab
	// goes back.
	ClickInto(fSecond);
	input::Key("Shift+Tab");
	ASSERT_TRUE(input::WaitIdle());
	{
		BAutolock lock(fWindow);
		EXPECT_TRUE(fFirst->TextView()->IsFocus());
		// Tabbing in selects the whole text, ready to be replaced.
		int32 start;
		int32 end;
		fFirst->TextView()->GetSelection(&start, &end);
		EXPECT_EQ(0, start);
		EXPECT_EQ(1, end);
	}
	EXPECT_EQ(2u, fWindow->Count(kInvoked));

	// A change made by the program is no change of the user's.
	{
		BAutolock lock(fWindow);
		fFirst->SetText("set by code");
	}
	ClickInto(fSecond);
	ASSERT_TRUE(input::WaitIdle());
	EXPECT_EQ(2u, fWindow->Count(kInvoked));
}

TEST_F(TextInput, ClicksOnTheFieldLandOnItsInnerView)
{
	ShowAndWait(fWindow);
	BAutolock lock(fWindow);
	const BPoint where = fWindow->ConvertFromScreen(CenterOf(fFirst->TextView()));
	BView* hit = fWindow->FindView(where);
	ASSERT_NE(nullptr, hit);
	EXPECT_STREQ("_input_", hit->Name());
	EXPECT_EQ(fFirst, hit->Parent());
}

TEST_F(TextInput, CopyCutAndPasteWithinTheApplication)
{
	{
		BAutolock lock(fWindow);
		fFirst->SetText("copy me");
		fSecond->SetText("zzz");
	}
	ShowAndWait(fWindow);
	ClickInto(fFirst);
	Shortcut("Ctrl+A");
	Shortcut("Ctrl+C");
	ClickInto(fSecond);
	Shortcut("Ctrl+A");
	Shortcut("Ctrl+V");
	ASSERT_TRUE(input::WaitIdle());
	EXPECT_EQ("copy me", TextOf(fSecond));
	// The text is the application clipboard's, as plain text; its data is
	// there only for the one who holds its lock.
	EXPECT_EQ(be_clipboard->Data(), nullptr);
	ASSERT_TRUE(be_clipboard->Lock());
	const void* text = nullptr;
	ssize_t size = 0;
	ASSERT_EQ(be_clipboard->Data()->FindData("text/plain", B_MIME_TYPE, &text, &size), B_OK);
	EXPECT_EQ(std::string(static_cast<const char*>(text), size), "copy me");
	be_clipboard->Unlock();

	ClickInto(fFirst);
	Shortcut("Ctrl+A");
	Shortcut("Ctrl+X");
	ClickInto(fSecond);
	input::Key("End");
	Shortcut("Ctrl+V");
	ASSERT_TRUE(input::WaitIdle());
	EXPECT_EQ("", TextOf(fFirst));
	EXPECT_EQ("copy mecopy me", TextOf(fSecond));
}

TEST_F(TextInput, TheMouseAndTheArrowsSelectInATextView)
{
	BTextView* view = new BTextView(BRect(10, 70, 200, 170), "view", BRect(2, 2, 180, 98),
		B_FOLLOW_NONE, B_WILL_DRAW | B_NAVIGABLE);
	view->SetText("alpha beta gamma\nsecond line");
	fWindow->AddChild(view);
	ShowAndWait(fWindow);
	float height;
	BPoint start;
	BPoint fifth;
	BPoint beta;
	{
		BAutolock lock(fWindow);
		height = view->LineHeight();
		start = view->ConvertToScreen(view->PointAt(0) + BPoint(1, height / 2));
		fifth = view->ConvertToScreen(view->PointAt(5) + BPoint(0, height / 2));
		beta = view->ConvertToScreen(view->PointAt(7) + BPoint(0, height / 2));
	}

	input::MouseTo(start);
	input::Press();
	input::MouseSteps(fifth, 4);
	input::Release();
	ASSERT_TRUE(input::WaitIdle());
	EXPECT_EQ(std::make_pair(0, 5), SelectionOf(view));

	input::DoubleClick(beta.x, beta.y);
	ASSERT_TRUE(input::WaitIdle());
	EXPECT_EQ(std::make_pair(6, 10), SelectionOf(view));

	input::Key("Shift+Right");
	input::Key("Shift+Right");
	ASSERT_TRUE(input::WaitIdle());
	EXPECT_EQ(std::make_pair(6, 12), SelectionOf(view));

	// Down keeps the column into the next line; Enter starts a new one.
	input::Key("Home");
	input::Key("Down");
	ASSERT_TRUE(input::WaitIdle());
	EXPECT_EQ(std::make_pair(17, 17), SelectionOf(view));
	input::Key("Up");
	input::Key("End");
	input::Key("Enter");
	input::Type("x");
	ASSERT_TRUE(input::WaitIdle());
	{
		BAutolock lock(fWindow);
		EXPECT_STREQ("alpha beta gamma\nx\nsecond line", view->Text());
		EXPECT_EQ(3, view->CountLines());
	}
}

TEST_F(TextInput, CaretAndSelectionFollowTheCharactersOfEveryScript)
{
	BTextView* view = new BTextView(BRect(10, 70, 300, 100), "view", BRect(2, 2, 288, 28),
		B_FOLLOW_NONE, B_WILL_DRAW | B_NAVIGABLE);
	view->SetWordWrap(false);
	fWindow->AddChild(view);
	ShowAndWait(fWindow);
	input::Click(CenterOf(view).x, CenterOf(view).y);
	const std::string text = "Gr\u00f6\u00dfe \u2713 \u65e5\u672c\u8a9e \U0001f600";
	input::Type(text.c_str());
	input::Key("Shift+Left");
	ASSERT_TRUE(input::WaitIdle());
	const int32 length = int32(text.size());
	const int32 emoji = length - 4;
	EXPECT_EQ(std::make_pair(emoji, length), SelectionOf(view));

	// The caret's places are the text's widths up to them, in whatever face
	// each character is drawn; a click at one lands there.
	BRect highlight;
	BPoint japanese;
	BPoint afterJapanese;
	{
		BAutolock lock(fWindow);
		EXPECT_EQ(text, view->Text());
		const float left = view->PointAt(0).x;
		for (int32 offset = 0; offset <= length; offset++) {
			if (offset < length && (uint8(text[offset]) & 0xC0) == 0x80)
				continue;
			const BPoint point = view->PointAt(offset);
			EXPECT_FLOAT_EQ(point.x - left, view->StringWidth(text.c_str(), offset)) << offset;
			EXPECT_EQ(offset, view->OffsetAt(point + BPoint(0.5F, view->LineHeight() / 2)))
				<< offset;
		}
		// The line's top row, which no glyph reaches.
		const float top = view->PointAt(0).y;
		highlight = BRect(view->PointAt(emoji).x, top, view->PointAt(length).x - 1, top);
		highlight = fWindow->ConvertFromScreen(view->ConvertToScreen(highlight));
		const float middle = view->LineHeight() / 2;
		const int32 start = int32(text.find("\u65e5"));
		japanese = view->ConvertToScreen(view->PointAt(start) + BPoint(0, middle));
		afterJapanese = view->ConvertToScreen(view->PointAt(start + 9) + BPoint(0, middle));
	}

	// The selection is painted from the emoji's left edge to its advance, and
	// the emoji's colours lie inside that.
	const input::Capture shot = input::Capture::OfWindow(fWindow);
	const rgb_color marked = tint_color(make_color(255, 255, 255), B_HIGHLIGHT_BACKGROUND_TINT);
	int32 firstMarked = -1;
	int32 lastMarked = -1;
	int32 firstColoured = -1;
	int32 lastColoured = -1;
	for (int32 y = 0; y < shot.Height(); y++) {
		for (int32 x = 0; x < shot.Width(); x++) {
			const rgb_color pixel = shot.At(x, y);
			if (y == int32(highlight.top) && pixel == marked) {
				lastMarked = x;
				if (firstMarked < 0)
					firstMarked = x;
			}
			if (std::abs(int(pixel.red) - int(pixel.blue)) > 60) {
				lastColoured = std::max(lastColoured, x);
				if (firstColoured < 0 || x < firstColoured)
					firstColoured = x;
			}
		}
	}
	EXPECT_EQ(int32(floorf(highlight.left + 0.5F)), firstMarked);
	EXPECT_EQ(int32(floorf(highlight.right + 0.5F)), lastMarked);
	EXPECT_GE(firstColoured, firstMarked);
	EXPECT_LE(lastColoured, lastMarked);
	EXPECT_GT(lastColoured, firstColoured);

	// A drag from the first to past the last Japanese character selects them.
	input::MouseTo(japanese);
	input::Press();
	input::MouseSteps(afterJapanese, 4);
	input::Release();
	ASSERT_TRUE(input::WaitIdle());
	const int32 start = int32(text.find("\u65e5"));
	EXPECT_EQ(std::make_pair(start, start + 9), SelectionOf(view));
}

// The text stands on the view colour whatever the low colour, margins and all,
// and the selection is the view colour's highlight.
TEST_F(TextInput, ATextViewDrawsItsTextAndSelectionOnItsViewColour)
{
	const rgb_color viewColor = make_color(255, 255, 225);
	BTextView* view = new BTextView(BRect(10, 70, 200, 110), "view", BRect(2, 2, 180, 38),
		B_FOLLOW_NONE, B_WILL_DRAW | B_NAVIGABLE);
	view->SetViewColor(viewColor);
	view->SetLowColor(make_color(200, 220, 255));
	view->SetText("selected, then not");
	fWindow->AddChild(view);
	ShowAndWait(fWindow);
	input::Click(CenterOf(view).x, CenterOf(view).y);
	ASSERT_TRUE(input::WaitIdle());
	BPoint corner;
	BPoint selected;
	BPoint after;
	{
		BAutolock lock(fWindow);
		view->Select(0, 8);
		auto inWindow = [&](BPoint point) {
			return fWindow->ConvertFromScreen(view->ConvertToScreen(point));
		};
		corner = inWindow(BPoint(0, 0));
		// The line's top row, which no glyph reaches.
		selected = inWindow(view->PointAt(0) + BPoint(2, 0));
		after = inWindow(view->PointAt(view->TextLength()) + BPoint(4, 0));
	}
	ASSERT_TRUE(input::WaitIdle());

	const input::Capture shot = input::Capture::OfWindow(fWindow);
	auto pixel = [&shot](BPoint point) { return shot.At(int32(point.x), int32(point.y)); };
	EXPECT_EQ(viewColor, pixel(corner));
	EXPECT_EQ(viewColor, pixel(after));
	EXPECT_EQ(tint_color(viewColor, B_HIGHLIGHT_BACKGROUND_TINT), pixel(selected));
}
