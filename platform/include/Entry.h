// Entries: a name in a directory, whether or not a file of that name exists.
//
// An entry_ref names an entry by its directory's device and inode and its leaf
// name. It is resolved back to a path through the directories the process has
// already seen (every BEntry, BDirectory, BPath or get_ref_for_path set up for a
// path records its directory), so a ref made in this process resolves for as
// long as its directory stays where it was.
#ifndef _ENTRY_H
#define _ENTRY_H

#include <Statable.h>
#include <StorageDefs.h>
#include <SupportDefs.h>

#include <string>

class BDirectory;
class BPath;

struct entry_ref {
	entry_ref();
	entry_ref(dev_t device, ino_t directory, const char* name);
	entry_ref(const entry_ref& other);
	~entry_ref();

	// Copies name (NULL leaves the ref without a name).
	status_t set_name(const char* name);

	bool operator==(const entry_ref& other) const;
	bool operator!=(const entry_ref& other) const;
	entry_ref& operator=(const entry_ref& other);

	dev_t device;
	ino_t directory;
	char* name;
};

// Fills ref for path; the path's parent directory must exist.
status_t get_ref_for_path(const char* path, entry_ref* ref);

class BEntry : public BStatable {
public:
	BEntry();
	BEntry(const BDirectory* dir, const char* path, bool traverse = false);
	BEntry(const entry_ref* ref, bool traverse = false);
	BEntry(const char* path, bool traverse = false);
	BEntry(const BEntry& other);
	virtual ~BEntry();

	BEntry& operator=(const BEntry& other);
	bool operator==(const BEntry& other) const;
	bool operator!=(const BEntry& other) const;

	status_t SetTo(const BDirectory* dir, const char* path, bool traverse = false);
	status_t SetTo(const entry_ref* ref, bool traverse = false);
	status_t SetTo(const char* path, bool traverse = false);
	void Unset();
	status_t InitCheck() const;

	bool Exists() const;
	virtual status_t GetStat(struct stat* st) const;

	status_t GetPath(BPath* path) const;
	status_t GetRef(entry_ref* ref) const;
	status_t GetName(char* buffer) const;
	status_t GetParent(BEntry* entry) const;
	status_t GetParent(BDirectory* dir) const;

	// Renames within the entry's directory, or moves when path holds a '/'
	// (a relative path is taken from the entry's directory). Without clobber
	// an existing entry of the new name gives B_FILE_EXISTS.
	status_t Rename(const char* path, bool clobber = false);
	status_t Remove();

private:
	status_t _SetToPath(const std::string& path, bool traverse);

	std::string fPath;
	status_t fStatus = B_NO_INIT;
};

#endif
