// An application for tests, built and run on a thread of its own while the test's
// thread works, as the designer runs it.
#ifndef VORLANE_TESTS_SUPPORT_RUNNING_APPLICATION_H
#define VORLANE_TESTS_SUPPORT_RUNNING_APPLICATION_H

#include <Application.h>

#include "support/Gate.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace testsupport {

// An application that says when it has begun to run its message loop.
class ReadyApplication : public BApplication {
public:
	explicit ReadyApplication(const char* signature) : BApplication(signature) {}

	void ReadyToRun() override { fReady.Open(); }

	void WaitUntilReady() { fReady.Wait(); }

private:
	Gate fReady;
};


// Builds an Application (a ReadyApplication) from the arguments on a thread of its
// own, as a looper is locked by the thread that builds it until it runs, and
// returns once it is ready. The application is deleted on that thread when its
// loop ends; the destructor ends it with Quit() unless WaitUntilEnded() has
// already seen it end another way.
template<typename Application = ReadyApplication>
class RunningApplication {
public:
	template<typename... Args>
	explicit RunningApplication(const Args&... args)
	{
		std::mutex mutex;
		std::condition_variable created;
		fThread = std::thread([&] {
			Application* application = new Application(args...);
			{
				std::lock_guard<std::mutex> guard(mutex);
				fApplication = application;
				created.notify_all();
			}
			application->Run();
			delete application;
		});
		std::unique_lock<std::mutex> guard(mutex);
		created.wait(guard, [this] { return fApplication != nullptr; });
		guard.unlock();
		fApplication->WaitUntilReady();
	}

	~RunningApplication()
	{
		if (fThread.joinable()) {
			fApplication->Quit();
			fThread.join();
		}
	}

	RunningApplication(const RunningApplication&) = delete;
	RunningApplication& operator=(const RunningApplication&) = delete;

	// Valid until the application ends.
	Application* Get() const { return fApplication; }

	// Waits for an application that has been asked to quit to end.
	void WaitUntilEnded() { fThread.join(); }

private:
	Application* fApplication = nullptr;
	std::thread fThread;
};

}

#endif
