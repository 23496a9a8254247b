// A home folder of the test program's own, where the file panels start: made
// before any panel is, removed when the program ends.
#ifndef VORLANE_TESTS_SUPPORT_HOME_FOLDER_H
#define VORLANE_TESTS_SUPPORT_HOME_FOLDER_H

#include <cstdlib>
#include <filesystem>
#include <string>

namespace testsupport {

// Define one at namespace scope; path is empty when it could not be made.
struct HomeFolder {
	HomeFolder()
	{
		std::string pattern = std::filesystem::temp_directory_path() / "vorlane-home-XXXXXX";
		if (mkdtemp(pattern.data()) != nullptr && setenv("HOME", pattern.c_str(), 1) == 0)
			path = pattern;
	}
	~HomeFolder()
	{
		if (!path.empty())
			std::filesystem::remove_all(path);
	}

	std::string path;
};

}

#endif
