// Files that a save writes: each is written beside its target under a temporary
// name and put in the target's place only once complete, so a save that fails
// leaves the file that was there as it was.
#ifndef _VORLANE_REPLACEMENT_FILE_H
#define _VORLANE_REPLACEMENT_FILE_H

#include <SupportDefs.h>

#include <cstdio>
#include <string>

// The platform status for a C library error number; B_ERROR for 0.
status_t StatusFromErrno(int error);

// The words for a C library error number, for an alert.
std::string ErrorText(int error);

// The new version of one file. Open creates the temporary file, File is written,
// Close ends the writing and reports any write that failed, and Commit renames
// the temporary file over the target. Until Commit succeeds the target is not
// touched; the destructor removes a temporary file that was not committed.
class ReplacementFile {
public:
	ReplacementFile();
	~ReplacementFile();

	ReplacementFile(const ReplacementFile&) = delete;
	ReplacementFile& operator=(const ReplacementFile&) = delete;

	// Creates a file that did not exist before in the directory of target, which
	// must be "<directory>/<leaf>".
	status_t Open(const std::string& target);
	// The open temporary file, or null when it is not open.
	FILE* File() const;
	// Flushes and closes the temporary file; the error of the first write, flush
	// or close that failed.
	status_t Close();
	// Puts the closed temporary file in the target's place.
	status_t Commit();
	// Removes the temporary file; the target stays as it was.
	void Discard();

	const std::string& Target() const;
	// Why the last step failed, in words for an alert.
	const std::string& Reason() const;

private:
	std::string fTarget;
	std::string fTemporaryPath;
	FILE* fFile;
	bool fWritten;
	std::string fReason;
};

#endif
