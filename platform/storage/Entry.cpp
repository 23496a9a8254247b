/*
 * Names file system entries in two forms, a ref (device, directory inode and leaf name) and the
 * canonical path a BEntry holds, and converts between them. The SetTo overloads turn their
 * argument into a path and hand it to _SetToPath, which resolves it and sets fPath and fStatus
 * together. Methods that use fPath test fStatus first and then go to the file system by name, so
 * an entry keeps no descriptor open and may name something that does not exist.
 */
#include <Entry.h>

#include "storage/EntryPath.h"
#include "storage/ErrnoStatus.h"

#include <Directory.h>
#include <Path.h>

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>


entry_ref::entry_ref()
	:
	device(0),
	directory(0),
	name(NULL)
{
}

entry_ref::entry_ref(dev_t device, ino_t directory, const char* name)
	:
	device(device),
	directory(directory),
	name(NULL)
{
	set_name(name);
}

entry_ref::entry_ref(const entry_ref& other)
	:
	device(other.device),
	directory(other.directory),
	name(NULL)
{
	set_name(other.name);
}

entry_ref::~entry_ref()
{
	free(name);
}

status_t
entry_ref::set_name(const char* newName)
{
	// The copy is made before the old name is freed, so newName may point into the current name,
	// and a failed allocation leaves the old name in place.
	char* copy = NULL;
	if (newName != NULL) {
		copy = strdup(newName);
		if (copy == NULL)
			return B_NO_MEMORY;
	}
	free(name);
	name = copy;
	return B_OK;
}

bool
entry_ref::operator==(const entry_ref& other) const
{
	if (device != other.device || directory != other.directory)
		return false;
	// strcmp must not see a NULL, so a missing name equals only another missing name.
	if (name == NULL || other.name == NULL)
		return name == other.name;
	return strcmp(name, other.name) == 0;
}

bool
entry_ref::operator!=(const entry_ref& other) const
{
	return !(*this == other);
}

entry_ref&
entry_ref::operator=(const entry_ref& other)
{
	if (this != &other) {
		device = other.device;
		directory = other.directory;
		set_name(other.name);
	}
	return *this;
}

status_t
get_ref_for_path(const char* path, entry_ref* ref)
{
	if (path == NULL || ref == NULL)
		return B_BAD_VALUE;
	std::string resolved;
	// Without traversal a symbolic link gets a ref to itself, not to its target. Resolving also
	// remembers the parent directory, which lets the ref be turned back into a path.
	status_t status = storage::resolve_entry_path(path, false, &resolved);
	if (status != B_OK)
		return status;
	std::string leaf = storage::leaf_of(resolved);
	struct stat st;
	if (stat(storage::parent_of(resolved).c_str(), &st) != 0)
		return status_from_errno(errno);
	ref->device = st.st_dev;
	ref->directory = st.st_ino;
	// The root has an empty leaf and "/" as its parent, so its ref is the root directory with the
	// name ".". Resolving "/." later gives "/" again.
	return ref->set_name(leaf.empty() ? "." : leaf.c_str());
}

BEntry::BEntry() = default;

BEntry::BEntry(const BDirectory* dir, const char* path, bool traverse)
{
	SetTo(dir, path, traverse);
}

BEntry::BEntry(const entry_ref* ref, bool traverse)
{
	SetTo(ref, traverse);
}

BEntry::BEntry(const char* path, bool traverse)
{
	SetTo(path, traverse);
}

BEntry::BEntry(const BEntry& other) = default;

BEntry::~BEntry() = default;

BEntry&
BEntry::operator=(const BEntry& other) = default;

bool
BEntry::operator==(const BEntry& other) const
{
	// Two entries that are not initialised count as equal even if their error codes differ; one
	// valid and one invalid entry never do.
	if (fStatus != B_OK || other.fStatus != B_OK)
		return fStatus != B_OK && other.fStatus != B_OK;
	return fPath == other.fPath;
}

bool
BEntry::operator!=(const BEntry& other) const
{
	return !(*this == other);
}

status_t
BEntry::SetTo(const BDirectory* dir, const char* path, bool traverse)
{
	std::string directory;
	status_t status = storage::path_of_directory(dir, &directory);
	if (status != B_OK) {
		Unset();
		return fStatus = status;
	}
	// A NULL path means the directory itself. An absolute path replaces the directory, as
	// join_path returns it unchanged.
	return _SetToPath(path == NULL ? directory : storage::join_path(directory, path), traverse);
}

status_t
BEntry::SetTo(const entry_ref* ref, bool traverse)
{
	std::string path;
	status_t status = storage::path_for_ref(ref, &path);
	if (status != B_OK) {
		Unset();
		return fStatus = status;
	}
	return _SetToPath(path, traverse);
}

