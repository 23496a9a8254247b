/*
 * Exercises BString: building, streaming, editing, searching, comparing, replacing, copying out,
 * writing to its buffer and formatting. Single calls are checked in tables, while other tests
 * change one string step by step, so there an expected value depends on the steps before it.
 * Length and offsets count bytes, not characters. Arguments out of range are expected to leave the
 * text alone, cut the work short or give an error code.
 */
#include <String.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <utility>

TEST(StringTest, ConstructionTakesNullAsEmptyAndStopsAtLengthOrNul)
{
	EXPECT_STREQ(BString(NULL).String(), "");
	EXPECT_EQ(BString(NULL).Length(), 0);
	EXPECT_STREQ(BString("window", 3).String(), "win");
	// The length is an upper limit: a NUL inside it ends the copy sooner, and a negative length
	// gives an empty string.
	EXPECT_STREQ(BString("ab\0cd", 5).String(), "ab");
	EXPECT_STREQ(BString("abc", -1).String(), "");

	BString original("button");
	BString copy(original);
	copy << "1";
	EXPECT_STREQ(original.String(), "button");
	BString moved(std::move(copy));
	EXPECT_STREQ(moved.String(), "button1");
	// The source of a move must be left as an empty string, here after construction and below
	// after assignment.
	EXPECT_EQ(copy.Length(), 0);
	original = std::move(moved);
	EXPECT_STREQ(original.String(), "button1");
	EXPECT_STREQ(moved.String(), "");
}


TEST(StringTest, StreamingFormatsNumbersAsThePlatformDoes)
{
	BString text("x");
	// The large values would change if a narrower or signed overload took them: 4000000000 does
	// not fit int32, nor 18000000000000000000 int64. Floats and doubles get two decimals, and a
	// null string adds nothing.
	text << ' ' << int32(-12) << ' ' << uint32(4000000000u) << ' ' << int64(-9000000000LL) << ' '
		 << uint64(18000000000000000000ULL) << ' ' << 1.5f << ' ' << 2.0 << ' ' << BString("end")
		 << (const char*)NULL;
	EXPECT_STREQ(text.String(), "x -12 4000000000 -9000000000 18000000000000000000 1.50 2.00 end");

	BString sum;
	sum += "a";
	sum += 'b';
	sum += BString("c");
	EXPECT_STREQ(sum.String(), "abc");
}


// Each edit is applied to "BButton1"; arguments outside the string leave it as it was.
TEST(StringTest, EditsHonourTheirBoundsAndIgnoreOutOfRangeArguments)
{
	// Insert with four arguments takes the source, an offset in it, a length and the position:
	// "wxyz", 1, 2, 0 puts "xy" at the front. Position 8 equals the length and appends, while 9 is
	// outside and does nothing.
	const struct {
		const char* what;
		// The string may be its own source, as in "append self" and "copy into self". Such an edit
		// must be done with the old bytes before it overwrites or frees them.
		std::function<void(BString&)> edit;
		const char* expected;
	} cases[] = {
		{"append part", [](BString& s) { s.Append("View", 2); }, "BButton1Vi"},
		{"append chars", [](BString& s) { s.Append('x', 3); }, "BButton1xxx"},
		{"append self", [](BString& s) { s.Append(s); }, "BButton1BButton1"},
		{"prepend", [](BString& s) { s.Prepend("_"); }, "_BButton1"},
		{"prepend part", [](BString& s) { s.Prepend(BString("abc"), 2); }, "abBButton1"},
		{"insert", [](BString& s) { s.Insert("__", 1); }, "B__Button1"},
		{"insert at end", [](BString& s) { s.Insert("!", 8); }, "BButton1!"},
		{"insert past end", [](BString& s) { s.Insert("!", 9); }, "BButton1"},
		{"insert negative", [](BString& s) { s.Insert("!", -1); }, "BButton1"},
		{"insert part", [](BString& s) { s.Insert("wxyz", 1, 2, 0); }, "xyBButton1"},
		{"insert part past source", [](BString& s) { s.Insert("wx", 5, 2, 0); }, "BButton1"},
		{"insert chars", [](BString& s) { s.Insert('-', 2, 1); }, "B--Button1"},
		{"remove", [](BString& s) { s.Remove(1, 3); }, "Bton1"},
		{"remove past end", [](BString& s) { s.Remove(6, 100); }, "BButto"},
		{"remove outside", [](BString& s) { s.Remove(8, 1); }, "BButton1"},
		{"remove negative", [](BString& s) { s.Remove(-1, 2); }, "BButton1"},
		{"remove first", [](BString& s) { s.RemoveFirst("t"); }, "BButon1"},
		{"remove last", [](BString& s) { s.RemoveLast("t"); }, "BButon1"},
		{"remove all", [](BString& s) { s.RemoveAll("t"); }, "BBuon1"},
		{"remove all empty", [](BString& s) { s.RemoveAll(""); }, "BButton1"},
		{"truncate", [](BString& s) { s.Truncate(3); }, "BBu"},
		{"truncate longer", [](BString& s) { s.Truncate(20); }, "BButton1"},
		{"truncate negative", [](BString& s) { s.Truncate(-4); }, ""},
		{"set to part", [](BString& s) { s.SetTo(s, 2); }, "BB"},
		{"set to chars", [](BString& s) { s.SetTo('z', 2); }, "zz"},
		{"copy into self", [](BString& s) { s.CopyInto(s, 1, 3); }, "But"},
		{"copy into self past end", [](BString& s) { s.CopyInto(s, 9, 3); }, "BButton1"},
		{"lower", [](BString& s) { s.ToLower(); }, "bbutton1"},
		{"upper", [](BString& s) { s.ToUpper(); }, "BBUTTON1"},
	};
	for (const auto& c : cases) {
		BString text("BButton1");
		c.edit(text);
		EXPECT_STREQ(text.String(), c.expected) << c.what;
		// Checked apart from the text, because a wrong stored length would not show when comparing
		// up to the NUL.
		EXPECT_EQ(text.Length(), int32(strlen(c.expected))) << c.what;
	}
}


