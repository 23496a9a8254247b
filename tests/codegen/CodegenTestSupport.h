// Helpers for the tests of saving: a temporary folder, whole files and streams, the
// fixture forms, and a small component catalogue whose classes cover both spellings of
// include entries.
#ifndef VORLANE_TESTS_CODEGEN_TEST_SUPPORT_H
#define VORLANE_TESTS_CODEGEN_TEST_SUPPORT_H

#include <Component.h>
#include <FormSave.h>
#include <InfoTree.h>

#include <Window.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace codegentest {

class TempDirectory {
public:
	TempDirectory()
	{
		std::string pattern = testing::TempDir() + "codegen_XXXXXX";
		std::vector<char> name(pattern.begin(), pattern.end());
		name.push_back('\0');
		EXPECT_NE(mkdtemp(name.data()), nullptr);
		fPath = name.data();
	}

	~TempDirectory()
	{
		chmod(fPath.c_str(), 0755);
		std::filesystem::remove_all(fPath);
	}

	TempDirectory(const TempDirectory&) = delete;
	TempDirectory& operator=(const TempDirectory&) = delete;

	const std::string& Path() const { return fPath; }
	std::string File(const std::string& leaf) const { return fPath + "/" + leaf; }

	// The names in the folder, sorted; temporary files included.
	std::vector<std::string> Entries() const { return EntriesOf(fPath); }

	static std::vector<std::string> EntriesOf(const std::string& folder)
	{
		std::vector<std::string> names;
		for (const auto& entry : std::filesystem::directory_iterator(folder))
			names.push_back(entry.path().filename());
		std::sort(names.begin(), names.end());
		return names;
	}

private:
	std::string fPath;
};


inline std::string
ReadWhole(const std::string& path)
{
	std::ifstream stream(path, std::ios::binary);
	std::ostringstream text;
	text << stream.rdbuf();
	return text.str();
}


inline void
WriteWhole(const std::string& path, const std::string& text)
{
	std::ofstream(path, std::ios::binary) << text;
}


struct FileCloser {
	void operator()(FILE* file) const { fclose(file); }
};

typedef std::unique_ptr<FILE, FileCloser> FileHandle;


// Everything written to the stream, read from its start.
inline std::string
Contents(FILE* file)
{
	rewind(file);
	std::string text;
	int c;
	while ((c = fgetc(file)) != EOF)
		text.push_back((char)c);
	return text;
}


// The lines of text that begin with prefix, in order.
inline std::vector<std::string>
LinesStartingWith(const std::string& text, const std::string& prefix)
{
	std::vector<std::string> lines;
	std::istringstream stream(text);
	for (std::string line; std::getline(stream, line);) {
		if (line.compare(0, prefix.size(), prefix) == 0)
			lines.push_back(line);
	}
	return lines;
}


// The class files of the window, saved as the designer's Save writes them; the
// caller holds the window's lock, or the window was never shown.
inline status_t
SaveClassFiles(BWindow* window, const std::string& folder, const std::string& name,
	std::string* path, std::string* reason, SkeletonFiles skeleton = kSkeletonWhenAbsent)
{
	FormContent form;
	form.name = name;
	form.directory = folder;
	if (ArchiveForm(window, CInfoManager::FindInfo(window), &form) != B_OK)
		return B_ERROR;
	return SaveFormFiles(window, form, kSaveClassFiles, path, reason, skeleton);
}


// The source tree, which the test environment names.
inline std::filesystem::path
SourceDirectory()
{
	const char* source = getenv("VORLANE_SOURCE_DIR");
	EXPECT_NE(source, nullptr) << "VORLANE_SOURCE_DIR is not set";
	return source != nullptr ? source : ".";
}


// A checked-in form of tests/fixtures/forms.
inline std::string
FixtureFormPath(const std::string& leaf)
{
	return (SourceDirectory() / "tests/fixtures/forms" / leaf).string();
}


// Components for BButton ("<Button.h>"), BCheckBox ("CheckBox.h", written in
// double quotes), BBox ("<Box.h>"), BTextControl ("<TextControl.h>") and
// BStringView (no include entry). Built once per process, as the catalogue is:
// components are never freed.
inline void
MakeTestCatalogue()
{
	static bool made = false;
	if (made)
		return;
	made = true;
	static TempDirectory directory;
	struct Entry {
		const char* file;
		const char* className;
		const char* header;
	} entries[] = {
		{"Button.ini", "BButton", "<Button.h>"},
		{"CheckBox.ini", "BCheckBox", "CheckBox.h"},
		{"Box.ini", "BBox", "<Box.h>"},
		{"TextControl.ini", "BTextControl", "<TextControl.h>"},
		{"StringView.ini", "BStringView", NULL},
	};
	for (const Entry& entry : entries) {
		std::string text = std::string("[Class]\nclass=\"") + entry.className + "\"\n";
		if (entry.header != NULL)
			text += std::string("[Include]\nheader=\"") + entry.header + "\"\n";
		WriteWhole(directory.File(entry.file), text);
		new Component(directory.File(entry.file).c_str());
	}
}

}

#endif
