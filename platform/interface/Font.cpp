/*
 * Implements a font as a value made of family and style names, size and other settings, and
 * measures text with the face those names resolve to. The names are pointers to strings that
 * outlive the font, so copying a font copies no text. The face is looked up on the first
 * measurement and cached in fResolved, so a change of family or style must clear that cache.
 * Measurements come from the face per unit of size and are multiplied by fSize here. The free
 * functions at the end list the installed families and styles by index.
 */
#include <Font.h>

#include "interface/FontFace.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <strings.h>

using vorlane::FontFace;
using vorlane::FontFamilyList;

namespace {

// Built at compile time, so that they are whole before any static constructor
// of another file measures text with them.
constinit const BFont sPlainFont = vorlane::FontAccess::Make("Swis721 BT", "Roman", 10, B_REGULAR_FACE);
constinit const BFont sBoldFont = vorlane::FontAccess::Make("Swis721 BT", "Bold", 12, B_BOLD_FACE);
constinit const BFont sFixedFont = vorlane::FontAccess::Make("Courier10 BT", "Roman", 12, B_REGULAR_FACE);

// The name, kept once for the life of the process: fonts hold their names by
// pointer, and a process uses a few.
const char* KeptName(const char* name)
{
	static std::mutex lock;
	// Never destroyed: fonts in static objects still name it as the process ends.
	static auto* const names = new std::set<std::string, std::less<>>;
	std::lock_guard<std::mutex> guard(lock);
	// A set's nodes stay put as others are added, so the pointer remains valid after the lock is
	// released. A name already in the set yields the earlier pointer.
	return names->emplace(name).first->c_str();
}

// Never returns 0: a style that is neither bold nor italic gives B_REGULAR_FACE.
uint16 FaceOfStyle(const char* style)
{
	vorlane::StyleTraits traits = vorlane::TraitsOfStyle(style);
	uint16 face = (traits.bold ? B_BOLD_FACE : 0) | (traits.italic ? B_ITALIC_FACE : 0);
	return face != 0 ? face : uint16(B_REGULAR_FACE);
}

// Compares without regard to case and returns null when no installed family matches. The result
// points into the installed list.
const FontFamilyList::Family* FindFamily(const char* name)
{
	for (const FontFamilyList::Family& family : FontFamilyList::Installed().families)
		if (strcasecmp(family.name.c_str(), name) == 0)
			return &family;
	return nullptr;
}

// The family's style with the face's bold and italic bits, preferring the plain
// names for the regular style.
std::string StyleForFace(const char* familyName, uint16 face)
{
	bool bold = (face & B_BOLD_FACE) != 0;
	bool italic = (face & B_ITALIC_FACE) != 0;
	const char* generic = bold ? (italic ? "Bold Italic" : "Bold") : (italic ? "Italic" : "Regular");
	if (vorlane::IsPlatformFamily(familyName))
		return bold || italic ? generic : "Roman";
	const FontFamilyList::Family* family = FindFamily(familyName);
	if (family == nullptr)
		return generic;
	const std::string* best = nullptr;
	for (const std::string& style : family->styles) {
		vorlane::StyleTraits traits = vorlane::TraitsOfStyle(style.c_str());
		if (traits.bold != bold || traits.italic != italic)
			continue;
		if (strcasecmp(style.c_str(), generic) == 0)
			return style;
		// Without an exact generic name the shortest matching style wins, the first one on a tie:
		// of matches 14 and 4 characters long, the one with 4.
		if (best == nullptr || style.size() < best->size())
			best = &style;
	}
	return best != nullptr ? *best : generic;
}

bool NameFits(const char* name, size_t limit)
{
	// A null name fits, since the setters take it as "keep the current one". Reading stops after
	// limit + 1 bytes, enough to tell a name of exactly the limit from a longer one.
	// GetFamilyAndStyle copies without a length and relies on this bound.
	return name == nullptr || strnlen(name, limit + 1) <= limit;
}

}

// Initialised with constant addresses, so these too are set before any static constructor runs.
const BFont* be_plain_font = &sPlainFont;
const BFont* be_bold_font = &sBoldFont;
const BFont* be_fixed_font = &sFixedFont;

BFont::BFont(const BFont& font)
{
	_CopyFrom(font);
}

BFont::BFont(const BFont* font)
	: BFont()
{
	if (font != nullptr)
		_CopyFrom(*font);
}

