// Well-known directories, mapped onto the user's Linux home.
//
// B_USER_DIRECTORY is $HOME; the configuration and settings directories follow
// $XDG_CONFIG_HOME (default ~/.config), the data directories $XDG_DATA_HOME
// (default ~/.local/share); the desktop is ~/Desktop, the trash the desktop's
// trash under the data directory, the temporary directory $TMPDIR or /tmp.
#ifndef _FIND_DIRECTORY_H
#define _FIND_DIRECTORY_H

#include <SupportDefs.h>

class BPath;
class BVolume;

typedef enum {
	B_DESKTOP_DIRECTORY = 0,
	B_TRASH_DIRECTORY,
	B_SYSTEM_TEMP_DIRECTORY = 1003,
	B_USER_DIRECTORY = 3000,
	B_USER_CONFIG_DIRECTORY,
	B_USER_ADDONS_DIRECTORY,
	B_USER_FONTS_DIRECTORY = 3004,
	B_USER_SETTINGS_DIRECTORY = 3006,
	B_USER_DATA_DIRECTORY = 3012
} directory_which;

// Fills returnedPath (pathLength bytes) with the directory; createIt makes it
// if missing. volume is ignored: there is one tree.
status_t find_directory(directory_which which, dev_t volume, bool createIt, char* returnedPath,
	int32 pathLength);
status_t find_directory(directory_which which, BPath* path, bool createIt = false,
	BVolume* volume = NULL);

#endif
