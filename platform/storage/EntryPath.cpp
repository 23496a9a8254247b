/*
 * Brings paths, refs, directories and entries to one canonical path form. resolve_entry_path is
 * the centre: it runs resolve_once on the path and, when traversing, again on each link target,
 * while real_directory canonicalises the directory part and records it in the directory cache.
 * path_for_ref reads that cache back, so a ref resolves only after its directory has passed
 * through here or been recorded elsewhere. Output strings are written on success and left alone on
 * failure.
 */
#include "storage/EntryPath.h"

#include "storage/DirectoryCache.h"
#include "storage/ErrnoStatus.h"

#include <Directory.h>
#include <Entry.h>
#include <Path.h>
#include <StorageDefs.h>

#include <errno.h>
#include <limits.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

namespace storage {

namespace {

// Enough for any chain of links a sane tree holds; beyond it, a loop.
constexpr int kMaxLinkHops = 16;

// realpath allocates its result with malloc when given a NULL buffer, so it must go back through
// free rather than delete.
struct FreeDeleter {
	void operator()(char* p) const { free(p); }
};

status_t
real_directory(const std::string& path, std::string* real)
{
	std::unique_ptr<char, FreeDeleter> resolved(realpath(path.c_str(), NULL));
	// A plain file in the middle of a path means the entry cannot be there, so it is reported as
	// not found, like the S_ISDIR test below.
	if (!resolved)
		return errno == ENOTDIR ? B_ENTRY_NOT_FOUND : status_from_errno(errno);
	struct stat st;
	if (stat(resolved.get(), &st) != 0)
		return status_from_errno(errno);
	if (!S_ISDIR(st.st_mode))
		return B_ENTRY_NOT_FOUND;
	*real = resolved.get();
	remember_directory(st.st_dev, st.st_ino, *real);
	return B_OK;
}

std::string
without_trailing_slashes(std::string path)
{
	while (path.size() > 1 && path.back() == '/')
		path.pop_back();
	return path;
}

status_t
resolve_once(const std::string& path, std::string* resolved)
{
	std::string absolute = without_trailing_slashes(absolute_path(path));
	std::string leaf = leaf_of(absolute);
	// The root, "." and ".." have no leaf name to keep, so the whole path is resolved as a
	// directory and must exist: "/usr/lib/.." becomes "/usr" if no links are involved.
	if (leaf.empty() || leaf == "." || leaf == "..")
		return real_directory(absolute, resolved);
	if (leaf.size() >= B_FILE_NAME_LENGTH)
		return B_NAME_TOO_LONG;
	std::string directory;
	status_t status = real_directory(parent_of(absolute), &directory);
	if (status != B_OK)
		return status;
	*resolved = directory == "/" ? "/" + leaf : directory + "/" + leaf;
	return B_OK;
}

}

std::string
absolute_path(const std::string& path)
{
	if (!path.empty() && path[0] == '/')
		return path;
	char cwd[PATH_MAX];
	if (getcwd(cwd, sizeof(cwd)) == NULL)
		return "/" + path;
	return join_path(cwd, path);
}

std::string
join_path(const std::string& directory, const std::string& path)
{
	if (!path.empty() && path[0] == '/')
		return path;
	if (path.empty())
		return directory;
	if (!directory.empty() && directory.back() == '/')
		return directory + path;
	return directory + "/" + path;
}

std::string
parent_of(const std::string& path)
{
	size_t slash = path.rfind('/');
	if (slash == std::string::npos || slash == 0)
		return "/";
	return path.substr(0, slash);
}

std::string
leaf_of(const std::string& path)
{
	size_t slash = path.rfind('/');
	return slash == std::string::npos ? path : path.substr(slash + 1);
}

status_t
resolve_entry_path(const std::string& path, bool traverse, std::string* resolved)
{
	if (path.empty())
		return B_ENTRY_NOT_FOUND;
	if (path.size() >= B_PATH_NAME_LENGTH)
		return B_NAME_TOO_LONG;
	std::string current;
	status_t status = resolve_once(path, &current);
	// Up to kMaxLinkHops links are followed, and one more gives B_LINK_LIMIT. A dangling link ends
	// the loop with success, and the result is the path of the missing target.
	for (int hops = 0; status == B_OK && traverse; hops++) {
		struct stat st;
		if (lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
			break;
		if (hops == kMaxLinkHops)
			return B_LINK_LIMIT;
		char target[PATH_MAX];
		ssize_t length = readlink(current.c_str(), target, sizeof(target) - 1);
		if (length < 0)
			return status_from_errno(errno);
		// readlink does not terminate its result, which is why one byte of the buffer was held
		// back.
		target[length] = '\0';
		// A relative target starts at the link's own directory: "/a/b/link" pointing to "../c" is
		// resolved as "/a/b/../c".
		status = resolve_once(join_path(parent_of(current), target), &current);
	}
	if (status != B_OK)
		return status;
	// Checked again because resolving links can make the path longer than the one passed in.
	if (current.size() >= B_PATH_NAME_LENGTH)
		return B_NAME_TOO_LONG;
	*resolved = std::move(current);
	return B_OK;
}

status_t
path_for_ref(const entry_ref* ref, std::string* path)
{
	// The name must be a single component; a slash would let it reach below the directory the ref
	// gives.
	if (ref == NULL || ref->name == NULL || ref->name[0] == '\0' || strchr(ref->name, '/'))
		return B_BAD_VALUE;
	std::string directory;
	status_t status = directory_path(ref->device, ref->directory, &directory);
	if (status != B_OK)
		return status;
	return resolve_entry_path(join_path(directory, ref->name), false, path);
}

status_t
path_of_directory(const BDirectory* dir, std::string* path)
{
	if (dir == NULL)
		return B_BAD_VALUE;
	BEntry entry;
	status_t status = dir->GetEntry(&entry);
	if (status != B_OK)
		return status;
	return path_of_entry(&entry, path);
}

status_t
path_in_directory(const BDirectory* dir, const char* path, std::string* result)
{
	std::string directory;
	status_t status = path_of_directory(dir, &directory);
	// An error from the directory takes precedence over a NULL path. The result is joined but not
	// resolved.
	if (status == B_OK && path == NULL)
		status = B_BAD_VALUE;
	if (status == B_OK)
		*result = join_path(directory, path);
	return status;
}

status_t
path_of_entry(const BEntry* entry, std::string* path)
{
	if (entry == NULL)
		return B_BAD_VALUE;
	BPath entryPath;
	status_t status = entry->GetPath(&entryPath);
	if (status != B_OK)
		return status;
	*path = entryPath.Path();
	return B_OK;
}

}
