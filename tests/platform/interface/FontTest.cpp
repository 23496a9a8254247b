/*
 * Checks how fonts are named, styled, compared and measured, and how the installed families are
 * listed. Two sets of names are kept apart: those a BFont reports, such as "Swis721 BT", and those
 * of the face that really draws it, read through FontAccess::Face. Expectations about which
 * Liberation face draws a font are made only after FamilyInstalled has found it. The tests change
 * fonts of their own, never the shared be_* ones, so they do not depend on their order.
 */
#include <Font.h>

#include "interface/FontFace.h"
#include "platform/interface/FontTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <latch>
#include <string>
#include <thread>
#include <vector>

using fonttest::FamilyInstalled;

namespace {

BFont FontNamed(const char* family, const char* style, float size = 12)
{
	BFont font;
	// EXPECT and not ASSERT, because ASSERT can only be used in a function returning void. After a
	// failure the font is still returned, with whatever names it has.
	EXPECT_EQ(font.SetFamilyAndStyle(family, style), B_OK);
	font.SetSize(size);
	return font;
}

// The family of the face that draws the font, which may differ from the one GetFamilyAndStyle
// reports.
std::string DrawnFamily(const BFont& font)
{
	return vorlane::FontAccess::Face(font).FamilyName();
}

std::string DrawnStyle(const BFont& font)
{
	return vorlane::FontAccess::Face(font).StyleName();
}

}

TEST(FontTest, PlatformFontsHaveTheirNamesAndSizes)
{
	const struct {
		const BFont* font;
		const char* family;
		const char* style;
		float size;
		uint16 face;
	} cases[] = {
		{be_plain_font, "Swis721 BT", "Roman", 10, B_REGULAR_FACE},
		{be_bold_font, "Swis721 BT", "Bold", 12, B_BOLD_FACE},
		{be_fixed_font, "Courier10 BT", "Roman", 12, B_REGULAR_FACE},
	};
	for (const auto& c : cases) {
		font_family family;
		font_style style;
		c.font->GetFamilyAndStyle(&family, &style);
		EXPECT_STREQ(family, c.family);
		EXPECT_STREQ(style, c.style);
		EXPECT_EQ(c.font->Size(), c.size);
		EXPECT_EQ(c.font->Face(), c.face);
		EXPECT_EQ(c.font->Shear(), 90);
		EXPECT_EQ(c.font->Rotation(), 0);
	}
	// A default-constructed font equals the plain font in every setting; later tests use it as
	// their starting point.
	EXPECT_EQ(BFont(), *be_plain_font);
	EXPECT_TRUE(be_fixed_font->IsFixed());
	EXPECT_FALSE(be_plain_font->IsFixed());
}

TEST(FontTest, PlatformFamiliesResolveToLiberationFaces)
{
	if (!FamilyInstalled("Liberation Sans") || !FamilyInstalled("Liberation Mono")
		|| !FamilyInstalled("Liberation Serif"))
		GTEST_SKIP() << "fonts-liberation2 is not installed";
	// The names on the left are the platform's, those on the right belong to the drawing face:
	// "Roman" becomes "Regular". The last row shows that the case of a family name does not
	// matter.
	const struct {
		BFont font;
		const char* family;
		const char* style;
	} cases[] = {
		{*be_plain_font, "Liberation Sans", "Regular"},
		{*be_bold_font, "Liberation Sans", "Bold"},
		{*be_fixed_font, "Liberation Mono", "Regular"},
		{FontNamed("Swis721 BT", "Italic"), "Liberation Sans", "Italic"},
		{FontNamed("Swis721 BT", "Bold Italic"), "Liberation Sans", "Bold Italic"},
		{FontNamed("Dutch801 Rm BT", "Roman"), "Liberation Serif", "Regular"},
		{FontNamed("swis721 bt", "Roman"), "Liberation Sans", "Regular"},
	};
	for (const auto& c : cases) {
		EXPECT_EQ(DrawnFamily(c.font), c.family);
		EXPECT_EQ(DrawnStyle(c.font), c.style);
	}
}

