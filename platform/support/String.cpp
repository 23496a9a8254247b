// BString over std::string: every offset and length is checked against the bytes held.
#include <String.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

// Turns null into an empty view, which is why the methods that go through here treat a null
// argument as an empty string. The view owns nothing and is valid only as long as the caller's
// bytes are.
std::string_view
View(const char* string)
{
	return string != NULL ? std::string_view(string) : std::string_view();
}


// Stops at the terminator or after maxLength bytes, whichever comes first, so a buffer that holds
// at least maxLength bytes needs no terminator. A limit of zero or less gives an empty view.
std::string_view
View(const char* string, int32 maxLength)
{
	if (string == NULL || maxLength <= 0)
		return std::string_view();
	return std::string_view(string, strnlen(string, size_t(maxLength)));
}


// Clamps the length to what the string holds: for a 4-byte string, 10 gives all 4 bytes and -1
// gives none. Because the view is built from a length, zero bytes inside the string do not end it.
std::string_view
Prefix(const BString& string, int32 length)
{
	return std::string_view(string.String(), size_t(std::clamp(length, int32(0), string.Length())));
}


// Changes ASCII letters only, whatever the locale. Bytes of multi-byte UTF-8 characters lie
// outside A to Z and pass through untouched.
char
AsciiLower(char c)
{
	return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}


char
AsciiUpper(char c)
{
	return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}


// Reduces a comparison result of arbitrary size to -1, 0 or 1.
int
Sign(int value)
{
	return (value > 0) - (value < 0);
}


// Orders by unsigned byte value, and when one side is a prefix of the other the shorter comes
// first.
int
CompareBytes(std::string_view a, std::string_view b)
{
	return Sign(a.compare(b));
}


int
CompareIgnoringCase(std::string_view a, std::string_view b)
{
	const size_t common = std::min(a.size(), b.size());
	for (size_t i = 0; i < common; i++) {
		// Unsigned, so that bytes from 0x80 up sort after ASCII even where plain char is signed.
		const unsigned char x = AsciiLower(a[i]);
		const unsigned char y = AsciiLower(b[i]);
		if (x != y)
			return x < y ? -1 : 1;
	}
	// The common part is equal, so length decides: "ab" against "ABC" gives -1.
	return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}


// strncmp semantics: only the first length bytes of either side count.
std::string_view
Head(std::string_view string, int32 length)
{
	return string.substr(0, size_t(std::max(length, int32(0))));
}


// Translates the result of a std::string search for callers: a position stays as it is, and npos
// becomes B_ERROR.
int32
Offset(size_t position)
{
	return position == std::string::npos ? int32(B_ERROR) : int32(position);
}


// A fixed set rather than isspace, whose answer depends on the locale and which is undefined for
// negative char values.
bool
IsSpace(char c)
{
	return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

}


BString::BString() = default;


// Copies up to the first zero byte; null gives an empty string.
BString::BString(const char* string)
	:
	fData(View(string))
{
}


BString::BString(const char* string, int32 maxLength)
	:
	fData(View(string, maxLength))
{
}


BString::BString(const BString& other) = default;


BString::BString(BString&& other) noexcept
	:
	fData(std::move(other.fData))
{
	// A moved-from std::string is valid but its content is unspecified; clearing it guarantees
	// that other ends up empty.
	other.fData.clear();
}


BString::~BString() = default;


