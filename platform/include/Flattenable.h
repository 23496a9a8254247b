// Objects that turn themselves into bytes of one type code and back, so that they
// can travel in a message as one item (BMessage::AddFlat, FindFlat).
#ifndef _FLATTENABLE_H
#define _FLATTENABLE_H

#include <SupportDefs.h>

class BFlattenable {
public:
	virtual ~BFlattenable();

	// Whether every object of the class flattens to the same number of bytes.
	virtual bool IsFixedSize() const = 0;
	// The type code of the flattened bytes.
	virtual type_code TypeCode() const = 0;
	// Negative (an error) when the object cannot be flattened.
	virtual ssize_t FlattenedSize() const = 0;
	// Writes FlattenedSize() bytes into a buffer of at least size bytes.
	virtual status_t Flatten(void* buffer, ssize_t size) const = 0;
	// Whether Unflatten reads bytes of this type code; by default only TypeCode().
	virtual bool AllowsTypeCode(type_code code) const;
	// Reads the object back from size bytes of type code.
	virtual status_t Unflatten(type_code code, const void* buffer, ssize_t size) = 0;
};

#endif
