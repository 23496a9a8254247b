/*
 * Opens a directory given as a ref, an entry, a path or a path below another directory, and looks
 * up, lists and creates entries in it. The SetTo forms reduce their argument to a path for
 * _SetToPath, which keeps the resolved one in fPath. Lookup and creation join names to fPath
 * through _Resolve, while listing reads a stream opened on demand from the node's descriptor. That
 * stream holds the one position that GetNextEntry, GetNextRef and Rewind share, so it is closed
 * whenever the object changes directory.
 */
#include <Directory.h>

#include "storage/DirectoryCache.h"
#include "storage/EntryPath.h"
#include "storage/ErrnoStatus.h"

#include <Entry.h>
#include <File.h>

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool
is_dot_or_dot_dot(const char* name)
{
	return strcmp(name, ".") == 0 || strcmp(name, "..") == 0;
}

// Whatever is neither a directory nor a link counts as a file, so a socket or a device matches
// B_FILE_NODE.
bool
matches_flavor(const struct stat& st, int32 nodeFlags)
{
	if (S_ISDIR(st.st_mode))
		return (nodeFlags & B_DIRECTORY_NODE) != 0;
	if (S_ISLNK(st.st_mode))
		return (nodeFlags & B_SYMLINK_NODE) != 0;
	return (nodeFlags & B_FILE_NODE) != 0;
}

}

BDirectory::BDirectory() = default;

BDirectory::BDirectory(const entry_ref* ref)
{
	SetTo(ref);
}

BDirectory::BDirectory(const BEntry* entry)
{
	SetTo(entry);
}

BDirectory::BDirectory(const char* path)
{
	SetTo(path);
}

BDirectory::BDirectory(const BDirectory* dir, const char* path)
{
	SetTo(dir, path);
}

// The listing is not copied: two objects sharing one stream would both close it. The copy lists
// from the first entry.
BDirectory::BDirectory(const BDirectory& other)
	:
	BNode(other),
	fPath(other.fPath)
{
}

BDirectory::~BDirectory()
{
	_CloseListing();
}

BDirectory&
BDirectory::operator=(const BDirectory& other)
{
	if (this != &other) {
		_CloseListing();
		BNode::operator=(other);
		fPath = other.fPath;
	}
	return *this;
}

status_t
BDirectory::SetTo(const entry_ref* ref)
{
	std::string path;
	status_t status = storage::path_for_ref(ref, &path);
	if (status != B_OK) {
		Unset();
		return _SetError(status);
	}
	return _SetToPath(path.c_str());
}

status_t
BDirectory::SetTo(const BEntry* entry)
{
	std::string path;
	status_t status = storage::path_of_entry(entry, &path);
	if (status != B_OK) {
		Unset();
		return _SetError(status);
	}
	return _SetToPath(path.c_str());
}

status_t
BDirectory::SetTo(const char* path)
{
	return _SetToPath(path);
}

status_t
BDirectory::SetTo(const BDirectory* dir, const char* path)
{
	if (dir == NULL || path == NULL) {
		Unset();
		return _SetError(B_BAD_VALUE);
	}
	// Resolved first: dir may be this directory.
	std::string resolved;
	status_t status = dir->_Resolve(path, &resolved);
	if (status != B_OK) {
		Unset();
		return _SetError(status);
	}
	return _SetToPath(resolved.c_str());
}

// Drops the old directory before anything can fail, so a failed call does not leave the earlier
// one in place. O_DIRECTORY makes the open fail on anything but a directory, and fPath is set only
// once the open has succeeded.
status_t
BDirectory::_SetToPath(const char* path)
{
	Unset();
	if (path == NULL)
		return _SetError(B_BAD_VALUE);
	std::string resolved;
	status_t status = storage::resolve_entry_path(path, true, &resolved);
	if (status == B_OK)
		status = _OpenPath(resolved.c_str(), O_RDONLY | O_DIRECTORY);
	if (status != B_OK)
		return _SetError(status);
	fPath = std::move(resolved);
	struct stat st;
	// Lets directory_path find the path again from the device and inode that GetNextRef puts into
	// a ref. If the stat fails, only this is skipped and the directory stays open.
	if (GetStat(&st) == B_OK)
		storage::remember_directory(st.st_dev, st.st_ino, fPath);
	return B_OK;
}

