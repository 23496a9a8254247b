/*
 * Turns family and style names into opened faces, measures and lays out text from those faces' own
 * advances, and makes the Cairo fonts that draw it. A name passes through FontCache to a
 * fontconfig match, which is reduced to a pattern and a key; names that reach the same key share
 * one FontFace. Measuring and layout decode text the same way and look a character up first in the
 * face's fixed table, then in the thread's recent glyphs, then in a locked map, before a glyph is
 * chosen from the face or its fallbacks. The cache, each face and each fallback list have a lock
 * of their own, and glyphs are chosen with the face's lock released, because the choice may enter
 * the cache and open other faces.
 */
#include "interface/FontFace.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <strings.h>

namespace vorlane {

namespace {

struct PlatformFamily {
	const char* name;
	// A family with the same metrics, and the generic family to fall back on.
	const char* substitute;
	const char* generic;
	// Used for the family list; a resolved face takes its own flag from FreeType instead.
	bool fixed;
};

constexpr PlatformFamily kPlatformFamilies[] = {
	{"Swis721 BT", "Liberation Sans", "sans-serif", false},
	{"Courier10 BT", "Liberation Mono", "monospace", true},
	{"Dutch801 Rm BT", "Liberation Serif", "serif", false},
};

// TraitsOfStyle() must be able to read these: "Roman" holds none of its words and gives neither
// bit, "Bold Italic" gives both.
constexpr const char* kPlatformStyles[] = {"Roman", "Bold", "Italic", "Bold Italic"};

// The family must not be null, as strcasecmp() reads it; IsPlatformFamily() tests for that first,
// and the cache passes its own buffer.
const PlatformFamily* FindPlatformFamily(const char* family)
{
	for (const PlatformFamily& platform : kPlatformFamilies)
		if (strcasecmp(platform.name, family) == 0)
			return &platform;
	return nullptr;
}

// Matches anywhere in the text and ignores case, so "SemiBold" contains "bold".
bool ContainsWord(const char* text, const char* word)
{
	return strcasestr(text, word) != nullptr;
}

constexpr uint32 kReplacementCharacter = 0xFFFD;

// Decodes one code point and moves past it; a malformed sequence gives the
// replacement character and moves one byte.
uint32 NextCodePoint(const uint8*& p, const uint8* end, uint8 encoding)
{
	// Read without a check, so callers must make sure that p is before end. One byte is consumed
	// whatever follows, which guarantees that their loops finish.
	uint32 lead = *p++;
	if (encoding == B_ISO_8859_1 || lead < 0x80)
		return lead;
	int count;
	uint32 minimum;
	// 0xC0 and 0xC1 could start only overlong forms, and bytes above 0xF4 only values past
	// 0x10FFFF. They and stray continuation bytes fall through to the replacement character.
	if (lead >= 0xC2 && lead <= 0xDF) {
		count = 1;
		minimum = 0x80;
	} else if (lead >= 0xE0 && lead <= 0xEF) {
		count = 2;
		minimum = 0x800;
	} else if (lead >= 0xF0 && lead <= 0xF4) {
		count = 3;
		minimum = 0x10000;
	} else
		return kReplacementCharacter;
	// p is already past the lead byte, so this compares the bytes left with the continuation bytes
	// needed.
	if (end - p < count)
		return kReplacementCharacter;
	// The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for one, two or three
	// continuation bytes. For C3 A9 that is 0x03, and the loop makes it (0x03 << 6) | 0x29 = 0xE9.
	uint32 codePoint = lead & (0x3F >> count);
	for (int i = 0; i < count; i++) {
		if ((p[i] & 0xC0) != 0x80)
			return kReplacementCharacter;
		codePoint = (codePoint << 6) | (p[i] & 0x3F);
	}
	// Refuses overlong forms, surrogates and values beyond Unicode. p has not moved past the
	// continuation bytes yet, so each of them is decoded again by itself: E0 80 80 gives three
	// replacement characters.
	if (codePoint < minimum || codePoint > 0x10FFFF
		|| (codePoint >= 0xD800 && codePoint <= 0xDFFF))
		return kReplacementCharacter;
	p += count;
	return codePoint;
}

void CopyName(char* to, const char* from, size_t size)
{
	// Leaves room for the terminator, so longer names are cut at size - 1 bytes; a null name
	// becomes an empty one. The size must be at least 1.
	size_t length = from != nullptr ? strnlen(from, size - 1) : 0;
	if (length > 0)
		memcpy(to, from, length);
	to[length] = '\0';
}

const uint8* TextEnd(const char* text, int32 length)
{
	// The end equals the start here, null included, so the callers' loops do not run at all.
	if (text == nullptr || length <= 0)
		return reinterpret_cast<const uint8*>(text);
	return reinterpret_cast<const uint8*>(text) + strnlen(text, length);
}

struct FcPatternDeleter {
	void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using PatternPtr = std::unique_ptr<FcPattern, FcPatternDeleter>;

// The pattern is null when no usable face was found. The key tells faces apart in the cache, so
// whatever changes the glyphs must be part of it.
struct Match {
	PatternPtr pattern;
	std::string key;
};

// A request for the best scalable faces of the families, in order, with the
// style's bold and italic bits.
PatternPtr Request(std::initializer_list<const char*> families, const char* style,
	StyleTraits traits)
{
	PatternPtr request(FcPatternCreate());
	for (const char* family : families)
		FcPatternAddString(request.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
	// Without a style name, the weight and slant below are what tell the family's faces apart.
	if (style != nullptr && style[0] != '\0')
		FcPatternAddString(request.get(), FC_STYLE, reinterpret_cast<const FcChar8*>(style));
	FcPatternAddInteger(request.get(), FC_WEIGHT, traits.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
	FcPatternAddInteger(request.get(), FC_SLANT, traits.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
	FcPatternAddBool(request.get(), FC_SCALABLE, FcTrue);
	// Fontconfig expects both substitutions before a match or a sort. The configuration's rules
	// come first, so that they see what was asked for and not the defaults filled in after them.
	FcConfigSubstitute(nullptr, request.get(), FcMatchPattern);
	FcDefaultSubstitute(request.get());
	return request;
}

// What of a face fontconfig found selects its glyphs, and the key of that
// face; no pattern for a face that is not scalable.
Match FacePattern(FcPattern* found)
{
	// Strings and matrices read from a pattern still belong to it. Adding them to the new pattern
	// copies them, so the result outlives found.
	FcChar8* file = nullptr;
	FcBool scalable = FcFalse;
	if (FcPatternGetString(found, FC_FILE, 0, &file) != FcResultMatch
		|| FcPatternGetBool(found, FC_SCALABLE, 0, &scalable) != FcResultMatch || !scalable)
		return {};

	// Only what selects the glyphs goes to Cairo; how they are rendered is set
	// by the scaled fonts, the same on every machine.
	PatternPtr face(FcPatternCreate());
	std::string key = reinterpret_cast<const char*>(file);
	FcPatternAddString(face.get(), FC_FILE, file);
	// A font collection holds several faces in one file; the index stays 0 when fontconfig gives
	// none.
	int index = 0;
	FcPatternGetInteger(found, FC_INDEX, 0, &index);
	FcPatternAddInteger(face.get(), FC_INDEX, index);
	// Index 1 of "a.ttc" with synthetic bold ends up as "a.ttc#1+bold", apart from the plain
	// "a.ttc#1".
	key += "#" + std::to_string(index);
	FcBool embolden = FcFalse;
	if (FcPatternGetBool(found, FC_EMBOLDEN, 0, &embolden) == FcResultMatch && embolden) {
		FcPatternAddBool(face.get(), FC_EMBOLDEN, FcTrue);
		key += "+bold";
	}
	FcMatrix* matrix = nullptr;
	if (FcPatternGetMatrix(found, FC_MATRIX, 0, &matrix) == FcResultMatch) {
		FcPatternAddMatrix(face.get(), FC_MATRIX, matrix);
		// xy is the horizontal slant; a value of 0.2 adds "+0.200000", which keeps a slanted face
		// apart from the upright one of the same file.
		key += "+" + std::to_string(matrix->xy);
	}
	// A face without outlines (colour emoji) has only its bitmaps to draw.
	FcBool outline = FcTrue;
	if (FcPatternGetBool(found, FC_OUTLINE, 0, &outline) == FcResultMatch && !outline)
		FcPatternAddBool(face.get(), FC_EMBEDDED_BITMAP, FcTrue);
	// The names select no glyphs; they are carried along for FontCache::_Face(), which gives them
	// to the FontFace.
	FcChar8* name = nullptr;
	if (FcPatternGetString(found, FC_FAMILY, 0, &name) == FcResultMatch)
		FcPatternAddString(face.get(), FC_FAMILY, name);
	if (FcPatternGetString(found, FC_STYLE, 0, &name) == FcResultMatch)
		FcPatternAddString(face.get(), FC_STYLE, name);
	return {std::move(face), std::move(key)};
}

// Asks fontconfig for the best scalable face of the families, in order.
Match MatchFamilies(std::initializer_list<const char*> families, const char* style,
	StyleTraits traits)
{
	PatternPtr request = Request(families, style, traits);
	FcResult result;
	// FcFontMatch() returns a pattern already prepared for rendering, with any synthetic bold or
	// slant filled in, and the caller must destroy it.
	PatternPtr found(FcFontMatch(nullptr, request.get(), &result));
	if (!found)
		return {};
	return FacePattern(found.get());
}

std::string PatternString(FcPattern* pattern, const char* object)
{
	FcChar8* value = nullptr;
	if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch)
		return {};
	return reinterpret_cast<const char*>(value);
}

// Whether fontconfig's face is a bold or an italic one, made so or by a
// synthetic emboldening or slant.
StyleTraits TraitsOfFace(FcPattern* face)
{
	// Starts from the style name and then adds what fontconfig synthesises, so a regular face that
	// is emboldened still asks for bold fallbacks.
	StyleTraits traits = TraitsOfStyle(PatternString(face, FC_STYLE).c_str());
	FcBool embolden = FcFalse;
	if (FcPatternGetBool(face, FC_EMBOLDEN, 0, &embolden) == FcResultMatch && embolden)
		traits.bold = true;
	FcMatrix* matrix = nullptr;
	if (FcPatternGetMatrix(face, FC_MATRIX, 0, &matrix) == FcResultMatch)
		traits.italic = true;
	return traits;
}

// Both ends belong to the range.
struct CodePointRange {
	uint32 first;
	uint32 last;
};

bool InRanges(uint32 codePoint, std::span<const CodePointRange> ranges)
{
	for (const CodePointRange& range : ranges)
		if (codePoint >= range.first && codePoint <= range.last)
			return true;
	return false;
}

// Characters that show nothing: soft hyphens, joiners, direction marks,
// variation selectors, tags.
constexpr CodePointRange kInvisibleCharacters[] = {
	{0x00AD, 0x00AD}, {0x034F, 0x034F}, {0x061C, 0x061C}, {0x115F, 0x1160}, {0x17B4, 0x17B5},
	{0x180B, 0x180F}, {0x200B, 0x200F}, {0x202A, 0x202E}, {0x2060, 0x206F}, {0x3164, 0x3164},
	{0xFE00, 0xFE0F}, {0xFEFF, 0xFEFF}, {0xFFA0, 0xFFA0}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A},
	{0xE0000, 0xE0FFF},
};

// The pictographic blocks, whose characters show as emoji: flags, pictographs,
// emoticons, transport and map symbols, supplemental symbols.
constexpr CodePointRange kEmojiCharacters[] = {
	{0x1F1E6, 0x1F1FF}, {0x1F300, 0x1F64F}, {0x1F680, 0x1F6FF}, {0x1F900, 0x1F9FF},
	{0x1FA70, 0x1FAFF},
};

// The advance of a glyph for a size of one: from the font units of an outline
// face, or from the pixels of a bitmap face's strike, untransformed, in 26.6.
float GlyphAdvance(FT_Face ft, uint32 index, bool bitmaps, double unitsPerEm)
{
	// FreeType gives horiAdvance in 26.6 pixels, and unitsPerEm is in the same unit: in a strike
	// of 100 pixels per em, an advance of 128 pixels is 8192 / 6400 = 1.28.
	if (bitmaps) {
		if (FT_Load_Glyph(ft, index, FT_LOAD_COLOR) != 0)
			return 0;
		return float(ft->glyph->metrics.horiAdvance / unitsPerEm);
	}
	// FT_LOAD_NO_SCALE leaves the advance in font units, free of the reference font's size and of
	// hinting: 1024 of 2048 units gives 0.5.
	FT_Fixed advance = 0;
	if (FT_Get_Advance(ft, index, FT_LOAD_NO_SCALE, &advance) != 0)
		return 0;
	return float(advance / unitsPerEm);
}

}

StyleTraits TraitsOfStyle(const char* style)
{
	if (style == nullptr)
		return {false, false};
	// The two bits are found independently, so "Heavy Oblique" sets both.
	return {ContainsWord(style, "bold") || ContainsWord(style, "black") || ContainsWord(style, "heavy"),
		ContainsWord(style, "italic") || ContainsWord(style, "oblique")};
}

bool IsPlatformFamily(const char* family)
{
	return family != nullptr && FindPlatformFamily(family) != nullptr;
}

// The process's faces, by the names BFonts ask for and by the installed file.
// Never destroyed: window threads may still measure text while the process
// exits.
class FontCache {
public:
	static FontCache& Get()
	{
		// Initialisation of a local static is thread-safe, so threads that arrive together get the
		// same cache.
		static FontCache* cache = new FontCache;
		return *cache;
	}