BFont& BFont::operator=(const BFont& font)
{
	if (this != &font)
		_CopyFrom(font);
	return *this;
}

void BFont::_CopyFrom(const BFont& font)
{
	fFamily = font.fFamily;
	fStyle = font.fStyle;
	fSize = font.fSize;
	fShear = font.fShear;
	fRotation = font.fRotation;
	fFace = font.fFace;
	fFlags = font.fFlags;
	fSpacing = font.fSpacing;
	fEncoding = font.fEncoding;
	// The copy has the same names, so it takes over the face already found, or null if none was
	// yet.
	fResolved.store(font.fResolved.load(std::memory_order_acquire), std::memory_order_release);
}

// Const, yet it fills the cache, which is why fResolved is atomic. Two threads may both find null;
// each then resolves the same names and stores its result.
const FontFace& BFont::_Resolved() const
{
	const FontFace* face = fResolved.load(std::memory_order_acquire);
	if (face == nullptr) {
		face = &FontFace::Resolve(fFamily, fStyle);
		fResolved.store(face, std::memory_order_release);
	}
	return *face;
}

status_t BFont::SetFamilyAndStyle(const font_family family, const font_style style)
{
	// Both names are checked before either is stored, so a failure leaves the font unchanged.
	// Whether the family is installed is not checked.
	if (!NameFits(family, B_FONT_FAMILY_LENGTH) || !NameFits(style, B_FONT_STYLE_LENGTH))
		return B_BAD_VALUE;
	if (family != nullptr)
		fFamily = KeptName(family);
	if (style != nullptr)
		fStyle = KeptName(style);
	// Taken from fStyle, not the argument, so it also holds when style is null and the old one
	// stays.
	fFace = FaceOfStyle(fStyle);
	fResolved.store(nullptr, std::memory_order_release);
	return B_OK;
}

status_t BFont::SetFamilyAndFace(const font_family family, uint16 face)
{
	if (!NameFits(family, B_FONT_FAMILY_LENGTH))
		return B_BAD_VALUE;
	const char* newFamily = family != nullptr ? family : fFamily;
	std::string style = StyleForFace(newFamily, face);
	if (style.size() > B_FONT_STYLE_LENGTH)
		return B_BAD_VALUE;
	fFamily = KeptName(newFamily);
	fStyle = KeptName(style.c_str());
	// Keeps the bits as given, although only bold and italic took part in choosing the style.
	fFace = face != 0 ? face : uint16(B_REGULAR_FACE);
	fResolved.store(nullptr, std::memory_order_release);
	return B_OK;
}

void BFont::GetFamilyAndStyle(font_family* family, font_style* style) const
{
	if (family != nullptr)
		strcpy(*family, fFamily);
	if (style != nullptr)
		strcpy(*style, fStyle);
}

void BFont::SetSize(float size)
{
	// NaN is tested first because clamp would pass it through. A size of -5 becomes 0 and 20000
	// becomes 10000.
	fSize = std::isnan(size) ? 0 : std::clamp(size, 0.0F, 10000.0F);
}

void BFont::SetShear(float shear)
{
	fShear = std::isnan(shear) ? 90 : std::clamp(shear, 45.0F, 135.0F);
}

void BFont::SetRotation(float rotation)
{
	// The angle is not wrapped: 450 stays 450, and so compares unequal to 90.
	fRotation = std::isfinite(rotation) ? rotation : 0;
}

void BFont::SetSpacing(uint8 spacing)
{
	fSpacing = spacing;
}

void BFont::SetEncoding(uint8 encoding)
{
	fEncoding = encoding;
}

void BFont::SetFace(uint16 face)
{
	// The null family keeps the current one. The status is dropped, so a refused style leaves the
	// font as it was.
	SetFamilyAndFace(nullptr, face);
}

void BFont::SetFlags(uint32 flags)
{
	fFlags = flags;
}

float BFont::Size() const
{
	return fSize;
}

float BFont::Shear() const
{
	return fShear;
}

float BFont::Rotation() const
{
	return fRotation;
}

uint8 BFont::Spacing() const
{
	return fSpacing;
}

uint8 BFont::Encoding() const
{
	return fEncoding;
}

uint16 BFont::Face() const
{
	return fFace;
}

uint32 BFont::Flags() const
{
	return fFlags;
}

bool BFont::IsFixed() const
{
	return _Resolved().IsFixed();
}

