#include "TextCut.h"

#include <cstring>


size_t
CutLength(const char* text, size_t length, size_t limit)
{
	if (length <= limit)
		return length;
	size_t cut = limit;
	// Continuation bytes are 10xxxxxx: the cut moves back to the byte that
	// starts their character.
	while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
		cut--;
	return cut;
}


void
CopyCut(const char* text, char* out, size_t size)
{
	if (size == 0)
		return;
	const size_t length = CutLength(text, strlen(text), size - 1);
	memcpy(out, text, length);
	out[length] = '\0';
}
