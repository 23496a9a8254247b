// Reading an information tree from its text form, then writing it out again and
// looking up what was read.
#include <InfoTree.h>

#include "FuzzInput.h"

#include <cstdio>

namespace {

FILE* sDiscard = NULL;

}

extern "C" int
LLVMFuzzerInitialize(int*, char***)
{
	sDiscard = fopen("/dev/null", "w");
	return sDiscard != NULL ? 0 : 1;
}

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	FILE* text = fuzzinput::OpenBytes(data, size);
	if (text == NULL)
		return 0;
	CInfoNode tree(text);
	fclose(text);
	tree.SaveToStream(sDiscard);
	// Every element is found by its name under its parent.
	CInfoNode* node = tree.FirstChild();
	while (node != NULL) {
		if (node->Parent()->Find(node->Name()) == NULL)
			__builtin_trap();
		if (node->FirstChild() != NULL) {
			node = node->FirstChild();
			continue;
		}
		while (node != &tree && node->Next() == NULL)
			node = node->Parent();
		node = node != &tree ? node->Next() : NULL;
	}
	return 0;
}
