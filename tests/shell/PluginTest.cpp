// Message-handler plug-ins: the walk over the registrations, and the toolbar's
// hand-over of the messages it does not handle itself.
#include "AppEnvironment.h"

#include <Globals.h>
#include <ToolbarWindow.h>
#include <VorlaneOpenToolsAPI.h>

#include <gtest/gtest.h>

#include <AppDefs.h>
#include <Message.h>
#include <Messenger.h>

#include <mutex>
#include <string>
#include <vector>

namespace {

// Window kinds of no window, so that these registrations meet no other test's.
const int kFirstKind = 100;
const int kSecondKind = 101;

std::mutex sOfferedMutex;
std::vector<std::string> sOffered;


// Consumes the one code it is told to and records every message it is offered.
class RecordingPlugin : public VorlaneMessageHandlerPlugin {
public:
	RecordingPlugin(const char* name, uint32 consumes) : fName(name), fConsumes(consumes) {}

	bool MessageReceived(BMessage* message) override
	{
		std::lock_guard<std::mutex> guard(sOfferedMutex);
		sOffered.push_back(fName);
		return message->what != fConsumes;
	}

private:
	std::string fName;
	uint32 fConsumes;
};


std::vector<std::string>
TakeOffered()
{
	std::lock_guard<std::mutex> guard(sOfferedMutex);
	std::vector<std::string> offered;
	offered.swap(sOffered);
	return offered;
}

}


TEST(Plugins, NewestFirstUntilOneConsumes)
{
	VorlaneOpenToolsAPI* api = VorlaneOpenToolsAPI::Instance();
	api->RegisterHandlerPluggin(kFirstKind, new RecordingPlugin("A", 'ofA_'));
	api->RegisterHandlerPluggin(kFirstKind, new RecordingPlugin("B", 'ofB_'));
	api->RegisterHandlerPluggin(kSecondKind, new RecordingPlugin("C", 'none'));

	struct Case {
		uint32 what;
		int kind;
		bool goesOn;
		std::vector<std::string> offered;
	} cases[] = {
		{'othr', kFirstKind, true, {"B", "A"}},
		{'ofA_', kFirstKind, false, {"B", "A"}},
		{'ofB_', kFirstKind, false, {"B"}},
		{'ofB_', kSecondKind, true, {"C"}},
		{'othr', kSecondKind + 1, true, {}},
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(testing::Message() << test.kind << " " << std::string((char*)&test.what, 4));
		BMessage message(test.what);
		EXPECT_EQ(PluginHolder::Handle(test.kind, &message), test.goesOn);
		EXPECT_EQ(TakeOffered(), test.offered);
	}

	// One plug-in registered twice is offered the message twice.
	RecordingPlugin* twice = new RecordingPlugin("T", 'none');
	new PluginHolder(kSecondKind + 2, twice);
	new PluginHolder(kSecondKind + 2, twice);
	BMessage message('othr');
	EXPECT_TRUE(PluginHolder::Handle(kSecondKind + 2, &message));
	EXPECT_EQ(TakeOffered(), (std::vector<std::string>{"T", "T"}));
}


TEST(Plugins, VersionsAndMenuBar)
{
	VorlaneOpenToolsAPI* api = VorlaneOpenToolsAPI::Instance();
	EXPECT_EQ(api, VorlaneOpenToolsAPI::Instance());
	EXPECT_EQ(api->VorlaneMajorVersion(), 0);
	EXPECT_EQ(api->VorlaneMinorVersion(), 1);
	EXPECT_EQ(api->VorlaneBuild(), 11);
	EXPECT_STREQ(api->VorlaneVersionString(), "v0.1a Beta 7");

	ASSERT_EQ(toolbar, nullptr);
	EXPECT_EQ(api->VorlaneMenuBar(), nullptr);

	ToolbarWindow* window = new ToolbarWindow(BRect(8, 24, 447, 113));
	toolbar = window;
	EXPECT_EQ(api->VorlaneMenuBar(), window->MenuBar());
	EXPECT_NE(api->VorlaneMenuBar(), nullptr);
	window->Quit();
	EXPECT_EQ(toolbar, nullptr);
}


// A kind-0 plug-in that consumes a code keeps it from BWindow::MessageReceived,
// which would answer a waiting sender with B_MESSAGE_NOT_UNDERSTOOD; it is not
// offered the design windows' messages.
TEST(Plugins, ToolbarOffersWhatItDoesNotHandle)
{
	VorlaneOpenToolsAPI::Instance()->RegisterHandlerPluggin(kToolbarWindowKind,
		new RecordingPlugin("toolbar", 'tbPl'));

	ToolbarWindow* window = new ToolbarWindow(BRect(8, 24, 447, 113));
	window->Show();
	BMessenger messenger(window);

	BMessage reply;
	ASSERT_EQ(messenger.SendMessage('tbPl', &reply), B_OK);
	EXPECT_EQ(reply.what, uint32(B_NO_REPLY));
	EXPECT_EQ(TakeOffered(), std::vector<std::string>{"toolbar"});

	ASSERT_EQ(messenger.SendMessage('tbOt', &reply), B_OK);
	EXPECT_EQ(reply.what, uint32(B_MESSAGE_NOT_UNDERSTOOD));
	EXPECT_EQ(TakeOffered(), std::vector<std::string>{"toolbar"});

	// The toolbar's own commands are not offered.
	ASSERT_EQ(messenger.SendMessage(kSaveCommand, &reply), B_OK);
	EXPECT_EQ(TakeOffered(), std::vector<std::string>{});

	BMessage designMessage('tbPl');
	EXPECT_TRUE(PluginHolder::Handle(kDesignWindowKind, &designMessage));
	EXPECT_EQ(TakeOffered(), std::vector<std::string>{});

	ASSERT_TRUE(window->Lock());
	window->Quit();
}
