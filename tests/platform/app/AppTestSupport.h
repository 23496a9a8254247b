// Helpers for the app kit's tests: an event log that threads can wait on, a round
// trip through a looper's queue, and ownership of running loopers.
#ifndef VORLANE_TESTS_APP_TEST_SUPPORT_H
#define VORLANE_TESTS_APP_TEST_SUPPORT_H

#include <AppDefs.h>
#include <Looper.h>
#include <Message.h>
#include <Messenger.h>

#include "support/Gate.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace apptest {

// What happened, in order, recorded from any thread.
class EventLog {
public:
	void Add(const std::string& event)
	{
		std::lock_guard<std::mutex> guard(fMutex);
		fEvents.push_back(event);
		fChanged.notify_all();
	}

	std::vector<std::string> Events() const
	{
		std::lock_guard<std::mutex> guard(fMutex);
		return fEvents;
	}

	size_t Count() const
	{
		std::lock_guard<std::mutex> guard(fMutex);
		return fEvents.size();
	}

	void WaitFor(size_t count)
	{
		std::unique_lock<std::mutex> guard(fMutex);
		fChanged.wait(guard, [&] { return fEvents.size() >= count; });
	}

private:
	mutable std::mutex fMutex;
	std::condition_variable fChanged;
	std::vector<std::string> fEvents;
};

using testsupport::Gate;

// A code that no test handler knows: the looper answers it with
// B_MESSAGE_NOT_UNDERSTOOD once it has handled everything sent before.
const uint32 kSync = 'sync';

inline void Sync(const BMessenger& target)
{
	BMessage reply;
	ASSERT_EQ(B_OK, target.SendMessage(kSync, &reply));
	ASSERT_EQ(uint32(B_MESSAGE_NOT_UNDERSTOOD), reply.what);
}

inline void Sync(BLooper* looper)
{
	Sync(BMessenger(looper));
}

// Quits a looper that is still there when the test ends.
struct QuitLooper {
	void operator()(BLooper* looper) const
	{
		if (looper->Lock())
			looper->Quit();
	}
};

template<typename T>
using RunningLooper = std::unique_ptr<T, QuitLooper>;

template<typename T, typename... Args>
RunningLooper<T> StartLooper(Args&&... args)
{
	T* looper = new T(std::forward<Args>(args)...);
	looper->Run();
	return RunningLooper<T>(looper);
}

}

#endif