void
BDirectory::Unset()
{
	_CloseListing();
	BNode::Unset();
	fPath.clear();
}

void
BDirectory::_CloseListing()
{
	if (fListing != NULL)
		closedir(fListing);
	fListing = NULL;
}

status_t
BDirectory::_Resolve(const char* path, std::string* resolved) const
{
	if (InitCheck() != B_OK)
		return InitCheck();
	if (path == NULL)
		return B_BAD_VALUE;
	*resolved = storage::join_path(fPath, path);
	return B_OK;
}

status_t
BDirectory::GetEntry(BEntry* entry) const
{
	if (entry == NULL)
		return B_BAD_VALUE;
	if (InitCheck() != B_OK) {
		entry->Unset();
		return InitCheck();
	}
	return entry->SetTo(fPath.c_str());
}

bool
BDirectory::IsRootDirectory() const
{
	return InitCheck() == B_OK && fPath == "/";
}

status_t
BDirectory::FindEntry(const char* path, BEntry* entry, bool traverse) const
{
	if (entry == NULL)
		return B_BAD_VALUE;
	std::string resolved;
	status_t status = _Resolve(path, &resolved);
	if (status == B_OK)
		status = entry->SetTo(resolved.c_str(), traverse);
	// Setting an entry can succeed for a name that is not there, so existence is checked
	// separately.
	if (status == B_OK && !entry->Exists())
		status = B_ENTRY_NOT_FOUND;
	if (status != B_OK)
		entry->Unset();
	return status;
}

bool
BDirectory::Contains(const char* path, int32 nodeFlags) const
{
	struct stat st;
	return GetStatFor(path, &st) == B_OK && matches_flavor(st, nodeFlags);
}

bool
BDirectory::Contains(const BEntry* entry, int32 nodeFlags) const
{
	if (entry == NULL || InitCheck() != B_OK)
		return false;
	std::string path;
	struct stat st;
	if (storage::path_of_entry(entry, &path) != B_OK || entry->GetStat(&st) != B_OK)
		return false;
	// The slash keeps siblings out: for fPath "/home" the prefix is "/home/", which "/home/a"
	// starts with and "/home2/a" does not. The root already ends in its slash, and the size test
	// excludes the root itself, whose path equals the prefix.
	std::string prefix = fPath == "/" ? "/" : fPath + "/";
	return path.compare(0, prefix.size(), prefix) == 0 && path.size() > prefix.size()
		&& matches_flavor(st, nodeFlags);
}

status_t
BDirectory::GetStatFor(const char* path, struct stat* st) const
{
	if (st == NULL)
		return B_BAD_VALUE;
	std::string resolved;
	status_t status = _Resolve(path, &resolved);
	if (status != B_OK)
		return status;
	// lstat describes a link itself and not its target, so Contains can match B_SYMLINK_NODE.
	return lstat(resolved.c_str(), st) == 0 ? B_OK : status_from_errno(errno);
}

