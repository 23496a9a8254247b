/*
 * Works out where a user's standard directories are from the environment, with fixed fallbacks.
 * Both find_directory overloads go through find, which has directory_for build the path and then
 * creates the directory if asked. They differ in how they return it, as a character buffer or a
 * BPath. The device and volume arguments have no influence on the result.
 */
#include <FindDirectory.h>

#include <Directory.h>
#include <Path.h>

#include <pwd.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

// A variable's value if it holds an absolute path, as the XDG rules ask.
std::string
absolute_variable(const char* name)
{
	const char* value = getenv(name);
	return value != NULL && value[0] == '/' ? value : "";
}

std::string
home_directory()
{
	std::string home = absolute_variable("HOME");
	if (!home.empty())
		return home;
	long size = sysconf(_SC_GETPW_R_SIZE_MAX);
	// sysconf returns -1 when it has no fixed limit to offer, so a size of 16384 is used then.
	std::vector<char> buffer(size > 0 ? size : 16384);
	struct passwd entry;
	struct passwd* found = NULL;
	// getpwuid_r can return 0 without a matching user, leaving found NULL, so both are tested. The
	// strings of the entry live in buffer, and returning pw_dir copies it into a string before
	// buffer goes away.
	if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != NULL
		&& found->pw_dir != NULL && found->pw_dir[0] == '/')
		return found->pw_dir;
	return "/";
}

std::string
config_directory()
{
	std::string config = absolute_variable("XDG_CONFIG_HOME");
	// With HOME set to "/home/me" and no XDG_CONFIG_HOME, this gives "/home/me/.config".
	return config.empty() ? home_directory() + "/.config" : config;
}

std::string
data_directory()
{
	std::string data = absolute_variable("XDG_DATA_HOME");
	return data.empty() ? home_directory() + "/.local/share" : data;
}

status_t
directory_for(directory_which which, std::string* path)
{
	switch (which) {
		case B_DESKTOP_DIRECTORY:
			*path = home_directory() + "/Desktop";
			return B_OK;
		case B_TRASH_DIRECTORY:
			*path = data_directory() + "/Trash/files";
			return B_OK;
		case B_SYSTEM_TEMP_DIRECTORY: {
			std::string temp = absolute_variable("TMPDIR");
			*path = temp.empty() ? "/tmp" : temp;
			return B_OK;
		}
		case B_USER_DIRECTORY:
			*path = home_directory();
			return B_OK;
		case B_USER_CONFIG_DIRECTORY:
		case B_USER_SETTINGS_DIRECTORY:
			*path = config_directory();
			return B_OK;
		case B_USER_ADDONS_DIRECTORY:
			*path = data_directory() + "/vorlane/add-ons";
			return B_OK;
		case B_USER_FONTS_DIRECTORY:
			*path = data_directory() + "/fonts";
			return B_OK;
		case B_USER_DATA_DIRECTORY:
			*path = data_directory();
			return B_OK;
	}
	// Reached for a constant without a case above; path is then left untouched.
	return B_BAD_VALUE;
}

status_t
find(directory_which which, bool createIt, std::string* path)
{
	status_t status = directory_for(which, path);
	// With createIt a failure to create the directory fails the whole lookup, and the callers then
	// return no path.
	if (status == B_OK && createIt)
		status = create_directory(path->c_str(), 0755);
	return status;
}

}

status_t
find_directory(directory_which which, dev_t, bool createIt, char* returnedPath, int32 pathLength)
{
	if (returnedPath == NULL || pathLength <= 0)
		return B_BAD_VALUE;
	std::string path;
	status_t status = find(which, createIt, &path);
	if (status != B_OK)
		return status;
	// pathLength counts the terminating NUL: "/tmp" needs 5 bytes, and 4 gives B_NAME_TOO_LONG
	// with the buffer unchanged.
	if (path.size() >= (size_t)pathLength)
		return B_NAME_TOO_LONG;
	memcpy(returnedPath, path.c_str(), path.size() + 1);
	return B_OK;
}

status_t
find_directory(directory_which which, BPath* path, bool createIt, BVolume*)
{
	if (path == NULL)
		return B_BAD_VALUE;
	std::string found;
	status_t status = find(which, createIt, &found);
	if (status != B_OK)
		return status;
	return path->SetTo(found.c_str());
}
