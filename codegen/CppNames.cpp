// The C++ keywords, and the spelling of identifiers.
#include "CppNames.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

// Sorted.
const char* const kKeywords[] = {"alignas", "alignof", "and", "and_eq", "asm", "auto",
	"bitand", "bitor", "bool", "break", "case", "catch", "char", "char16_t", "char32_t",
	"char8_t", "class", "co_await", "co_return", "co_yield", "compl", "concept", "const",
	"const_cast", "consteval", "constexpr", "constinit", "continue", "decltype", "default",
	"delete", "do", "double", "dynamic_cast", "else", "enum", "explicit", "export", "extern",
	"false", "float", "for", "friend", "goto", "if", "inline", "int", "long", "mutable",
	"namespace", "new", "noexcept", "not", "not_eq", "nullptr", "operator", "or", "or_eq",
	"private", "protected", "public", "register", "reinterpret_cast", "requires", "return",
	"short", "signed", "sizeof", "static", "static_assert", "static_cast", "struct", "switch",
	"template", "this", "thread_local", "throw", "true", "try", "typedef", "typeid",
	"typename", "union", "unsigned", "using", "virtual", "void", "volatile", "wchar_t",
	"while", "xor", "xor_eq"};


// The ranges are spelled out, so the answer does not depend on the locale, and bytes from 0x80 up
// fail whether char is signed or not.
bool
IsIdentifierChar(char c)
{
	return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
		|| c == '_';
}

}


bool
IsIdentifierSpelling(const char* name)
{
	// Null is tested first, since the other tests read name[0]. Only the first character may not
	// be a digit: "b2" passes, "2b" does not.
	if (name == NULL || name[0] == '\0' || (name[0] >= '0' && name[0] <= '9'))
		return false;
	for (const char* c = name; *c != '\0'; c++) {
		if (!IsIdentifierChar(*c))
			return false;
	}
	return true;
}


bool
IsCppKeyword(const char* name)
{
	// The search works only while kKeywords stays in strcmp order, where '_' comes before the
	// lower case letters ("const_cast" before "consteval"). A word put in the wrong place can hide
	// others. name must not be null, as strcmp reads it.
	return std::binary_search(std::begin(kKeywords), std::end(kKeywords), name,
		[](const char* a, const char* b) { return strcmp(a, b) < 0; });
}
