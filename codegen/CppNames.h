// The rules for names that generated code gives to classes, arrays and members.
#ifndef _VORLANE_CPP_NAMES_H
#define _VORLANE_CPP_NAMES_H

// Whether name is spelt as a C identifier: not empty, only the letters a to z
// and A to Z, the digits 0 to 9 and '_', and not beginning with a digit.
bool IsIdentifierSpelling(const char* name);

// Whether name is a keyword of C++20, the alternative tokens ("and", "xor")
// among them.
bool IsCppKeyword(const char* name);

#endif