	const FontFace& Resolve(const char* family, const char* style)
	{
		// Names are cut to the buffers before the lookup, so the key and the name that fontconfig
		// is asked for are the same.
		NameKey name;
		CopyName(name.family, family, sizeof(name.family));
		CopyName(name.style, style, sizeof(name.style));

		// Held while the face is made too, so two threads asking for the same name cannot both
		// open it. The reference stays valid after unlocking, since entries are not removed.
		std::lock_guard lock(fLock);
		auto known = fByName.find(name);
		if (known != fByName.end())
			return *known->second;
		const FontFace& face = _Resolve(name.family, name.style);
		// The empty face is remembered as well, so a name that failed is not matched again.
		fByName.emplace(name, &face);
		return face;
	}

	// The face of a match; null when Cairo cannot open it.
	const FontFace* Face(const Match& match)
	{
		// The mutex is not recursive, so code that already holds it must call _Face() instead, as
		// _Resolve() does. FallbackFaces enters here holding its own lock, so nothing run under
		// this one may wait for a fallback list's lock.
		std::lock_guard lock(fLock);
		return _Face(match);
	}

private:
	struct NameKey {
		font_family family;
		font_style style;

		// strcmp() stops at the terminators, which matters because CopyName() leaves the bytes
		// behind them unset. Comparing whole buffers could treat equal names as different.
		bool operator<(const NameKey& other) const
		{
			int byFamily = strcmp(family, other.family);
			return byFamily != 0 ? byFamily < 0 : strcmp(style, other.style) < 0;
		}
	};

