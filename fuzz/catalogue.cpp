// Reading a catalogue INI file: key sections of typed values and [Name*] sections
// of hexadecimal lines that hold a flattened message.
#include <INIFile.h>

#include "FuzzInput.h"

#include <cstdio>

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	FILE* text = fuzzinput::OpenBytes(data, size);
	if (text == NULL)
		return 0;
	INIFile catalogue(NULL);
	catalogue.read(text);
	fclose(text);
	for (Section* section = catalogue.GetHead(); section != NULL; section = section->next) {
		if (catalogue.FindSection(section->name) == NULL)
			__builtin_trap();
		const char* name;
		type_code type;
		for (int32 i = 0; section->GetInfo(B_ANY_TYPE, i, &name, &type) == B_OK; i++) {
			const void* item;
			ssize_t itemSize;
			if (section->FindData(name, type, &item, &itemSize) != B_OK)
				__builtin_trap();
		}
	}
	return 0;
}
