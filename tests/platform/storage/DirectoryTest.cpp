/*
 * Checks how BDirectory lists, finds, creates and opens entries, against a real temporary
 * directory. The fixture fills that directory with two files, a subdirectory and a symbolic link
 * before opening it, and its tests start from those four entries. Expected results come from the
 * fixture's known content or from the standard filesystem library, so the class is not measured
 * only against itself. A separate test covers create_directory, which works on plain paths and
 * needs no open directory.
 */
#include "TempDirectory.h"

#include <Directory.h>
#include <Entry.h>
#include <File.h>
#include <Path.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <string>

class DirectoryTest : public ::testing::Test {
protected:
	// A fatal failure in here makes the test framework skip the test body, so no test runs on a
	// directory that did not open.
	void SetUp() override
	{
		temp.MakeFile("one.frm", "1");
		temp.MakeFile("two.frm", "22");
		temp.MakeDirectory("sub");
		// The target is relative and is resolved from the link's own directory, so the link leads
		// to one.frm.
		std::filesystem::create_symlink("one.frm", temp / "link");
		ASSERT_EQ(B_OK, directory.SetTo(temp.Path().c_str()));
	}

	// Declared before the directory so that it is destroyed after it: members go in reverse order.
	TempDirectory temp;
	BDirectory directory;
};

TEST_F(DirectoryTest, ListsEveryEntryOnceAndAgainAfterRewind)
{
	const std::set<std::string> expected = {"one.frm", "two.frm", "sub", "link"};
	// Counting comes before the first listing on purpose: it must not use up entries, or round one
	// would miss some.
	EXPECT_EQ(4, directory.CountEntries());
	for (int round = 0; round < 2; round++) {
		std::set<std::string> names;
		BEntry entry;
		while (directory.GetNextEntry(&entry) == B_OK) {
			char name[B_FILE_NAME_LENGTH];
			ASSERT_EQ(B_OK, entry.GetName(name));
			// The insertion reports false for a name already in the set, which exposes an entry
			// listed twice.
			EXPECT_TRUE(names.insert(name).second) << name;
			BPath path;
			entry.GetPath(&path);
			EXPECT_EQ(temp / name, path.Path());
		}
		// Reaching the end unsets the entry, so the last one found does not linger in it.
		EXPECT_EQ(B_NO_INIT, entry.InitCheck());
		EXPECT_EQ(expected, names);
		// The rewind after the second round also readies the listing by refs below.
		EXPECT_EQ(B_OK, directory.Rewind());
	}

	std::set<std::string> refNames;
	entry_ref ref;
	while (directory.GetNextRef(&ref) == B_OK) {
		refNames.insert(ref.name);
		EXPECT_TRUE(BEntry(&ref).Exists()) << ref.name;
	}
	EXPECT_EQ(expected, refNames);
	EXPECT_EQ(B_ENTRY_NOT_FOUND, directory.GetNextRef(&ref));
}

TEST_F(DirectoryTest, ContainsChecksTheKindOfNode)
{
	EXPECT_TRUE(directory.Contains("one.frm"));
	EXPECT_TRUE(directory.Contains("one.frm", B_FILE_NODE));
	EXPECT_FALSE(directory.Contains("one.frm", B_DIRECTORY_NODE));
	EXPECT_TRUE(directory.Contains("sub", B_DIRECTORY_NODE));
	// A link is judged as itself and not by its target: it counts as a symlink although it leads
	// to a file.
	EXPECT_TRUE(directory.Contains("link", B_SYMLINK_NODE));
	EXPECT_FALSE(directory.Contains("link", B_FILE_NODE));
	EXPECT_FALSE(directory.Contains("missing"));

	BEntry inside((temp / "sub").c_str());
	EXPECT_TRUE(directory.Contains(&inside));
	EXPECT_FALSE(directory.Contains(&inside, B_FILE_NODE));
	BEntry self(temp.Path().c_str());
	// A directory does not contain itself; the entry has to lie below it.
	EXPECT_FALSE(directory.Contains(&self));
	BEntry outside("/");
	EXPECT_FALSE(directory.Contains(&outside));
}

