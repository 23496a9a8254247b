/*
 * Adds reading, writing and positioning to the descriptor that BNode owns. Each SetTo overload
 * reduces its argument to a path, and the path overload checks the mode, stores it in fMode, opens
 * the file through _OpenPath and refuses directories. The I/O methods then consult InitCheck and,
 * where access matters, fMode before they touch the descriptor. Results are byte counts or
 * positions, with negative status codes for errors.
 */
#include <File.h>

#include "storage/EntryPath.h"
#include "storage/ErrnoStatus.h"

#include <Directory.h>
#include <Entry.h>

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace {

// Bits outside this mask make SetTo fail, because the mode is handed to open as its flags without
// translation.
constexpr uint32 kKnownModes = O_ACCMODE | B_CREATE_FILE | B_ERASE_FILE | B_FAIL_IF_EXISTS
	| B_OPEN_AT_END;

}

BFile::BFile() = default;

BFile::BFile(const entry_ref* ref, uint32 openMode)
{
	SetTo(ref, openMode);
}

BFile::BFile(const BEntry* entry, uint32 openMode)
{
	SetTo(entry, openMode);
}

BFile::BFile(const char* path, uint32 openMode)
{
	SetTo(path, openMode);
}

BFile::BFile(const BDirectory* dir, const char* path, uint32 openMode)
{
	SetTo(dir, path, openMode);
}

// The copy gets a duplicated descriptor from BNode. Duplicates share one file position, so reading
// or seeking through one file object moves the other.
BFile::BFile(const BFile& other)
	:
	BNode(other),
	BPositionIO(),
	fMode(other.fMode)
{
}

BFile::~BFile() = default;

BFile&
BFile::operator=(const BFile& other)
{
	BNode::operator=(other);
	fMode = other.fMode;
	return *this;
}

status_t
BFile::SetTo(const entry_ref* ref, uint32 openMode)
{
	std::string path;
	status_t status = storage::path_for_ref(ref, &path);
	if (status != B_OK)
		return _SetError(status);
	return SetTo(path.c_str(), openMode);
}

status_t
BFile::SetTo(const BEntry* entry, uint32 openMode)
{
	std::string path;
	status_t status = storage::path_of_entry(entry, &path);
	if (status != B_OK)
		return _SetError(status);
	return SetTo(path.c_str(), openMode);
}

status_t
BFile::SetTo(const char* path, uint32 openMode)
{
	// The access mode is a two-bit field with three valid values, 0 to 2; the fourth, equal to the
	// mask itself, is rejected.
	if ((openMode & ~kKnownModes) != 0 || (openMode & O_ACCMODE) == O_ACCMODE)
		return _SetError(B_BAD_VALUE);
	fMode = openMode;
	status_t status = _OpenPath(path, openMode);
	if (status != B_OK)
		return status;
	struct stat st;
	// Opening a directory for reading succeeds in the C library, so it has to be caught
	// afterwards. _SetError also closes the descriptor.
	if (GetStat(&st) == B_OK && S_ISDIR(st.st_mode))
		return _SetError(B_IS_A_DIRECTORY);
	return B_OK;
}

status_t
BFile::SetTo(const BDirectory* dir, const char* path, uint32 openMode)
{
	std::string full;
	status_t status = storage::path_in_directory(dir, path, &full);
	if (status != B_OK)
		return _SetError(status);
	return SetTo(full.c_str(), openMode);
}

bool
BFile::IsReadable() const
{
	// fMode can be left over from an earlier or failed SetTo, so it counts only while InitCheck is
	// B_OK.
	return InitCheck() == B_OK && (fMode & O_ACCMODE) != O_WRONLY;
}

bool
BFile::IsWritable() const
{
	return InitCheck() == B_OK && (fMode & O_ACCMODE) != O_RDONLY;
}

ssize_t
BFile::Read(void* buffer, size_t size)
{
	// An uninitialised file reports its own status, while an open one with the wrong access mode
	// gives B_NOT_ALLOWED.
	if (!IsReadable())
		return InitCheck() != B_OK ? InitCheck() : B_NOT_ALLOWED;
	ssize_t result;
	do
		result = read(_Descriptor(), buffer, size);
	while (result < 0 && errno == EINTR);
	return result >= 0 ? result : status_from_errno(errno);
}

ssize_t
BFile::Write(const void* buffer, size_t size)
{
	if (!IsWritable())
		return InitCheck() != B_OK ? InitCheck() : B_NOT_ALLOWED;
	const char* bytes = static_cast<const char*>(buffer);
	size_t done = 0;
	// write may accept less than asked, so the loop goes on with the remainder.
	while (done < size) {
		ssize_t result = write(_Descriptor(), bytes + done, size - done);
		if (result < 0 && errno == EINTR)
			continue;
		// Bytes already written outrank the error: if 60 of 100 bytes go out and the next write
		// fails, the result is 60. An error status is returned only when nothing was written.
		if (result < 0)
			return done > 0 ? (ssize_t)done : status_from_errno(errno);
		done += result;
	}
	return done;
}

ssize_t
BFile::ReadAt(off_t position, void* buffer, size_t size)
{
	if (!IsReadable())
		return InitCheck() != B_OK ? InitCheck() : B_NOT_ALLOWED;
	if (position < 0)
		return B_BAD_VALUE;
	ssize_t result;
	do
		result = pread(_Descriptor(), buffer, size, position);
	while (result < 0 && errno == EINTR);
	return result >= 0 ? result : status_from_errno(errno);
}

ssize_t
BFile::WriteAt(off_t position, const void* buffer, size_t size)
{
	if (!IsWritable())
		return InitCheck() != B_OK ? InitCheck() : B_NOT_ALLOWED;
	if (position < 0)
		return B_BAD_VALUE;
	const char* bytes = static_cast<const char*>(buffer);
	size_t done = 0;
	while (done < size) {
		// The offset advances with done, so after a short write of 60 bytes at position 1000 the
		// next one starts at 1060.
		ssize_t result = pwrite(_Descriptor(), bytes + done, size - done, position + done);
		if (result < 0 && errno == EINTR)
			continue;
		if (result < 0)
			return done > 0 ? (ssize_t)done : status_from_errno(errno);
		done += result;
	}
	return done;
}

off_t
BFile::Seek(off_t position, uint32 seekMode)
{
	if (InitCheck() != B_OK)
		return InitCheck();
	if (seekMode != SEEK_SET && seekMode != SEEK_CUR && seekMode != SEEK_END)
		return B_BAD_VALUE;
	// A seek to before the start of the file fails with EINVAL, which becomes B_BAD_VALUE. Seeking
	// past the end is allowed and does not change the size.
	off_t result = lseek(_Descriptor(), position, seekMode);
	return result >= 0 ? result : status_from_errno(errno);
}

off_t
BFile::Position() const
{
	if (InitCheck() != B_OK)
		return InitCheck();
	off_t result = lseek(_Descriptor(), 0, SEEK_CUR);
	return result >= 0 ? result : status_from_errno(errno);
}

status_t
BFile::SetSize(off_t size)
{
	if (!IsWritable())
		return InitCheck() != B_OK ? InitCheck() : B_NOT_ALLOWED;
	if (size < 0)
		return B_BAD_VALUE;
	// Growing the file fills the new part with zeros. The file position stays put, even if it now
	// lies past the end.
	return ftruncate(_Descriptor(), size) == 0 ? B_OK : status_from_errno(errno);
}

status_t
BFile::GetSize(off_t* size) const
{
	return BNode::GetSize(size);
}
