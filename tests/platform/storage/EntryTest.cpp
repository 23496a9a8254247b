/*
 * Checks entry_ref and BEntry, the two ways of naming a place in the file system. A ref holds the
 * device and inode of the parent directory plus a leaf name, while an entry is set from a path or
 * a ref and can be turned back into either. Both may name something that does not exist yet, as
 * long as the parent directory does. The tests follow that round trip, then the refusals, links,
 * renaming and removal, working in a fresh temporary directory wherever they need files.
 */
#include "TempDirectory.h"

#include <Directory.h>
#include <Entry.h>
#include <File.h>
#include <Path.h>

#include <gtest/gtest.h>

#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

// A failed call is reported but does not stop the test; the zeroed struct then gives defined
// values to compare.
struct stat
stat_of(const std::string& path)
{
	struct stat st = {};
	EXPECT_EQ(0, stat(path.c_str(), &st)) << path;
	return st;
}

// An entry without a path yields an empty string, because building a std::string from NULL is
// undefined.
std::string
path_of(const BEntry& entry)
{
	BPath path;
	EXPECT_EQ(B_OK, entry.GetPath(&path));
	return path.Path() != NULL ? path.Path() : "";
}

}

TEST(EntryRefTest, CopiesOwnTheirNameAndCompareByAllThreeParts)
{
	entry_ref ref(3, 42, "form.frm");
	entry_ref copy(ref);
	// This compares the pointers, not the text. If both refs shared one buffer, changing the
	// copy's name below would alter the original, and both would free it.
	ASSERT_NE(ref.name, copy.name);
	EXPECT_STREQ("form.frm", copy.name);
	EXPECT_TRUE(ref == copy);

	copy.set_name("other.frm");
	EXPECT_STREQ("form.frm", ref.name);
	EXPECT_TRUE(ref != copy);

	entry_ref assigned;
	EXPECT_EQ(NULL, assigned.name);
	assigned = ref;
	EXPECT_TRUE(assigned == ref);
	// Self-assignment must not free the name before copying it.
	assigned = assigned;
	EXPECT_STREQ("form.frm", assigned.name);

	// Each of these differs from the ref in one part: the inode, then the device, and further down
	// the name. Two empty refs are equal, while a missing name differs from a given one.
	EXPECT_TRUE(entry_ref(3, 43, "form.frm") != ref);
	EXPECT_TRUE(entry_ref(4, 42, "form.frm") != ref);
	EXPECT_TRUE(entry_ref() == entry_ref());
	EXPECT_TRUE(entry_ref(3, 42, NULL) != ref);

	ref.set_name(NULL);
	EXPECT_EQ(NULL, ref.name);
}

TEST(EntryTest, PathNameParentAndRefRoundTrip)
{
	TempDirectory temp;
	temp.MakeDirectory("forms");
	temp.MakeFile("forms/Main.frm", "x");

	BEntry entry((temp / "forms/Main.frm").c_str());
	ASSERT_EQ(B_OK, entry.InitCheck());
	EXPECT_TRUE(entry.Exists());
	EXPECT_TRUE(entry.IsFile());
	EXPECT_FALSE(entry.IsDirectory());
	EXPECT_EQ(temp / "forms/Main.frm", path_of(entry));

	char name[B_FILE_NAME_LENGTH];
	ASSERT_EQ(B_OK, entry.GetName(name));
	EXPECT_STREQ("Main.frm", name);

	BEntry parent;
	ASSERT_EQ(B_OK, entry.GetParent(&parent));
	EXPECT_EQ(temp / "forms", path_of(parent));
	EXPECT_TRUE(parent.IsDirectory());
	BDirectory parentDirectory;
	// GetParent has a second form that opens the directory itself instead of naming it.
	ASSERT_EQ(B_OK, entry.GetParent(&parentDirectory));
	EXPECT_TRUE(parentDirectory.Contains("Main.frm"));

	entry_ref ref;
	ASSERT_EQ(B_OK, entry.GetRef(&ref));
	// The numbers in a ref belong to the directory that holds the file, not to the file, so they
	// are compared with the parent's stat.
	struct stat directory = stat_of(temp / "forms");
	EXPECT_EQ(directory.st_dev, ref.device);
	EXPECT_EQ(directory.st_ino, ref.directory);
	EXPECT_STREQ("Main.frm", ref.name);

	BEntry fromRef(&ref);
	ASSERT_EQ(B_OK, fromRef.InitCheck());
	EXPECT_TRUE(fromRef == entry);
	EXPECT_EQ(temp / "forms/Main.frm", BPath(&ref).Path());

	entry_ref viaPath;
	ASSERT_EQ(B_OK, get_ref_for_path((temp / "forms/Main.frm").c_str(), &viaPath));
	// A ref made straight from the path must equal the one that went through an entry.
	EXPECT_TRUE(viaPath == ref);
}