	FontCache() { FcInit(); }

	const FontFace& _Resolve(const char* family, const char* style)
	{
		Match match;
		StyleTraits traits = TraitsOfStyle(style);
		if (const PlatformFamily* platform = FindPlatformFamily(family)) {
			// The platform's style names are only bold and italic bits.
			match = MatchFamilies({platform->substitute, platform->generic}, nullptr, traits);
		} else {
			// The later families stand in when the one asked for is not installed. If the best
			// match is refused by FacePattern(), as one that is not scalable, the second request
			// tries the generic family alone.
			match = MatchFamilies({family, "Liberation Sans", "sans-serif"}, style, traits);
			if (!match.pattern)
				match = MatchFamilies({"sans-serif"}, style, traits);
		}
		const FontFace* face = match.pattern ? _Face(match) : nullptr;
		return face != nullptr ? *face : _Empty();
	}

	// The caller must hold fLock.
	const FontFace* _Face(const Match& match)
	{
		auto existing = fByFile.find(match.key);
		if (existing != fByFile.end())
			return existing->second.get();
		FcPattern* pattern = match.pattern.get();
		cairo_font_face_t* cairoFace = cairo_ft_font_face_create_for_pattern(pattern);
		// Cairo reports failure through an error object and not a null pointer, hence the status
		// test. A failure is not stored by file, so a later match with this key tries again.
		if (cairo_font_face_status(cairoFace) != CAIRO_STATUS_SUCCESS) {
			cairo_font_face_destroy(cairoFace);
			return nullptr;
		}
		// The face takes over the reference to cairoFace and releases it in its destructor. Its
		// constructor is private, which FontCache may call as a friend but std::make_unique could
		// not.
		std::unique_ptr<FontFace> face(new FontFace(cairoFace, PatternString(pattern, FC_FAMILY),
			PatternString(pattern, FC_STYLE), TraitsOfFace(pattern)));
		// Taken before the move below empties the pointer.
		const FontFace* result = face.get();
		fByFile.emplace(match.key, std::move(face));
		return result;
	}

