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
// tree begins.
//
// SaveForm and OpenFormWindow (FormCommands.h) save and open a design window
// through SaveFormFile and LoadFormFile.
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

// Writes the whole form file for the form name and the flattened archive to file.
// The FORM INFO block is written when info is not null and has children.
// Returns B_OK, or the error of the first write that failed.
status_t WriteFormFile(FILE* file, const char* name, const void* archive, size_t size,
	CInfoNode* info);

// Saves the form file into "<directory>/<name>.frm", which *path receives (when
// it could be composed). The file is written beside the target under a temporary
// name and renamed over it only once complete, so a failed save leaves the old
// file as it was. On an error *reason tells why, in words for an alert. path and
// reason must not be null.
status_t SaveFormFile(const char* directory, const char* name, const void* archive,
	size_t size, CInfoNode* info, std::string* path, std::string* reason);

// Turns the byte literals at the start of buffer back into bytes, in place, and
// returns how many it gave. *treeOffset (when not null) receives the offset of the
// first '<' after the array's end, or -1 when the array has no end or no '<'
// follows it.
// Nothing past size is read: a literal cut off by the buffer's end ends the scan.
size_t ConvertFormLiterals(char* buffer, size_t size, ssize_t* treeOffset);

// Reads the form file at path: *archive is unflattened from the bytes of the
// literals and *archiveStatus (when not null) receives that unflatten's status;
// *info receives the tree of the FORM INFO block, or null. Returns B_OK when the
// file could be read, B_NAME_TOO_LONG for a path past kMaxFormLoadPathLength, or
// the error of opening or reading it; archive and info are then left untouched.
status_t LoadFormFile(const char* path, BMessage* archive, std::unique_ptr<CInfoNode>* info,
	status_t* archiveStatus = NULL);

#endif