TEST(EntryTest, DirectoryAndNameAsTheOpenCommandGivesThem)
{
	// The open command gets a ref to the directory and the name apart.
	TempDirectory temp;
	temp.MakeFile("Form.frm");
	entry_ref directory;
	ASSERT_EQ(B_OK, get_ref_for_path(temp.Path().c_str(), &directory));
	// Here the ref names the directory itself, so the entry's path is the directory and the file
	// name still has to be appended. The false leaves a link unfollowed.
	BEntry entry(&directory, false);
	ASSERT_EQ(B_OK, entry.InitCheck());
	BPath path;
	ASSERT_EQ(B_OK, entry.GetPath(&path));
	EXPECT_EQ(temp.Path(), path.Path());
	EXPECT_EQ(B_OK, path.Append("Form.frm"));
	EXPECT_TRUE(BEntry(path.Path()).Exists());
}

TEST(EntryTest, RootHasNoParent)
{
	BEntry root("/");
	ASSERT_EQ(B_OK, root.InitCheck());
	EXPECT_TRUE(root.IsDirectory());
	BEntry parent;
	EXPECT_EQ(B_ENTRY_NOT_FOUND, root.GetParent(&parent));
	entry_ref ref;
	ASSERT_EQ(B_OK, root.GetRef(&ref));
	// The root has no parent to refer to, yet its ref must still lead back to "/".
	EXPECT_EQ(std::string("/"), BPath(&ref).Path());
}

TEST(EntryTest, RefToAFileNotYetWrittenInAnExistingDirectory)
{
	TempDirectory temp;
	BEntry target((temp / "Untitled.frm").c_str());
	// The parent directory exists, and that is enough for a valid entry. Whether the file is there
	// is a separate question for Exists.
	ASSERT_EQ(B_OK, target.InitCheck());
	EXPECT_FALSE(target.Exists());
	EXPECT_FALSE(target.IsFile());
	struct stat st;
	EXPECT_EQ(B_ENTRY_NOT_FOUND, target.GetStat(&st));

	entry_ref ref;
	ASSERT_EQ(B_OK, target.GetRef(&ref));
	EXPECT_STREQ("Untitled.frm", ref.name);

	BFile file(&ref, B_WRITE_ONLY | B_CREATE_FILE);
	ASSERT_EQ(B_OK, file.InitCheck());
	EXPECT_EQ(5, file.Write("hello", 5));
	// The entry was set before the file was created and is not set again, so it must look at the
	// disk at each question.
	EXPECT_TRUE(target.Exists());
	EXPECT_TRUE(target.IsFile());
}

