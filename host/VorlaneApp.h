// The application object of the designer: builds the toolbar when it starts and
// hands the documents it is given to the toolbar.
#ifndef VORLANE_HOST_VORLANE_APP_H
#define VORLANE_HOST_VORLANE_APP_H

#include <Application.h>

#include <string>
#include <vector>

extern const char kVorlaneSignature[];

class VorlaneApp : public BApplication {
public:
	// The forms are opened once the toolbar is shown; their paths are absolute.
	explicit VorlaneApp(std::vector<std::string> forms);

	virtual void ReadyToRun();
	virtual void RefsReceived(BMessage* message);

private:
	std::vector<std::string> fForms;
};

#endif
