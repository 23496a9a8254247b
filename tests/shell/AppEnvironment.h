// A running application for tests that need windows: one per test program, run on
// a thread of its own, which records quit requests instead of quitting.
#ifndef VORLANE_TESTS_SHELL_APP_ENVIRONMENT_H
#define VORLANE_TESTS_SHELL_APP_ENVIRONMENT_H

#include <Looper.h>
#include <Messenger.h>

#include "support/Eventually.h"
#include "support/RunningApplication.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace shelltest {

class TestApplication : public testsupport::ReadyApplication {
public:
	TestApplication() : ReadyApplication("application/x-vnd.vorlane-shell-test") {}

	// Counts the request and keeps running: the environment ends the application.
	bool QuitRequested() override
	{
		fQuitRequests++;
		return false;
	}

	int QuitRequests() const { return fQuitRequests; }

private:
	std::atomic<int> fQuitRequests = 0;
};


class AppEnvironment : public ::testing::Environment {
public:
	void SetUp() override
	{
		sRunning = std::make_unique<testsupport::RunningApplication<TestApplication>>();
	}

	void TearDown() override { sRunning.reset(); }

	static TestApplication* Application() { return sRunning->Get(); }

private:
	static inline std::unique_ptr<testsupport::RunningApplication<TestApplication>> sRunning;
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

using testsupport::Eventually;

}

#endif