TEST(StringTest, FindsForwardBackwardAndIgnoringCase)
{
	// The words start at 0, 4, 8 and 12, and the whole is 15 bytes long, so offset 16 is past the
	// end.
	const BString text("one two one TWO");
	// In a backward search the offset is a limit that the match must end before: with 8, the "one"
	// at 0 fits and the one at 8 does not. Likewise the last 'o' before 8 is at 6. A text that is
	// not found gives B_ERROR, but a null pattern gives B_BAD_VALUE.
	const struct {
		const char* what;
		int32 found;
		int32 expected;
	} cases[] = {
		{"first", text.FindFirst("one"), 0},
		{"first from", text.FindFirst("one", 1), 8},
		{"first from past end", text.FindFirst("one", 40), B_ERROR},
		{"first negative", text.FindFirst("one", -1), B_ERROR},
		{"first missing", text.FindFirst("three"), B_ERROR},
		{"first null", text.FindFirst((const char*)NULL), B_BAD_VALUE},
		{"first char", text.FindFirst('t'), 4},
		{"first char from", text.FindFirst('o', 3), 6},
		{"last", text.FindLast("one"), 8},
		{"last before", text.FindLast("one", 8), 0},
		{"last before start", text.FindLast("one", 0), B_ERROR},
		{"last char", text.FindLast('o'), 8},
		{"last char before", text.FindLast('o', 8), 6},
		{"last missing", text.FindLast('z'), B_ERROR},
		{"ifirst", text.IFindFirst("TWO"), 4},
		{"ifirst from", text.IFindFirst("two", 5), 12},
		{"ifirst missing", text.IFindFirst("twos"), B_ERROR},
		{"ifirst past end", text.IFindFirst("two", 16), B_ERROR},
	};
	for (const auto& c : cases)
		EXPECT_EQ(c.found, c.expected) << c.what;
}


TEST(StringTest, ComparesBytesOrLettersIgnoringCase)
{
	const BString abc("abc");
	EXPECT_EQ(abc.Compare("abc"), 0);
	EXPECT_LT(abc.Compare("abd"), 0);
	EXPECT_GT(abc.Compare("ab"), 0);
	// Null ranks as an empty string: below "abc" here, and equal to an empty BString further down.
	EXPECT_GT(abc.Compare((const char*)NULL), 0);
	// With a length only that many bytes are compared, so "abc" and "abx" agree in their first
	// two.
	EXPECT_EQ(abc.Compare("abx", 2), 0);
	EXPECT_EQ(abc.ICompare("ABC"), 0);
	EXPECT_LT(abc.ICompare("ABD"), 0);
	EXPECT_EQ(abc.ICompare("ABZ", 2), 0);
	EXPECT_NE(abc.Compare("ABC"), 0);

	EXPECT_TRUE(abc == "abc");
	EXPECT_TRUE("abc" == abc);
	EXPECT_TRUE(abc != BString("abd"));
	EXPECT_TRUE(abc < BString("abd"));
	EXPECT_TRUE("abd" > abc);
	EXPECT_TRUE(BString() == (const char*)NULL);
	// Bytes above 0x7F sort after ASCII, as unsigned bytes do.
	EXPECT_TRUE(abc < BString("\xC3\xA9"));
}


