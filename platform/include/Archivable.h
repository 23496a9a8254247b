// Objects that write themselves into messages and are built back from them.
#ifndef _ARCHIVABLE_H
#define _ARCHIVABLE_H

#include <SupportDefs.h>

class BMessage;

class BArchivable {
public:
	BArchivable();
	BArchivable(BMessage* from);
	virtual ~BArchivable();

	// Adds "class" with the most derived class name of this object.
	virtual status_t Archive(BMessage* into, bool deep = true) const;
	static BArchivable* Instantiate(BMessage* from);
};

typedef BArchivable* (*instantiation_func)(BMessage*);

// Builds an object from an archive by its "class" names, first item first, finding
// each class's static Instantiate(BMessage*) in the library, the executable or any
// module loaded with load_add_on; the first class found builds the object. Only
// names made of identifier characters are looked up. Returns NULL and sets errno
// when nothing is found: B_BAD_VALUE without a "class" field, B_NAME_NOT_FOUND when
// no name resolves. id receives the add-on image that holds the class, or
// B_BAD_IMAGE_ID when it is not in an add-on.
// Classes are found by their symbols: define Instantiate out of line (an inline one
// is never emitted unless called), and link executables with --export-dynamic,
// as pkg-config's flags for the library do.
BArchivable* instantiate_object(BMessage* from);
BArchivable* instantiate_object(BMessage* from, int32* id);
// Whether the archive's "class" field names className; sets errno to B_BAD_VALUE
// when it does not.
bool validate_instantiation(BMessage* from, const char* className);
// The Instantiate of the named class, or of the archive's first class name that
// resolves; NULL (errno set as above) when there is none.
instantiation_func find_instantiation_func(const char* className);
instantiation_func find_instantiation_func(BMessage* archive);

#endif