	// A face with no Cairo face behind it: it keeps the default metrics, gives glyphs no width and
	// has no scaled font. The caller must hold fLock.
	const FontFace& _Empty()
	{
		if (!fEmpty)
			fEmpty.reset(new FontFace(nullptr, {}, {}, {false, false}));
		return *fEmpty;
	}

	std::mutex fLock;
	// Does not own the faces; several names may point to the same one.
	std::map<NameKey, const FontFace*> fByName;
	// Owns the faces, by Match::key. They are held by pointer, so their addresses hold while the
	// map grows.
	std::map<std::string, std::unique_ptr<FontFace>> fByFile;
	std::unique_ptr<FontFace> fEmpty;
};

// The faces fontconfig sorts first for a request, each with the characters it
// has; a face is opened when a character is first taken from it.
class FallbackFaces {
public:
	FallbackFaces(std::initializer_list<const char*> families, StyleTraits traits)
		:
		fRequest(Request(families, nullptr, traits))
	{
		FcResult result;
		// Trimmed: a face that has no character the faces before it lack is
		// never the first to have one.
		fFonts = FcFontSort(nullptr, fRequest.get(), FcTrue, nullptr, &result);
		// One untried slot for each sorted font, under the same index.
		if (fFonts != nullptr)
			fFaces.assign(fFonts->nfont, {false, nullptr});
	}

	~FallbackFaces()
	{
		if (fFonts != nullptr)
			FcFontSetDestroy(fFonts);
	}

	// fFonts is a raw pointer that the destructor frees, so a copy would free it twice.
	FallbackFaces(const FallbackFaces&) = delete;
	FallbackFaces& operator=(const FallbackFaces&) = delete;

