// Installed font faces: resolving BFont names through fontconfig, glyph
// advances for measuring text, and the Cairo scaled fonts that draw it.
//
// Text is laid out here, glyph by glyph from the face's own advances, both to
// measure and to draw, so drawn strings are exactly as wide as StringWidth()
// says. Faces are made once per installed file and live as long as the process.
#ifndef VORLANE_INTERFACE_FONT_FACE_H
#define VORLANE_INTERFACE_FONT_FACE_H

#include <Font.h>

#include <cairo.h>

#include <array>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace vorlane {

class FontFace {
public:
	// The face that a family and style name resolve to; never fails: without
	// any installed font the face measures every glyph as 0 wide.
	static const FontFace& Resolve(const char* family, const char* style);

	FontFace(const FontFace&) = delete;
	FontFace& operator=(const FontFace&) = delete;

	const std::string& FamilyName() const { return fFamilyName; }
	const std::string& StyleName() const { return fStyleName; }
	bool IsFixed() const { return fFixed; }

	// Metrics for a size of one: multiply by the font size.
	double Ascent() const { return fAscent; }
	double Descent() const { return fDescent; }
	double Leading() const { return fLeading; }
	BRect BoundingBox() const { return fBoundingBox; }

	// Width of the first length bytes of text (up to a NUL byte), for a size of
	// one. Text is UTF-8 unless encoding is B_ISO_8859_1.
	double Advance(const char* text, int32 length, uint8 encoding) const;
	// Places the glyphs of text with the pen starting at origin and moving
	// along direction (a unit vector) at the given size; returns the advance.
	double Layout(const char* text, int32 length, uint8 encoding, double size, double originX,
		double originY, double directionX, double directionY,
		std::vector<cairo_glyph_t>& glyphs) const;

	// The scaled font that draws this face; null without an installed font.
	// The scaled font belongs to the face.
	cairo_scaled_font_t* ScaledFont(float size, float shear, float rotation,
		bool antialias) const;

	~FontFace();

private:
	struct Glyph {
		uint32 index = 0;
		float advance = 0;
	};
	struct Scaled {
		float size;
		float shear;
		float rotation;
		bool antialias;
		cairo_scaled_font_t* font;
	};
	// Code points below this have their glyphs looked up when the face is made.
	static constexpr uint32 kCommonCount = 0x800;

	friend class FontCache;
	FontFace(cairo_font_face_t* face, std::string familyName, std::string styleName);
	Glyph _Lookup(uint32 codePoint) const;
	Glyph _Load(uint32 codePoint) const;

	cairo_font_face_t* fFace;
	// Holds the face's FreeType face for lookups of glyphs.
	cairo_scaled_font_t* fReference = nullptr;
	std::string fFamilyName;
	std::string fStyleName;
	bool fFixed = false;
	double fAscent = 0.8;
	double fDescent = 0.2;
	double fLeading = 0;
	BRect fBoundingBox = BRect(0, -0.8F, 1, 0.2F);
	std::array<Glyph, kCommonCount> fCommon = {};

	mutable std::mutex fLock;
	mutable std::unordered_map<uint32, Glyph> fRare;
	mutable std::vector<Scaled> fScaled;
};

// What of fontconfig's installed families and styles the font list functions
// report, with the platform's own families added.
struct FontFamilyList {
	struct Family {
		std::string name;
		std::vector<std::string> styles;
		bool fixed;
	};
	std::vector<Family> families;

	static const FontFamilyList& Installed();
};

// Whether a style name is a bold or an italic one ("Bold Italic", "Oblique").
struct StyleTraits {
	bool bold;
	bool italic;
};
StyleTraits TraitsOfStyle(const char* style);
// Whether the family is one of the platform's own, which take the style names
// "Roman", "Bold", "Italic" and "Bold Italic".
bool IsPlatformFamily(const char* family);

// Grants the drawing code the face a BFont resolves to.
struct FontAccess {
	static const FontFace& Face(const BFont& font) { return font._Resolved(); }
	static constexpr BFont Make(const char* family, const char* style, float size, uint16 face)
	{
		return BFont(family, style, size, face);
	}
};

}

#endif
