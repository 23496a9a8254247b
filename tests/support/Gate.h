// A one-shot signal between threads.
#ifndef VORLANE_TESTS_SUPPORT_GATE_H
#define VORLANE_TESTS_SUPPORT_GATE_H

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace testsupport {

// Lets threads block until another thread opens it. The flag is set and tested under one mutex and
// never cleared, so a wait that begins after Open() returns at once and a wake-up without it goes
// on waiting.
class Gate {
public:
	void Open()
	{
		std::lock_guard<std::mutex> guard(fMutex);
		fOpen = true;
		fChanged.notify_all();
	}

	void Wait()
	{
		std::unique_lock<std::mutex> guard(fMutex);
		fChanged.wait(guard, [this] { return fOpen; });
	}

	// Whether it opened within the timeout.
	bool WaitFor(std::chrono::seconds timeout)
	{
		std::unique_lock<std::mutex> guard(fMutex);
		return fChanged.wait_for(guard, timeout, [this] { return fOpen; });
	}

private:
	std::mutex fMutex;
	std::condition_variable fChanged;
	bool fOpen = false;
};

}

#endif
