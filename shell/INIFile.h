// The reader of the component catalogue's INI files: named sections of typed keys.
#ifndef _VORLANE_INI_FILE_H
#define _VORLANE_INI_FILE_H

#include <Message.h>
#include <Point.h>

#include <cstdio>

// One section of an INI file: each key is a field of the message, each line of that
// key one item. A section written as [Name*] holds the message its hexadecimal
// lines flatten to.
class Section : public BMessage {
public:
	// Names longer than 127 characters are cut.
	explicit Section(const char* sectionName);
	virtual ~Section();

	// NUL-terminated, at most 127 characters.
	char name[128];
	// The following section of the same file, in file order; null for the last.
	Section* next;
};

class INIFile {
public:
	// A file that cannot be opened gives an empty INIFile.
	explicit INIFile(const char* path);
	~INIFile();

	INIFile(const INIFile&) = delete;
	INIFile& operator=(const INIFile&) = delete;

	// Appends the sections read from the stream's current position to its end.
	void read(FILE* file);

	// The first section of that name (case-sensitive), or null.
	Section* FindSection(const char* name) const;
	Section* GetHead() const;

private:
	Section* head;
};

// The index of the first c in text, or -1.
int findChar(char c, const char* text);

// Reads "(x,y)" at the start of text into point, with x and y integers written as
// for "%i". Returns the position after the ')'; text itself when it does not begin
// with '('; the position after the '(' when there is no ')'. The point is (-1, -1)
// unless both numbers were read.
char* readPoint(char* text, BPoint* point);
const char* readPoint(const char* text, BPoint* point);

#endif
