// The state of a looper, shared by BLooper and BApplication.
#ifndef VORLANE_APP_LOOPER_DATA_H
#define VORLANE_APP_LOOPER_DATA_H

#include <List.h>
#include <Looper.h>
#include <Message.h>
#include <MessageQueue.h>

#include "app/LooperRegistry.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace vorlane {

// Asks a looper's loop to end; never reaches a handler.
const uint32 kQuitLooper = '_QIT';

// Tells Run the id of the thread that it started. Shared, so that the thread may still
// be signalling while Run returns.
class ThreadStart {
public:
	void Set(thread_id thread)
	{
		std::lock_guard<std::mutex> guard(fMutex);
		fThread = thread;
		fCondition.notify_all();
	}

	thread_id Wait()
	{
		std::unique_lock<std::mutex> guard(fMutex);
		fCondition.wait(guard, [this] { return fThread >= 0; });
		return fThread;
	}

private:
	std::mutex fMutex;
	std::condition_variable fCondition;
	thread_id fThread = -1;
};

// Lets Quit from another thread wait until the looper's thread has deleted the looper.
class ThreadEnd {
public:
	void Signal()
	{
		std::lock_guard<std::mutex> guard(fMutex);
		fEnded = true;
		fCondition.notify_all();
	}

	void Wait()
	{
		std::unique_lock<std::mutex> guard(fMutex);
		fCondition.wait(guard, [this] { return fEnded; });
	}

private:
	std::mutex fMutex;
	std::condition_variable fCondition;
	bool fEnded = false;
};

}

struct BLooper::Data {
	std::shared_ptr<vorlane::LooperLock> lock = std::make_shared<vorlane::LooperLock>();
	std::shared_ptr<BMessageQueue> queue = std::make_shared<BMessageQueue>();
	// In the order they joined, the looper first. One that leaves leaves a null
	// behind (BHandler::fLooperSlot finds its place), swept out once nulls are
	// half the list or an index is asked for.
	std::vector<BHandler*> handlers;
	size_t leftHandlers = 0;
	BHandler* preferred = nullptr;
	std::unique_ptr<BList> commonFilters;
	std::unique_ptr<BMessage> current;
	int32 priority = B_NORMAL_PRIORITY;
	int32 portCapacity = B_LOOPER_PORT_DEFAULT_CAPACITY;
	std::atomic<thread_id> thread{-1};
	// Run has been called.
	bool started = false;
	// The loop is handling messages.
	std::atomic<bool> running{false};
	bool terminating = false;
	std::shared_ptr<vorlane::ThreadEnd> threadEnd;

	void AddHandler(BHandler* handler);
	void RemoveHandler(BHandler* handler);
	// Drops the nulls and renumbers the places.
	void SweepHandlers();
};

#endif