	// The glyph of the first face that has the character; a glyph of no face
	// when none has it.
	FontFace::Glyph GlyphFor(uint32 codePoint) const
	{
		for (int i = 0; fFonts != nullptr && i < fFonts->nfont; i++) {
			FcCharSet* characters = nullptr;
			// The pattern lists the font's characters, so fonts without this one are passed over
			// without being opened.
			if (FcPatternGetCharSet(fFonts->fonts[i], FC_CHARSET, 0, &characters) != FcResultMatch
				|| !FcCharSetHasChar(characters, codePoint))
				continue;
			const FontFace* face = _Face(i);
			if (face == nullptr)
				continue;
			// _Load() asks for the face's own glyph. Going through its fallbacks as well could
			// lead from face to face in a circle.
			FontFace::Glyph glyph = face->_Load(codePoint);
			// The font's character map may still lack what the pattern promised; the next face is
			// tried then.
			if (glyph.index != 0)
				return glyph;
		}
		return {};
	}

private:
	// tried sets a face that could not be opened apart from one not asked for yet, so a failure is
	// not repeated.
	struct Opened {
		bool tried;
		const FontFace* face;
	};

	const FontFace* _Face(int index) const
	{
		std::lock_guard lock(fLock);
		Opened& opened = fFaces[index];
		if (!opened.tried) {
			opened.tried = true;
			// Unlike a match, a sorted font is the bare installed one. Preparing it with the
			// request adds the synthetic bold or slant that the request calls for.
			PatternPtr prepared(FcFontRenderPrepare(nullptr, fRequest.get(), fFonts->fonts[index]));
			Match match = prepared ? FacePattern(prepared.get()) : Match();
			if (match.pattern)
				opened.face = FontCache::Get().Face(match);
		}
		return opened.face;
	}

	// Kept after sorting because _Face() needs it to prepare each font.
	PatternPtr fRequest;
	FcFontSet* fFonts = nullptr;
	mutable std::mutex fLock;
	mutable std::vector<Opened> fFaces;
};

const FontFace& FontFace::Resolve(const char* family, const char* style)
{
	return FontCache::Get().Resolve(family, style);
}

FontFace::FontFace(cairo_font_face_t* face, std::string familyName, std::string styleName,
	StyleTraits traits)
	:
	fFace(face),
	fFamilyName(std::move(familyName)),
	fStyleName(std::move(styleName)),
	fTraits(traits)
{
	// The empty face stops here with fUnitsPerEm at 0, the value the lookups test for.
	if (fFace == nullptr)
		return;
	cairo_matrix_t identity;
	cairo_matrix_init_identity(&identity);
	cairo_font_options_t* options = cairo_font_options_create();
	// Keeps Cairo from rounding metrics to whole pixels, which would be ruinous at a size of one.
	cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
	fReference = cairo_scaled_font_create(fFace, &identity, &identity, options);
	cairo_font_options_destroy(options);

	// Null when the scaled font is in error; then there is nothing to unlock, and the face behaves
	// as one without glyphs. Otherwise the lock must be matched by the unlock at the end.
	FT_Face ft = cairo_ft_scaled_font_lock_face(fReference);
	if (ft == nullptr)
		return;
	if (FT_IS_SCALABLE(ft) && ft->units_per_EM > 0) {
		// FreeType's y axis points up and its descender is normally negative, hence the sign. With
		// 1000 units per em, an ascender of 800, a descender of -200 and a height of 1200 give
		// 0.8, 0.2 and a leading of 0.2.
		double em = ft->units_per_EM;
		fUnitsPerEm = em;
		fAscent = ft->ascender / em;
		fDescent = -ft->descender / em;
		// Some fonts' height is less than ascent and descent together; the leading stays at 0 for
		// them.
		fLeading = std::max(0.0, ft->height / em - fAscent - fDescent);
		// BRect's y axis points down, so the box's top comes from yMax, negated.
		fBoundingBox = BRect(ft->bbox.xMin / em, -ft->bbox.yMax / em, ft->bbox.xMax / em,
			-ft->bbox.yMin / em);
	} else if (ft->size != nullptr && ft->size->metrics.y_ppem > 0) {
		// A face of bitmaps only: Cairo has set the strike it scales from.
		const FT_Size_Metrics& strike = ft->size->metrics;
		// The strike's metrics are 26.6 fixed point, 64 to the pixel, so the em is brought to the
		// same unit.
		double em = strike.y_ppem * 64.0;
		fUnitsPerEm = em;
		fBitmaps = true;
		fAscent = strike.ascender / em;
		fDescent = -strike.descender / em;
		fLeading = std::max(0.0, strike.height / em - fAscent - fDescent);
		fBoundingBox = BRect(0, -fAscent, strike.max_advance / em, fDescent);
	}
	if (fUnitsPerEm > 0) {
		fFixed = FT_IS_FIXED_WIDTH(ft);
		// Glyph 0 is the one shown for a missing character. A character the face lacks keeps this
		// advance beside index 0, to be used when no fallback has it either.
		float missing = GlyphAdvance(ft, 0, fBitmaps, fUnitsPerEm);
		for (uint32 codePoint = 0; codePoint < kCommonCount; codePoint++) {
			// Invisible ones are chosen, as missing ones are.
			if (InRanges(codePoint, kInvisibleCharacters))
				continue;
			OwnGlyph& glyph = fCommon[codePoint];
			glyph.index = FT_Get_Char_Index(ft, codePoint);
			glyph.advance = glyph.index != 0
				? GlyphAdvance(ft, glyph.index, fBitmaps, fUnitsPerEm) : missing;
		}
	}
	cairo_ft_scaled_font_unlock_face(fReference);
}

FontFace::~FontFace()
{
	// Only the fonts made by ScaledFont() are in the list; the reference font is released
	// separately, and the empty face has neither.
	for (Scaled& scaled : fScaled)
		cairo_scaled_font_destroy(scaled.font);
	if (fReference != nullptr)
		cairo_scaled_font_destroy(fReference);
	if (fFace != nullptr)
		cairo_font_face_destroy(fFace);
}

// The glyphs one thread looked up last outside the common table, so that text
// in other scripts takes no lock once its characters are known. Glyphs never
// change once chosen, and faces are never destroyed while threads draw.
struct FontFace::RecentGlyphs {
	struct Entry {
		// Null marks an unused slot, which matches no face.
		const FontFace* face = nullptr;
		uint32 codePoint = 0;
		Glyph glyph;
	};
	std::array<Entry, 512> entries;

