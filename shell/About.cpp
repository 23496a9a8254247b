#include "About.h"

#include "CenterWindow.h"
#include "TextCut.h"
#include "VorlaneOpenToolsAPI.h"

#include <Button.h>
#include <StringView.h>

#include <string>

namespace {

// The most bytes the text line shows; a longer text is cut there, before the
// character that would not fit whole.
const size_t kMaxTextLength = 127;


// The form's text with the version in place of its "%s". The text is a format
// with that one argument; it is filled in rather than handed to printf, so that
// a text edited in the designer can never be read as other conversions.
std::string
WithVersion(const char* format, const char* version)
{
	std::string text = format != NULL ? format : "";
	const size_t at = text.find("%s");
	if (at != std::string::npos)
		text.replace(at, 2, version);
	text.resize(CutLength(text.data(), text.size(), kMaxTextLength));
	return text;
}

}


About::About()
	:
	AboutBase()
{
	bOK->SetMessage(new BMessage(kAboutOKCommand));
	const std::string text = WithVersion(messageText->Text(),
		VorlaneOpenToolsAPI::Instance()->VorlaneVersionString());
	messageText->SetText(text.c_str());
}


About::~About()
{
}


void
About::MessageReceived(BMessage* message)
{
	if (message->what == kAboutOKCommand) {
		Quit();
		return;
	}
	BWindow::MessageReceived(message);
}


void
About::Execute()
{
	SetFeel(B_MODAL_APP_WINDOW_FEEL);
	bOK->MakeDefault(true);
	CenterWindow(this);
	Show();
}
