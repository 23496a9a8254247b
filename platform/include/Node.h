// Nodes: open file system objects, with their attributes.
//
// Attributes live in the file's Linux extended attributes, in the "user."
// namespace: attribute "foo" is "user.foo". Their bytes are stored verbatim;
// extended attributes keep no type, so the type given to WriteAttr is not
// kept and GetAttrInfo reports B_RAW_TYPE. A file system without user
// extended attributes gives B_NOT_SUPPORTED.
#ifndef _NODE_H
#define _NODE_H

#include <Statable.h>
#include <StorageDefs.h>
#include <SupportDefs.h>
#include <TypeConstants.h>

class BDirectory;
class BEntry;
struct entry_ref;

struct attr_info {
	uint32 type;
	off_t size;
};

class BNode : public BStatable {
public:
	BNode();
	BNode(const entry_ref* ref);
	BNode(const BEntry* entry);
	BNode(const char* path);
	BNode(const BDirectory* dir, const char* path);
	BNode(const BNode& other);
	virtual ~BNode();

	BNode& operator=(const BNode& other);

	status_t SetTo(const entry_ref* ref);
	status_t SetTo(const BEntry* entry);
	status_t SetTo(const char* path);
	status_t SetTo(const BDirectory* dir, const char* path);
	void Unset();
	status_t InitCheck() const;

	virtual status_t GetStat(struct stat* st) const;
	// Writes the node's data and metadata through to its device, so that they
	// survive a power loss. A node that could be opened only by path (one the
	// caller may not read) cannot be synced.
	status_t Sync() const;

	// Reads up to length bytes of the attribute from offset on; returns the
	// count read or an error (B_ENTRY_NOT_FOUND for a missing attribute).
	ssize_t ReadAttr(const char* name, type_code type, off_t offset, void* buffer,
		size_t length) const;
	// Writes length bytes at offset: the attribute becomes its first offset
	// bytes (zero-filled where it was shorter) followed by buffer, so offset 0
	// replaces it. Returns the count written or an error.
	ssize_t WriteAttr(const char* name, type_code type, off_t offset, const void* buffer,
		size_t length);
	status_t RemoveAttr(const char* name);
	status_t GetAttrInfo(const char* name, attr_info* info) const;

protected:
	// Opens path with the open(2) flags; subclasses choose what they open.
	status_t _OpenPath(const char* path, int openFlags);
	// Unsets the node, leaving error as what InitCheck() answers.
	status_t _SetError(status_t error);
	int _Descriptor() const;

private:
	int fFd = -1;
	status_t fStatus = B_NO_INIT;
};

#endif
