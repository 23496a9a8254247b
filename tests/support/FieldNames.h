// The names of an archive's fields, in field order, as the inspector lists them.
#ifndef VORLANE_TESTS_SUPPORT_FIELD_NAMES_H
#define VORLANE_TESTS_SUPPORT_FIELD_NAMES_H

#include <Message.h>

#include <string>
#include <vector>

namespace testsupport {

inline std::vector<std::string>
FieldNames(const BMessage& archive)
{
	std::vector<std::string> names;
	for (int32 index = 0; index < archive.CountNames(B_ANY_TYPE); index++) {
		const char* name = NULL;
		type_code type;
		archive.GetInfo(B_ANY_TYPE, index, &name, &type);
		names.push_back(name);
	}
	return names;
}

}

#endif