TEST(FontTest, UnknownFamilyKeepsItsNameAndDrawsInASansFace)
{
	// Setting an unknown family succeeds, as FontNamed expects B_OK. The name is kept, and just
	// the drawing falls back to another face.
	BFont font = FontNamed("No Such Family 4711", "Roman");
	font_family family;
	font_style style;
	font.GetFamilyAndStyle(&family, &style);
	EXPECT_STREQ(family, "No Such Family 4711");
	EXPECT_STREQ(style, "Roman");
	EXPECT_FALSE(DrawnFamily(font).empty());
	EXPECT_GT(font.StringWidth("Sans"), 0);
	if (FamilyInstalled("Liberation Sans")) {
		EXPECT_EQ(DrawnFamily(font), "Liberation Sans");
	}
}

TEST(FontTest, StyleAndFaceFollowEachOther)
{
	BFont font;
	// Only a style name is given here, and the face flags must follow from it.
	ASSERT_EQ(font.SetFamilyAndStyle(nullptr, "Bold Italic"), B_OK);
	EXPECT_EQ(font.Face(), B_BOLD_FACE | B_ITALIC_FACE);

	// The other direction: the face flags choose the style name.
	ASSERT_EQ(font.SetFamilyAndFace("Courier10 BT", B_BOLD_FACE), B_OK);
	font_family family;
	font_style style;
	font.GetFamilyAndStyle(&family, &style);
	EXPECT_STREQ(family, "Courier10 BT");
	EXPECT_STREQ(style, "Bold");
	EXPECT_EQ(font.Face(), B_BOLD_FACE);

	// Regular is spelt "Roman" in the platform's families, but "Regular" in Liberation Sans below.
	font.SetFace(B_REGULAR_FACE);
	font.GetFamilyAndStyle(&family, &style);
	EXPECT_STREQ(style, "Roman");

	if (FamilyInstalled("Liberation Sans")) {
		// An installed family takes its own style names.
		ASSERT_EQ(font.SetFamilyAndFace("Liberation Sans", B_ITALIC_FACE), B_OK);
		font.GetFamilyAndStyle(&family, &style);
		EXPECT_STREQ(style, "Italic");
		font.SetFace(B_REGULAR_FACE);
		font.GetFamilyAndStyle(&family, &style);
		EXPECT_STREQ(style, "Regular");
	}
}

// A font keeps its own names: the caller's buffers may change or go, and a copy
// made on another thread names the same.
TEST(FontTest, NamesOutliveTheCallersBuffers)
{
	BFont font;
	{
		std::string family = "Liberation Sans";
		std::string style = "Bold Italic";
		ASSERT_EQ(font.SetFamilyAndStyle(family.c_str(), style.c_str()), B_OK);
		// Overwrites the buffers at the same length, then lets them go with the scope. A font that
		// had kept the pointers would no longer report the names it was given.
		family.assign(family.size(), '#');
		style.assign(style.size(), '#');
	}
	BFont copy;
	// The join must come before the copy is read, or the reads would race with the assignment.
	std::thread([&] { copy = font; }).join();
	font_family family;
	font_style style;
	copy.GetFamilyAndStyle(&family, &style);
	EXPECT_STREQ(family, "Liberation Sans");
	EXPECT_STREQ(style, "Bold Italic");
	EXPECT_EQ(copy, font);
	EXPECT_EQ(copy.Face(), B_BOLD_FACE | B_ITALIC_FACE);
}

TEST(FontTest, TooLongNamesAreRefusedAndChangeNothing)
{
	std::string tooLong(B_FONT_FAMILY_LENGTH + 1, 'x');
	// The limit itself is still allowed: a name of exactly B_FONT_FAMILY_LENGTH bytes is accepted
	// further down and read back whole.
	std::string longest(B_FONT_FAMILY_LENGTH, 'y');
	BFont font;
	// A refusal is all or nothing: "Bold" is a valid style, but if it were applied here the
	// comparison with be_plain_font would fail.
	EXPECT_EQ(font.SetFamilyAndStyle(tooLong.c_str(), "Bold"), B_BAD_VALUE);
	EXPECT_EQ(font.SetFamilyAndStyle("Swis721 BT", tooLong.c_str()), B_BAD_VALUE);
	EXPECT_EQ(font.SetFamilyAndFace(tooLong.c_str(), B_BOLD_FACE), B_BAD_VALUE);
	EXPECT_EQ(font, *be_plain_font);

	EXPECT_EQ(font.SetFamilyAndStyle(longest.c_str(), nullptr), B_OK);
	font_family family;
	// A null pointer for the style is accepted when just the family is wanted.
	font.GetFamilyAndStyle(&family, nullptr);
	EXPECT_EQ(family, longest);
}

