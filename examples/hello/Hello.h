#include "HelloBase.h"

#include <String.h>

#ifndef _HELLO_H_
#define _HELLO_H_

// The greet button's message, as the form's "_msg" of bGreet holds it.
const uint32 kGreet = 'GREE';

class Hello : public HelloBase {
public:
	virtual	void	MessageReceived(BMessage* message);
	virtual	bool	QuitRequested();

	// The greeting the window shows.
	BString		Greeting();
};
#endif
