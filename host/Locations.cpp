#include "Locations.h"

#include <system_error>

namespace fs = std::filesystem;


Locations
FindLocations()
{
	std::error_code error;
	fs::path executable = fs::read_symlink("/proc/self/exe", error);
	if (!error) {
		fs::path prefix = executable.parent_path().parent_path();
		fs::path data = prefix / VORLANE_INSTALL_DATA_DIR;
		if (fs::is_regular_file(data / "components" / "components.ini", error))
			return {data, prefix / VORLANE_INSTALL_ADDON_DIR};
	}
	return {VORLANE_SOURCE_DATA_DIR, VORLANE_BUILD_ADDON_DIR};
}
