// Turning the ways the storage kit names entries into canonical paths.
#ifndef VORLANE_STORAGE_ENTRY_PATH_H
#define VORLANE_STORAGE_ENTRY_PATH_H

#include <SupportDefs.h>

#include <string>

class BDirectory;
class BEntry;
struct entry_ref;

namespace storage {

// Makes path absolute and resolves the directories above its leaf through the
// file system, so that the result names the same entry by its real directory:
// the directory must exist, the leaf need not. With traverse a symbolic link
// in the leaf is followed to what it names. The directory is remembered for
// entry_refs.
status_t resolve_entry_path(const std::string& path, bool traverse, std::string* resolved);

// The path named by ref, resolved as above.
status_t path_for_ref(const entry_ref* ref, std::string* path);
// The path of dir's directory or of entry, B_BAD_VALUE for NULL.
status_t path_of_directory(const BDirectory* dir, std::string* path);
status_t path_of_entry(const BEntry* entry, std::string* path);
// What path names when taken from dir's directory, B_BAD_VALUE for a NULL dir
// or path.
status_t path_in_directory(const BDirectory* dir, const char* path, std::string* result);

// An absolute path unchanged, a relative one taken from directory.
std::string join_path(const std::string& directory, const std::string& path);
// The current directory prepended to a relative path.
std::string absolute_path(const std::string& path);
// For an absolute path without a trailing '/': its directory ("/" at the
// top) and its last component ("" for the root itself).
std::string parent_of(const std::string& path);
std::string leaf_of(const std::string& path);

}

#endif
