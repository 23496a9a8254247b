// The classes a form needs, as this process finds them: what vorlane-gen's check
// says of a form.
#ifndef _VORLANE_FORM_CLASSES_H
#define _VORLANE_FORM_CLASSES_H

#include <set>
#include <string>

class BMessage;

// What the objects archived in a form archive need and hold: each message nested
// in it that has a "class" field, its first item the class, built on its own
// without its child views, as the designer would build it (a base class in its
// place would lose what the class adds). An object among "_views" is a view.
struct FormClasses {
	// The views, and those whose names make members of the form's base class.
	int views = 0;
	int namedMembers = 0;
	// The classes of objects that add-ons build.
	std::set<std::string> addOnClasses;
	// What is wrong with the first object that is, in words: "unknown class X",
	// "class X cannot be built from its archive", "class X is not a view" or "an
	// archived view has no class"; empty when nothing is.
	std::string problem;
};

FormClasses FindFormClasses(const BMessage& archive);

#endif
