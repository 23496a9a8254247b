// Where the designer's data and add-ons are: the installed layout when the
// executable sits in <prefix>/bin beside an installed catalogue, else the build
// tree. Shared by the designer and the tools that load forms as it does.
#ifndef VORLANE_HOST_LOCATIONS_H
#define VORLANE_HOST_LOCATIONS_H

#include <filesystem>
#include <string>

struct Locations {
	// What app_home holds: the folder of the "components" catalogue.
	std::filesystem::path home;
	std::filesystem::path addOns;
};

// Installed when the executable's ../share/vorlane holds the catalogue; otherwise
// the source tree's data and the built add-ons.
Locations FindLocations();

// Fills app_home with home and makes it the current directory, to which the
// catalogue's picture paths are relative. False, with *error in words, when the
// path does not fit app_home or cannot be entered.
bool EnterHome(const std::filesystem::path& home, std::string* error);

#endif
