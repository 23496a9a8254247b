#include "ReplacementFile.h"

#include <cerrno>
#include <cstring>

namespace {

// Attempts at a free temporary name beside the target.
constexpr int kTemporaryNameAttempts = 100;

}


status_t
StatusFromErrno(int error)
{
	switch (error) {
		case 0:
			return B_ERROR;
		case EACCES:
		case EPERM:
			return B_PERMISSION_DENIED;
		case ENOENT:
			return B_ENTRY_NOT_FOUND;
		case ENOTDIR:
			return B_NOT_A_DIRECTORY;
		case EISDIR:
			return B_IS_A_DIRECTORY;
		case EEXIST:
			return B_FILE_EXISTS;
		case ENAMETOOLONG:
			return B_NAME_TOO_LONG;
		case ENOSPC:
			return B_DEVICE_FULL;
		case EROFS:
			return B_READ_ONLY_DEVICE;
		case ENOMEM:
			return B_NO_MEMORY;
		case EMFILE:
			return B_NO_MORE_FDS;
		default:
			return B_IO_ERROR;
	}
}


std::string
ErrorText(int error)
{
	return error != 0 ? strerror(error) : "unknown error";
}


ReplacementFile::ReplacementFile()
	:
	fFile(NULL),
	fWritten(false)
{
}


ReplacementFile::~ReplacementFile()
{
	Discard();
}


status_t
ReplacementFile::Open(const std::string& target)
{
	Discard();
	fTarget = target;
	size_t slash = target.rfind('/');
	if (slash == std::string::npos || slash + 1 == target.size()) {
		fReason = "the file has no name or folder";
		return B_BAD_VALUE;
	}
	const std::string directory = target.substr(0, slash);
	const std::string leaf = target.substr(slash + 1);

	int error = 0;
	for (int attempt = 0; attempt < kTemporaryNameAttempts; attempt++) {
		fTemporaryPath = directory + "/." + leaf + "." + std::to_string(attempt) + ".tmp";
		errno = 0;
		fFile = fopen(fTemporaryPath.c_str(), "wx");
		if (fFile != NULL)
			return B_OK;
		error = errno;
		if (error != EEXIST)
			break;
	}
	fTemporaryPath.clear();
	fReason = "cannot create a file in " + (directory.empty() ? "/" : directory) + ": "
		+ ErrorText(error);
	return StatusFromErrno(error);
}


FILE*
ReplacementFile::File() const
{
	return fFile;
}


status_t
ReplacementFile::Close()
{
	if (fFile == NULL) {
		fReason = "the file is not open";
		return B_BAD_VALUE;
	}
	// A write that failed left its error number, as nothing ran since.
	int error = ferror(fFile) ? (errno != 0 ? errno : EIO) : 0;
	errno = 0;
	if (error == 0 && fflush(fFile) != 0)
		error = errno != 0 ? errno : EIO;
	errno = 0;
	if (fclose(fFile) != 0 && error == 0)
		error = errno != 0 ? errno : EIO;
	fFile = NULL;
	if (error != 0) {
		Discard();
		fReason = "cannot write the file: " + ErrorText(error);
		return StatusFromErrno(error);
	}
	fWritten = true;
	return B_OK;
}


status_t
ReplacementFile::Commit()
{
	if (!fWritten) {
		fReason = "the file was not written";
		Discard();
		return B_BAD_VALUE;
	}
	errno = 0;
	if (rename(fTemporaryPath.c_str(), fTarget.c_str()) != 0) {
		int error = errno;
		Discard();
		fReason = "cannot replace the file: " + ErrorText(error);
		return StatusFromErrno(error);
	}
	fTemporaryPath.clear();
	fWritten = false;
	return B_OK;
}


const std::string&
ReplacementFile::Target() const
{
	return fTarget;
}


const std::string&
ReplacementFile::Reason() const
{
	return fReason;
}


void
ReplacementFile::Discard()
{
	if (fFile != NULL) {
		fclose(fFile);
		fFile = NULL;
	}
	if (!fTemporaryPath.empty()) {
		remove(fTemporaryPath.c_str());
		fTemporaryPath.clear();
	}
	fWritten = false;
}
