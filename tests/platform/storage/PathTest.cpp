/*
 * Checks how BPath builds, normalises, compares and flattens paths. The first tests work on
 * strings alone or on the current directory; the later ones make real files and links in a
 * TempDirectory, whose link-free path can be compared with resolved results. The message tests
 * show that a path is stored as an entry_ref, so it passes through AddFlat, Flatten, Unflatten and
 * FindFlat as the place of an entry and can come back spelled differently from how it went in.
 */
#include "TempDirectory.h"

#include <Directory.h>
#include <Entry.h>
#include <Message.h>
#include <Path.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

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

	// Repeated and trailing slashes are dropped even though normalising was not asked for.
	EXPECT_STREQ("/a/b", BPath("//a///b//").Path());

	BPath root("/");
	EXPECT_STREQ("/", root.Path());
	EXPECT_STREQ("", root.Leaf());
	// The root has no parent, and its leaf is an empty string rather than NULL.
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

	// Dot components are resolved without the normalise flag, but the link in the next case stays
	// as written. Only with the flag does alias become real, and the leaf new.frm need not exist
	// for that.
	EXPECT_EQ(temp / "real/sub", BPath((temp / "real/sub/../sub/.").c_str()).Path());
	EXPECT_EQ(temp / "alias/sub", BPath((temp / "alias/sub").c_str()).Path());
	EXPECT_EQ(temp / "real/sub/new.frm",
		BPath((temp / "alias/sub").c_str(), "new.frm", true).Path());
	// Here it is the parent directory that is missing, so there is nothing to resolve the leaf
	// against.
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
	// A leaf must be relative; an absolute one is refused instead of replacing the directory.
	EXPECT_EQ(B_BAD_VALUE, path.SetTo("/tmp", "/absolute"));
	std::string tooLong = "/" + std::string(B_PATH_NAME_LENGTH, 'p');
	EXPECT_EQ(B_NAME_TOO_LONG, path.SetTo(tooLong.c_str()));
	EXPECT_EQ(B_BAD_VALUE, path.SetTo((const BEntry*)NULL));
}

TEST(PathTest, SettingFromItsOwnStringIsSafe)
{
	BPath path("/usr");
	// The argument points into the string that path itself holds, so SetTo must finish reading it
	// before it frees or overwrites that string. The assignment below has the same need.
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
	// An uninitialised path has a NULL string and equals NULL, and it differs from a path that is
	// set.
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
	// Main.frm does not exist here: a directory and a leaf are joined without looking for the
	// entry.
	EXPECT_EQ(temp / "forms/Main.frm", BPath(&directory, "Main.frm").Path());
	BEntry entry((temp / "forms").c_str());
	EXPECT_EQ(temp / "forms", BPath(&entry).Path());
	entry_ref ref;
	ASSERT_EQ(B_OK, get_ref_for_path((temp / "forms/Main.frm").c_str(), &ref));
	EXPECT_EQ(temp / "forms/Main.frm", BPath(&ref).Path());
}