TEST_F(DirectoryTest, FindsCreatesAndNamesEntries)
{
	BEntry found;
	ASSERT_EQ(B_OK, directory.FindEntry("two.frm", &found));
	EXPECT_TRUE(found.IsFile());
	EXPECT_EQ(B_ENTRY_NOT_FOUND, directory.FindEntry("three.frm", &found));
	// A failed search resets the entry, which held two.frm until then.
	EXPECT_EQ(B_NO_INIT, found.InitCheck());
	// The last argument follows the link, so the entry found is one.frm and passes as a file.
	ASSERT_EQ(B_OK, directory.FindEntry("link", &found, true));
	EXPECT_TRUE(found.IsFile());

	BFile file;
	ASSERT_EQ(B_OK, directory.CreateFile("three.frm", &file));
	EXPECT_TRUE(file.IsWritable());
	// With the flag an existing file is refused; without it, the next call succeeds and empties
	// two.frm from 2 bytes to 0.
	EXPECT_EQ(B_FILE_EXISTS, directory.CreateFile("three.frm", NULL, true));
	ASSERT_EQ(B_OK, directory.CreateFile("two.frm", NULL));
	EXPECT_EQ(0u, std::filesystem::file_size(temp / "two.frm"));

	BDirectory created;
	ASSERT_EQ(B_OK, directory.CreateDirectory("new", &created));
	EXPECT_EQ(B_OK, created.InitCheck());
	EXPECT_EQ(B_FILE_EXISTS, directory.CreateDirectory("new", NULL));

	BEntry self;
	ASSERT_EQ(B_OK, created.GetEntry(&self));
	BPath path(&self);
	EXPECT_EQ(temp / "new", path.Path());
	EXPECT_FALSE(created.IsRootDirectory());
	EXPECT_TRUE(BDirectory("/").IsRootDirectory());

	// The path is taken relative to the given directory, not to the working directory of the
	// process.
	BDirectory relative(&directory, "sub");
	EXPECT_EQ(B_OK, relative.InitCheck());
	struct stat st;
	EXPECT_EQ(B_OK, directory.GetStatFor("one.frm", &st));
	EXPECT_EQ(1, st.st_size);
}

TEST_F(DirectoryTest, OnlyDirectoriesOpen)
{
	BDirectory other;
	EXPECT_EQ(B_NOT_A_DIRECTORY, other.SetTo((temp / "one.frm").c_str()));
	EXPECT_EQ(B_ENTRY_NOT_FOUND, other.SetTo((temp / "missing").c_str()));
	// The error of the failed SetTo is kept, and the later calls answer with it instead of a
	// general "not initialized".
	EXPECT_EQ(B_ENTRY_NOT_FOUND, other.InitCheck());
	EXPECT_EQ(B_ENTRY_NOT_FOUND, other.CountEntries());
	BEntry entry;
	EXPECT_EQ(B_ENTRY_NOT_FOUND, other.GetNextEntry(&entry));
	EXPECT_FALSE(other.Contains("one.frm"));
}

TEST(CreateDirectoryTest, MakesEveryMissingLevel)
{
	TempDirectory temp;
	ASSERT_EQ(B_OK, create_directory((temp / "a/b/c").c_str(), 0755));
	EXPECT_TRUE(std::filesystem::is_directory(temp / "a/b/c"));
	// An existing directory counts as success, so the call can be repeated.
	EXPECT_EQ(B_OK, create_directory((temp / "a/b").c_str(), 0755));
	temp.MakeFile("file");
	// A plain file in the middle of the path cannot hold further levels.
	EXPECT_EQ(B_NOT_A_DIRECTORY, create_directory((temp / "file/d").c_str(), 0755));
	EXPECT_EQ(B_BAD_VALUE, create_directory(NULL, 0755));
}
