/*
 * Gathers the paths of the folder's .so files, sorts them and passes each distinct real path to
 * load_add_on, so that the load order does not depend on how the directory lists its entries.
 */
#include "AddOns.h"

#include <image.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;


void
LoadAddOns(const fs::path& folder)
{
	std::error_code error;
	if (!fs::is_directory(folder, error))
		return;

	std::vector<fs::path> modules;
	for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
		if (entry.path().extension() == ".so" && entry.is_regular_file(error))
			modules.push_back(entry.path());
	}
	std::sort(modules.begin(), modules.end());

	// A module reached through two names (a link) is loaded once.
	std::set<fs::path> loaded;
	for (const fs::path& module : modules) {
		// A path that cannot be resolved is tried under its own name instead of being dropped.
		fs::path real = fs::canonical(module, error);
		if (error)
			real = module;
		if (!loaded.insert(real).second)
			continue;
		image_id image = load_add_on(real.c_str());
		if (image < 0) {
			fprintf(stderr, "vorlane: add-on %s could not be loaded (status %d)\n",
				module.c_str(), static_cast<int>(image));
		}
	}
}
