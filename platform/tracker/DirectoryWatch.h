// Whether entries came into or left a directory since the last look: an inotify
// watch that is read without waiting, so a window can poll it cheaply.
#ifndef VORLANE_TRACKER_DIRECTORY_WATCH_H
#define VORLANE_TRACKER_DIRECTORY_WATCH_H

namespace vorlane {

class DirectoryWatch {
public:
	DirectoryWatch();
	~DirectoryWatch();
	DirectoryWatch(const DirectoryWatch&) = delete;
	DirectoryWatch& operator=(const DirectoryWatch&) = delete;

	// Watches this directory instead of the one before; false when it cannot,
	// and then Changed() stays false.
	bool Watch(const char* path);
	// True when an entry was created, removed or renamed in the directory, or
	// the directory itself went, since the last call.
	bool Changed();

private:
	int fDescriptor;
	int fWatch;
};

}

#endif
