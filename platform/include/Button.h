// Push buttons: pressed while the mouse is held inside them, invoking when it is
// released there, or at once on Space and Enter.
//
// A button with the value B_CONTROL_ON draws pressed, whoever set it. The
// window's default button (MakeDefault) gets Enter from the window and draws an
// extra frame; it keeps its frame when made default.
//
// Archives: BControl's fields and "_default" BOOL for the default button only.
#ifndef _BUTTON_H
#define _BUTTON_H

#include <Control.h>

class BButton : public BControl {
public:
	BButton(BRect frame, const char* name, const char* label, BMessage* message,
		uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
		uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
	BButton(BMessage* archive);
	virtual ~BButton();

	static BArchivable* Instantiate(BMessage* archive);
	virtual status_t Archive(BMessage* archive, bool deep = true) const;

	virtual void Draw(BRect updateRect);
	virtual void MouseDown(BPoint where);
	virtual void MouseUp(BPoint where);
	virtual void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage);
	virtual void KeyDown(const char* bytes, int32 numBytes);
	// A button archived as the default becomes its window's default here.
	virtual void AttachedToWindow();

	// Tells the window (SetDefaultButton) when attached; a button that is not
	// attached, or leaves its window, remembers it for the window it joins.
	virtual void MakeDefault(bool flag);
	bool IsDefault() const;

	// At least 75 wide, 24 high for the plain font; wider for long labels.
	virtual void GetPreferredSize(float* width, float* height);

private:
	bool fDefault;
};

#endif
