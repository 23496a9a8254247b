// Run-time class information: the name of an object's class, spelt as archives
// spell it in "class".
#ifndef _CLASS_INFO_H
#define _CLASS_INFO_H

#include <typeinfo>

// The qualified C++ name of the class ("BButton", "ns::Knob"); the text lives as
// long as the process.
const char* demangled_class_name(const std::type_info& type);

// The name of the most derived class of object, which must not be null.
template<typename Object>
inline const char*
class_name(const Object* object)
{
	return demangled_class_name(typeid(*object));
}

#endif