TEST(PathTest, TravelsInAMessageAsTheRefOfItsEntry)
{
	TempDirectory temp;
	temp.MakeDirectory("real");
	temp.MakeFile("real/Main.frm");
	std::filesystem::create_directory_symlink(temp / "real", temp / "alias");

	BPath path;
	EXPECT_FALSE(path.IsFixedSize());
	EXPECT_EQ(B_REF_TYPE, path.TypeCode());
	EXPECT_TRUE(path.AllowsTypeCode(B_REF_TYPE));
	EXPECT_FALSE(path.AllowsTypeCode(B_STRING_TYPE));

	// One path to send through a message: the status AddFlat should give and the string that
	// should come out at the other end.
	struct Case {
		const char* what;
		BPath path;
		status_t added;
		// What FindFlat gives back: NULL for an uninitialised path.
		std::string found;
	};
	const Case cases[] = {
		{"a file", BPath((temp / "real/Main.frm").c_str()), B_OK, temp / "real/Main.frm"},
		{"a leaf not there yet", BPath((temp / "real/New.frm").c_str()), B_OK,
			temp / "real/New.frm"},
		{"a directory", BPath((temp / "real").c_str()), B_OK, temp / "real"},
		{"the root", BPath("/"), B_OK, "/"},
		{"through a link", BPath((temp / "alias/Main.frm").c_str()), B_OK,
			temp / "real/Main.frm"},
		{"uninitialised", BPath(), B_OK, ""},
		{"in a missing directory", BPath((temp / "missing/Main.frm").c_str()), B_ENTRY_NOT_FOUND,
			""},
	};
	for (const Case& c : cases) {
		BMessage message;
		ASSERT_EQ(c.added, message.AddFlat("path", &c.path)) << c.what;
		// A path that cannot be turned into a ref must leave the message empty, not with a
		// half-made item, and there is nothing further to look up.
		if (c.added != B_OK) {
			EXPECT_TRUE(message.IsEmpty()) << c.what;
			continue;
		}
		EXPECT_TRUE(message.HasFlat("path", &c.path)) << c.what;
		EXPECT_TRUE(message.HasRef("path")) << c.what;
		// Through the flattened message, as a path travels between loopers.
		std::vector<char> bytes(message.FlattenedSize());
		ASSERT_EQ(B_OK, message.Flatten(bytes.data(), bytes.size()));
		BMessage copy;
		ASSERT_EQ(B_OK, copy.Unflatten(bytes.data(), bytes.size()));
		// Starts with a valid path, so the uninitialised case shows that FindFlat really cleared
		// it.
		BPath found("/tmp");
		ASSERT_EQ(B_OK, copy.FindFlat("path", &found)) << c.what;
		if (c.found.empty()) {
			EXPECT_EQ(B_NO_INIT, found.InitCheck()) << c.what;
		} else {
			// For "through a link" the result names real and not alias, because the ref holds the
			// directory itself and not the way that led there.
			EXPECT_EQ(c.found, found.Path()) << c.what;
		}
	}

	// A ref item is a path, and a path item is a ref.
	entry_ref ref;
	ASSERT_EQ(B_OK, get_ref_for_path((temp / "real/Main.frm").c_str(), &ref));
	BMessage message;
	message.AddRef("ref", &ref);
	BPath fromRef;
	ASSERT_EQ(B_OK, message.FindFlat("ref", &fromRef));
	EXPECT_EQ(temp / "real/Main.frm", fromRef.Path());
	BPath file((temp / "real/Main.frm").c_str());
	// Replacing works because both items have the type B_REF_TYPE.
	ASSERT_EQ(B_OK, message.ReplaceFlat("ref", &file));
	ASSERT_EQ(B_OK, message.AddFlat("path", &file));
	entry_ref fromPath;
	ASSERT_EQ(B_OK, message.FindRef("path", &fromPath));
	EXPECT_EQ(ref, fromPath);
	// Another type is not a path.
	message.AddString("string", temp.Path().c_str());
	EXPECT_FALSE(message.HasFlat("string", &file));
	EXPECT_EQ(B_BAD_TYPE, message.FindFlat("string", &file));
	// A lookup that fails on the type leaves the caller's path as it was.
	EXPECT_EQ(temp / "real/Main.frm", file.Path());
}

TEST(PathTest, UnflattensOnlyRefsThatResolve)
{
	TempDirectory temp;
	BPath path(temp.Path().c_str());
	// Longer than a ref's fixed part, but without the name's terminator.
	const char notARef[] = "twenty bytes, no end";
	// A well-formed ref whose directory cannot be found, to tell a failed lookup from malformed
	// bytes.
	const entry_ref unknown(0, 0, "leaf");
	// The flattened layout is 8 bytes of device, 8 bytes of directory and the name with its
	// terminator: 16 + 4 + 1 = 21 bytes for "leaf".
	std::vector<char> unknownBytes(16 + strlen(unknown.name) + 1);
	memcpy(unknownBytes.data(), &unknown.device, 8);
	memcpy(unknownBytes.data() + 8, &unknown.directory, 8);
	strcpy(unknownBytes.data() + 16, unknown.name);
	// A wrong type code is refused before the path is touched, so the old value is still there.
	// Bad data under the right type code, below, unsets the path.
	EXPECT_EQ(B_BAD_TYPE, path.Unflatten(B_STRING_TYPE, notARef, sizeof(notARef)));
	EXPECT_EQ(temp.Path(), path.Path());
	EXPECT_EQ(B_BAD_VALUE, path.Unflatten(B_REF_TYPE, NULL, 16));
	// Subtracting 1 cuts off the literal's own terminator: of the 20 bytes, 16 pass for the fixed
	// part and 4 for a name that never ends.
	EXPECT_EQ(B_BAD_DATA, path.Unflatten(B_REF_TYPE, notARef, sizeof(notARef) - 1));
	EXPECT_EQ(B_BAD_DATA, path.InitCheck());
	// Three bytes cannot even hold the fixed part.
	EXPECT_EQ(B_BAD_DATA, path.Unflatten(B_REF_TYPE, notARef, 3));
	EXPECT_EQ(B_ENTRY_NOT_FOUND,
		path.Unflatten(B_REF_TYPE, unknownBytes.data(), ssize_t(unknownBytes.size())));
	EXPECT_EQ(NULL, path.Path());

	char small[4];
	BPath file((temp / "file").c_str());
	// Four bytes are too few for the fixed 16, so the size is refused rather than the result cut
	// short.
	EXPECT_EQ(B_BAD_VALUE, file.Flatten(small, sizeof(small)));
	EXPECT_EQ(B_BAD_VALUE, file.Flatten(NULL, 100));
}
