// Some display backends (SDL) must make every call from the process's main thread.
// Such a backend claims the main thread here; BApplication::Run then runs the
// application's looper on a thread of its own and hands the main thread to the
// backend until the application has quit.
#ifndef VORLANE_APP_MAIN_THREAD_H
#define VORLANE_APP_MAIN_THREAD_H

namespace vorlane {

class MainThreadOwner {
public:
	virtual ~MainThreadOwner() = default;
	// Runs on the main thread until Stop() is called; returns then.
	virtual void RunMainLoop() = 0;
	// Called from any thread when the application has quit, possibly before
	// RunMainLoop has begun: RunMainLoop then returns at once.
	virtual void Stop() = 0;
};

// The owner, or null when the main thread is free (headless).
MainThreadOwner* GetMainThreadOwner();
void SetMainThreadOwner(MainThreadOwner* owner);

}

#endif
