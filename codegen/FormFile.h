// The form file <Name>.frm: a header that holds a form's flattened archive as a
// character array, followed by a FORM INFO comment with its information tree.
//
//   // Vorlane form file - should not be modified
//
//   #ifndef _VORLANE_<NAME>_FORM_
//   #define _VORLANE_<NAME>_FORM_
//   char <Name>Frm[] = {
//   'A','\x0','\\','\x7b',...          one literal per archive byte, lines of at most
//   ...};                              about 64 characters, each ending in a comma
//   #endif
//
//   /* FORM INFO                       only when the tree's root has children
//   <FORM>
//   ...
//   </FORM>
//   */
//
// The reader only looks at apostrophes, which open literals, the first semicolon
// outside a literal, which ends the array, and the first '<' after it, where the
// tree begins. To tell a damaged form from another file it also asks for the
// array's declaration ("Frm[] = {") before the first literal and for the end of
// the comment block after a tree.
//
// SaveFormFiles (FormSave.h) writes form files, and OpenFormWindow (FormCommands.h)
// opens them through LoadFormFile.
#ifndef _VORLANE_FORM_FILE_H
#define _VORLANE_FORM_FILE_H

#include <Message.h>
#include <SupportDefs.h>

#include <cstdio>
#include <memory>
#include <string>

class CInfoNode;

// The longest composed paths, from the platform's path buffers.
constexpr size_t kMaxFormSavePathLength = 1023;
constexpr size_t kMaxFormLoadPathLength = 511;

// <NAME>: the form name with a to z turned into A to Z, as guards spell it.
std::string UpperCaseFormName(const char* name);

// The value of one hexadecimal digit, either case. Other characters are not
// rejected: they go through the same arithmetic.
int HexDigit(char digit);

// "<directory>/<name>.frm". B_BAD_VALUE for a missing directory or a missing or
// empty name or one holding '/'; B_NAME_TOO_LONG past kMaxFormSavePathLength.
status_t ComposeFormPath(const char* directory, const char* name, std::string* path);

// The FORM INFO comment block for the tree: "/* FORM INFO\n", the tree's text and
// "*/\n"; empty when info is null or has no children.
std::string FormInfoBlock(CInfoNode* info);

// Writes the whole form file for the form name and the flattened archive to file,
// ending with infoBlock (see FormInfoBlock). Returns B_OK, or the error of the
// first write that failed.
status_t WriteFormFile(FILE* file, const char* name, const void* archive, size_t size,
	const std::string& infoBlock);

// What turning the literals of a form file's text back into bytes found.
struct FormLiterals {
	// The bytes the literals gave, now at the start of the buffer.
	size_t count = 0;
	// Where the semicolon that ends the array is, or -1 when it has no end.
	ssize_t arrayEnd = -1;
	// Where the first '<' after the array's end is, or -1.
	ssize_t treeOffset = -1;
};

// Turns the byte literals at the start of buffer back into bytes, in place.
// Nothing past size is read: a literal cut off by the buffer's end ends the scan.
FormLiterals ConvertFormLiterals(char* buffer, size_t size);

// Reads the form file at path: *archive is unflattened from the bytes of the
// literals and *info receives the tree of the FORM INFO block, or null. Only a
// whole form is read: B_OK, or an error with archive and info left untouched and
// *problem (when not null) saying why, after the file's name: "is not a Vorlane
// form" (B_BAD_DATA), "is truncated" (B_PARTIAL_READ), or "cannot be read:
// <reason>" (the error of opening or reading it, or B_NAME_TOO_LONG for a path
// past kMaxFormLoadPathLength).
status_t LoadFormFile(const char* path, BMessage* archive, std::unique_ptr<CInfoNode>* info,
	std::string* problem = NULL);

#endif