TEST(FontTest, SettersKeepValuesInRange)
{
	BFont font;
	// Shear is held between 45 and 135 degrees, so 10 becomes 45 and 200 becomes 135. A negative
	// size becomes 0, and text of size 0 has no width.
	font.SetShear(10);
	EXPECT_EQ(font.Shear(), 45);
	font.SetShear(200);
	EXPECT_EQ(font.Shear(), 135);
	font.SetSize(-3);
	EXPECT_EQ(font.Size(), 0);
	EXPECT_EQ(font.StringWidth("zero"), 0);
}

TEST(FontTest, EqualityComparesEverySetting)
{
	BFont base;
	EXPECT_EQ(base, BFont(base));
	EXPECT_EQ(base, BFont(&base));
	// A null pointer gives the plain font.
	EXPECT_EQ(BFont(static_cast<const BFont*>(nullptr)), *be_plain_font);

	// Each copy differs from the base in a single setting, so a setting that the comparison
	// overlooked would show up. The new values must differ from the defaults: size 11 against 10,
	// shear 60 against 90.
	std::vector<BFont> changed(7, base);
	changed[0].SetSize(11);
	changed[1].SetShear(60);
	changed[2].SetRotation(30);
	changed[3].SetFamilyAndStyle("Courier10 BT", nullptr);
	changed[4].SetFamilyAndStyle(nullptr, "Bold");
	changed[5].SetFlags(B_DISABLE_ANTIALIASING);
	changed[6].SetSpacing(B_FIXED_SPACING);
	for (const BFont& font : changed) {
		EXPECT_NE(font, base);
		EXPECT_FALSE(font == base);
	}
}

TEST(FontTest, MetricsGrowWithTextAndSize)
{
	BFont plain = *be_plain_font;
	font_height height;
	plain.GetHeight(&height);
	EXPECT_GT(height.ascent, 0);
	EXPECT_GT(height.descent, 0);
	EXPECT_GE(height.leading, 0);
	// At the plain size of 10, ascent and descent together must stay below 20.
	EXPECT_LT(height.ascent + height.descent, 2 * plain.Size());

	EXPECT_EQ(plain.StringWidth(""), 0);
	EXPECT_EQ(plain.StringWidth(nullptr), 0);
	float a = plain.StringWidth("A");
	float ab = plain.StringWidth("AB");
	EXPECT_GT(a, 0);
	EXPECT_GT(ab, a);

	BFont larger = plain;
	// Twice the plain size of 10, which is where the factor 2 below comes from; changing one means
	// changing the other.
	larger.SetSize(20);
	EXPECT_NEAR(larger.StringWidth("Hello, world"), 2 * plain.StringWidth("Hello, world"), 1e-3);
	font_height largerHeight;
	larger.GetHeight(&largerHeight);
	EXPECT_NEAR(largerHeight.ascent, 2 * height.ascent, 1e-3);

	BFont bold = plain;
	bold.SetFamilyAndStyle(nullptr, "Bold");
	EXPECT_GT(bold.StringWidth("Hello, world"), plain.StringWidth("Hello, world"));

	// In a fixed font narrow and wide letters take the same room; in the plain font they must not.
	EXPECT_EQ(be_fixed_font->StringWidth("iii"), be_fixed_font->StringWidth("WWW"));
	EXPECT_LT(plain.StringWidth("iii"), plain.StringWidth("WWW"));

	BRect box = plain.BoundingBox();
	// Y grows downwards from the baseline, so the part above it has a negative top.
	EXPECT_LT(box.top, 0);
	EXPECT_GT(box.bottom, 0);
}

