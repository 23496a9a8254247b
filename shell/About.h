// The About box, on the base class generated from the library's About form: the
// product's picture in a frame, a line with the version, and OK.
#ifndef _VORLANE_ABOUT_H
#define _VORLANE_ABOUT_H

#include <AboutBase.h>

// What the OK button sends.
const uint32 kAboutOKCommand = 'OkOk';

class About : public AboutBase {
public:
	// Builds the box, hidden, with the version filled into the text line.
	About();
	virtual ~About();

	// OK closes the box.
	virtual void MessageReceived(BMessage* message);

	// Shows the box modal to the application and centred on the screen, with OK
	// as the default button; returns at once. The box deletes itself when OK,
	// Enter or its close box closes it.
	void Execute();
};

#endif
