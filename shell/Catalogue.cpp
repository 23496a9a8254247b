/*
 * Reads the component index into plain sections and creates a Component for each entry.
 * LoadCatalogue goes through what ReadCatalogue returns and turns each key into a path with
 * CatalogueFilePath, so app_home must be filled first.
 */
#include "Catalogue.h"

#include "Globals.h"
#include "INIFile.h"

#include <TypeConstants.h>

#include <cstdio>

namespace {

// The platform's path buffers hold this much.
constexpr size_t kMaxPathLength = 1023;

}


std::vector<CatalogueSection>
ReadCatalogue()
{
	std::vector<CatalogueSection> sections;
	const std::string path = CatalogueFilePath("components.ini");
	if (path.empty())
		return sections;
	INIFile catalogue(path.c_str());
	for (Section* section = catalogue.GetHead(); section != nullptr; section = section->next) {
		CatalogueSection read;
		read.name = section->name;
		const int32 count = section->CountNames(B_STRING_TYPE);
		for (int32 index = 0; index < count; index++) {
			// key and tip point into the section, which goes away with the INIFile on return;
			// emplace_back copies them into strings.
			const char* key;
			type_code type;
			const char* tip;
			if (section->GetInfo(B_STRING_TYPE, index, &key, &type) == B_OK
				&& section->FindString(key, &tip) == B_OK)
				read.components.emplace_back(key, tip);
		}
		sections.push_back(std::move(read));
	}
	return sections;
}


std::string
CatalogueFilePath(const char* file)
{
	std::string path = std::string(app_home) + "/components/" + file;
	// A path of exactly 1023 characters still passes, leaving room for the terminating null in a
	// 1024-byte buffer.
	if (path.size() > kMaxPathLength)
		path.clear();
	return path;
}


void
LoadCatalogue(ComponentPicture picture)
{
	for (const CatalogueSection& section : ReadCatalogue()) {
		for (const auto& [file, tip] : section.components) {
			// Components live in the catalogue's list for the rest of the process.
			new Component(CatalogueFilePath(file.c_str()).c_str(), picture);
		}
	}
}
