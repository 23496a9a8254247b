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
#include <strings.h>

namespace vorlane {

namespace {

struct PlatformFamily {
	const char* name;
	// A family with the same metrics, and the generic family to fall back on.
	const char* substitute;
	const char* generic;
	bool fixed;
};

constexpr PlatformFamily kPlatformFamilies[] = {
	{"Swis721 BT", "Liberation Sans", "sans-serif", false},
	{"Courier10 BT", "Liberation Mono", "monospace", true},
	{"Dutch801 Rm BT", "Liberation Serif", "serif", false},
};

constexpr const char* kPlatformStyles[] = {"Roman", "Bold", "Italic", "Bold Italic"};

const PlatformFamily* FindPlatformFamily(const char* family)
{
	for (const PlatformFamily& platform : kPlatformFamilies)
		if (strcasecmp(platform.name, family) == 0)
			return &platform;
	return nullptr;
}

bool ContainsWord(const char* text, const char* word)
{
	return strcasestr(text, word) != nullptr;
}

constexpr uint32 kReplacementCharacter = 0xFFFD;

// Decodes one code point and moves past it; a malformed sequence gives the
// replacement character and moves one byte.
uint32 NextCodePoint(const uint8*& p, const uint8* end, uint8 encoding)
{
	uint32 lead = *p++;
	if (encoding == B_ISO_8859_1 || lead < 0x80)
		return lead;
	int count;
	uint32 minimum;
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
	if (end - p < count)
		return kReplacementCharacter;
	uint32 codePoint = lead & (0x3F >> count);
	for (int i = 0; i < count; i++) {
		if ((p[i] & 0xC0) != 0x80)
			return kReplacementCharacter;
		codePoint = (codePoint << 6) | (p[i] & 0x3F);
	}
	if (codePoint < minimum || codePoint > 0x10FFFF
		|| (codePoint >= 0xD800 && codePoint <= 0xDFFF))
		return kReplacementCharacter;
	p += count;
	return codePoint;
}

void CopyName(char* to, const char* from, size_t size)
{
	size_t length = from != nullptr ? strnlen(from, size - 1) : 0;
	if (length > 0)
		memcpy(to, from, length);
	to[length] = '\0';
}

const uint8* TextEnd(const char* text, int32 length)
{
	if (text == nullptr || length <= 0)
		return reinterpret_cast<const uint8*>(text);
	return reinterpret_cast<const uint8*>(text) + strnlen(text, length);
}

struct FcPatternDeleter {
	void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using PatternPtr = std::unique_ptr<FcPattern, FcPatternDeleter>;

struct Match {
	PatternPtr pattern;
	std::string key;
};

// Asks fontconfig for the best scalable face of the families, in order.
Match MatchFamilies(std::initializer_list<const char*> families, const char* style,
	StyleTraits traits)
{
	PatternPtr request(FcPatternCreate());
	for (const char* family : families)
		FcPatternAddString(request.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
	if (style != nullptr && style[0] != '\0')
		FcPatternAddString(request.get(), FC_STYLE, reinterpret_cast<const FcChar8*>(style));
	FcPatternAddInteger(request.get(), FC_WEIGHT, traits.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
	FcPatternAddInteger(request.get(), FC_SLANT, traits.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
	FcPatternAddBool(request.get(), FC_SCALABLE, FcTrue);
	FcConfigSubstitute(nullptr, request.get(), FcMatchPattern);
	FcDefaultSubstitute(request.get());

	FcResult result;
	PatternPtr found(FcFontMatch(nullptr, request.get(), &result));
	if (!found)
		return {};
	FcChar8* file = nullptr;
	FcBool scalable = FcFalse;
	if (FcPatternGetString(found.get(), FC_FILE, 0, &file) != FcResultMatch
		|| FcPatternGetBool(found.get(), FC_SCALABLE, 0, &scalable) != FcResultMatch || !scalable)
		return {};

	// Only what selects the glyphs goes to Cairo; how they are rendered is set
	// by the scaled fonts, the same on every machine.
	PatternPtr face(FcPatternCreate());
	std::string key = reinterpret_cast<const char*>(file);
	FcPatternAddString(face.get(), FC_FILE, file);
	int index = 0;
	FcPatternGetInteger(found.get(), FC_INDEX, 0, &index);
	FcPatternAddInteger(face.get(), FC_INDEX, index);
	key += "#" + std::to_string(index);
	FcBool embolden = FcFalse;
	if (FcPatternGetBool(found.get(), FC_EMBOLDEN, 0, &embolden) == FcResultMatch && embolden) {
		FcPatternAddBool(face.get(), FC_EMBOLDEN, FcTrue);
		key += "+bold";
	}
	FcMatrix* matrix = nullptr;
	if (FcPatternGetMatrix(found.get(), FC_MATRIX, 0, &matrix) == FcResultMatch) {
		FcPatternAddMatrix(face.get(), FC_MATRIX, matrix);
		key += "+" + std::to_string(matrix->xy);
	}
	FcChar8* name = nullptr;
	if (FcPatternGetString(found.get(), FC_FAMILY, 0, &name) == FcResultMatch)
		FcPatternAddString(face.get(), FC_FAMILY, name);
	if (FcPatternGetString(found.get(), FC_STYLE, 0, &name) == FcResultMatch)
		FcPatternAddString(face.get(), FC_STYLE, name);
	return {std::move(face), std::move(key)};
}

std::string PatternString(FcPattern* pattern, const char* object)
{
	FcChar8* value = nullptr;
	if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch)
		return {};
	return reinterpret_cast<const char*>(value);
}

}

StyleTraits TraitsOfStyle(const char* style)
{
	if (style == nullptr)
		return {false, false};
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
		static FontCache* cache = new FontCache;
		return *cache;
	}

	const FontFace& Resolve(const char* family, const char* style)
	{
		NameKey name;
		CopyName(name.family, family, sizeof(name.family));
		CopyName(name.style, style, sizeof(name.style));

		std::lock_guard lock(fLock);
		auto known = fByName.find(name);
		if (known != fByName.end())
			return *known->second;
		const FontFace& face = _Resolve(name.family, name.style);
		fByName.emplace(name, &face);
		return face;
	}

private:
	struct NameKey {
		font_family family;
		font_style style;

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
			match = MatchFamilies({family, "Liberation Sans", "sans-serif"}, style, traits);
			if (!match.pattern)
				match = MatchFamilies({"sans-serif"}, style, traits);
		}
		if (!match.pattern)
			return _Empty();

		auto existing = fByFile.find(match.key);
		if (existing != fByFile.end())
			return *existing->second;
		cairo_font_face_t* cairoFace = cairo_ft_font_face_create_for_pattern(match.pattern.get());
		if (cairo_font_face_status(cairoFace) != CAIRO_STATUS_SUCCESS) {
			cairo_font_face_destroy(cairoFace);
			return _Empty();
		}
		std::unique_ptr<FontFace> face(new FontFace(cairoFace,
			PatternString(match.pattern.get(), FC_FAMILY), PatternString(match.pattern.get(), FC_STYLE)));
		const FontFace& result = *face;
		fByFile.emplace(match.key, std::move(face));
		return result;
	}

