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
// tree begins. To tell a damaged form from another file, and both from one cut
// short, it also asks for the array's declaration ("Frm[] = {") before the first
// literal, for the guard's "#endif" after the array, and for the end of the
// comment block that holds the tree.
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

// What is wrong with a file read as a form, found by LoadFormFile: one verdict
// that each place words its own way (FormDefectText).
struct FormDefect {
	enum Kind {
		kNone,
		// It cannot be opened or read; reason says why.
		kUnreadable,
		// A file of another kind, or an empty one: no array is declared before the
		// first literal, and it does not end inside the form file's header.
		kNotAForm,
		// The file ends before its array or the text after it does.
		kTruncated,
		// A whole form whose literals hold no message: no bytes at all, or bytes
		// that do not unflatten into one.
		kDamagedArchive
	};

	Kind kind = kNone;
	// For kUnreadable, why: the system's words for the error ("No such file or
	// directory"), or what is wrong with the path.
	std::string reason;
	// The bytes the file held, so where a truncated one ends.
	size_t fileSize = 0;
	// The bytes its literals gave.
	size_t archiveSize = 0;
};

// What is wrong, in the words that follow the file's name in the designer's alert:
// "is not a Vorlane form" (a damaged archive too), "is truncated", "cannot be read:
// <reason>"; empty for kNone.
std::string FormDefectText(const FormDefect& defect);

// Reads the form file at path: *archive is unflattened from the bytes of the
// literals and *info receives the tree of the FORM INFO block, or null. The file
// is read a piece at a time, each converted as ConvertFormLiterals would convert
// the whole: a load holds the archive's bytes, not the file's text. Only a
// whole form is read: B_OK, or an error with archive and info left untouched and
// *defect (when not null) saying what is wrong: kNotAForm and kDamagedArchive
// give B_BAD_DATA, kTruncated B_PARTIAL_READ, kUnreadable the error of opening or
// reading it (B_NAME_TOO_LONG for a path past kMaxFormLoadPathLength).
status_t LoadFormFile(const char* path, BMessage* archive, std::unique_ptr<CInfoNode>* info,
	FormDefect* defect = NULL);

#endif
