// Unflattening a message from outside bytes, then everything a reader of it does:
// each field's items, nested messages, printing, and flattening it again, which
// must give back the bytes it was read from.
#include <Message.h>

#include "FuzzInput.h"

#include <cstdio>
#include <cstring>

namespace {

void
ReadFields(const BMessage& message, int32 level)
{
	const char* name;
	type_code type;
	int32 count;
	for (int32 i = 0; message.GetInfo(B_ANY_TYPE, i, &name, &type, &count) == B_OK; i++) {
		for (int32 item = 0; item < count; item++) {
			const void* data;
			ssize_t size;
			if (message.FindData(name, type, item, &data, &size) != B_OK)
				__builtin_trap();
			BMessage nested;
			if (type == B_MESSAGE_TYPE && message.FindMessage(name, item, &nested) == B_OK
				&& level < 4)
				ReadFields(nested, level + 1);
		}
	}
}

}

extern "C" int
LLVMFuzzerInitialize(int*, char***)
{
	// PrintToStream writes to standard output; libFuzzer reports on standard error.
	if (freopen("/dev/null", "w", stdout) == NULL)
		return 1;
	return 0;
}

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	std::vector<char> bytes;
	BMessage message;
	if (!fuzzinput::UnflattenWithValidChecksum(data, size, &message, &bytes))
		return 0;
	ReadFields(message, 0);
	message.PrintToStream();

	const ssize_t flatSize = message.FlattenedSize();
	std::vector<char> again(flatSize);
	if (message.Flatten(again.data(), flatSize) != B_OK || size_t(flatSize) > bytes.size()
		|| memcmp(again.data(), bytes.data(), flatSize) != 0)
		__builtin_trap();
	return 0;
}
