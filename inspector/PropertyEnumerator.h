// Property enumerators shape the inspector's archive copy of its target before
// it becomes rows: they add fields the archive leaves out, remove fields, or put
// easier ones in their place. Constructing an enumerator registers it for the
// life of the process, newest first; the library's view enumerator comes first,
// then the add-ons' ones, created with new in their static initialisers.
#ifndef _VORLANE_PROPERTY_ENUMERATOR_H
#define _VORLANE_PROPERTY_ENUMERATOR_H

class BArchivable;
class BMessage;

class PropertyEnumerator {
public:
	PropertyEnumerator();

	// Whether this enumerator wants to see the target's archive.
	virtual bool CanHandle(BArchivable* target);
	virtual void EnumerateProperties(BArchivable* target, BMessage* archive);

	// Lets every enumerator that accepts the target adjust the archive, newest
	// first, each seeing what the ones before it left. Called with the target's
	// window locked.
	static void Scan(BArchivable* target, BMessage* archive);

private:
	PropertyEnumerator* next;
};

// Adds the "_resize_mode" a view's archive may leave out, as 0.
class ViewPropertyEnumerator : public PropertyEnumerator {
public:
	virtual bool CanHandle(BArchivable* target);
	virtual void EnumerateProperties(BArchivable* target, BMessage* archive);
};

// The library's one view enumerator.
extern ViewPropertyEnumerator* viewPropertyEnumerator;

#endif
