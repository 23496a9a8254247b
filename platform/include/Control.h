// Controls: views with a label and a value that send their message to a target
// when the user works them.
//
// Invoke() sends a copy of the message with "when" (B_INT64_TYPE) and "source"
// (B_POINTER_TYPE, the control as a BControl*, which is also its BView*). A
// control attached to a window without a target targets the window, and takes
// its parent's view colour as its view and low colour.
//
// Archives: "_msg" MESSAGE, "_label" STRING, "_val" INT32 (absent when 0),
// "_disable" BOOL (present when disabled).
#ifndef _CONTROL_H
#define _CONTROL_H

#include <Invoker.h>
#include <Message.h>
#include <View.h>

#include <optional>
#include <string>

enum {
	B_CONTROL_OFF = 0,
	B_CONTROL_ON = 1
};

class BControl : public BView, public BInvoker {
public:
	BControl(BRect frame, const char* name, const char* label, BMessage* message,
		uint32 resizingMode, uint32 flags);
	BControl(BMessage* archive);
	virtual ~BControl();

	static BArchivable* Instantiate(BMessage* archive);
	virtual status_t Archive(BMessage* archive, bool deep = true) const;

	virtual void AttachedToWindow();
	virtual void WindowActivated(bool active);
	virtual void MakeFocus(bool focus = true);
	// Space and Enter toggle the value and invoke; other keys go to BView.
	virtual void KeyDown(const char* bytes, int32 numBytes);

	// NULL when the control has no label.
	virtual void SetLabel(const char* label);
	const char* Label() const;

	// Invalidates the control when the value changes.
	virtual void SetValue(int32 value);
	int32 Value() const;

	virtual void SetEnabled(bool enabled);
	bool IsEnabled() const;

	// The label's width and the font's height.
	virtual void GetPreferredSize(float* width, float* height);

	virtual status_t Invoke(BMessage* message = NULL);

protected:
	// True while a mouse press that began on the control is being followed.
	bool IsTracking() const;
	void SetTracking(bool tracking);
	void SetValueNoUpdate(int32 value);
	// Whether the control has the focus in an active window: when to draw the
	// focus mark.
	bool ShowsFocus() const;

private:
	std::optional<std::string> fLabel;
	int32 fValue;
	bool fEnabled;
	bool fTracking;
};

#endif
