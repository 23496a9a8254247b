// Texts cut to a size in bytes for fixed buffers and display, never inside a
// UTF-8 character.
#ifndef _VORLANE_TEXT_CUT_H
#define _VORLANE_TEXT_CUT_H

#include <cstddef>

// The length of the longest start of the text's length bytes that is at most
// limit bytes and ends before a character, not inside one.
size_t CutLength(const char* text, size_t length, size_t limit);

// Copies the text into out, size bytes with its terminating NUL, cut as
// CutLength cuts it. Writes nothing when size is 0.
void CopyCut(const char* text, char* out, size_t size);

#endif