	static RecentGlyphs& OfThisThread()
	{
		thread_local RecentGlyphs recent;
		return recent;
	}

	Entry& Slot(const FontFace* face, uint32 codePoint)
	{
		// The multiplier is odd, so 512 consecutive code points of one face land in 512 different
		// slots. The address is shifted because its lowest bits differ little between faces.
		// Glyphs that do collide replace each other, and the loser is found again in fRare.
		size_t hash = (codePoint * 0x9E3779B1u) ^ (reinterpret_cast<uintptr_t>(face) >> 6);
		return entries[hash % entries.size()];
	}
};

inline FontFace::Glyph FontFace::_Lookup(uint32 codePoint, RecentGlyphs*& recent) const
{
	// The table is filled in the constructor and not changed afterwards, so it needs no lock.
	// Index 0 means lacking or invisible, and both are settled by _LookupRare().
	if (codePoint < kCommonCount && fCommon[codePoint].index != 0)
		return {fCommon[codePoint].index, fCommon[codePoint].advance, this};
	return _LookupRare(codePoint, recent);
}

FontFace::Glyph FontFace::_LookupRare(uint32 codePoint, RecentGlyphs*& recent) const
{
	// The caller keeps the pointer for the rest of its text, so the thread's table is fetched at
	// most once per call.
	if (recent == nullptr)
		recent = &RecentGlyphs::OfThisThread();
	RecentGlyphs::Entry& slot = recent->Slot(this, codePoint);
	if (slot.face == this && slot.codePoint == codePoint)
		return slot.glyph;
	Glyph glyph;
	bool known = false;
	{
		std::lock_guard lock(fLock);
		auto found = fRare.find(codePoint);
		if (found != fRare.end()) {
			glyph = found->second;
			known = true;
		}
	}
	if (!known) {
		// Chosen unlocked: the choice may open other faces, which choose too.
		glyph = _Choose(codePoint);
		std::lock_guard lock(fLock);
		// Another thread may have chosen the same character meanwhile; emplace() then leaves the
		// earlier entry in place.
		fRare.emplace(codePoint, glyph);
	}
	slot = {this, codePoint, glyph};
	return glyph;
}

FontFace::Glyph FontFace::_Choose(uint32 codePoint) const
{
	// Tested before the face's own glyph, since a font may have a visible one for these. The
	// result has no face and no advance, so Layout() neither draws it nor moves the pen.
	if (InRanges(codePoint, kInvisibleCharacters))
		return {};
	Glyph own = codePoint < kCommonCount
		? Glyph{fCommon[codePoint].index, fCommon[codePoint].advance, this} : _Load(codePoint);
	// A face without usable metrics does not look for fallbacks, so all its text stays 0 wide.
	if (own.index != 0 || fUnitsPerEm == 0)
		return own;
	if (InRanges(codePoint, kEmojiCharacters)) {
		// Never destroyed, like the faces it opens.
		static const FallbackFaces* emoji = new FallbackFaces({"emoji"}, {false, false});
		Glyph glyph = emoji->GlyphFor(codePoint);
		if (glyph.index != 0)
			return glyph;
	}
	Glyph glyph = _Fallbacks().GlyphFor(codePoint);
	// When no face has the character, the own glyph is index 0 with its advance, so the missing
	// character still takes room and is drawn by this face.
	return glyph.index != 0 ? glyph : own;
}

FontFace::Glyph FontFace::_Load(uint32 codePoint) const
{
	Glyph glyph;
	glyph.face = this;
	if (fUnitsPerEm == 0)
		return glyph;
	FT_Face ft = cairo_ft_scaled_font_lock_face(fReference);
	if (ft == nullptr)
		return glyph;
	glyph.index = FT_Get_Char_Index(ft, codePoint);
	// With index 0 this is the advance of the missing glyph, as in the common table.
	glyph.advance = GlyphAdvance(ft, glyph.index, fBitmaps, fUnitsPerEm);
	cairo_ft_scaled_font_unlock_face(fReference);
	return glyph;
}

const FallbackFaces& FontFace::_Fallbacks() const
{
	// Sorting waits until the face first lacks a character, and call_once lets just one thread do
	// it. The name's pointer is needed only during construction, as fontconfig copies the string.
	std::call_once(fFallbacksMade, [this] {
		fFallbacks = std::make_unique<FallbackFaces>(std::initializer_list<const char*>{
			fFamilyName.c_str(), fFixed ? "monospace" : "sans-serif"}, fTraits);
	});
	return *fFallbacks;
}

double FontFace::Advance(const char* text, int32 length, uint8 encoding) const
{
	const uint8* end = TextEnd(text, length);
	RecentGlyphs* recent = nullptr;
	double advance = 0;
	// Null text has p equal to end, so it measures 0.
	for (const uint8* p = reinterpret_cast<const uint8*>(text); p < end;)
		advance += _Lookup(NextCodePoint(p, end, encoding), recent).advance;
	return advance;
}

double FontFace::Layout(const char* text, int32 length, uint8 encoding, double size,
	double originX, double originY, double directionX, double directionY, GlyphRuns& laidOut) const
{
	// Clearing keeps the vectors' memory, so a caller that passes the same object again saves
	// allocations.
	laidOut.glyphs.clear();
	laidOut.runs.clear();
	laidOut.runOfGlyph.clear();
	const uint8* end = TextEnd(text, length);
	RecentGlyphs* recent = nullptr;
	// Distance travelled along the direction, already multiplied by the size; both coordinates are
	// worked out from it.
	double pen = 0;
	size_t run = 0;
	for (const uint8* p = reinterpret_cast<const uint8*>(text); p < end;) {
		Glyph glyph = _Lookup(NextCodePoint(p, end, encoding), recent);
		if (glyph.face != nullptr) {
			// Neighbouring glyphs mostly share a face, so the last run is tried first. The first
			// test also covers the empty list before the first glyph.
			if (run >= laidOut.runs.size() || laidOut.runs[run].face != glyph.face) {
				run = 0;
				while (run < laidOut.runs.size() && laidOut.runs[run].face != glyph.face)
					run++;
				if (run == laidOut.runs.size())
					laidOut.runs.push_back({glyph.face, 0, 0});
			}
			laidOut.runs[run].count++;
			// Pushed along with each glyph, so the two vectors share their indices; characters
			// that are not drawn appear in neither.
			laidOut.runOfGlyph.push_back(run);
			laidOut.glyphs.push_back({glyph.index, originX + directionX * pen,
				originY + directionY * pen});
		}
		pen += glyph.advance * size;
	}
	// With a single run the glyphs are already in place, and its first and count are right.
	if (laidOut.runs.size() <= 1)
		return pen;

	// A stable counting sort by run. Glyphs of runs 0, 1, 0 have counts 2 and 1, so the runs start
	// at 0 and 2, and the glyphs move to places 0, 2 and 1.
	size_t first = 0;
	for (GlyphRuns::Run& each : laidOut.runs) {
		each.first = first;
		first += each.count;
		// Reset to serve as the next free place in the run; the loop below counts it back up to
		// its full value.
		each.count = 0;
	}
	laidOut.inTextOrder.swap(laidOut.glyphs);
	laidOut.glyphs.resize(laidOut.inTextOrder.size());
	for (size_t i = 0; i < laidOut.inTextOrder.size(); i++) {
		GlyphRuns::Run& each = laidOut.runs[laidOut.runOfGlyph[i]];
		laidOut.glyphs[each.first + each.count++] = laidOut.inTextOrder[i];
	}
	return pen;
}

cairo_scaled_font_t* FontFace::ScaledFont(float size, float shear, float rotation,
	bool antialias) const
{
	if (fFace == nullptr)
		return nullptr;
	// Covers the creation as well, so each combination of settings gets one font. The search is
	// linear and compares floats exactly.
	std::lock_guard lock(fLock);
	for (const Scaled& scaled : fScaled)
		if (scaled.size == size && scaled.shear == shear && scaled.rotation == rotation
			&& scaled.antialias == antialias)
			return scaled.font;

	constexpr double kRadians = M_PI / 180.0;
	cairo_matrix_t matrix;
	// Glyphs lean right for a shear below 90 degrees.
	cairo_matrix_init(&matrix, size, 0, -size / std::tan(shear * kRadians), size, 0, 0);
	if (rotation != 0) {
		cairo_matrix_t turn;
		// A positive angle turns clockwise in Cairo's downward y axis; the sign makes positive
		// rotations run counterclockwise.
		cairo_matrix_init_rotate(&turn, -rotation * kRadians);
		// Cairo applies the first operand first, so glyphs are scaled and sheared before they are
		// turned.
		cairo_matrix_multiply(&matrix, &matrix, &turn);
	}
	cairo_matrix_t identity;
	cairo_matrix_init_identity(&identity);
	cairo_font_options_t* options = cairo_font_options_create();
	cairo_font_options_set_antialias(options, antialias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
	cairo_font_options_set_subpixel_order(options, CAIRO_SUBPIXEL_ORDER_DEFAULT);
	cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
	// Layout() places glyphs by unrounded advances, so Cairo is not to round its own.
	cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
	cairo_scaled_font_t* font = cairo_scaled_font_create(fFace, &matrix, &identity, options);
	cairo_font_options_destroy(options);
	// A failed font is not stored, so the same settings are tried anew next time.
	if (cairo_scaled_font_status(font) != CAIRO_STATUS_SUCCESS) {
		cairo_scaled_font_destroy(font);
		return nullptr;
	}
	fScaled.push_back({size, shear, rotation, antialias, font});
	return font;
}

const FontFamilyList& FontFamilyList::Installed()
{
	// Built on the first call and kept, so fonts installed later do not show up in this process.
	static const FontFamilyList list = [] {
		// The list may be asked for before any face is resolved, so it cannot count on FontCache
		// having done this.
		FcInit();
		// Gathers the faces of a family under one name; the set drops repeated styles, and the
		// flag says whether the family is fixed.
		std::map<std::string, std::pair<std::set<std::string>, bool>> found;
		PatternPtr request(FcPatternCreate());
		FcPatternAddBool(request.get(), FC_SCALABLE, FcTrue);
		FcObjectSet* objects = FcObjectSetCreate();
		// FcFontList() fills in just the properties named here, so whatever the loop reads must be
		// among them.
		for (const char* object : {FC_FAMILY, FC_STYLE, FC_SPACING})
			FcObjectSetAdd(objects, object);
		FcFontSet* fonts = FcFontList(nullptr, request.get(), objects);
		FcObjectSetDestroy(objects);
		for (int i = 0; fonts != nullptr && i < fonts->nfont; i++) {
			std::string family = PatternString(fonts->fonts[i], FC_FAMILY);
			std::string style = PatternString(fonts->fonts[i], FC_STYLE);
			// Leaves out families without a name, names beyond BFont's length limits, and
			// installed fonts named like a platform family, whose entry is added below with its
			// own styles.
			if (family.empty() || family.size() > B_FONT_FAMILY_LENGTH
				|| style.size() > B_FONT_STYLE_LENGTH || IsPlatformFamily(family.c_str()))
				continue;
			auto& entry = found[family];
			if (!style.empty())
				entry.first.insert(style);
			int spacing = FC_PROPORTIONAL;
			// One monospaced face marks the whole family as fixed; a face that gives no spacing
			// counts as proportional.
			if (FcPatternGetInteger(fonts->fonts[i], FC_SPACING, 0, &spacing) == FcResultMatch
				&& spacing == FC_MONO)
				entry.second = true;
		}
		if (fonts != nullptr)
			FcFontSetDestroy(fonts);
		for (const PlatformFamily& platform : kPlatformFamilies)
			found[platform.name] = {std::set<std::string>(std::begin(kPlatformStyles),
				std::end(kPlatformStyles)), platform.fixed};

		FontFamilyList list;
		for (auto& [name, entry] : found)
			list.families.push_back({name, {entry.first.begin(), entry.first.end()}, entry.second});
		// The map is in byte order, which puts capitals before small letters; this sorts "lato"
		// between "DejaVu" and "Noto" instead of after both.
		std::sort(list.families.begin(), list.families.end(),
			[](const Family& a, const Family& b) { return strcasecmp(a.name.c_str(), b.name.c_str()) < 0; });
		return list;
	}();
	return list;
}

}
