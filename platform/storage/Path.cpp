/*
 * Holds an absolute path as text beside a status, and builds it from refs, entries, directories or
 * strings. Strings and directories end up in the SetTo() that takes a path and a leaf, which
 * either resolves the text through the file system or only tidies its slashes. The text is handed
 * out only while the status is B_OK, so a failed set reads like an unset path. Flattening stores
 * an entry_ref instead of the text, so it needs a path that can be turned into a ref.
 */
#include <Path.h>

#include "app/MessageFormat.h"
#include "storage/DirectoryCache.h"
#include "storage/EntryPath.h"

#include <Directory.h>
#include <Entry.h>
#include <TypeConstants.h>

#include <string.h>

#include <string_view>
#include <vector>

namespace {

// "." and ".." can only be resolved through the file system.
bool
has_dot_component(const std::string& path)
{
	size_t start = 0;
	// The bound includes size() itself: after a trailing slash one last, empty component is looked
	// at, and then start passes the end.
	while (start <= path.size()) {
		size_t end = path.find('/', start);
		if (end == std::string::npos)
			end = path.size();
		std::string_view component(path.data() + start, end - start);
		if (component == "." || component == "..")
			return true;
		start = end + 1;
	}
	return false;
}

std::string
collapse_slashes(const std::string& path)
{
	std::string result;
	result.reserve(path.size());
	for (char c : path) {
		// Adds a slash only when the last kept character is not one, so "//a///b/" becomes "/a/b/"
		// here and "/a/b" after the loop below.
		if (c != '/' || result.empty() || result.back() != '/')
			result += c;
	}
	// The size test keeps the root: "/" is not stripped to an empty string.
	while (result.size() > 1 && result.back() == '/')
		result.pop_back();
	return result;
}

// What a path flattens to: the ref of its directory and leaf, or a ref without a
// name for an uninitialised path.
status_t
flattened_path(const BPath& path, std::vector<uint8>* bytes)
{
	entry_ref ref;
	if (path.InitCheck() == B_OK) {
		status_t status = get_ref_for_path(path.Path(), &ref);
		if (status != B_OK)
			return status;
	}
	*bytes = vorlane::message_format::RefItem(ref);
	return B_OK;
}

}

BPath::BPath() = default;

BPath::BPath(const BPath& other) = default;

BPath::BPath(const entry_ref* ref)
{
	// A constructor cannot return the status, so callers read it from InitCheck().
	SetTo(ref);
}

BPath::BPath(const BEntry* entry)
{
	SetTo(entry);
}

BPath::BPath(const char* dir, const char* leaf, bool normalize)
{
	SetTo(dir, leaf, normalize);
}

BPath::BPath(const BDirectory* dir, const char* leaf, bool normalize)
{
	SetTo(dir, leaf, normalize);
}

BPath::~BPath() = default;

status_t
BPath::InitCheck() const
{
	return fStatus;
}

status_t
BPath::SetTo(const entry_ref* ref)
{
	Unset();
	std::string path;
	fStatus = storage::path_for_ref(ref, &path);
	if (fStatus == B_OK)
		fPath = std::move(path);
	return fStatus;
}

status_t
BPath::SetTo(const BEntry* entry)
{
	Unset();
	if (entry == NULL)
		return fStatus = B_BAD_VALUE;
	// GetPath() is given this object to fill; its result then becomes the status.
	return fStatus = entry->GetPath(this);
}

status_t
BPath::SetTo(const char* path, const char* leaf, bool normalize)
{
	if (path == NULL || (leaf != NULL && leaf[0] == '/')) {
		Unset();
		return fStatus = B_BAD_VALUE;
	}
	// Copied first: path or leaf may point into this path.
	std::string full = storage::absolute_path(path);
	if (leaf != NULL && leaf[0] != '\0')
		full = storage::join_path(full + "/", leaf);
	Unset();
	// A dot component forces resolving even when the caller did not ask for it.
	if (normalize || has_dot_component(full)) {
		std::string resolved;
		fStatus = storage::resolve_entry_path(full, false, &resolved);
		if (fStatus != B_OK)
			return fStatus;
		full = std::move(resolved);
	} else {
		full = collapse_slashes(full);
		// The limit counts the terminating null, so the text must stay shorter than it.
		if (full.size() >= B_PATH_NAME_LENGTH)
			return fStatus = B_NAME_TOO_LONG;
		storage::remember_directory(storage::parent_of(full));
	}
	fPath = std::move(full);
	return fStatus = B_OK;
}

