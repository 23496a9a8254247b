// A fresh directory for one test, removed with everything in it afterwards.
#ifndef VORLANE_TESTS_STORAGE_TEMP_DIRECTORY_H
#define VORLANE_TESTS_STORAGE_TEMP_DIRECTORY_H

#include <string>

class TempDirectory {
public:
	TempDirectory();
	~TempDirectory();

	// The directory's real path (no links in it), so it compares with what
	// the storage kit resolves.
	const std::string& Path() const { return fPath; }
	std::string operator/(const std::string& name) const { return fPath + "/" + name; }

	void MakeFile(const std::string& name, const std::string& contents = "") const;
	void MakeDirectory(const std::string& name) const;

private:
	std::string fPath;
};

#endif