TEST(StringTest, ReplacesWithoutRescanningWhatItInserted)
{
	BString text("a.b.c");
	// The search has to go on behind the inserted text, or the new dots would be matched again
	// without end.
	text.ReplaceAll(".", "..");
	EXPECT_STREQ(text.String(), "a..b..c");
	text.ReplaceAll("..", ".");
	EXPECT_STREQ(text.String(), "a.b.c");
	// The third argument is the offset where the search starts, not a count: the dot at 1 is
	// passed over and the one at 3 is replaced.
	text.ReplaceAll(".", "::", 2);
	EXPECT_STREQ(text.String(), "a.b::c");
	text.ReplaceFirst("a", "Z");
	text.ReplaceLast("c", "Y");
	EXPECT_STREQ(text.String(), "Z.b::Y");
	// An empty search text matches nothing.
	text.ReplaceAll("", "x");
	EXPECT_STREQ(text.String(), "Z.b::Y");

	BString self("ab");
	// The replacement points into the buffer of the string being changed, so its bytes must
	// outlast the edit: b becomes "ab", giving "aab".
	self.ReplaceAll("b", self.String());
	EXPECT_STREQ(self.String(), "aab");

	BString chars("a-b-c");
	chars.ReplaceFirst('-', '+');
	EXPECT_STREQ(chars.String(), "a+b-c");
	chars.ReplaceLast('-', '+');
	EXPECT_STREQ(chars.String(), "a+b+c");
	// Starting at 2 leaves the plus at 1 and changes the one at 3.
	chars.ReplaceAll('+', '_', 2);
	EXPECT_STREQ(chars.String(), "a+b_c");
}


TEST(StringTest, CopiesIntoACharBufferWithinBothBounds)
{
	const BString text("label");
	char buffer[8];
	memset(buffer, '#', sizeof(buffer));
	// Copies at most 10 bytes from offset 3, where only "el" is left. No NUL is written, as the #
	// behind it shows, so a caller has to end the text itself.
	text.CopyInto(buffer, 3, 10);
	EXPECT_EQ(std::string(buffer, sizeof(buffer)), "el######");
	text.CopyInto(buffer, 6, 2);
	text.CopyInto(buffer, -1, 2);
	EXPECT_EQ(std::string(buffer, sizeof(buffer)), "el######");
}


TEST(StringTest, LockedBufferTakesItsNewLengthOnUnlock)
{
	BString text("ab");
	// The buffer must hold 10 characters and the NUL that strcpy adds. UnlockBuffer without a
	// length then measures the text up to its first NUL, which is why the next block ends up with
	// "01".
	char* buffer = text.LockBuffer(10);
	strcpy(buffer, "0123456789");
	text.UnlockBuffer();
	EXPECT_STREQ(text.String(), "0123456789");

	buffer = text.LockBuffer(4);
	buffer[2] = '\0';
	text.UnlockBuffer();
	EXPECT_STREQ(text.String(), "01");

	text.LockBuffer(6);
	text.UnlockBuffer(1);
	EXPECT_STREQ(text.String(), "0");
	text.LockBuffer(2);
	// A length beyond the locked size is held to it, so 50 becomes 2.
	text.UnlockBuffer(50);
	EXPECT_EQ(text.Length(), 2);
}


TEST(StringTest, FormatsTrimsAndCountsCharacters)
{
	BString text;
	// Long enough to show that the formatted text is not cut at a small fixed size.
	const std::string longName(1000, 'n');
	text.SetToFormat("%s_%d:%.1f", longName.c_str(), 42, 0.5);
	EXPECT_EQ(std::string(text.String()), longName + "_42:0.5");

	text.SetTo(" \t\n name \r\n");
	text.Trim();
	EXPECT_STREQ(text.String(), "name");
	text.SetTo(" \t ");
	text.Trim();
	EXPECT_STREQ(text.String(), "");

	// "Ärger" in UTF-8: five characters in six bytes; case changes leave Ä alone.
	text.SetTo("\xC3\x84rger");
	EXPECT_EQ(text.Length(), 6);
	EXPECT_EQ(text.CountChars(), 5);
	text.ToUpper();
	EXPECT_STREQ(text.String(), "\xC3\x84RGER");

	// Bytes 0 and 1 belong to Ä, so the first R is at 2. At the length or at a negative index
	// ByteAt gives NUL instead of reading outside the text.
	EXPECT_EQ(text.ByteAt(2), 'R');
	EXPECT_EQ(text[2], 'R');
	EXPECT_EQ(text.ByteAt(6), '\0');
	EXPECT_EQ(text.ByteAt(-1), '\0');
}
