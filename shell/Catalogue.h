// The component catalogue's index, components/components.ini under app_home: one
// section per palette tab, each key the file of one component in the same folder,
// its value the component's palette tip.
#ifndef _VORLANE_CATALOGUE_H
#define _VORLANE_CATALOGUE_H

#include "Component.h"

#include <string>
#include <utility>
#include <vector>

struct CatalogueSection {
	std::string name;
	// The component files, in order, each with its tip.
	std::vector<std::pair<std::string, std::string>> components;
};

// The sections in order; none when the index cannot be read.
std::vector<CatalogueSection> ReadCatalogue();

// "<app_home>/components/<file>", or empty when it is longer than the platform's
// path buffer (1023 characters): such a path names no file.
std::string CatalogueFilePath(const char* file);

// Makes every component of the catalogue, in the order the palette makes them
// (so that a class in two components is found in the later one).
void LoadCatalogue(ComponentPicture picture = kReadPicture);

#endif
