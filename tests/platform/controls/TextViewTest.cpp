// The text view's model: lines, wrapping, heights, positions, edits and their
// effect on the selection, the byte limit, scrolling to an offset.
#include <TextView.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// The test framework builds a new fixture for each test, so the wrap, alignment, tab and
// byte-limit settings of one test never reach another.
class TextViewModel : public testing::Test {
protected:
	// A view 200 wide whose text wraps at 60.
	TextViewModel()
		:
		fView(BRect(0, 0, 199, 99), "text", BRect(0, 0, 60, 99), B_FOLLOW_NONE, B_WILL_DRAW)
	{
	}

	// Takes the bytes from this line's start to the next line's start, so a trailing newline or
	// blank belongs to the line it ends. The last line has no successor and runs to the text's
	// length.
	std::string Line(int32 line)
	{
		const int32 start = fView.OffsetAt(line);
		const int32 end = line + 1 < fView.CountLines() ? fView.OffsetAt(line + 1) : fView.TextLength();
		return std::string(fView.Text() + start, (size_t)(end - start));
	}

	std::pair<int32, int32> Selection()
	{
		int32 start;
		int32 end;
		fView.GetSelection(&start, &end);
		return {start, end};
	}

	BTextView fView;
};

}

TEST_F(TextViewModel, LinesEndAtNewlinesAndWrapAtTheTextRect)
{
	struct Case {
		const char* text;
		bool wrap;
		int32 lines;
	};
	// Empty text still counts as one line, and a newline at the very end opens another, empty one:
	// "a\nb\n" gives "a", "b" and "".
	const Case cases[] = {
		{"", true, 1},
		{"short", true, 1},
		{"a\nb", true, 2},
		{"a\nb\n", true, 3},
		{"\n\n", true, 3},
		{"one two three four five six", false, 1},
	};
	for (const Case& c : cases) {
		fView.SetWordWrap(c.wrap);
		fView.SetText(c.text);
		EXPECT_EQ(c.lines, fView.CountLines()) << '"' << c.text << '"';
	}

	fView.SetWordWrap(true);
	const char* text = "one two three four five six seven";
	fView.SetText(text);
	// Without at least three lines the checks in the loop would say little about wrapping.
	ASSERT_GT(fView.CountLines(), 2);
	std::string joined;
	for (int32 line = 0; line < fView.CountLines(); line++) {
		EXPECT_LE(fView.LineWidth(line), 60) << Line(line);
		EXPECT_FALSE(Line(line).empty());
		// Words are never split when they fit a line.
		EXPECT_NE(' ', Line(line)[0]);
		// Joining the lines must give back the text byte for byte. The blank at a break stays at
		// the end of the upper line, which is why no line starts with one.
		joined += Line(line);
	}
	EXPECT_EQ(text, joined);

	// A word wider than the line is broken inside, one character at least per line.
	fView.SetText("abcdefghijklmnopqrstuvwxyzabcdefghij");
	ASSERT_GT(fView.CountLines(), 1);
	for (int32 line = 0; line < fView.CountLines(); line++) {
		EXPECT_FALSE(Line(line).empty());
		EXPECT_LE(fView.LineWidth(line), 60);
	}
}

TEST_F(TextViewModel, HeightsAndWidthsOfLines)
{
	fView.SetText("a\nbb \nccc");
	const float height = fView.LineHeight();
	ASSERT_GT(height, 0);
	EXPECT_EQ(3 * height, fView.TextHeight(0, 2));
	EXPECT_EQ(height, fView.TextHeight(1, 1));
	// Line numbers outside the text are clamped, so -4 to 40 means 0 to 2. A first line after the
	// last gives no height.
	EXPECT_EQ(3 * height, fView.TextHeight(-4, 40));
	EXPECT_EQ(0, fView.TextHeight(2, 1));

	// Trailing blanks and the newline take no width.
	EXPECT_EQ(fView.StringWidth("bb"), fView.LineWidth(1));
	EXPECT_EQ(0, fView.LineWidth(7));
	// One pixel below two full lines is in the third, number 2. Points below or above the text go
	// to the last or first line.
	EXPECT_EQ(2, fView.LineAt(BPoint(0, 2 * height + 1)));
	EXPECT_EQ(2, fView.LineAt(BPoint(0, 1000)));
	EXPECT_EQ(0, fView.LineAt(BPoint(0, -20)));
}

