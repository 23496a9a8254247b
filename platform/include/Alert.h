// Alerts: a modal window with an icon, a text and up to three buttons.
//
// Go() shows the alert centred on the screen and waits until a button is chosen:
// clicked, reached with Enter (the last button is the default one), or by its
// shortcut key (SetShortcut; Escape is the usual one for a cancel button). It
// returns the button's index, and the alert deletes itself. Called from a
// window's own thread, Go() keeps that window drawing while it waits.
// Go(invoker) returns at once; the invoker's message then goes out with "which"
// set to the button's index, and the alert deletes the invoker.
#ifndef _ALERT_H
#define _ALERT_H

#include <InterfaceDefs.h>
#include <Window.h>

#include <memory>

class BButton;
class BInvoker;
class BTextView;

enum alert_type {
	B_EMPTY_ALERT = 0,
	B_INFO_ALERT,
	B_IDEA_ALERT,
	B_WARNING_ALERT,
	B_STOP_ALERT
};

enum button_spacing {
	B_EVEN_SPACING = 0,
	B_OFFSET_SPACING
};

class BAlert : public BWindow {
public:
	BAlert(const char* title, const char* text, const char* button1, const char* button2 = NULL,
		const char* button3 = NULL, button_width width = B_WIDTH_AS_USUAL,
		alert_type type = B_INFO_ALERT);
	// B_OFFSET_SPACING sets the first of several buttons apart from the others.
	BAlert(const char* title, const char* text, const char* button1, const char* button2,
		const char* button3, button_width width, button_spacing spacing,
		alert_type type = B_INFO_ALERT);
	virtual ~BAlert();

	// A key that chooses the button, besides a click; 0 removes it.
	void SetShortcut(int32 index, char key);
	char Shortcut(int32 index) const;

	int32 Go();
	status_t Go(BInvoker* invoker);

	virtual void MessageReceived(BMessage* message);
	virtual void DispatchMessage(BMessage* message, BHandler* handler);

	BButton* ButtonAt(int32 index) const;
	BTextView* TextView() const;

	// Where an alert of that size goes: centred on the screen.
	static BPoint AlertPosition(float width, float height);

private:
	struct Data;

	void _Init(const char* text, const char* const labels[3], button_width width,
		button_spacing spacing, alert_type type);
	void _Choose(int32 index);

	std::unique_ptr<Data> fData;
};

#endif
