// The process's handlers and loopers by token. The locks and queues of loopers are
// held here as well, so that locking or posting to a looper that is gone fails instead
// of touching freed memory.
#ifndef VORLANE_APP_LOOPER_REGISTRY_H
#define VORLANE_APP_LOOPER_REGISTRY_H

#include <Message.h>
#include <MessageQueue.h>
#include <Messenger.h>
#include <OS.h>

#include "app/MessageDelivery.h"

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class BHandler;
class BLooper;

namespace vorlane {

// A looper's lock: re-entrant for its holder, and dead once its looper is gone.
class LooperLock {
public:
	// B_OK, B_TIMED_OUT, or B_BAD_VALUE when the looper is gone.
	status_t Acquire(bigtime_t timeout);
	// Gives up one level; the caller holds the lock.
	void Release();
	// Gives up every level that the calling thread holds.
	void ReleaseAll();
	// Makes every later or waiting Acquire fail.
	void Kill();

	bool IsHeldByCaller() const;
	thread_id Owner() const;
	int32 Count() const;

private:
	mutable std::mutex fMutex;
	std::condition_variable fReleased;
	thread_id fOwner = -1;
	int32 fCount = 0;
	bool fDead = false;
};

// A message target found by tokens.
struct LooperTarget {
	BLooper* looper = nullptr;
	// Null for the looper's preferred handler.
	BHandler* handler = nullptr;
	std::shared_ptr<LooperLock> lock;
	thread_id thread = -1;
};

class LooperRegistry {
public:
	static LooperRegistry& Default();

	int32 AddHandler(BHandler* handler);
	void RemoveHandler(int32 token);
	void SetHandlerLooper(int32 handlerToken, int32 looperToken);

	void AddLooper(BLooper* looper, int32 token, std::shared_ptr<LooperLock> lock,
		std::shared_ptr<BMessageQueue> queue);
	// From now on messengers to the looper are invalid, its lock fails for every thread
	// but the holder, and its queue refuses messages.
	void RemoveLooper(int32 token);
	void SetLooperThread(int32 token, thread_id thread);

	std::shared_ptr<LooperLock> LockOf(const BLooper* looper) const;
	BLooper* LooperForThread(thread_id thread) const;
	// The handler named by handlerToken when it belongs to the looper named by looperToken.
	BHandler* HandlerOf(int32 looperToken, int32 handlerToken) const;
	std::optional<LooperTarget> Find(int32 looperToken, int32 handlerToken, bool preferred) const;
	// B_BAD_PORT_ID when the looper is gone.
	status_t Post(int32 looperToken, std::unique_ptr<BMessage> message, bool atFront = false);

	// The window kit marks each window's looper here; the application asks these
	// before it quits and quits them when it ends.
	void MarkWindow(const BLooper* looper);
	// Windows in the order in which they were marked.
	std::vector<BLooper*> Windows() const;
	std::vector<BMessenger> WindowMessengers() const;

	// The application object marks its looper with its signature, so that any thread
	// can find it by signature; the mark goes with the looper.
	void MarkApplication(const BLooper* looper, const char* signature);
	void UnmarkApplication(const BLooper* looper);
	// A messenger to the application object and its signature, when there is one.
	std::optional<std::pair<BMessenger, std::string>> Application() const;

private:
	struct HandlerRecord {
		BHandler* handler;
		int32 looperToken;
	};
	struct LooperRecord {
		BLooper* looper;
		std::shared_ptr<LooperLock> lock;
		std::shared_ptr<BMessageQueue> queue;
		thread_id thread = -1;
		bool window = false;
		uint64 windowOrder = 0;
	};

	// The caller holds fMutex.
	std::vector<int32> WindowTokens() const;
	// A messenger to the looper itself, as its own handler.
	static BMessenger LooperMessenger(int32 token);

	mutable std::mutex fMutex;
	int32 fNextToken = 1;
	uint64 fNextWindowOrder = 1;
	// Every view is a handler: tens of thousands in a large form.
	std::unordered_map<int32, HandlerRecord> fHandlers;
	std::map<int32, LooperRecord> fLoopers;
	std::map<const BLooper*, int32> fLooperTokens;
	int32 fApplicationToken = B_NULL_TOKEN;
	std::string fApplicationSignature;
};

}

#endif
