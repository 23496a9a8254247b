// A string of bytes (UTF-8 text) that owns its storage.
//
// Offsets and lengths are in bytes. Offsets outside the string leave it unchanged or
// make a search fail (B_ERROR); lengths are cut to what the string holds. A NULL
// const char* argument reads as the empty string.
#ifndef _B_STRING_H
#define _B_STRING_H

#include <SupportDefs.h>

#include <string>

class BString {
public:
	BString();
	BString(const char* string);
	// At most maxLength bytes of string, fewer when it ends earlier.
	BString(const char* string, int32 maxLength);
	BString(const BString& other);
	BString(BString&& other) noexcept;
	~BString();

	const char* String() const { return fData.c_str(); }
	int32 Length() const { return int32(fData.size()); }
	// Characters, counting each UTF-8 sequence once.
	int32 CountChars() const;

	BString& operator=(const BString& other);
	BString& operator=(BString&& other) noexcept;
	BString& operator=(const char* string);
	BString& operator=(char c);

	BString& SetTo(const char* string);
	BString& SetTo(const char* string, int32 maxLength);
	BString& SetTo(const BString& string);
	BString& SetTo(const BString& string, int32 maxLength);
	BString& SetTo(char c, int32 count);
	BString& SetToFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));

	// Copies the bytes from fromOffset on, at most length of them.
	BString& CopyInto(BString& into, int32 fromOffset, int32 length) const;
	// Writes the bytes without a terminating NUL, as the platform does; into must hold
	// length bytes.
	void CopyInto(char* into, int32 fromOffset, int32 length) const;

	BString& operator+=(const BString& string);
	BString& operator+=(const char* string);
	BString& operator+=(char c);

	BString& Append(const BString& string);
	BString& Append(const BString& string, int32 length);
	BString& Append(const char* string);
	BString& Append(const char* string, int32 length);
	BString& Append(char c, int32 count);

	BString& Prepend(const BString& string);
	BString& Prepend(const BString& string, int32 length);
	BString& Prepend(const char* string);
	BString& Prepend(const char* string, int32 length);
	BString& Prepend(char c, int32 count);

	// Inserts before the byte at position (Length() appends).
	BString& Insert(const char* string, int32 position);
	BString& Insert(const char* string, int32 length, int32 position);
	BString& Insert(const char* string, int32 fromOffset, int32 length, int32 position);
	BString& Insert(const BString& string, int32 position);
	BString& Insert(const BString& string, int32 length, int32 position);
	BString& Insert(const BString& string, int32 fromOffset, int32 length, int32 position);
	BString& Insert(char c, int32 count, int32 position);

	// Keeps the first newLength bytes. The lazy flag only concerned memory on the
	// platform and is accepted for compatibility.
	BString& Truncate(int32 newLength, bool lazy = true);
	BString& Remove(int32 from, int32 length);
	BString& RemoveFirst(const BString& string);
	BString& RemoveFirst(const char* string);
	BString& RemoveLast(const BString& string);
	BString& RemoveLast(const char* string);
	BString& RemoveAll(const BString& string);
	BString& RemoveAll(const char* string);

	// strcmp-style results; the I forms ignore the case of ASCII letters.
	int Compare(const BString& string) const;
	int Compare(const char* string) const;
	int Compare(const BString& string, int32 length) const;
	int Compare(const char* string, int32 length) const;
	int ICompare(const BString& string) const;
	int ICompare(const char* string) const;
	int ICompare(const BString& string, int32 length) const;
	int ICompare(const char* string, int32 length) const;

	bool operator<(const BString& string) const { return Compare(string) < 0; }
	bool operator<=(const BString& string) const { return Compare(string) <= 0; }
	bool operator==(const BString& string) const { return Compare(string) == 0; }
	bool operator>=(const BString& string) const { return Compare(string) >= 0; }
	bool operator>(const BString& string) const { return Compare(string) > 0; }
	bool operator!=(const BString& string) const { return Compare(string) != 0; }
	bool operator<(const char* string) const { return Compare(string) < 0; }
	bool operator<=(const char* string) const { return Compare(string) <= 0; }
	bool operator==(const char* string) const { return Compare(string) == 0; }
	bool operator>=(const char* string) const { return Compare(string) >= 0; }
	bool operator>(const char* string) const { return Compare(string) > 0; }
	bool operator!=(const char* string) const { return Compare(string) != 0; }

	// Offsets of matches, or B_ERROR when there is none (B_BAD_VALUE for a NULL
	// pattern). FindFirst looks from fromOffset on; FindLast finds the last match
	// that starts before beforeOffset.
	int32 FindFirst(const BString& string) const;
	int32 FindFirst(const char* string) const;
	int32 FindFirst(const BString& string, int32 fromOffset) const;
	int32 FindFirst(const char* string, int32 fromOffset) const;
	int32 FindFirst(char c) const;
	int32 FindFirst(char c, int32 fromOffset) const;
	int32 FindLast(const BString& string) const;
	int32 FindLast(const char* string) const;
	int32 FindLast(const BString& string, int32 beforeOffset) const;
	int32 FindLast(const char* string, int32 beforeOffset) const;
	int32 FindLast(char c) const;
	int32 FindLast(char c, int32 beforeOffset) const;
	int32 IFindFirst(const BString& string) const;
	int32 IFindFirst(const char* string) const;
	int32 IFindFirst(const BString& string, int32 fromOffset) const;
	int32 IFindFirst(const char* string, int32 fromOffset) const;

	BString& ReplaceFirst(char replaceThis, char withThis);
	BString& ReplaceLast(char replaceThis, char withThis);
	BString& ReplaceAll(char replaceThis, char withThis, int32 fromOffset = 0);
	BString& ReplaceFirst(const char* replaceThis, const char* withThis);
	BString& ReplaceLast(const char* replaceThis, const char* withThis);
	BString& ReplaceAll(const char* replaceThis, const char* withThis, int32 fromOffset = 0);

	// Direct access: the buffer holds at least maxLength bytes plus a NUL until
	// UnlockBuffer, which takes the new length (-1: up to the first NUL).
	char* LockBuffer(int32 maxLength);
	BString& UnlockBuffer(int32 length = -1);

	// ASCII letters only, so that UTF-8 sequences pass unchanged.
	BString& ToLower();
	BString& ToUpper();
	// Removes white space at both ends.
	BString& Trim();

	// The byte at index, or 0 outside the string.
	char ByteAt(int32 index) const;
	char operator[](int32 index) const { return ByteAt(index); }

	BString& operator<<(const char* string);
	BString& operator<<(const BString& string);
	BString& operator<<(char c);
	BString& operator<<(int32 value);
	BString& operator<<(uint32 value);
	BString& operator<<(int64 value);
	BString& operator<<(uint64 value);
	// Two decimals, as the platform writes floats.
	BString& operator<<(float value);
	BString& operator<<(double value);

private:
	std::string fData;
};

inline bool operator<(const char* a, const BString& b) { return b.Compare(a) > 0; }
inline bool operator<=(const char* a, const BString& b) { return b.Compare(a) >= 0; }
inline bool operator==(const char* a, const BString& b) { return b.Compare(a) == 0; }
inline bool operator>=(const char* a, const BString& b) { return b.Compare(a) <= 0; }
inline bool operator>(const char* a, const BString& b) { return b.Compare(a) < 0; }
inline bool operator!=(const char* a, const BString& b) { return b.Compare(a) != 0; }

#endif
