#include <Path.h>

#include "storage/DirectoryCache.h"
#include "storage/EntryPath.h"

#include <Directory.h>
#include <Entry.h>

#include <string.h>

#include <string_view>

namespace {

// "." and ".." can only be resolved through the file system.
bool
has_dot_component(const std::string& path)
{
	size_t start = 0;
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
		if (c != '/' || result.empty() || result.back() != '/')
			result += c;
	}
	while (result.size() > 1 && result.back() == '/')
		result.pop_back();
	return result;
}

}

BPath::BPath() = default;

BPath::BPath(const BPath& other) = default;

BPath::BPath(const entry_ref* ref)
{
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
	if (normalize || has_dot_component(full)) {
		std::string resolved;
		fStatus = storage::resolve_entry_path(full, false, &resolved);
		if (fStatus != B_OK)
			return fStatus;
		full = std::move(resolved);
	} else {
		full = collapse_slashes(full);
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
	if (path == NULL)
		Unset();
	else
		SetTo(path);
	return *this;
}
