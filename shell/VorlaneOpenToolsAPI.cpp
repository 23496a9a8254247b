/*
 * Keeps registered plug-ins in a linked list and walks it with a message until one consumes it;
 * the API object adds version queries and access to the toolbar's menu bar.
 */
#include "VorlaneOpenToolsAPI.h"

#include "Globals.h"
#include "ToolbarWindow.h"

namespace {

PluginHolder* sHolders = nullptr;

}


VorlaneMessageHandlerPlugin::~VorlaneMessageHandlerPlugin()
{
}


bool
VorlaneMessageHandlerPlugin::MessageReceived(BMessage*)
{
	return true;
}


VorlaneOpenToolsAPI*
VorlaneOpenToolsAPI::Instance()
{
	static VorlaneOpenToolsAPI* instance = new VorlaneOpenToolsAPI;
	return instance;
}


int32
VorlaneOpenToolsAPI::VorlaneMajorVersion() const
{
	return 0;
}


int32
VorlaneOpenToolsAPI::VorlaneMinorVersion() const
{
	return 1;
}


int32
VorlaneOpenToolsAPI::VorlaneBuild() const
{
	return 11;
}


const char*
VorlaneOpenToolsAPI::VorlaneVersionString() const
{
	return "v0.1a Beta 7";
}


BMenuBar*
VorlaneOpenToolsAPI::VorlaneMenuBar() const
{
	if (ToolbarWindow* current = toolbar)
		return current->MenuBar();
	return nullptr;
}


void
VorlaneOpenToolsAPI::RegisterHandlerPluggin(int kind, VorlaneMessageHandlerPlugin* plugin)
{
	// The result is not stored because the constructor itself links the holder into sHolders.
	new PluginHolder(kind, plugin);
}


PluginHolder::PluginHolder(int kind, VorlaneMessageHandlerPlugin* plugin)
	:
	kind(kind),
	plugin(plugin),
	next(sHolders)
{
	sHolders = this;
}


bool
PluginHolder::Handle(int kind, BMessage* message)
{
	// If A and then B register for kind 0, B is asked first and A only when B returns true;
	// holders of other kinds are skipped.
	for (PluginHolder* holder = sHolders; holder != nullptr; holder = holder->next) {
		if (holder->kind == kind && !holder->plugin->MessageReceived(message))
			return false;
	}
	return true;
}