status_t
BDirectory::_NextName(std::string* name)
{
	if (InitCheck() != B_OK)
		return InitCheck();
	if (fListing == NULL) {
		// Its own descriptor, reopened from ours: the listing keeps a position.
		int fd = openat(_Descriptor(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
		if (fd < 0)
			return status_from_errno(errno);
		// On success the stream owns the descriptor, and closedir closes both.
		fListing = fdopendir(fd);
		if (fListing == NULL) {
			close(fd);
			return status_from_errno(errno);
		}
	}
	for (;;) {
		// readdir returns NULL both at the end and on an error, but sets errno only on an error,
		// so it has to be zero beforehand to tell them apart.
		errno = 0;
		struct dirent* item = readdir(fListing);
		if (item == NULL)
			return errno == 0 ? B_ENTRY_NOT_FOUND : status_from_errno(errno);
		if (!is_dot_or_dot_dot(item->d_name)) {
			*name = item->d_name;
			return B_OK;
		}
	}
}

status_t
BDirectory::GetNextEntry(BEntry* entry, bool traverse)
{
	if (entry == NULL)
		return B_BAD_VALUE;
	std::string name;
	status_t status = _NextName(&name);
	if (status == B_OK)
		status = entry->SetTo(storage::join_path(fPath, name).c_str(), traverse);
	if (status != B_OK)
		entry->Unset();
	return status;
}

status_t
BDirectory::GetNextRef(entry_ref* ref)
{
	if (ref == NULL)
		return B_BAD_VALUE;
	std::string name;
	status_t status = _NextName(&name);
	struct stat st;
	// A ref names its entry by the containing directory's device and inode plus the leaf name, so
	// this directory is examined and not the entry.
	if (status == B_OK)
		status = GetStat(&st);
	if (status != B_OK)
		return status;
	ref->device = st.st_dev;
	ref->directory = st.st_ino;
	return ref->set_name(name.c_str());
}

status_t
BDirectory::Rewind()
{
	if (InitCheck() != B_OK)
		return InitCheck();
	if (fListing != NULL)
		rewinddir(fListing);
	return B_OK;
}

int32
BDirectory::CountEntries() const
{
	if (InitCheck() != B_OK)
		return InitCheck();
	// The copy opens a listing of its own, so counting leaves this object's position alone.
	BDirectory counter(*this);
	int32 count = 0;
	std::string name;
	status_t status;
	while ((status = counter._NextName(&name)) == B_OK)
		count++;
	return status == B_ENTRY_NOT_FOUND ? count : status;
}

status_t
BDirectory::CreateFile(const char* path, BFile* file, bool failIfExists)
{
	std::string resolved;
	status_t status = _Resolve(path, &resolved);
	if (status != B_OK)
		return status;
	// Without failIfExists, a file already there is emptied. With a null file, the new one is
	// opened in a local BFile that goes away on return.
	uint32 mode = B_READ_WRITE | B_CREATE_FILE | (failIfExists ? B_FAIL_IF_EXISTS : B_ERASE_FILE);
	BFile created;
	BFile* target = file != NULL ? file : &created;
	return target->SetTo(resolved.c_str(), mode);
}

status_t
BDirectory::CreateDirectory(const char* path, BDirectory* dir)
{
	std::string resolved;
	status_t status = _Resolve(path, &resolved);
	if (status != B_OK)
		return status;
	if (mkdir(resolved.c_str(), 0777) != 0)
		return status_from_errno(errno);
	return dir != NULL ? dir->SetTo(resolved.c_str()) : B_OK;
}

// Makes the missing directories from the top down. For "/a/b" the search starts behind the leading
// slash, so the prefixes are "/a" and then, with no slash left and end at npos, the whole "/a/b".
// Those already made stay if a later one fails.
status_t
create_directory(const char* path, mode_t mode)
{
	if (path == NULL || path[0] == '\0')
		return B_BAD_VALUE;
	std::string absolute = storage::absolute_path(path);
	if (absolute.size() >= B_PATH_NAME_LENGTH)
		return B_NAME_TOO_LONG;
	size_t end = 0;
	while (end != std::string::npos) {
		end = absolute.find('/', end + 1);
		std::string prefix = absolute.substr(0, end);
		struct stat st;
		// stat follows links, so a link to a directory will do. EEXIST from mkdir is let pass
		// because another process may make the directory after the stat.
		if (stat(prefix.c_str(), &st) == 0) {
			if (!S_ISDIR(st.st_mode))
				return B_NOT_A_DIRECTORY;
		} else if (mkdir(prefix.c_str(), mode) != 0 && errno != EEXIST)
			return status_from_errno(errno);
	}
	return B_OK;
}