float BFont::StringWidth(const char* string) const
{
	if (string == nullptr)
		return 0;
	// The bound keeps the length within int32 for the cast.
	return StringWidth(string, (int32)strnlen(string, INT32_MAX));
}

float BFont::StringWidth(const char* string, int32 length) const
{
	if (string == nullptr || length <= 0)
		return 0;
	// An advance of 2.5 at size 12 gives a width of 30. Spacing, shear and rotation do not enter
	// into it.
	return float(_Resolved().Advance(string, length, fEncoding) * fSize);
}

void BFont::GetStringWidths(const char* stringArray[], const int32 lengthArray[],
	int32 numStrings, float widthArray[]) const
{
	if (stringArray == nullptr || lengthArray == nullptr || widthArray == nullptr)
		return;
	// A null string or a length of 0 or less gets width 0, so the other entries are still
	// measured.
	for (int32 i = 0; i < numStrings; i++)
		widthArray[i] = StringWidth(stringArray[i], lengthArray[i]);
}

void BFont::GetHeight(font_height* height) const
{
	if (height == nullptr)
		return;
	const FontFace& face = _Resolved();
	height->ascent = float(face.Ascent() * fSize);
	height->descent = float(face.Descent() * fSize);
	height->leading = float(face.Leading() * fSize);
}

BRect BFont::BoundingBox() const
{
	BRect box = _Resolved().BoundingBox();
	return BRect(box.left * fSize, box.top * fSize, box.right * fSize, box.bottom * fSize);
}

bool BFont::operator==(const BFont& font) const
{
	// Names are compared by content, with case, since equal names may lie at different addresses:
	// literals in the built-in fonts, kept copies elsewhere. The cached face is left out because
	// it follows from the names.
	return strcmp(fFamily, font.fFamily) == 0 && strcmp(fStyle, font.fStyle) == 0
		&& fSize == font.fSize && fShear == font.fShear && fRotation == font.fRotation
		&& fFace == font.fFace && fFlags == font.fFlags && fSpacing == font.fSpacing
		&& fEncoding == font.fEncoding;
}

bool BFont::operator!=(const BFont& font) const
{
	return !(*this == font);
}

void BFont::PrintToStream() const
{
	// Resolved so that the output shows both the names asked for and the face really used.
	const FontFace& face = _Resolved();
	font_height height;
	GetHeight(&height);
	printf("BFont(\"%s\" \"%s\", drawn in \"%s\" \"%s\")\n", fFamily, fStyle,
		face.FamilyName().c_str(), face.StyleName().c_str());
	printf("\tsize %.2f, shear %.2f, rotation %.2f, face 0x%04x, flags 0x%08x,"
		" spacing %u, encoding %u\n", fSize, fShear, fRotation, fFace, (unsigned)fFlags,
		fSpacing, fEncoding);
	printf("\tascent %.2f, descent %.2f, leading %.2f\n", height.ascent, height.descent,
		height.leading);
}

int32 count_font_families()
{
	return (int32)FontFamilyList::Installed().families.size();
}

status_t get_font_family(int32 index, font_family* name, uint32* flags)
{
	const auto& families = FontFamilyList::Installed().families;
	if (name == nullptr || index < 0 || index >= (int32)families.size())
		return B_BAD_VALUE;
	strcpy(*name, families[index].name.c_str());
	if (flags != nullptr)
		*flags = families[index].fixed ? B_IS_FIXED : 0;
	return B_OK;
}

int32 count_font_styles(font_family name)
{
	const FontFamilyList::Family* family = name != nullptr ? FindFamily(name) : nullptr;
	return family != nullptr ? (int32)family->styles.size() : 0;
}

status_t get_font_style(font_family familyName, int32 index, font_style* name, uint32* flags)
{
	const FontFamilyList::Family* family = familyName != nullptr ? FindFamily(familyName) : nullptr;
	// Checked before the index, so an unknown or null family gives B_NAME_NOT_FOUND even with a
	// bad index.
	if (family == nullptr)
		return B_NAME_NOT_FOUND;
	if (name == nullptr || index < 0 || index >= (int32)family->styles.size())
		return B_BAD_VALUE;
	strcpy(*name, family->styles[index].c_str());
	// Fixed width is recorded per family, so every style of it reports the same flags.
	if (flags != nullptr)
		*flags = family->fixed ? B_IS_FIXED : 0;
	return B_OK;
}
