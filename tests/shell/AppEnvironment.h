// A running application for tests that need windows: one per test program, run on
// a thread of its own, which records quit requests instead of quitting.
#ifndef VORLANE_TESTS_SHELL_APP_ENVIRONMENT_H
#define VORLANE_TESTS_SHELL_APP_ENVIRONMENT_H

#include <Application.h>
#include <Looper.h>
#include <Messenger.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace shelltest {

class TestApplication : public BApplication {
public:
	TestApplication() : BApplication("application/x-vnd.vorlane-shell-test") {}

	void ReadyToRun() override
	{
		std::lock_guard<std::mutex> guard(fMutex);
		fReady = true;
		fChanged.notify_all();
	}

	// Counts the request and keeps running: the environment ends the application.
	bool QuitRequested() override
	{
		std::lock_guard<std::mutex> guard(fMutex);
		fQuitRequests++;
		fChanged.notify_all();
		return false;
	}

	void WaitUntilReady()
	{
		std::unique_lock<std::mutex> guard(fMutex);
		fChanged.wait(guard, [this] { return fReady; });
	}

	int QuitRequests()
	{
		std::lock_guard<std::mutex> guard(fMutex);
		return fQuitRequests;
	}

private:
	std::mutex fMutex;
	std::condition_variable fChanged;
	bool fReady = false;
	int fQuitRequests = 0;
};


class AppEnvironment : public ::testing::Environment {
public:
	void SetUp() override
	{
		std::mutex mutex;
		std::condition_variable created;
		// The application is built on the thread that runs it, which then holds
		// its lock.
		fThread = std::thread([&] {
			{
				std::lock_guard<std::mutex> guard(mutex);
				sApplication = new TestApplication;
				created.notify_all();
			}
			sApplication->Run();
			delete sApplication;
			sApplication = nullptr;
		});
		std::unique_lock<std::mutex> guard(mutex);
		created.wait(guard, [] { return sApplication != nullptr; });
		TestApplication* application = sApplication;
		guard.unlock();
		application->WaitUntilReady();
	}

	void TearDown() override
	{
		sApplication->Quit();
		fThread.join();
	}

	static TestApplication* Application() { return sApplication; }

private:
	static inline TestApplication* sApplication = nullptr;
	std::thread fThread;
};

inline const ::testing::Environment* const kAppEnvironment
	= ::testing::AddGlobalTestEnvironment(new AppEnvironment);


// Returns once the looper has handled everything sent to it before.
inline void
Sync(BLooper* looper)
{
	BMessage reply;
	ASSERT_EQ(B_OK, BMessenger(looper).SendMessage('sync', &reply));
}


// Polls a condition until it holds or a generous deadline passes; never a measure
// of time, only a bound on waiting for something that happens on other threads.
inline bool
Eventually(const std::function<bool()>& condition)
{
	const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
	while (!condition()) {
		if (std::chrono::steady_clock::now() > deadline)
			return false;
		std::this_thread::sleep_for(std::chrono::milliseconds(5));
	}
	return true;
}

}

#endif