	const FontFace& _Empty()
	{
		if (!fEmpty)
			fEmpty.reset(new FontFace(nullptr, {}, {}));
		return *fEmpty;
	}

	std::mutex fLock;
	std::map<NameKey, const FontFace*> fByName;
	std::map<std::string, std::unique_ptr<FontFace>> fByFile;
	std::unique_ptr<FontFace> fEmpty;
};

const FontFace& FontFace::Resolve(const char* family, const char* style)
{
	return FontCache::Get().Resolve(family, style);
}

FontFace::FontFace(cairo_font_face_t* face, std::string familyName, std::string styleName)
	:
	fFace(face),
	fFamilyName(std::move(familyName)),
	fStyleName(std::move(styleName))
{
	if (fFace == nullptr)
		return;
	cairo_matrix_t identity;
	cairo_matrix_init_identity(&identity);
	cairo_font_options_t* options = cairo_font_options_create();
	cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
	fReference = cairo_scaled_font_create(fFace, &identity, &identity, options);
	cairo_font_options_destroy(options);

	FT_Face ft = cairo_ft_scaled_font_lock_face(fReference);
	if (ft == nullptr)
		return;
	if (FT_IS_SCALABLE(ft) && ft->units_per_EM > 0) {
		double em = ft->units_per_EM;
		fAscent = ft->ascender / em;
		fDescent = -ft->descender / em;
		fLeading = std::max(0.0, ft->height / em - fAscent - fDescent);
		fBoundingBox = BRect(ft->bbox.xMin / em, -ft->bbox.yMax / em, ft->bbox.xMax / em,
			-ft->bbox.yMin / em);
		fFixed = FT_IS_FIXED_WIDTH(ft);
		for (uint32 codePoint = 0; codePoint < kCommonCount; codePoint++) {
			Glyph& glyph = fCommon[codePoint];
			glyph.index = FT_Get_Char_Index(ft, codePoint);
			FT_Fixed advance = 0;
			if (FT_Get_Advance(ft, glyph.index, FT_LOAD_NO_SCALE, &advance) == 0)
				glyph.advance = advance / em;
		}
	}
	cairo_ft_scaled_font_unlock_face(fReference);
}

FontFace::~FontFace()
{
	for (Scaled& scaled : fScaled)
		cairo_scaled_font_destroy(scaled.font);
	if (fReference != nullptr)
		cairo_scaled_font_destroy(fReference);
	if (fFace != nullptr)
		cairo_font_face_destroy(fFace);
}

FontFace::Glyph FontFace::_Lookup(uint32 codePoint) const
{
	if (codePoint < kCommonCount)
		return fCommon[codePoint];
	std::lock_guard lock(fLock);
	auto known = fRare.find(codePoint);
	if (known != fRare.end())
		return known->second;
	Glyph glyph = _Load(codePoint);
	fRare.emplace(codePoint, glyph);
	return glyph;
}

FontFace::Glyph FontFace::_Load(uint32 codePoint) const
{
	Glyph glyph;
	if (fReference == nullptr)
		return glyph;
	FT_Face ft = cairo_ft_scaled_font_lock_face(fReference);
	if (ft == nullptr)
		return glyph;
	if (FT_IS_SCALABLE(ft) && ft->units_per_EM > 0) {
		glyph.index = FT_Get_Char_Index(ft, codePoint);
		FT_Fixed advance = 0;
		if (FT_Get_Advance(ft, glyph.index, FT_LOAD_NO_SCALE, &advance) == 0)
			glyph.advance = advance / double(ft->units_per_EM);
	}
	cairo_ft_scaled_font_unlock_face(fReference);
	return glyph;
}

double FontFace::Advance(const char* text, int32 length, uint8 encoding) const
{
	const uint8* end = TextEnd(text, length);
	double advance = 0;
	for (const uint8* p = reinterpret_cast<const uint8*>(text); p < end;)
		advance += _Lookup(NextCodePoint(p, end, encoding)).advance;
	return advance;
}

double FontFace::Layout(const char* text, int32 length, uint8 encoding, double size,
	double originX, double originY, double directionX, double directionY,
	std::vector<cairo_glyph_t>& glyphs) const
{
	glyphs.clear();
	const uint8* end = TextEnd(text, length);
	double pen = 0;
	for (const uint8* p = reinterpret_cast<const uint8*>(text); p < end;) {
		Glyph glyph = _Lookup(NextCodePoint(p, end, encoding));
		glyphs.push_back({glyph.index, originX + directionX * pen, originY + directionY * pen});
		pen += glyph.advance * size;
	}
	return pen;
}

cairo_scaled_font_t* FontFace::ScaledFont(float size, float shear, float rotation,
	bool antialias) const
{
	if (fFace == nullptr)
		return nullptr;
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
		cairo_matrix_init_rotate(&turn, -rotation * kRadians);
		cairo_matrix_multiply(&matrix, &matrix, &turn);
	}
	cairo_matrix_t identity;
	cairo_matrix_init_identity(&identity);
	cairo_font_options_t* options = cairo_font_options_create();
	cairo_font_options_set_antialias(options, antialias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
	cairo_font_options_set_subpixel_order(options, CAIRO_SUBPIXEL_ORDER_DEFAULT);
	cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
	cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
	cairo_scaled_font_t* font = cairo_scaled_font_create(fFace, &matrix, &identity, options);
	cairo_font_options_destroy(options);
	if (cairo_scaled_font_status(font) != CAIRO_STATUS_SUCCESS) {
		cairo_scaled_font_destroy(font);
		return nullptr;
	}
	fScaled.push_back({size, shear, rotation, antialias, font});
	return font;
}

const FontFamilyList& FontFamilyList::Installed()
{
	static const FontFamilyList list = [] {
		FcInit();
		std::map<std::string, std::pair<std::set<std::string>, bool>> found;
		PatternPtr request(FcPatternCreate());
		FcPatternAddBool(request.get(), FC_SCALABLE, FcTrue);
		FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_SPACING, nullptr);
		FcFontSet* fonts = FcFontList(nullptr, request.get(), objects);
		FcObjectSetDestroy(objects);
		for (int i = 0; fonts != nullptr && i < fonts->nfont; i++) {
			std::string family = PatternString(fonts->fonts[i], FC_FAMILY);
			std::string style = PatternString(fonts->fonts[i], FC_STYLE);
			if (family.empty() || family.size() > B_FONT_FAMILY_LENGTH
				|| style.size() > B_FONT_STYLE_LENGTH || IsPlatformFamily(family.c_str()))
				continue;
			auto& entry = found[family];
			if (!style.empty())
				entry.first.insert(style);
			int spacing = FC_PROPORTIONAL;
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
		std::sort(list.families.begin(), list.families.end(),
			[](const Family& a, const Family& b) { return strcasecmp(a.name.c_str(), b.name.c_str()) < 0; });
		return list;
	}();
	return list;
}

}