TEST_F(TextViewModel, PositionsAndOffsetsMatch)
{
	fView.SetWordWrap(false);
	fView.SetTabWidth(30);
	// By bytes: a 0, b 1, tab 2, c 3, d 4, newline 5, é 6 and 7, f 8, and 9 is the end. The tab
	// reaches to the stop at 30, where c starts.
	fView.SetText("ab\tcd\néf");
	const float height = fView.LineHeight();
	EXPECT_EQ(BPoint(0, 0), fView.PointAt(0));
	EXPECT_EQ(30, fView.PointAt(3).x);
	EXPECT_EQ(BPoint(0, height), fView.PointAt(6));
	// Offset 7 is left out because it lies inside the é and has no point of its own.
	for (int32 offset : {0, 1, 2, 3, 4, 5, 6, 8, 9}) {
		const BPoint point = fView.PointAt(offset);
		EXPECT_EQ(offset, fView.OffsetAt(BPoint(point.x + 0.5F, point.y + height / 2)))
			<< "offset " << offset;
	}
	// Inside a two-byte character, offsets fall back to its start.
	EXPECT_EQ(fView.PointAt(6), fView.PointAt(7));
	// Past the end of a line, the caret stays before its newline.
	EXPECT_EQ(5, fView.OffsetAt(BPoint(190, height / 2)));
	EXPECT_EQ(9, fView.OffsetAt(BPoint(190, height * 1.5F)));

	fView.SetText("mid");
	fView.SetAlignment(B_ALIGN_CENTER);
	// Alignment works within the 60 wide text rect, not the 200 wide view, and centring rounds
	// down to a whole pixel.
	EXPECT_EQ(floorf((60 - fView.LineWidth(0)) / 2), fView.PointAt(0).x);
	fView.SetAlignment(B_ALIGN_RIGHT);
	EXPECT_EQ(60 - fView.LineWidth(0), fView.PointAt(0).x);
}

TEST_F(TextViewModel, EditsMoveTheSelectionWithTheText)
{
	fView.SetText("hello world");
	EXPECT_EQ(std::make_pair(11, 11), Selection());
	fView.Select(6, 11);
	// Text put in before the selection pushes both ends along by its length: 6 and 11 become 9 and
	// 14.
	fView.Insert(0, ">> ", 3);
	EXPECT_STREQ(">> hello world", fView.Text());
	EXPECT_EQ(std::make_pair(9, 14), Selection());
	fView.Delete(0, 3);
	EXPECT_EQ(std::make_pair(6, 11), Selection());
	// The end is clamped to 11, and the selection's end, which lay in the deleted part, falls back
	// to 8.
	fView.Delete(8, 20);
	EXPECT_STREQ("hello wo", fView.Text());
	EXPECT_EQ(std::make_pair(6, 8), Selection());
	fView.Delete();
	EXPECT_STREQ("hello ", fView.Text());
	EXPECT_EQ(std::make_pair(6, 6), Selection());
	fView.Insert("there");
	EXPECT_STREQ("hello there", fView.Text());
	EXPECT_EQ(std::make_pair(11, 11), Selection());

	// Lengths stop at a NUL byte; out-of-range offsets are clamped.
	fView.Insert(500, "!\0ignored", 9);
	EXPECT_STREQ("hello there!", fView.Text());
	fView.Delete(-10, 6);
	EXPECT_STREQ("there!", fView.Text());
	// Reversed ends are swapped as well as clamped, so this selects all six bytes.
	fView.Select(40, -40);
	EXPECT_EQ(std::make_pair(0, 6), Selection());

	char buffer[4];
	fView.GetText(2, 3, buffer);
	EXPECT_STREQ("ere", buffer);
	// Only one byte is left from offset 5, so one byte and the terminator are written, which the
	// four-byte buffer can hold.
	fView.GetText(5, 10, buffer);
	EXPECT_STREQ("!", buffer);
	EXPECT_EQ('t', fView.ByteAt(0));
	EXPECT_EQ(0, fView.ByteAt(6));
	EXPECT_EQ(0, fView.ByteAt(-1));
}

TEST_F(TextViewModel, TheByteLimitNeverSplitsACharacter)
{
	fView.SetMaxBytes(4);
	// Each é takes two bytes: "aé" is three, and a second é would make five. It is dropped whole,
	// though one byte is still free, and "b" can fill that later.
	fView.SetText("aéé");
	EXPECT_STREQ("aé", fView.Text());
	fView.Insert("é");
	EXPECT_STREQ("aé", fView.Text());
	fView.Insert("b");
	EXPECT_STREQ("aéb", fView.Text());

	fView.SetMaxBytes(10);
	fView.SetText("0123456789");
	// Lowering the limit cuts text that is already there.
	fView.SetMaxBytes(3);
	EXPECT_STREQ("012", fView.Text());
	EXPECT_EQ(3, fView.TextLength());
}

TEST_F(TextViewModel, ScrollingKeepsTheOffsetInView)
{
	BTextView field(BRect(0, 0, 49, 15), "field", BRect(0, 0, 49, 15), B_FOLLOW_NONE, B_WILL_DRAW);
	field.SetWordWrap(false);
	field.SetText("a text much longer than the field is wide");
	field.ScrollToOffset(field.TextLength());
	const float end = field.PointAt(field.TextLength()).x;
	EXPECT_GT(field.Bounds().left, 0);
	EXPECT_LE(end, field.Bounds().right);
	EXPECT_GE(end, field.Bounds().left);

	// Once the text fits the field, scrolling to its end must bring the view back to the left edge
	// instead of keeping the old scroll position.
	field.SetText("short");
	field.ScrollToOffset(field.TextLength());
	EXPECT_EQ(0, field.Bounds().left);
}