int32
BString::CountChars() const
{
	// Every byte but the continuation bytes (10xxxxxx) starts a character.
	return int32(std::count_if(fData.begin(), fData.end(),
		[](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}


BString&
BString::operator=(const BString& other) = default;


BString&
BString::operator=(BString&& other) noexcept
{
	// Without this test, moving a string onto itself would reach the clear below and lose the
	// content.
	if (this != &other) {
		fData = std::move(other.fData);
		other.fData.clear();
	}
	return *this;
}


BString&
BString::operator=(const char* string)
{
	return SetTo(string);
}


BString&
BString::operator=(char c)
{
	return SetTo(c, 1);
}


BString&
BString::SetTo(const char* string)
{
	fData.assign(View(string));
	return *this;
}


BString&
BString::SetTo(const char* string, int32 maxLength)
{
	fData.assign(View(string, maxLength));
	return *this;
}


BString&
BString::SetTo(const BString& string)
{
	fData.assign(string.fData);
	return *this;
}


// Takes the prefix by the bytes held, so a maxLength beyond the end copies the whole string and a
// negative one empties this string.
BString&
BString::SetTo(const BString& string, int32 maxLength)
{
	fData.assign(Prefix(string, maxLength));
	return *this;
}


BString&
BString::SetTo(char c, int32 count)
{
	// A negative count must become 0 before the cast, or it would turn into a huge size_t.
	fData.assign(size_t(std::max(count, int32(0))), c);
	return *this;
}


BString&
BString::SetToFormat(const char* format, ...)
{
	if (format == NULL) {
		fData.clear();
		return *this;
	}

	va_list args;
	va_start(args, format);
	// Formatting runs twice, once to measure and once to write, and a va_list cannot be reused
	// after vsnprintf has consumed it. The measuring pass therefore works on a copy.
	va_list measure;
	va_copy(measure, args);
	// With no buffer, vsnprintf only returns the length needed, without the terminator: "%d-%d"
	// with 12 and 7 gives 4.
	const int length = vsnprintf(NULL, 0, format, measure);
	va_end(measure);

	// A negative length reports a formatting error, which leaves the string empty.
	if (length < 0)
		fData.clear();
	else {
		// The result is built in a separate string so that arguments pointing into this string's
		// own bytes stay readable until formatting is done.
		std::string formatted(size_t(length), '\0');
		// The extra byte is for the terminator, which lands on the one std::string already keeps
		// behind its content.
		vsnprintf(formatted.data(), size_t(length) + 1, format, args);
		fData = std::move(formatted);
	}
	va_end(args);
	return *this;
}


BString&
BString::CopyInto(BString& into, int32 fromOffset, int32 length) const
{
	// A bad offset or length leaves the target as it was. An offset equal to the length is valid
	// and makes the target empty.
	if (fromOffset < 0 || fromOffset > Length() || length < 0)
		return into;
	// A copy first: into may be this string.
	std::string part = fData.substr(size_t(fromOffset), size_t(length));
	into.fData = std::move(part);
	return into;
}


// Copies raw bytes and writes no terminator, so the caller must add one if it needs it. The buffer
// must have room for the bytes copied, which are at most length.
void
BString::CopyInto(char* into, int32 fromOffset, int32 length) const
{
	if (into == NULL || fromOffset < 0 || fromOffset > Length() || length < 0)
		return;
	// Clips to the bytes after the offset: a length of 10 from offset 3 of a 5-byte string copies
	// 2.
	const size_t count = std::min(size_t(length), fData.size() - size_t(fromOffset));
	memcpy(into, fData.data() + fromOffset, count);
}


BString&
BString::operator+=(const BString& string)
{
	return Append(string);
}


BString&
BString::operator+=(const char* string)
{
	return Append(string);
}


BString&
BString::operator+=(char c)
{
	fData.push_back(c);
	return *this;
}


BString&
BString::Append(const BString& string)
{
	fData.append(string.fData);
	return *this;
}


BString&
BString::Append(const BString& string, int32 length)
{
	fData.append(Prefix(string, length));
	return *this;
}


BString&
BString::Append(const char* string)
{
	fData.append(View(string));
	return *this;
}


// The length is an upper limit; a terminator found earlier ends the copy.
BString&
BString::Append(const char* string, int32 length)
{
	fData.append(View(string, length));
	return *this;
}


BString&
BString::Append(char c, int32 count)
{
	fData.append(size_t(std::max(count, int32(0))), c);
	return *this;
}


BString&
BString::Prepend(const BString& string)
{
	fData.insert(0, string.fData);
	return *this;
}


BString&
BString::Prepend(const BString& string, int32 length)
{
	fData.insert(0, Prefix(string, length));
	return *this;
}


BString&
BString::Prepend(const char* string)
{
	fData.insert(0, View(string));
	return *this;
}


BString&
BString::Prepend(const char* string, int32 length)
{
	fData.insert(0, View(string, length));
	return *this;
}


BString&
BString::Prepend(char c, int32 count)
{
	fData.insert(size_t(0), size_t(std::max(count, int32(0))), c);
	return *this;
}


BString&
BString::Insert(const char* string, int32 position)
{
	// A position equal to the length appends; one outside the string changes nothing, where
	// std::string::insert would throw.
	if (position >= 0 && position <= Length())
		fData.insert(size_t(position), View(string));
	return *this;
}


BString&
BString::Insert(const char* string, int32 length, int32 position)
{
	if (position >= 0 && position <= Length())
		fData.insert(size_t(position), View(string, length));
	return *this;
}


BString&
BString::Insert(const char* string, int32 fromOffset, int32 length, int32 position)
{
	if (fromOffset < 0)
		return *this;
	const std::string_view source = View(string);
	// substr throws for a start beyond the end, so this has to be ruled out first. A start exactly
	// at the end is allowed and inserts nothing.
	if (size_t(fromOffset) > source.size())
		return *this;
	// The offset and length select from the source, while position refers to this string. From
	// "hello", offset 1 and length 3 select "ell"; a length past the end is clipped.
	const std::string_view part = source.substr(size_t(fromOffset), size_t(std::max(length, int32(0))));
	if (position >= 0 && position <= Length())
		fData.insert(size_t(position), part);
	return *this;
}


BString&
BString::Insert(const BString& string, int32 position)
{
	return Insert(string.String(), string.Length(), position);
}


BString&
BString::Insert(const BString& string, int32 length, int32 position)
{
	// Keeps the limit within the bytes the source holds.
	return Insert(string.String(), std::min(length, string.Length()), position);
}


BString&
BString::Insert(const BString& string, int32 fromOffset, int32 length, int32 position)
{
	return Insert(string.String(), fromOffset, length, position);
}


BString&
BString::Insert(char c, int32 count, int32 position)
{
	if (position >= 0 && position <= Length())
		fData.insert(size_t(position), size_t(std::max(count, int32(0))), c);
	return *this;
}


// Only ever shortens: a length at or above the current one does nothing, and a negative one
// empties the string. The flag has no effect.
BString&
BString::Truncate(int32 newLength, bool)
{
	if (newLength < Length())
		fData.resize(size_t(std::max(newLength, int32(0))));
	return *this;
}


BString&
BString::Remove(int32 from, int32 length)
{
	// erase clips a length that runs past the end, so removing 100 bytes from offset 3 of a 5-byte
	// string drops the last two.
	if (from >= 0 && from < Length() && length > 0)
		fData.erase(size_t(from), size_t(length));
	return *this;
}


BString&
BString::RemoveFirst(const BString& string)
{
	return RemoveFirst(string.String());
}


BString&
BString::RemoveFirst(const char* string)
{
	const std::string_view pattern = View(string);
	if (pattern.empty())
		return *this;
	const size_t found = fData.find(pattern);
	if (found != std::string::npos)
		fData.erase(found, pattern.size());
	return *this;
}


BString&
BString::RemoveLast(const BString& string)
{
	return RemoveLast(string.String());
}


BString&
BString::RemoveLast(const char* string)
{
	const std::string_view pattern = View(string);
	if (pattern.empty())
		return *this;
	// Finds the match that starts last, even if it overlaps an earlier one: for "aa" in "aaa" that
	// is offset 1.
	const size_t found = fData.rfind(pattern);
	if (found != std::string::npos)
		fData.erase(found, pattern.size());
	return *this;
}


BString&
BString::RemoveAll(const BString& string)
{
	return ReplaceAll(string.String(), "");
}


BString&
BString::RemoveAll(const char* string)
{
	return ReplaceAll(string, "");
}


int
BString::Compare(const BString& string) const
{
	return CompareBytes(fData, string.fData);
}


int
BString::Compare(const char* string) const
{
	return CompareBytes(fData, View(string));
}


// Cuts both sides to length bytes before comparing, so "abcd" and "abcx" are equal for a length of
// 3. With a length of zero or less both sides are empty and compare equal.
int
BString::Compare(const BString& string, int32 length) const
{
	return CompareBytes(Head(fData, length), Head(string.fData, length));
}


int
BString::Compare(const char* string, int32 length) const
{
	return CompareBytes(Head(fData, length), Head(View(string), length));
}


int
BString::ICompare(const BString& string) const
{
	return CompareIgnoringCase(fData, string.fData);
}


int
BString::ICompare(const char* string) const
{
	return CompareIgnoringCase(fData, View(string));
}


int
BString::ICompare(const BString& string, int32 length) const
{
	return CompareIgnoringCase(Head(fData, length), Head(string.fData, length));
}


int
BString::ICompare(const char* string, int32 length) const
{
	return CompareIgnoringCase(Head(fData, length), Head(View(string), length));
}


int32
BString::FindFirst(const BString& string) const
{
	return FindFirst(string, 0);
}


int32
BString::FindFirst(const char* string) const
{
	return FindFirst(string, 0);
}


int32
BString::FindFirst(const BString& string, int32 fromOffset) const
{
	return FindFirst(string.String(), fromOffset);
}


// A null pattern gives B_BAD_VALUE, while a negative offset and a pattern that does not occur both
// give B_ERROR. An offset past the end needs no check, since find reports it as not found.
int32
BString::FindFirst(const char* string, int32 fromOffset) const
{
	if (string == NULL)
		return B_BAD_VALUE;
	if (fromOffset < 0)
		return B_ERROR;
	return Offset(fData.find(string, size_t(fromOffset)));
}


int32
BString::FindFirst(char c) const
{
	return FindFirst(c, 0);
}


int32
BString::FindFirst(char c, int32 fromOffset) const
{
	if (fromOffset < 0)
		return B_ERROR;
	return Offset(fData.find(c, size_t(fromOffset)));
}


int32
BString::FindLast(const BString& string) const
{
	return FindLast(string.String());
}


int32
BString::FindLast(const char* string) const
{
	if (string == NULL)
		return B_BAD_VALUE;
	return Offset(fData.rfind(string));
}


int32
BString::FindLast(const BString& string, int32 beforeOffset) const
{
	return FindLast(string.String(), beforeOffset);
}


int32
BString::FindLast(const char* string, int32 beforeOffset) const
{
	if (string == NULL)
		return B_BAD_VALUE;
	if (beforeOffset <= 0)
		return B_ERROR;
	// The match must start before beforeOffset but may run past it, hence the last permitted start
	// is one less. In "abcabc", looking for "abc" before 4 gives 3, and before 3 gives 0.
	return Offset(fData.rfind(string, size_t(beforeOffset - 1)));
}


int32
BString::FindLast(char c) const
{
	return Offset(fData.rfind(c));
}


int32
BString::FindLast(char c, int32 beforeOffset) const
{
	// Nothing can start before offset 0, and the subtraction below would wrap for it.
	if (beforeOffset <= 0)
		return B_ERROR;
	return Offset(fData.rfind(c, size_t(beforeOffset - 1)));
}


int32
BString::IFindFirst(const BString& string) const
{
	return IFindFirst(string.String(), 0);
}


int32
BString::IFindFirst(const char* string) const
{
	return IFindFirst(string, 0);
}


int32
BString::IFindFirst(const BString& string, int32 fromOffset) const
{
	return IFindFirst(string.String(), fromOffset);
}


int32
BString::IFindFirst(const char* string, int32 fromOffset) const
{
	if (string == NULL)
		return B_BAD_VALUE;
	// The upper bound matters here, unlike in FindFirst, because the offset is added to an
	// iterator that must not pass the end.
	if (fromOffset < 0 || fromOffset > Length())
		return B_ERROR;
	const std::string_view pattern(string);
	// Folds ASCII letters only, so accented letters match only in the same case.
	const auto sameLetter = [](char a, char b) { return AsciiLower(a) == AsciiLower(b); };
	const auto found = std::search(fData.begin() + fromOffset, fData.end(), pattern.begin(),
		pattern.end(), sameLetter);
	// search returns the end iterator when nothing matches, but also when an empty pattern is
	// looked for at the very end. Only the first is a failure; an empty pattern is found at
	// fromOffset.
	if (found == fData.end() && !pattern.empty())
		return B_ERROR;
	return int32(found - fData.begin());
}


BString&
BString::ReplaceFirst(char replaceThis, char withThis)
{
	const size_t found = fData.find(replaceThis);
	if (found != std::string::npos)
		fData[found] = withThis;
	return *this;
}


BString&
BString::ReplaceLast(char replaceThis, char withThis)
{
	const size_t found = fData.rfind(replaceThis);
	if (found != std::string::npos)
		fData[found] = withThis;
	return *this;
}


BString&
BString::ReplaceAll(char replaceThis, char withThis, int32 fromOffset)
{
	if (fromOffset >= 0 && fromOffset < Length())
		std::replace(fData.begin() + fromOffset, fData.end(), replaceThis, withThis);
	return *this;
}


BString&
BString::ReplaceFirst(const char* replaceThis, const char* withThis)
{
	const std::string_view pattern = View(replaceThis);
	// An empty pattern would match at offset 0 and insert the replacement there, so it is treated
	// as nothing to replace.
	if (pattern.empty())
		return *this;
	const size_t found = fData.find(pattern);
	if (found != std::string::npos)
		fData.replace(found, pattern.size(), View(withThis));
	return *this;
}


BString&
BString::ReplaceLast(const char* replaceThis, const char* withThis)
{
	const std::string_view pattern = View(replaceThis);
	if (pattern.empty())
		return *this;
	const size_t found = fData.rfind(pattern);
	if (found != std::string::npos)
		fData.replace(found, pattern.size(), View(withThis));
	return *this;
}


// Builds the result in one pass from left to right, without searching the inserted text again, so
// a replacement that contains the pattern cannot loop. Matches do not overlap: replacing "aa" by
// "b" in "aaa" gives "ba". A null replacement removes the matches.
BString&
BString::ReplaceAll(const char* replaceThis, const char* withThis, int32 fromOffset)
{
	const std::string_view pattern = View(replaceThis);
	// An empty pattern is found at every position without advancing, so the loop below would never
	// end.
	if (pattern.empty() || fromOffset < 0 || fromOffset > Length())
		return *this;
	// The replacement is copied: it may point into this string.
	const std::string replacement(View(withThis));
	// Bytes before fromOffset are carried over unsearched.
	std::string result(fData, 0, size_t(fromOffset));
	size_t position = size_t(fromOffset);
	for (size_t found; (found = fData.find(pattern, position)) != std::string::npos;
			position = found + pattern.size()) {
		// Copies the stretch between the previous match and this one.
		result.append(fData, position, found - position);
		result.append(replacement);
	}
	// Adds what follows the last match, or everything from fromOffset on if there was none.
	result.append(fData, position);
	fData = std::move(result);
	return *this;
}


// Gives direct access to the bytes, growing the string with zero bytes up to maxLength but never
// shrinking it. The padding counts as content until UnlockBuffer sets the real length, so the two
// calls belong together. Other changes to the string in between may invalidate the pointer.
char*
BString::LockBuffer(int32 maxLength)
{
	if (maxLength > Length())
		fData.resize(size_t(maxLength));
	return fData.data();
}


BString&
BString::UnlockBuffer(int32 length)
{
	const size_t held = fData.size();
	// A negative length means up to the first zero byte; any other is limited to the bytes held.
	// After "abc" is written into an empty string locked for 64 bytes, -1 gives 3, because the
	// padding is zero.
	const size_t newLength = length < 0 ? strnlen(fData.c_str(), held) : std::min(size_t(length), held);
	fData.resize(newLength);
	return *this;
}


BString&
BString::ToLower()
{
	std::transform(fData.begin(), fData.end(), fData.begin(), AsciiLower);
	return *this;
}


BString&
BString::ToUpper()
{
	std::transform(fData.begin(), fData.end(), fData.begin(), AsciiUpper);
	return *this;
}


BString&
BString::Trim()
{
	const auto first = std::find_if_not(fData.begin(), fData.end(), IsSpace);
	// base() of the reverse iterator points just past the last byte that is not a space. In "  ab
	// " first is at 2 and last at 4, which leaves "ab".
	const auto last = std::find_if_not(fData.rbegin(), fData.rend(), IsSpace).base();
	// With nothing but spaces, first is the end and last the beginning, a reversed range that must
	// not reach assign.
	if (first >= last)
		fData.clear();
	else
		fData.assign(first, last);
	return *this;
}


char
BString::ByteAt(int32 index) const
{
	// An index out of range gives the same zero as a zero byte held in the string, so the result
	// alone does not tell them apart.
	return index >= 0 && index < Length() ? fData[size_t(index)] : '\0';
}


BString&
BString::operator<<(const char* string)
{
	return Append(string);
}


BString&
BString::operator<<(const BString& string)
{
	return Append(string);
}


BString&
BString::operator<<(char c)
{
	fData.push_back(c);
	return *this;
}


BString&
BString::operator<<(int32 value)
{
	fData.append(std::to_string(value));
	return *this;
}


BString&
BString::operator<<(uint32 value)
{
	fData.append(std::to_string(value));
	return *this;
}


BString&
BString::operator<<(int64 value)
{
	fData.append(std::to_string(value));
	return *this;
}


BString&
BString::operator<<(uint64 value)
{
	fData.append(std::to_string(value));
	return *this;
}


BString&
BString::operator<<(float value)
{
	// Widened so that both floating-point types share one format.
	return *this << double(value);
}


BString&
BString::operator<<(double value)
{
	char text[64];
	// Fixed at two decimals: 3.14159 appends "3.14" and 2 appends "2.00". The decimal separator
	// follows the C locale in force.
	snprintf(text, sizeof(text), "%.2f", value);
	fData.append(text);
	return *this;
}