status_t
BPath::SetTo(const BDirectory* dir, const char* leaf, bool normalize)
{
	Unset();
	if (leaf != NULL && leaf[0] == '/')
		return fStatus = B_BAD_VALUE;
	std::string directory;
	fStatus = storage::path_of_directory(dir, &directory);
	if (fStatus != B_OK)
		return fStatus;
	return SetTo(directory.c_str(), leaf, normalize);
}

void
BPath::Unset()
{
	fPath.clear();
	fStatus = B_NO_INIT;
}

status_t
BPath::Append(const char* path, bool normalize)
{
	if (fStatus != B_OK)
		return fStatus;
	// A failed append loses the old path as well, because SetTo() clears it before reporting an
	// error.
	return SetTo(fPath.c_str(), path, normalize);
}

const char*
BPath::Path() const
{
	return fStatus == B_OK ? fPath.c_str() : NULL;
}

const char*
BPath::Leaf() const
{
	if (fStatus != B_OK)
		return NULL;
	// In "/boot/home" the last slash is at 5, so the leaf starts at 6. The root gives an empty
	// string, not NULL. The result points into fPath and lasts only until the path changes.
	return fPath.c_str() + fPath.rfind('/') + 1;
}

status_t
BPath::GetParent(BPath* path) const
{
	if (path == NULL)
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return fStatus;
	if (fPath == "/")
		return B_ENTRY_NOT_FOUND;
	return path->SetTo(storage::parent_of(fPath).c_str());
}

bool
BPath::operator==(const BPath& other) const
{
	return *this == other.Path();
}

bool
BPath::operator==(const char* path) const
{
	const char* mine = Path();
	// Two paths without valid text are equal, whatever their error codes; one without never equals
	// one with text.
	if (mine == NULL || path == NULL)
		return mine == path;
	return strcmp(mine, path) == 0;
}

bool
BPath::operator!=(const BPath& other) const
{
	return !(*this == other);
}

bool
BPath::operator!=(const char* path) const
{
	return !(*this == path);
}

BPath&
BPath::operator=(const BPath& other) = default;

BPath&
BPath::operator=(const char* path)
{
	// NULL leaves B_NO_INIT here, where SetTo() would record B_BAD_VALUE.
	if (path == NULL)
		Unset();
	else
		SetTo(path);
	return *this;
}

bool
BPath::IsFixedSize() const
{
	return false;
}

type_code
BPath::TypeCode() const
{
	return B_REF_TYPE;
}

ssize_t
BPath::FlattenedSize() const
{
	std::vector<uint8> bytes;
	status_t status = flattened_path(*this, &bytes);
	// Errors are negative, so they share the return value with the size.
	return status == B_OK ? ssize_t(bytes.size()) : status;
}

status_t
BPath::Flatten(void* buffer, ssize_t size) const
{
	if (buffer == NULL)
		return B_BAD_VALUE;
	std::vector<uint8> bytes;
	status_t status = flattened_path(*this, &bytes);
	if (status != B_OK)
		return status;
	if (size < ssize_t(bytes.size()))
		return B_BAD_VALUE;
	memcpy(buffer, bytes.data(), bytes.size());
	return B_OK;
}

bool
BPath::AllowsTypeCode(type_code code) const
{
	return code == B_REF_TYPE;
}

status_t
BPath::Unflatten(type_code code, const void* buffer, ssize_t size)
{
	// The refusals up to here leave the present path alone; a failed read below clears it.
	if (!AllowsTypeCode(code))
		return B_BAD_TYPE;
	if (buffer == NULL || size < 0)
		return B_BAD_VALUE;
	entry_ref ref;
	status_t status = vorlane::message_format::ReadRefItem(static_cast<const uint8*>(buffer),
		size_t(size), &ref);
	if (status != B_OK) {
		Unset();
		return fStatus = status;
	}
	// A ref without a name stands for an uninitialised path: the call succeeds, yet InitCheck()
	// then reports B_NO_INIT.
	if (ref.name == NULL) {
		Unset();
		return B_OK;
	}
	return SetTo(&ref);
}
