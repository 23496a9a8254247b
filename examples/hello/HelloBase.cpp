// Vorlane generated class file - should not be modified

#include <Message.h>
#include "HelloBase.h"
#include "Hello.frm"

BMessage HelloArch;
status_t HelloStatus = HelloArch.Unflatten((char*)&HelloFrm);

HelloBase::HelloBase() : BWindow(&HelloArch)
{
	sGreeting = (BStringView*)FindView("sGreeting");
	tName = (BTextControl*)FindView("tName");
	bGreet = (BButton*)FindView("bGreet");
};