TEST(EntryTest, MissingDirectoryOrBadNamesAreRefused)
{
	TempDirectory temp;
	BEntry entry;
	EXPECT_EQ(B_NO_INIT, entry.InitCheck());
	EXPECT_EQ(B_ENTRY_NOT_FOUND, entry.SetTo((temp / "no/such.frm").c_str()));
	// The failed SetTo replaces the earlier B_NO_INIT as the entry's status.
	EXPECT_EQ(B_ENTRY_NOT_FOUND, entry.InitCheck());
	EXPECT_FALSE(entry.Exists());
	// The cast selects the path overload, since a bare NULL could also stand for a ref pointer.
	EXPECT_EQ(B_BAD_VALUE, entry.SetTo((const char*)NULL));
	EXPECT_EQ(B_ENTRY_NOT_FOUND, entry.SetTo(""));

	temp.MakeFile("plain");
	EXPECT_EQ(B_ENTRY_NOT_FOUND, entry.SetTo((temp / "plain/child").c_str()));

	// The constant counts the terminating null, as its use for name buffers shows, so a name of
	// exactly that many characters is one too long.
	std::string longName(B_FILE_NAME_LENGTH, 'n');
	EXPECT_EQ(B_NAME_TOO_LONG, entry.SetTo((temp / longName).c_str()));
	// Each added part is only seven characters, so it is the total length that breaks the limit
	// and not a single name.
	std::string longPath = temp.Path();
	while (longPath.size() < B_PATH_NAME_LENGTH)
		longPath += "/deeper";
	EXPECT_EQ(B_NAME_TOO_LONG, entry.SetTo(longPath.c_str()));

	// The leaf name must be one path component; a slash in it would reach into another directory.
	entry_ref slash(1, 1, "a/b");
	EXPECT_EQ(B_BAD_VALUE, entry.SetTo(&slash));
	entry_ref nameless(1, 1, NULL);
	EXPECT_EQ(B_BAD_VALUE, entry.SetTo(&nameless));
}

// A ref carries an inode number, not a path, so resolving it relies on a directory having been met
// under its path. Opening "before" provides that. After the rename the inode is the same but the
// known path is stale, and the ref fails until the directory is opened at its new place.
TEST(EntryTest, RefsResolveOnlyThroughDirectoriesStillWhereTheyWere)
{
	TempDirectory temp;
	temp.MakeDirectory("before");
	BDirectory directory((temp / "before").c_str());
	ASSERT_EQ(B_OK, directory.InitCheck());
	struct stat st = stat_of(temp / "before");

	entry_ref ref(st.st_dev, st.st_ino, "x.frm");
	BEntry entry(&ref);
	ASSERT_EQ(B_OK, entry.InitCheck());
	EXPECT_EQ(temp / "before/x.frm", path_of(entry));

	std::filesystem::rename(temp / "before", temp / "after");
	EXPECT_EQ(B_ENTRY_NOT_FOUND, entry.SetTo(&ref));
	BDirectory seenAgain((temp / "after").c_str());
	ASSERT_EQ(B_OK, entry.SetTo(&ref));
	EXPECT_EQ(temp / "after/x.frm", path_of(entry));

	// The negative number converts to a huge unsigned inode that the test has not met as a
	// directory.
	entry_ref unknown(st.st_dev, (ino_t)-7, "x.frm");
	EXPECT_EQ(B_ENTRY_NOT_FOUND, entry.SetTo(&unknown));
}

TEST(EntryTest, DotsAndLinkedDirectoriesResolveToTheRealDirectory)
{
	TempDirectory temp;
	temp.MakeDirectory("real");
	temp.MakeFile("real/file");
	// This link's target is absolute, while the two below are relative to the directory they lie
	// in.
	std::filesystem::create_directory_symlink(temp / "real", temp / "alias");
	std::filesystem::create_symlink("real/file", temp / "link");
	std::filesystem::create_symlink("nowhere", temp / "dangling");

	// Dots, doubled slashes and linked directories vanish from the stored path, so different
	// spellings of one place give the same text.
	EXPECT_EQ(temp / "real/file", path_of(BEntry((temp / "real/./../real//file").c_str())));
	EXPECT_EQ(temp / "real/file", path_of(BEntry((temp / "alias/file").c_str())));
	EXPECT_EQ(temp / "real", path_of(BEntry((temp / "real/").c_str())));
	EXPECT_EQ(temp.Path(), path_of(BEntry((temp / "real/..").c_str())));

	BEntry link((temp / "link").c_str());
	EXPECT_TRUE(link.IsSymLink());
	// A link at the end of the path stays the entry itself unless the second argument asks to
	// follow it.
	EXPECT_EQ(temp / "link", path_of(link));
	BEntry followed((temp / "link").c_str(), true);
	EXPECT_TRUE(followed.IsFile());
	EXPECT_EQ(temp / "real/file", path_of(followed));

	// A link to a name not written yet still names an entry.
	BEntry dangling((temp / "dangling").c_str(), true);
	ASSERT_EQ(B_OK, dangling.InitCheck());
	EXPECT_FALSE(dangling.Exists());
	EXPECT_EQ(temp / "nowhere", path_of(dangling));

	// The link points to itself, so following it has no end and must stop with an error.
	std::filesystem::create_symlink("loop", temp / "loop");
	EXPECT_EQ(B_LINK_LIMIT, BEntry((temp / "loop").c_str(), true).InitCheck());
}

