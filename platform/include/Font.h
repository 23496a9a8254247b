// Fonts: a family and style by name, with size, shear, rotation and face, and
// the metrics of text set in them.
//
// A BFont keeps the family and style names it was given, installed or not, so
// that archives keep the names their authors chose; the names are resolved to
// an installed face only to measure and draw. The platform's own families
// ("Swis721 BT", "Courier10 BT", "Dutch801 Rm BT") resolve to faces with the
// same metrics (Liberation Sans, Mono and Serif) when those are installed, and
// any family that is not installed resolves to a sans face. Characters that
// face lacks are measured and drawn in the installed face fontconfig offers
// for them; invisible ones (joiners, variation selectors) take no room. A BFont
// may be measured from several threads at once.
#ifndef _FONT_H
#define _FONT_H

#include <Rect.h>
#include <SupportDefs.h>

#include <atomic>

#define B_FONT_FAMILY_LENGTH 63
#define B_FONT_STYLE_LENGTH 63

typedef char font_family[B_FONT_FAMILY_LENGTH + 1];
typedef char font_style[B_FONT_STYLE_LENGTH + 1];

enum {
	B_CHAR_SPACING = 0,
	B_STRING_SPACING = 1,
	B_BITMAP_SPACING = 2,
	B_FIXED_SPACING = 3
};

enum {
	B_UNICODE_UTF8 = 0,
	B_ISO_8859_1 = 1
};

// Face bits.
enum {
	B_ITALIC_FACE = 0x0001,
	B_UNDERSCORE_FACE = 0x0002,
	B_NEGATIVE_FACE = 0x0004,
	B_OUTLINED_FACE = 0x0008,
	B_STRIKEOUT_FACE = 0x0010,
	B_BOLD_FACE = 0x0020,
	B_REGULAR_FACE = 0x0040
};

// Font flags.
enum {
	B_DISABLE_ANTIALIASING = 0x00000001,
	B_FORCE_ANTIALIASING = 0x00000002
};

// Family and style flags of get_font_family() and get_font_style().
enum {
	B_HAS_TUNED_FONT = 0x0001,
	B_IS_FIXED = 0x0002
};

// What of a font SetFont() takes.
enum {
	B_FONT_FAMILY_AND_STYLE = 0x00000001,
	B_FONT_SIZE = 0x00000002,
	B_FONT_SHEAR = 0x00000004,
	B_FONT_ROTATION = 0x00000008,
	B_FONT_SPACING = 0x00000010,
	B_FONT_ENCODING = 0x00000020,
	B_FONT_FACE = 0x00000040,
	B_FONT_FLAGS = 0x00000080,
	B_FONT_ALL = 0x000000FF
};

struct font_height {
	float ascent;
	float descent;
	float leading;
};

namespace vorlane {
class FontFace;
struct FontAccess;
}

class BFont {
public:
	// The platform's plain font: "Swis721 BT" "Roman", 10 points.
	constexpr BFont();
	BFont(const BFont& font);
	BFont(const BFont* font);
	BFont& operator=(const BFont& font);

	// Takes the family and style names as given; a null name keeps the current
	// one. Names longer than B_FONT_FAMILY_LENGTH or B_FONT_STYLE_LENGTH give
	// B_BAD_VALUE and leave the font unchanged. The face follows the style name.
	status_t SetFamilyAndStyle(const font_family family, const font_style style);
	// Takes the family and the style that has the face's bold and italic bits.
	status_t SetFamilyAndFace(const font_family family, uint16 face);
	void GetFamilyAndStyle(font_family* family, font_style* style) const;

	void SetSize(float size);
	void SetShear(float shear);
	void SetRotation(float rotation);
	void SetSpacing(uint8 spacing);
	void SetEncoding(uint8 encoding);
	void SetFace(uint16 face);
	void SetFlags(uint32 flags);

	float Size() const;
	// Degrees from the baseline to the glyphs' vertical strokes, 45 to 135.
	float Shear() const;
	// Degrees counterclockwise from the horizontal.
	float Rotation() const;
	uint8 Spacing() const;
	uint8 Encoding() const;
	uint16 Face() const;
	uint32 Flags() const;
	bool IsFixed() const;

	float StringWidth(const char* string) const;
	// Width of the first length bytes of string (stopping at a NUL byte).
	float StringWidth(const char* string, int32 length) const;
	void GetStringWidths(const char* stringArray[], const int32 lengthArray[],
		int32 numStrings, float widthArray[]) const;
	void GetHeight(font_height* height) const;
	// The box that holds every glyph of the face at this size, relative to the
	// baseline origin.
	BRect BoundingBox() const;

	bool operator==(const BFont& font) const;
	bool operator!=(const BFont& font) const;

	void PrintToStream() const;

private:
	friend struct vorlane::FontAccess;

	constexpr BFont(const char* family, const char* style, float size, uint16 face)
		: fFamily(family), fStyle(style), fSize(size), fFace(face)
	{
	}

	void _CopyFrom(const BFont& font);
	const vorlane::FontFace& _Resolved() const;

	// Names that live as long as the process, held by pointer: a font is copied
	// into every view's state, and a form of many thousand views would carry
	// the same two names in each.
	const char* fFamily = "Swis721 BT";
	const char* fStyle = "Roman";
	float fSize = 10.0F;
	float fShear = 90.0F;
	float fRotation = 0.0F;
	uint16 fFace = B_REGULAR_FACE;
	uint32 fFlags = 0;
	uint8 fSpacing = B_CHAR_SPACING;
	uint8 fEncoding = B_UNICODE_UTF8;
	// The face the names resolved to, filled on first use; faces live as long
	// as the process.
	mutable std::atomic<const vorlane::FontFace*> fResolved = nullptr;
};

constexpr BFont::BFont() = default;

extern const BFont* be_plain_font;
extern const BFont* be_bold_font;
extern const BFont* be_fixed_font;

// The installed families and their styles, the platform's own families
// included, in alphabetical order.
int32 count_font_families();
status_t get_font_family(int32 index, font_family* name, uint32* flags = NULL);
int32 count_font_styles(font_family name);
status_t get_font_style(font_family family, int32 index, font_style* name, uint32* flags = NULL);

#endif
