/*
 * Checks find_directory in both of its forms, one filling a BPath and one filling a character
 * buffer. The tests point HOME at a fresh temporary directory, so the expected paths are built
 * from that directory and not from the account that runs them. The changed variables get their
 * earlier state back as the scope ends, in reverse order of declaration.
 */
#include "TempDirectory.h"

#include <FindDirectory.h>
#include <Path.h>

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

namespace {

// Sets an environment variable for one scope.
class ScopedVariable {
public:
	ScopedVariable(const char* name, const char* value)
		:
		fName(name)
	{
		// Copied before the change, because setenv may overwrite the string that getenv returned.
		// A variable that was unset leaves fOld empty, and the destructor then unsets it again.
		if (const char* old = getenv(name))
			fOld = old;
		if (value != NULL)
			setenv(name, value, 1);
		else
			unsetenv(name);
	}
	~ScopedVariable()
	{
		if (fOld)
			setenv(fName, fOld->c_str(), 1);
		else
			unsetenv(fName);
	}

private:
	// A bare pointer, so the name must outlive the object; the tests pass string literals.
	const char* fName;
	std::optional<std::string> fOld;
};

}

TEST(FindDirectoryTest, UserDirectoriesFollowHomeAndXdg)
{
	TempDirectory temp;
	ScopedVariable home("HOME", temp.Path().c_str());
	ScopedVariable config("XDG_CONFIG_HOME", NULL);
	ScopedVariable data("XDG_DATA_HOME", "relative/is/ignored");

	BPath path;
	ASSERT_EQ(B_OK, find_directory(B_USER_DIRECTORY, &path));
	EXPECT_EQ(temp.Path(), path.Path());
	ASSERT_EQ(B_OK, find_directory(B_USER_SETTINGS_DIRECTORY, &path));
	EXPECT_EQ(temp / ".config", path.Path());
	ASSERT_EQ(B_OK, find_directory(B_USER_DATA_DIRECTORY, &path));
	EXPECT_EQ(temp / ".local/share", path.Path());
	EXPECT_FALSE(std::filesystem::exists(temp / ".local/share"));

	// Stacks on config: xdg is destroyed first and unsets the variable, then config restores the
	// value from before the test.
	ScopedVariable xdg("XDG_CONFIG_HOME", (temp / "conf").c_str());
	ASSERT_EQ(B_OK, find_directory(B_USER_CONFIG_DIRECTORY, &path, true));
	EXPECT_EQ(temp / "conf", path.Path());
	EXPECT_TRUE(std::filesystem::is_directory(temp / "conf"));
}

TEST(FindDirectoryTest, CharacterBufferVersionChecksItsLength)
{
	TempDirectory temp;
	ScopedVariable home("HOME", temp.Path().c_str());
	char buffer[B_PATH_NAME_LENGTH];
	ASSERT_EQ(B_OK, find_directory(B_DESKTOP_DIRECTORY, 0, false, buffer, sizeof(buffer)));
	EXPECT_EQ(temp / "Desktop", buffer);
	char tiny[4];
	EXPECT_EQ(B_NAME_TOO_LONG, find_directory(B_USER_DIRECTORY, 0, false, tiny, sizeof(tiny)));
	// A number that no directory has, inside the range that the type can hold.
	EXPECT_EQ(B_BAD_VALUE, find_directory((directory_which)4000, 0, false, buffer, sizeof(buffer)));
	EXPECT_EQ(B_BAD_VALUE, find_directory(B_USER_DIRECTORY, (BPath*)NULL));
}
