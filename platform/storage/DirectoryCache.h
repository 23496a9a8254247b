// Where the directories this process has seen are, by device and inode.
//
// An entry_ref names its directory by (device, inode), and Linux cannot open a
// directory by inode. Every entry, directory and path set up for a path records
// its directory here, so refs made in this process resolve. A lookup checks
// that the recorded path still is that directory: a directory renamed or
// removed since is forgotten and its refs no longer resolve.
#ifndef VORLANE_STORAGE_DIRECTORY_CACHE_H
#define VORLANE_STORAGE_DIRECTORY_CACHE_H

#include <SupportDefs.h>

#include <string>

namespace storage {

// Records path if it is a directory.
void remember_directory(const std::string& path);
void remember_directory(dev_t device, ino_t inode, const std::string& path);
// B_ENTRY_NOT_FOUND if the directory was never seen or has moved.
status_t directory_path(dev_t device, ino_t inode, std::string* path);

}

#endif
