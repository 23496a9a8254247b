// Loading the designer's add-ons, whose static initialisers register their
// editors, enumerators, hooks, listeners and components.
#ifndef VORLANE_HOST_ADD_ONS_H
#define VORLANE_HOST_ADD_ONS_H

#include <filesystem>

// Loads each module (*.so) of the folder once, in name order; a folder that does
// not exist holds none. Failures are reported on standard error and skipped.
void LoadAddOns(const std::filesystem::path& folder);

#endif
