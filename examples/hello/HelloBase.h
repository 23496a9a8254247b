// Vorlane generated header file - should not be modified

#include <Window.h>
#include <StringView.h>
#include <TextControl.h>
#include <Button.h>

#ifndef _VORLANE_HELLO_BASE_
#define _VORLANE_HELLO_BASE_
class HelloBase : public BWindow {
public:
	BStringView* sGreeting;
	BTextControl* tName;
	BButton* bGreet;

	HelloBase();
};
#endif
