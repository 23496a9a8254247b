// Files that a save writes, put in place all together or not at all.
//
// Each new file is written beside its target under a name no other save uses,
// ".<leaf>.<16 hex digits>.new"; for a target that is a symbolic link, beside the
// file the link names, which is replaced while the link stays. Closing it flushes
// it to its device with the old file's permissions. CommitReplacements then keeps
// every old file under ".<leaf>.<digits>.old" (a second link to it, or a copy
// where the file system has none), renames each new file over its target,
// flushes the folders and removes the old ones. When a rename fails, the targets
// already replaced get their old files back, so the set on disk is the old one.
// A save that is killed may leave such names behind; the next save of the same
// files removes them first (ClearLeftovers), so of two saves of the same files
// at once the earlier fails and the later one's files stay.
#ifndef _VORLANE_REPLACEMENT_FILE_H
#define _VORLANE_REPLACEMENT_FILE_H

#include <SupportDefs.h>

#include <cstdio>
#include <string>
#include <vector>

// The platform status for a C library error number; B_ERROR for 0.
status_t StatusFromErrno(int error);

// The words for a C library error number, for an alert.
std::string ErrorText(int error);

// Whether a new file is forced onto its device before it is put in place: the
// designer's saves are, the class files that a build makes again from the form
// are left to the system's cache, as a compiler leaves its objects.
enum FileFlush {
	kFlushToDevice,
	kLeaveInCache
};

// The new version of one file. Open creates the temporary file, File is written,
// and Close ends the writing and reports any write that failed. Until it is
// committed the target is not touched; the destructor removes a temporary file
// that was not committed.
class ReplacementFile {
public:
	ReplacementFile();
	~ReplacementFile();

	ReplacementFile(const ReplacementFile&) = delete;
	ReplacementFile& operator=(const ReplacementFile&) = delete;

	// Creates a file that did not exist before beside target, which must be
	// "<directory>/<leaf>".
	status_t Open(const std::string& target, FileFlush flush = kFlushToDevice);
	// The open temporary file, or null when it is not open.
	FILE* File() const;
	// Flushes and closes the temporary file, gives it the permissions of the
	// file it replaces and, unless opened to be left in the cache, flushes it to
	// its device; the error of the first write or step that failed.
	status_t Close();
	// Removes the temporary file; the target stays as it was.
	void Discard();
	// Whether Close succeeded and the file waits to be committed.
	bool IsWritten() const;

	// The target as given to Open.
	const std::string& Target() const;
	// Why the last step failed, in words for an alert.
	const std::string& Reason() const;

private:
	friend status_t CommitReplacements(const std::vector<ReplacementFile*>& files,
		std::string* path, std::string* reason);

	// The file that is replaced: the target, or what it links to.
	std::string fDestination;
	std::string fTarget;
	std::string fToken;
	std::string fTemporaryPath;
	// The old file's second name while the set is committed.
	std::string fBackupPath;
	FILE* fFile;
	FileFlush fFlush;
	bool fWritten;
	std::string fReason;
};

// Puts every written file in its target's place, or, when one cannot be, leaves
// every target as it was: *path then names the file that failed and *reason
// says why. The files are committed in the order given; the folders are flushed
// when a file was.
status_t CommitReplacements(const std::vector<ReplacementFile*>& files, std::string* path,
	std::string* reason);

// Removes what earlier saves of these targets left when they were stopped: their
// new and old files, and the numbered ".<leaf>.<n>.tmp" files of earlier versions.
void ClearLeftovers(const std::vector<std::string>& targets);

#endif
