// Installed font faces: resolving BFont names through fontconfig, glyph
// advances for measuring text, and the Cairo scaled fonts that draw it.
//
// Text is laid out here, glyph by glyph from the faces' own advances, both to
// measure and to draw, so drawn strings are exactly as wide as StringWidth()
// says. A character the face lacks is taken from the face fontconfig offers
// for it (its fallback), the same when measuring and drawing; the choice is
// made once per face and character. Characters that are invisible by nature
// (soft hyphens, joiners, variation selectors) take no room and are not drawn,
// whatever glyph a face has for them. Faces are made once per installed file
// and live as long as the process.
#ifndef VORLANE_INTERFACE_FONT_FACE_H
#define VORLANE_INTERFACE_FONT_FACE_H

#include <Font.h>

#include <cairo.h>

#include <array>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace vorlane {

// Whether a style name is a bold or an italic one ("Bold Italic", "Oblique").
struct StyleTraits {
	bool bold;
	bool italic;
};
StyleTraits TraitsOfStyle(const char* style);

// The faces fontconfig offers, best first, for the characters a face lacks.
class FallbackFaces;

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

	// Laid-out text: its glyphs, one run for each face that draws some, the
	// faces in the order they first draw and each run's glyphs in the text's
	// order. Drawing a run at a time asks Cairo to draw once per face.
	struct GlyphRuns {
		struct Run {
			const FontFace* face;
			size_t first;
			size_t count;
		};
		std::vector<cairo_glyph_t> glyphs;
		std::vector<Run> runs;
		// While text of several faces is laid out: each glyph's run, and the
		// glyphs in the text's order.
		std::vector<size_t> runOfGlyph;
		std::vector<cairo_glyph_t> inTextOrder;
	};
	// Places the glyphs of text with the pen starting at origin and moving
	// along direction (a unit vector) at the given size; returns the advance.
	double Layout(const char* text, int32 length, uint8 encoding, double size, double originX,
		double originY, double directionX, double directionY, GlyphRuns& laidOut) const;

	// The scaled font that draws this face; null without an installed font.
	// The scaled font belongs to the face.
	cairo_scaled_font_t* ScaledFont(float size, float shear, float rotation,
		bool antialias) const;

	~FontFace();

private:
	// A character's glyph in the face that draws it; no face for a character
	// that is not drawn.
	struct Glyph {
		uint32 index = 0;
		float advance = 0;
		const FontFace* face = nullptr;
	};
	// A glyph of the face's own.
	struct OwnGlyph {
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
	friend class FallbackFaces;
	FontFace(cairo_font_face_t* face, std::string familyName, std::string styleName,
		StyleTraits traits);
	struct RecentGlyphs;
	// recent is this thread's, fetched when first needed.
	Glyph _Lookup(uint32 codePoint, RecentGlyphs*& recent) const;
	Glyph _LookupRare(uint32 codePoint, RecentGlyphs*& recent) const;
	// The glyph a character gets: the face's own, or its fallback's.
	Glyph _Choose(uint32 codePoint) const;
	// The face's own glyph for a character, index 0 when it has none.
	Glyph _Load(uint32 codePoint) const;
	const FallbackFaces& _Fallbacks() const;

	cairo_font_face_t* fFace;
	// Holds the face's FreeType face for lookups of glyphs.
	cairo_scaled_font_t* fReference = nullptr;
	// Glyph metrics come in units of this many per em: font units for outline
	// faces; for faces of bitmaps only (colour emoji), 26.6 pixels of the
	// strike that Cairo scales to the size asked for.
	double fUnitsPerEm = 0;
	bool fBitmaps = false;
	std::string fFamilyName;
	std::string fStyleName;
	bool fFixed = false;
	StyleTraits fTraits = {false, false};
	double fAscent = 0.8;
	double fDescent = 0.2;
	double fLeading = 0;
	BRect fBoundingBox = BRect(0, -0.8F, 1, 0.2F);
	// Index 0 for the common characters the face lacks and the invisible ones.
	std::array<OwnGlyph, kCommonCount> fCommon = {};

	mutable std::mutex fLock;
	// Characters outside the common ones, and those the face lacks.
	mutable std::unordered_map<uint32, Glyph> fRare;
	mutable std::vector<Scaled> fScaled;
	mutable std::once_flag fFallbacksMade;
	mutable std::unique_ptr<FallbackFaces> fFallbacks;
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
