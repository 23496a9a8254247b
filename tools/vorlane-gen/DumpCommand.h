// vorlane-gen --dump FORM.frm: the form as readable text on standard output, for
// diffs (a git textconv driver) and for reading.
#ifndef VORLANE_GEN_DUMP_COMMAND_H
#define VORLANE_GEN_DUMP_COMMAND_H

#include <string>

// Prints the dump of the form file at path; the exit status: 0, or 1 with one
// line on standard error that names the file. Nothing is written to the form, and
// no display is needed.
int DumpFormFile(const std::string& path);

#endif
