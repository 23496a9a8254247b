/*
 * Works out the data and add-on folders from the running executable's own path, then copies the
 * data folder's path into app_home and enters it.
 */
#include "Locations.h"

#include "Globals.h"

#include <cerrno>
#include <cstring>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;


Locations
FindLocations()
{
	std::error_code error;
	fs::path executable = fs::read_symlink("/proc/self/exe", error);
	if (!error) {
		// Drops the file name and its folder: /usr/bin/vorlane gives the prefix /usr.
		fs::path prefix = executable.parent_path().parent_path();
		fs::path data = prefix / VORLANE_INSTALL_DATA_DIR;
		if (fs::is_regular_file(data / "components" / "components.ini", error))
			return {data, prefix / VORLANE_INSTALL_ADDON_DIR};
	}
	return {VORLANE_SOURCE_DATA_DIR, VORLANE_BUILD_ADDON_DIR};
}


bool
EnterHome(const fs::path& home, std::string* error)
{
	const std::string path = home.string();
	// The >= leaves room for the terminating zero that the copy includes.
	if (path.size() >= sizeof(app_home)) {
		*error = "the data folder's path is too long: " + path;
		return false;
	}
	memcpy(app_home, path.c_str(), path.size() + 1);
	if (chdir(app_home) != 0) {
		*error = "cannot enter the data folder " + path + ": " + strerror(errno);
		return false;
	}
	return true;
}
