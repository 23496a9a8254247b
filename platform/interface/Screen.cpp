/*
 * Answers screen queries for a single display by asking the shared DisplayServer, with one
 * workspace, number 0. An object built with another id stays usable but reports an empty frame and
 * no color space.
 */
#include <Screen.h>

#include <InterfaceDefs.h>
#include <Window.h>

#include "server/DisplayServer.h"

using vorlane::server::DisplayServer;

BScreen::BScreen(screen_id id)
	:
	fID(id)
{
}

BScreen::BScreen(BWindow*)
	:
	fID(B_MAIN_SCREEN_ID)
{
}

BScreen::~BScreen() = default;

bool BScreen::IsValid()
{
	return fID.id == B_MAIN_SCREEN_ID.id;
}

status_t BScreen::SetToNext()
{
	// There is no second screen to move to, so the id stays as it is.
	return B_ERROR;
}

screen_id BScreen::ID()
{
	return fID;
}

BRect BScreen::Frame()
{
	return IsValid() ? DisplayServer::Default().ScreenFrame() : BRect();
}

color_space BScreen::ColorSpace()
{
	return IsValid() ? B_RGB32 : B_NO_COLOR_SPACE;
}

rgb_color BScreen::DesktopColor()
{
	return DisplayServer::Default().DesktopColor();
}

void BScreen::SetDesktopColor(rgb_color color, bool)
{
	DisplayServer::Default().SetDesktopColor(color);
}

status_t BScreen::WaitForRetrace()
{
	return WaitForRetrace(B_INFINITE_TIMEOUT);
}

status_t BScreen::WaitForRetrace(bigtime_t)
{
	// Returns at once, whatever the timeout.
	return IsValid() ? B_OK : B_ERROR;
}

uint32 modifiers()
{
	return DisplayServer::Default().Modifiers();
}

int32 current_workspace()
{
	return 0;
}

int32 count_workspaces()
{
	return 1;
}
