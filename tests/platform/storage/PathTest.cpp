#include "TempDirectory.h"

#include <Directory.h>
#include <Entry.h>
#include <Path.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

TEST(PathTest, JoinsLeavesAndSplitsThemAgain)
{
	BPath path("/usr/local", "lib/libVorlane.so");
	ASSERT_EQ(B_OK, path.InitCheck());
	EXPECT_STREQ("/usr/local/lib/libVorlane.so", path.Path());
	EXPECT_STREQ("libVorlane.so", path.Leaf());

	BPath parent;
	ASSERT_EQ(B_OK, path.GetParent(&parent));
	EXPECT_STREQ("/usr/local/lib", parent.Path());
	ASSERT_EQ(B_OK, parent.Append("pkgconfig"));
	EXPECT_STREQ("/usr/local/lib/pkgconfig", parent.Path());

	EXPECT_STREQ("/a/b", BPath("//a///b//").Path());

	BPath root("/");
	EXPECT_STREQ("/", root.Path());
	EXPECT_STREQ("", root.Leaf());
	EXPECT_EQ(B_ENTRY_NOT_FOUND, root.GetParent(&parent));
}

TEST(PathTest, RelativePathsStartAtTheCurrentDirectory)
{
	char cwd[B_PATH_NAME_LENGTH];
	ASSERT_NE(nullptr, getcwd(cwd, sizeof(cwd)));
	BPath path("components/arrow.png");
	EXPECT_EQ(std::string(cwd) + "/components/arrow.png", path.Path());
}

TEST(PathTest, NormalisingResolvesThroughTheFileSystem)
{
	TempDirectory temp;
	temp.MakeDirectory("real/sub");
	std::filesystem::create_directory_symlink(temp / "real", temp / "alias");

	EXPECT_EQ(temp / "real/sub", BPath((temp / "real/sub/../sub/.").c_str()).Path());
	EXPECT_EQ(temp / "alias/sub", BPath((temp / "alias/sub").c_str()).Path());
	EXPECT_EQ(temp / "real/sub/new.frm",
		BPath((temp / "alias/sub").c_str(), "new.frm", true).Path());
	EXPECT_EQ(B_ENTRY_NOT_FOUND, BPath((temp / "missing/x").c_str(), NULL, true).InitCheck());
	// Without normalising, a path need not exist at all.
	EXPECT_EQ(B_OK, BPath((temp / "missing/x").c_str()).InitCheck());
}

TEST(PathTest, RefusesWhatCannotBeAPath)
{
	BPath path;
	EXPECT_EQ(B_NO_INIT, path.InitCheck());
	EXPECT_EQ(NULL, path.Path());
	EXPECT_EQ(NULL, path.Leaf());
	EXPECT_EQ(B_NO_INIT, path.Append("x"));
	EXPECT_EQ(B_BAD_VALUE, path.SetTo((const char*)NULL));
	EXPECT_EQ(B_BAD_VALUE, path.SetTo("/tmp", "/absolute"));
	std::string tooLong = "/" + std::string(B_PATH_NAME_LENGTH, 'p');
	EXPECT_EQ(B_NAME_TOO_LONG, path.SetTo(tooLong.c_str()));
	EXPECT_EQ(B_BAD_VALUE, path.SetTo((const BEntry*)NULL));
}

TEST(PathTest, SettingFromItsOwnStringIsSafe)
{
	BPath path("/usr");
	ASSERT_EQ(B_OK, path.SetTo(path.Path(), "share"));
	EXPECT_STREQ("/usr/share", path.Path());
	path = path.Path();
	EXPECT_STREQ("/usr/share", path.Path());
}

TEST(PathTest, ComparesByString)
{
	BPath a("/usr/share");
	BPath b("/usr", "share");
	EXPECT_TRUE(a == b);
	EXPECT_TRUE(a == "/usr/share");
	EXPECT_TRUE(a != "/usr");
	EXPECT_TRUE(BPath() == (const char*)NULL);
	EXPECT_TRUE(BPath() != a);
	BPath copy(a);
	EXPECT_TRUE(copy == a);
}

TEST(PathTest, FromEntriesDirectoriesAndRefs)
{
	TempDirectory temp;
	temp.MakeDirectory("forms");
	BDirectory directory((temp / "forms").c_str());
	EXPECT_EQ(temp / "forms/Main.frm", BPath(&directory, "Main.frm").Path());
	BEntry entry((temp / "forms").c_str());
	EXPECT_EQ(temp / "forms", BPath(&entry).Path());
	entry_ref ref;
	ASSERT_EQ(B_OK, get_ref_for_path((temp / "forms/Main.frm").c_str(), &ref));
	EXPECT_EQ(temp / "forms/Main.frm", BPath(&ref).Path());
}