TEST(EntryTest, RenameMovesAndRespectsClobber)
{
	TempDirectory temp;
	temp.MakeFile("a", "A");
	temp.MakeFile("b", "B");
	temp.MakeDirectory("sub");

	BEntry entry((temp / "a").c_str());
	EXPECT_EQ(B_FILE_EXISTS, entry.Rename("b"));
	// A refused rename leaves the entry on its old name; a successful one moves the entry along
	// with the file.
	EXPECT_EQ(temp / "a", path_of(entry));
	ASSERT_EQ(B_OK, entry.Rename("c"));
	EXPECT_EQ(temp / "c", path_of(entry));
	EXPECT_TRUE(entry.Exists());
	EXPECT_FALSE(BEntry((temp / "a").c_str()).Exists());

	// A relative name counts from the entry's own directory, so "sub/d" lands below the temporary
	// directory. The next call passes a full path and true, which allows replacing the existing
	// "b".
	ASSERT_EQ(B_OK, entry.Rename("sub/d"));
	EXPECT_EQ(temp / "sub/d", path_of(entry));
	ASSERT_EQ(B_OK, entry.Rename((temp / "b").c_str(), true));
	EXPECT_EQ(temp / "b", path_of(entry));
	EXPECT_EQ(1u, std::filesystem::file_size(temp / "b"));

	EXPECT_EQ(B_ENTRY_NOT_FOUND, entry.Rename("missing/e"));
	EXPECT_EQ(B_BAD_VALUE, entry.Rename(""));
}

TEST(EntryTest, RemoveTakesFilesAndEmptyDirectoriesAndKeepsTheName)
{
	TempDirectory temp;
	temp.MakeFile("file");
	temp.MakeDirectory("full/inner");

	BEntry file((temp / "file").c_str());
	ASSERT_EQ(B_OK, file.Remove());
	EXPECT_FALSE(file.Exists());
	// Removal deletes the file but leaves the entry set to its name, which is why a second removal
	// answers "not found" and not B_NO_INIT.
	EXPECT_EQ(B_OK, file.InitCheck());
	EXPECT_EQ(B_ENTRY_NOT_FOUND, file.Remove());

	BEntry full((temp / "full").c_str());
	EXPECT_EQ(B_DIRECTORY_NOT_EMPTY, full.Remove());
	BEntry inner((temp / "full/inner").c_str());
	// Order matters: the outer directory can go once the inner one is removed.
	EXPECT_EQ(B_OK, inner.Remove());
	EXPECT_EQ(B_OK, full.Remove());
}

TEST(EntryTest, UnsetEntriesAnswerNoInit)
{
	BEntry entry;
	BPath path;
	entry_ref ref;
	char name[B_FILE_NAME_LENGTH];
	EXPECT_EQ(B_NO_INIT, entry.GetPath(&path));
	EXPECT_EQ(B_NO_INIT, path.InitCheck());
	EXPECT_EQ(B_NO_INIT, entry.GetRef(&ref));
	EXPECT_EQ(B_NO_INIT, entry.GetName(name));
	EXPECT_EQ(B_NO_INIT, entry.Rename("x"));
	EXPECT_EQ(B_NO_INIT, entry.Remove());
	EXPECT_FALSE(entry.Exists());
	// Two unset entries are equal, and an unset one differs from one that is set.
	EXPECT_TRUE(entry == BEntry());
	EXPECT_TRUE(entry != BEntry("/"));
}
