// Absolute paths, kept as strings.
//
// A path is always absolute: a relative one is taken from the current
// directory. Normalising ("normalize", or a path with ".", ".." or doubled
// slashes) resolves the directories through the file system, so the parent
// must exist; the leaf need not.
//
// A path travels in a message as an entry_ref (B_REF_TYPE: its directory and its
// leaf), so FindRef reads it and FindFlat reads refs. Flattening needs the
// directory to exist; reading it back resolves the directory as a ref does,
// through the directories this process has seen, so the path comes back with
// its directory's real path (symbolic links above the leaf resolved). An
// uninitialised path travels as a ref without a name and comes back
// uninitialised.
#ifndef _PATH_H
#define _PATH_H

#include <Flattenable.h>
#include <StorageDefs.h>
#include <SupportDefs.h>

#include <string>

class BDirectory;
class BEntry;
struct entry_ref;

class BPath : public BFlattenable {
public:
	BPath();
	BPath(const BPath& other);
	BPath(const entry_ref* ref);
	BPath(const BEntry* entry);
	BPath(const char* dir, const char* leaf = NULL, bool normalize = false);
	BPath(const BDirectory* dir, const char* leaf, bool normalize = false);
	virtual ~BPath();

	status_t InitCheck() const;

	status_t SetTo(const entry_ref* ref);
	status_t SetTo(const BEntry* entry);
	status_t SetTo(const char* path, const char* leaf = NULL, bool normalize = false);
	status_t SetTo(const BDirectory* dir, const char* leaf = NULL, bool normalize = false);
	void Unset();

	status_t Append(const char* path, bool normalize = false);

	// NULL unless InitCheck() is B_OK.
	const char* Path() const;
	// The last component; "" for the root directory.
	const char* Leaf() const;
	// B_ENTRY_NOT_FOUND for the root directory.
	status_t GetParent(BPath* path) const;

	bool operator==(const BPath& other) const;
	bool operator==(const char* path) const;
	bool operator!=(const BPath& other) const;
	bool operator!=(const char* path) const;
	BPath& operator=(const BPath& other);
	BPath& operator=(const char* path);

	virtual bool IsFixedSize() const;
	virtual type_code TypeCode() const;
	virtual ssize_t FlattenedSize() const;
	// B_ENTRY_NOT_FOUND when the path's directory does not exist.
	virtual status_t Flatten(void* buffer, ssize_t size) const;
	virtual bool AllowsTypeCode(type_code code) const;
	// B_BAD_DATA for bytes that are not a ref; a ref that does not resolve leaves
	// the path uninitialised with the error.
	virtual status_t Unflatten(type_code code, const void* buffer, ssize_t size);

private:
	std::string fPath;
	status_t fStatus = B_NO_INIT;
};

#endif