TEST(FontTest, LengthLimitsTheMeasuredBytes)
{
	const BFont& font = *be_plain_font;
	EXPECT_EQ(font.StringWidth("Hello", 3), font.StringWidth("Hel"));
	// The length is an upper limit: measuring also ends at the NUL byte, though six bytes are
	// allowed.
	EXPECT_EQ(font.StringWidth("Hel\0lo", 6), font.StringWidth("Hel"));
	EXPECT_EQ(font.StringWidth("Hello", 0), 0);
	EXPECT_EQ(font.StringWidth("Hello", -1), 0);

	// A character is measured whole or, cut in its bytes, as a replacement.
	EXPECT_GT(font.StringWidth("\xc3\xa9"), 0);
	EXPECT_GT(font.StringWidth("\xe2\x82\xac"), 0);
	// Two of the three bytes of the euro sign: the cut character still takes room.
	EXPECT_GT(font.StringWidth("\xe2\x82", 2), 0);
	EXPECT_GT(font.StringWidth("\xff\xfe\x80"), 0);

	const char* strings[] = {"one", "two words", ""};
	// One length in bytes for each string; the empty one must give 0 without disturbing its
	// neighbours.
	const int32 lengths[] = {3, 9, 0};
	float widths[3];
	font.GetStringWidths(strings, lengths, 3, widths);
	EXPECT_EQ(widths[0], font.StringWidth("one"));
	EXPECT_EQ(widths[1], font.StringWidth("two words"));
	EXPECT_EQ(widths[2], 0);
}

TEST(FontTest, ConcurrentMeasuringAgrees)
{
	// A font not resolved yet, so that the threads race to resolve it too.
	BFont shared = FontNamed("Swis721 BT", "Italic", 13);
	// The expected widths come from this separate font, as measuring with the shared one would
	// resolve it before the threads start.
	BFont reference = FontNamed("Swis721 BT", "Italic", 13);
	const char* texts[] = {"Window", "Inspector \xc3\xa9t\xc3\xa9", "\xe4\xb8\xad\xe6\x96\x87 text", "12345"};
	std::vector<float> expected;
	for (const char* text : texts)
		expected.push_back(reference.StringWidth(text));

	constexpr int kThreads = 8;
	// Holds every thread until all eight have arrived, so that their first measurements overlap.
	std::latch start(kThreads);
	// Each thread writes just its own element, and the main thread reads them after the joins, so
	// no lock is needed.
	std::vector<int> mismatches(kThreads, 0);
	std::vector<std::thread> threads;
	for (int t = 0; t < kThreads; t++) {
		// The index is captured by value because the loop goes on changing t. The rest is captured
		// by reference and outlives the threads, which are joined below.
		threads.emplace_back([&, t] {
			start.arrive_and_wait();
			for (int round = 0; round < 500; round++) {
				for (size_t i = 0; i < std::size(texts); i++) {
					if (shared.StringWidth(texts[i]) != expected[i])
						mismatches[t]++;
					// Copies the font while others measure with it. The copies have sizes 13, 14
					// and 15, so several sizes of the same face are in use at once.
					BFont copy(shared);
					copy.SetSize(13 + (round % 3));
					if (copy.StringWidth(texts[i]) <= 0)
						mismatches[t]++;
				}
			}
		});
	}
	for (std::thread& thread : threads)
		thread.join();
	for (int t = 0; t < kThreads; t++)
		EXPECT_EQ(mismatches[t], 0) << "thread " << t;
}

TEST(FontTest, FamilyListHoldsThePlatformFamilies)
{
	int32 count = count_font_families();
	ASSERT_GT(count, 0);
	bool foundPlain = false;
	for (int32 i = 0; i < count; i++) {
		font_family family;
		uint32 flags = 0;
		ASSERT_EQ(get_font_family(i, &family, &flags), B_OK);
		if (strcmp(family, "Swis721 BT") != 0)
			continue;
		foundPlain = true;
		EXPECT_EQ(flags & B_IS_FIXED, 0u);
		std::vector<std::string> styles;
		for (int32 s = 0; s < count_font_styles(family); s++) {
			font_style style;
			ASSERT_EQ(get_font_style(family, s, &style), B_OK);
			styles.push_back(style);
		}
		EXPECT_NE(std::find(styles.begin(), styles.end(), "Roman"), styles.end());
		EXPECT_NE(std::find(styles.begin(), styles.end(), "Bold"), styles.end());
	}
	EXPECT_TRUE(foundPlain);

	font_family family;
	font_style style;
	// Valid indices run from 0 to count - 1, so count itself and -1 are refused.
	EXPECT_EQ(get_font_family(count, &family), B_BAD_VALUE);
	EXPECT_EQ(get_font_family(-1, &family), B_BAD_VALUE);
	strcpy(family, "No Such Family 4711");
	EXPECT_EQ(count_font_styles(family), 0);
	// With an unknown family the error is about the name, not the index.
	EXPECT_EQ(get_font_style(family, 0, &style), B_NAME_NOT_FOUND);
}
