/*
 * Remembers the path last recorded for a directory under its device and inode, so that the pair
 * can be turned back into a path. One mutex guards the map, and a path found there is handed out
 * only after a stat shows that it still leads to the same directory.
 */
#include "storage/DirectoryCache.h"

#include <sys/stat.h>

#include <map>
#include <mutex>
#include <utility>

namespace storage {

namespace {

struct Cache {
	std::mutex lock;
	std::map<std::pair<dev_t, ino_t>, std::string> paths;
};

Cache&
cache()
{
	static Cache instance;
	return instance;
}

}

void
remember_directory(const std::string& path)
{
	struct stat st;
	if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
		remember_directory(st.st_dev, st.st_ino, path);
}

void
remember_directory(dev_t device, ino_t inode, const std::string& path)
{
	Cache& c = cache();
	std::lock_guard<std::mutex> guard(c.lock);
	c.paths[{device, inode}] = path;
}

status_t
directory_path(dev_t device, ino_t inode, std::string* path)
{
	Cache& c = cache();
	std::string found;
	{
		std::lock_guard<std::mutex> guard(c.lock);
		auto it = c.paths.find({device, inode});
		if (it == c.paths.end())
			return B_ENTRY_NOT_FOUND;
		found = it->second;
	}
	struct stat st;
	if (stat(found.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_dev != device
		|| st.st_ino != inode) {
		// The stat ran without the lock, so another thread may have recorded a newer path
		// meanwhile; only the path that failed is erased.
		std::lock_guard<std::mutex> guard(c.lock);
		auto it = c.paths.find({device, inode});
		if (it != c.paths.end() && it->second == found)
			c.paths.erase(it);
		return B_ENTRY_NOT_FOUND;
	}
	*path = std::move(found);
	return B_OK;
}

}
