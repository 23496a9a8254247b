/*
 * Makes and removes a test's working directory; fPath stays empty if mkdtemp fails, and the
 * destructor then removes nothing.
 */
#include "TempDirectory.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>

TempDirectory::TempDirectory()
{
	std::string pattern = (std::filesystem::temp_directory_path() / "vorlane-storage-XXXXXX");
	// mkdtemp fills in the X characters in place, so it needs a writable buffer.
	char* made = mkdtemp(pattern.data());
	if (made == NULL)
		ADD_FAILURE() << "cannot make a temporary directory";
	else
		fPath = std::filesystem::canonical(made);
}

TempDirectory::~TempDirectory()
{
	if (!fPath.empty()) {
		// With an error code, remove_all does not throw its file system errors out of the
		// destructor.
		std::error_code ignored;
		std::filesystem::remove_all(fPath, ignored);
	}
}

void
TempDirectory::MakeFile(const std::string& name, const std::string& contents) const
{
	std::ofstream(*this / name, std::ios::binary) << contents;
}

void
TempDirectory::MakeDirectory(const std::string& name) const
{
	std::filesystem::create_directories(*this / name);
}
