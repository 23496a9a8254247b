// Directories: nodes whose entries can be listed, searched and added to.
#ifndef _DIRECTORY_H
#define _DIRECTORY_H

#include <Node.h>
#include <StorageDefs.h>

#include <dirent.h>

#include <string>

class BEntry;
class BFile;

class BDirectory : public BNode {
public:
	BDirectory();
	BDirectory(const entry_ref* ref);
	BDirectory(const BEntry* entry);
	BDirectory(const char* path);
	BDirectory(const BDirectory* dir, const char* path);
	BDirectory(const BDirectory& other);
	virtual ~BDirectory();

	BDirectory& operator=(const BDirectory& other);

	status_t SetTo(const entry_ref* ref);
	status_t SetTo(const BEntry* entry);
	status_t SetTo(const char* path);
	status_t SetTo(const BDirectory* dir, const char* path);
	void Unset();

	status_t GetEntry(BEntry* entry) const;
	bool IsRootDirectory() const;

	// path is relative to this directory, or absolute.
	status_t FindEntry(const char* path, BEntry* entry, bool traverse = false) const;
	bool Contains(const char* path, int32 nodeFlags = B_ANY_NODE) const;
	bool Contains(const BEntry* entry, int32 nodeFlags = B_ANY_NODE) const;
	status_t GetStatFor(const char* path, struct stat* st) const;

	// The entries other than "." and "..", in the file system's order;
	// B_ENTRY_NOT_FOUND after the last one.
	status_t GetNextEntry(BEntry* entry, bool traverse = false);
	status_t GetNextRef(entry_ref* ref);
	status_t Rewind();
	int32 CountEntries() const;

	status_t CreateFile(const char* path, BFile* file, bool failIfExists = false);
	status_t CreateDirectory(const char* path, BDirectory* dir);

private:
	status_t _SetToPath(const char* path);
	status_t _Resolve(const char* path, std::string* resolved) const;
	status_t _NextName(std::string* name);
	void _CloseListing();

	std::string fPath;
	DIR* fListing = NULL;
};

// Creates path and every missing directory above it.
status_t create_directory(const char* path, mode_t mode);

#endif
