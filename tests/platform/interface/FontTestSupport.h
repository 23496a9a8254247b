// What the tests of fonts ask of the installed fonts.
#ifndef VORLANE_TESTS_FONT_TEST_SUPPORT_H
#define VORLANE_TESTS_FONT_TEST_SUPPORT_H

#include <Font.h>

#include <cstring>

namespace fonttest {

// Whether fontconfig lists the family. The platform's own families are listed
// whether or not their substitutes are; only fontconfig's families tell.
inline bool FamilyInstalled(const char* name)
{
	for (int32 i = 0; i < count_font_families(); i++) {
		font_family family;
		if (get_font_family(i, &family) == B_OK && strcmp(family, name) == 0)
			return true;
	}
	return false;
}

}

#endif
