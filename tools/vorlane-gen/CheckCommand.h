// vorlane-gen --check FORM.frm: whether the designer can open a form, in one line.
#ifndef VORLANE_GEN_CHECK_COMMAND_H
#define VORLANE_GEN_CHECK_COMMAND_H

#include <string>

// Reads the form file at path as the designer does, finds the class of every
// object in its archive (FormClasses.h), and builds and shows its design window on
// the headless screen (the application must be running and the add-ons loaded).
// Prints
//   <path>: 3 views, 2 named members, no add-on classes
// and returns 0; or writes one line on standard error saying what is wrong (not
// a Vorlane form, truncated at byte N, unknown class X, ...) and returns 1.
// Nothing is written to the form.
int CheckFormFile(const std::string& path);

#endif
