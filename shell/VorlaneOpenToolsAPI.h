// The add-on interface for taking part in the designer's commands: menu items in
// the toolbar's menu bar, and handlers for the messages that the toolbar, a
// design window or the inspector does not handle itself.
#ifndef _VORLANE_OPEN_TOOLS_API_H
#define _VORLANE_OPEN_TOOLS_API_H

#include <SupportDefs.h>

class BMenuBar;
class BMessage;

// Window kinds whose unhandled messages a plug-in is offered.
enum {
	kToolbarWindowKind = 0,
	kDesignWindowKind = 1,
	kInspectorWindowKind = 2
};

class VorlaneMessageHandlerPlugin {
public:
	virtual ~VorlaneMessageHandlerPlugin();

	// Returns false when the message was consumed, true to let it go on. May be
	// called from several windows' threads.
	virtual bool MessageReceived(BMessage* message);
};

class VorlaneOpenToolsAPI {
public:
	// The one instance, created on first use and never freed.
	static VorlaneOpenToolsAPI* Instance();

	int32 VorlaneMajorVersion() const;
	int32 VorlaneMinorVersion() const;
	int32 VorlaneBuild() const;
	const char* VorlaneVersionString() const;

	// The toolbar's menu bar, or null before the host has set the toolbar. Items
	// added to it send their messages to the toolbar, which offers them to the
	// plug-ins of window kind 0.
	BMenuBar* VorlaneMenuBar() const;

	// Registers the plug-in, which is borrowed and never freed, for a window kind.
	void RegisterHandlerPluggin(int kind, VorlaneMessageHandlerPlugin* plugin);

private:
	VorlaneOpenToolsAPI() = default;
};

// One registration. The holders form one process-wide list, newest first, that
// is filled while add-ons load and never shrinks; it has no lock.
class PluginHolder {
public:
	// Links the holder at the front of the list.
	PluginHolder(int kind, VorlaneMessageHandlerPlugin* plugin);

	PluginHolder(const PluginHolder&) = delete;
	PluginHolder& operator=(const PluginHolder&) = delete;

	// Offers the message to the plug-ins of that kind, newest first; false as
	// soon as one consumes it, true when none did.
	static bool Handle(int kind, BMessage* message);

private:
	int32 kind;
	VorlaneMessageHandlerPlugin* plugin;
	PluginHolder* next;
};

#endif
