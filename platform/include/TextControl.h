// Text controls: a label and a one-line text field. The field is a BTextView
// named "_input_" that the control builds itself; it is not archived, and the
// control rebuilds it from its "_text".
//
// The control invokes on Enter and when the field loses the focus after the
// user changed the text; every change the user makes sends the modification
// message, if there is one. Tab moves the focus on. The field starts at the
// divider, the label is drawn left of it.
//
// Archives: BControl's fields, "_a_label" and "_a_text" INT32 alignments,
// "_divide" FLOAT, "_mod_msg" MESSAGE when there is one, "_text" STRING.
#ifndef _TEXT_CONTROL_H
#define _TEXT_CONTROL_H

#include <Control.h>

#include <memory>

class BTextView;

namespace vorlane {
class TextInput;
}

class BTextControl : public BControl {
public:
	BTextControl(BRect frame, const char* name, const char* label, const char* initialText,
		BMessage* message, uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
		uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
	BTextControl(BMessage* archive);
	virtual ~BTextControl();

	static BArchivable* Instantiate(BMessage* archive);
	virtual status_t Archive(BMessage* archive, bool deep = true) const;

	virtual void SetText(const char* text);
	const char* Text() const;
	BTextView* TextView() const;

	// The control owns the message and deletes the one it replaces.
	virtual void SetModificationMessage(BMessage* message);
	BMessage* ModificationMessage() const;

	virtual void SetAlignment(alignment label, alignment text);
	void GetAlignment(alignment* label, alignment* text) const;
	// The field's left edge, in the control's coordinates.
	virtual void SetDivider(float position);
	float Divider() const;

	virtual void Draw(BRect updateRect);
	virtual void MouseDown(BPoint where);
	virtual void AttachedToWindow();
	virtual void WindowActivated(bool active);
	// Focus goes to the field, with its text selected. The field calls
	// MakeFocus(false) on the control when it loses the focus.
	virtual void MakeFocus(bool focus = true);
	virtual void SetEnabled(bool enabled);
	virtual void FrameResized(float width, float height);

	virtual void GetPreferredSize(float* width, float* height);

private:
	friend class vorlane::TextInput;

	void _Init(const char* text);
	void _LayoutInput();
	BRect _FieldFrame() const;
	// From the field: the user changed the text; the field lost the focus.
	void _UserChangedText();
	void _InputLostFocus();

	// A child, owned by the view tree.
	vorlane::TextInput* fText;
	std::unique_ptr<BMessage> fModificationMessage;
	alignment fLabelAlignment;
	alignment fTextAlignment;
	float fDivider;
	bool fChangedSinceInvoke;
	// Inside MakeFocus: the focus moves between the control and its field at
	// the control's request.
	bool fMovingFocus;
};

#endif