status_t
BEntry::SetTo(const char* path, bool traverse)
{
	if (path == NULL) {
		Unset();
		return fStatus = B_BAD_VALUE;
	}
	return _SetToPath(path, traverse);
}

status_t
BEntry::_SetToPath(const std::string& path, bool traverse)
{
	// Clearing first means a failed resolve leaves no stale path behind. It also means path must
	// not be a reference to fPath.
	Unset();
	std::string resolved;
	fStatus = storage::resolve_entry_path(path, traverse, &resolved);
	if (fStatus == B_OK)
		fPath = std::move(resolved);
	return fStatus;
}

void
BEntry::Unset()
{
	fPath.clear();
	fStatus = B_NO_INIT;
}

status_t
BEntry::InitCheck() const
{
	return fStatus;
}

bool
BEntry::Exists() const
{
	struct stat st;
	return fStatus == B_OK && lstat(fPath.c_str(), &st) == 0;
}

status_t
BEntry::GetStat(struct stat* st) const
{
	if (fStatus != B_OK)
		return fStatus;
	if (st == NULL)
		return B_BAD_VALUE;
	// lstat describes a symbolic link itself, in keeping with an entry that was set up without
	// traverse.
	return lstat(fPath.c_str(), st) == 0 ? B_OK : status_from_errno(errno);
}

status_t
BEntry::GetPath(BPath* path) const
{
	if (path == NULL)
		return B_BAD_VALUE;
	if (fStatus != B_OK) {
		path->Unset();
		return fStatus;
	}
	return path->SetTo(fPath.c_str());
}

status_t
BEntry::GetRef(entry_ref* ref) const
{
	if (fStatus != B_OK)
		return fStatus;
	return get_ref_for_path(fPath.c_str(), ref);
}

status_t
BEntry::GetName(char* buffer) const
{
	if (fStatus != B_OK)
		return fStatus;
	if (buffer == NULL)
		return B_BAD_VALUE;
	std::string leaf = storage::leaf_of(fPath);
	// The buffer must have room for B_FILE_NAME_LENGTH bytes. The root, whose leaf is empty, is
	// reported as "/".
	snprintf(buffer, B_FILE_NAME_LENGTH, "%s", leaf.empty() ? "/" : leaf.c_str());
	return B_OK;
}

status_t
BEntry::GetParent(BEntry* entry) const
{
	if (fStatus != B_OK)
		return fStatus;
	if (entry == NULL)
		return B_BAD_VALUE;
	if (fPath == "/")
		return B_ENTRY_NOT_FOUND;
	return entry->SetTo(storage::parent_of(fPath).c_str());
}

status_t
BEntry::GetParent(BDirectory* dir) const
{
	if (fStatus != B_OK)
		return fStatus;
	if (dir == NULL)
		return B_BAD_VALUE;
	if (fPath == "/")
		return B_ENTRY_NOT_FOUND;
	return dir->SetTo(storage::parent_of(fPath).c_str());
}

status_t
BEntry::Rename(const char* path, bool clobber)
{
	if (fStatus != B_OK)
		return fStatus;
	if (path == NULL || path[0] == '\0')
		return B_BAD_VALUE;
	std::string target;
	// A relative path starts from this entry's own directory, not the current one: renaming
	// "/tmp/a" to "b" gives "/tmp/b". A link at the target is not followed, so it is the link that
	// would be replaced.
	status_t status = storage::resolve_entry_path(
		storage::join_path(storage::parent_of(fPath), path), false, &target);
	if (status != B_OK)
		return status;
	// Renaming to the same path succeeds here; without this test RENAME_NOREPLACE would report
	// that the target exists.
	if (target == fPath)
		return B_OK;
	int result = renameat2(AT_FDCWD, fPath.c_str(), AT_FDCWD, target.c_str(),
		clobber ? 0 : RENAME_NOREPLACE);
	if (result != 0 && errno == EINVAL && !clobber) {
		// The file system cannot refuse atomically; check first instead.
		struct stat st;
		if (lstat(target.c_str(), &st) == 0)
			return B_FILE_EXISTS;
		result = rename(fPath.c_str(), target.c_str());
	}
	if (result != 0)
		return status_from_errno(errno);
	// The entry follows the file to its new name, and keeps the old path on the failures above.
	fPath = std::move(target);
	return B_OK;
}

status_t
BEntry::Remove()
{
	if (fStatus != B_OK)
		return fStatus;
	struct stat st;
	if (lstat(fPath.c_str(), &st) != 0)
		return status_from_errno(errno);
	// The type comes from lstat, so a link to a directory is unlinked and its target stays. A
	// directory that still has contents fails with B_DIRECTORY_NOT_EMPTY.
	int result = S_ISDIR(st.st_mode) ? rmdir(fPath.c_str()) : unlink(fPath.c_str());
	return result == 0 ? B_OK : status_from_errno(errno);
}
