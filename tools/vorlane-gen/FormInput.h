// Reading a form for vorlane-gen: the designer's reader, and one line when the
// file is no whole form.
#ifndef VORLANE_GEN_FORM_INPUT_H
#define VORLANE_GEN_FORM_INPUT_H

#include <Message.h>

#include <memory>
#include <string>

class CInfoNode;
class MoveWindow;

// Reads the form file at path into *archive and *info (the FORM INFO tree, or
// null). When it is no whole form, writes one line that names it and says why,
// as the designer does and with what the designer leaves out, and returns false:
//   <path> cannot be read: <reason>
//   <path> is not a Vorlane form
//   <path> is not a Vorlane form: its archive is damaged (or: its array holds no archive)
//   <path> is truncated at byte N
bool ReadCompleteForm(const std::string& path, BMessage* archive,
	std::unique_ptr<CInfoNode>* info);

// The design window, not shown, for the form read from path.
MoveWindow* MakeDesignWindow(const std::string& path, BMessage archive,
	std::unique_ptr<CInfoNode> info);

#endif
