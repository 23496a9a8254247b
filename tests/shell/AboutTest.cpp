// The About box without the PicturePane add-on: Help > About opens it with an
// empty frame and no picture, while the toolbar goes on handling its messages;
// and its text line is the form's text with the version in it.
#include "AppEnvironment.h"

#include <About.h>
#include <ToolbarWindow.h>

#include <Box.h>
#include <Button.h>
#include <StringView.h>
#include <VirtualInput.h>

#include <gtest/gtest.h>

#include <string>

extern BMessage AboutArch;

namespace input = vorlane::testing;
using shelltest::Eventually;
using shelltest::Sync;

namespace {

const char kTitle[] = "About Vorlane";

bool
StartsWith(const std::string& text, const std::string& start)
{
	return text.rfind(start, 0) == 0;
}


std::string
Repeated(const std::string& text, int times)
{
	std::string repeated;
	for (int count = 0; count < times; count++)
		repeated += text;
	return repeated;
}


bool
Gone()
{
	return Eventually([] { return input::FindWindow(kTitle) == nullptr; });
}

}


TEST(AboutWithoutPictures, HelpAboutOpensAnEmptyFrameAndLeavesTheToolbarRunning)
{
	ToolbarWindow* toolbarWindow = new ToolbarWindow(BRect(8, 24, 447, 113));
	toolbarWindow->Show();
	BMessenger(toolbarWindow).SendMessage(kAboutCommand);
	Sync(toolbarWindow);
	ASSERT_TRUE(input::WaitIdle());

	About* about = dynamic_cast<About*>(input::FindWindow(kTitle));
	ASSERT_NE(about, nullptr);
	about->Lock();
	EXPECT_FALSE(about->IsHidden());
	EXPECT_TRUE(StartsWith(about->messageText->Text(), "Vorlane v0.1a Beta 7"))
		<< about->messageText->Text();
	EXPECT_EQ(about->picture, nullptr);
	ASSERT_NE(about->box, nullptr);
	EXPECT_EQ(about->box->CountChildren(), 0) << "the frame is empty";
	ASSERT_NE(about->bOK->Message(), nullptr);
	EXPECT_EQ(about->bOK->Message()->what, kAboutOKCommand);
	about->Unlock();
	// The box runs on its own thread.
	Sync(toolbarWindow);

	input::Key("Enter");
	ASSERT_TRUE(input::WaitIdle());
	EXPECT_TRUE(Gone());
	toolbarWindow->Lock();
	toolbarWindow->Quit();
}


// A text edited in the designer is still only filled in at its "%s", and a text
// too long for the line is cut to its 127 bytes, never inside a character.
TEST(AboutWithoutPictures, TheTextLineTakesTheVersionAtItsPercentSOnly)
{
	const BMessage compiledIn = AboutArch;
	const struct {
		std::string format;
		std::string shown;
	} cases[] = {
		{"Vorlane %s %d %n %%", "Vorlane v0.1a Beta 7 %d %n %%"},
		{"Vorlane %s " + std::string(200, 'x'),
			("Vorlane v0.1a Beta 7 " + std::string(200, 'x')).substr(0, 127)},
		{"no version", "no version"},
		{"Vorlane %s x" + Repeated("\xC3\xA9", 60),
			"Vorlane v0.1a Beta 7 x" + Repeated("\xC3\xA9", 52)},
	};
	for (const auto& test : cases) {
		SCOPED_TRACE(test.format);
		BMessage text;
		ASSERT_EQ(AboutArch.FindMessage("_views", 2, &text), B_OK);
		ASSERT_EQ(text.ReplaceString("_text", test.format.c_str()), B_OK);
		ASSERT_EQ(AboutArch.ReplaceMessage("_views", 2, &text), B_OK);
		// Built by this thread, which holds its lock until Quit deletes it.
		About* about = new About();
		EXPECT_EQ(std::string(about->messageText->Text()), test.shown);
		about->Quit();
	}
	AboutArch = compiledIn;
}
