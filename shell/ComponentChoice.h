// The palette as design windows see it: which component the next click into a
// design window places. The toolbar implements it.
#ifndef _VORLANE_COMPONENT_CHOICE_H
#define _VORLANE_COMPONENT_CHOICE_H

class Component;

class ComponentChoice {
public:
	// The component the next click places, or null in selection mode. Read from
	// design windows' threads without a lock.
	virtual Component* CurrentComponent() const = 0;
	// Back to selection mode. Called from a design window's thread after a
	// placement, while that window is locked, so it never waits on the palette's
	// lock without a bound.
	virtual void ClearCurrentComponent() = 0;

protected:
	~ComponentChoice() = default;
};

// The toolbar's palette, or null while there is no toolbar.
ComponentChoice* Palette();

#endif
