/*
 * Maps int32 tokens to the process's handlers and loopers, so that code holding a token gets a
 * live record or nothing. The maps sit behind one mutex that is not recursive. AddLooper has to
 * come before SetLooperThread, MarkWindow and MarkApplication, which do nothing for a looper they
 * don't find. Locks and queues are shared with the looper: a thread that copied one out can go on
 * using it after RemoveLooper, and then gets an error. LooperLock itself is a counted lock on a
 * mutex and a condition.
 */
#include "app/LooperRegistry.h"

#include <Looper.h>

#include <algorithm>
#include <chrono>

namespace vorlane {

// Waits at most timeout microseconds for the lock. A negative timeout counts as 0, so it makes one
// attempt and returns B_TIMED_OUT when another thread holds the lock.
status_t LooperLock::Acquire(bigtime_t timeout)
{
	const thread_id caller = find_thread(NULL);
	std::unique_lock<std::mutex> guard(fMutex);
	if (fDead)
		return B_BAD_VALUE;
	// The holder only raises the count: after two Acquires it is 2, and other threads wait until
	// two Releases have brought it back to 0.
	if (fCount > 0 && fOwner == caller) {
		fCount++;
		return B_OK;
	}
	auto free = [this] { return fDead || fCount == 0; };
	if (timeout == B_INFINITE_TIMEOUT)
		fReleased.wait(guard, free);
	else if (!fReleased.wait_for(guard, std::chrono::microseconds(std::max<bigtime_t>(timeout, 0)), free))
		return B_TIMED_OUT;
	// Kill ends the wait as well, so waking up does not by itself mean that the lock is free.
	if (fDead)
		return B_BAD_VALUE;
	fOwner = caller;
	fCount = 1;
	return B_OK;
}

void LooperLock::Release()
{
	std::lock_guard<std::mutex> guard(fMutex);
	if (fCount == 0 || fOwner != find_thread(NULL))
		return;
	// One waiter is enough to wake, since a single thread can take the lock.
	if (--fCount == 0) {
		fOwner = -1;
		fReleased.notify_one();
	}
}

void LooperLock::ReleaseAll()
{
	std::lock_guard<std::mutex> guard(fMutex);
	if (fCount == 0 || fOwner != find_thread(NULL))
		return;
	fCount = 0;
	fOwner = -1;
	fReleased.notify_one();
}

// Wakes every waiter, as each has to return its own error. The owner and count stay as they are,
// so a thread that holds the lock can still release it.
void LooperLock::Kill()
{
	std::lock_guard<std::mutex> guard(fMutex);
	fDead = true;
	fReleased.notify_all();
}

bool LooperLock::IsHeldByCaller() const
{
	std::lock_guard<std::mutex> guard(fMutex);
	return fCount > 0 && fOwner == find_thread(NULL);
}

// A snapshot: unless the caller holds the lock itself, the answer may be out of date on return.
thread_id LooperLock::Owner() const
{
	std::lock_guard<std::mutex> guard(fMutex);
	return fCount > 0 ? fOwner : -1;
}

int32 LooperLock::Count() const
{
	std::lock_guard<std::mutex> guard(fMutex);
	return fCount;
}

LooperRegistry& LooperRegistry::Default()
{
	// Never destroyed: detached looper and timer threads may still use it while the
	// process exits.
	static LooperRegistry* registry = new LooperRegistry;
	return *registry;
}

int32 LooperRegistry::AddHandler(BHandler* handler)
{
	std::lock_guard<std::mutex> guard(fMutex);
	// Tokens count up from 1, and RemoveHandler does not give them back for reuse.
	const int32 token = fNextToken++;
	// With B_NULL_TOKEN the handler belongs to no looper until SetHandlerLooper names one.
	fHandlers[token] = HandlerRecord{handler, B_NULL_TOKEN};
	return token;
}

void LooperRegistry::RemoveHandler(int32 token)
{
	std::lock_guard<std::mutex> guard(fMutex);
	fHandlers.erase(token);
}

void LooperRegistry::SetHandlerLooper(int32 handlerToken, int32 looperToken)
{
	std::lock_guard<std::mutex> guard(fMutex);
	auto found = fHandlers.find(handlerToken);
	if (found != fHandlers.end())
		found->second.looperToken = looperToken;
}

void LooperRegistry::AddLooper(BLooper* looper, int32 token, std::shared_ptr<LooperLock> lock,
	std::shared_ptr<BMessageQueue> queue)
{
	std::lock_guard<std::mutex> guard(fMutex);
	LooperRecord record;
	record.looper = looper;
	record.lock = std::move(lock);
	record.queue = std::move(queue);
	fLoopers[token] = std::move(record);
	fLooperTokens[looper] = token;
}

// Takes the record out under the mutex and shuts the lock and queue down after it. A second call
// for the same token finds nothing and returns.
void LooperRegistry::RemoveLooper(int32 token)
{
	std::shared_ptr<LooperLock> lock;
	std::shared_ptr<BMessageQueue> queue;
	{
		std::lock_guard<std::mutex> guard(fMutex);
		auto found = fLoopers.find(token);
		if (found == fLoopers.end())
			return;
		lock = std::move(found->second.lock);
		queue = std::move(found->second.queue);
		// Has to come before fLoopers.erase, which destroys the record that found refers to.
		fLooperTokens.erase(found->second.looper);
		fLoopers.erase(found);
		if (fApplicationToken == token)
			fApplicationToken = B_NULL_TOKEN;
	}
	lock->Kill();
	// Outside the registry's mutex: deleting waiting messages answers their senders.
	queue->Close();
}

void LooperRegistry::SetLooperThread(int32 token, thread_id thread)
{
	std::lock_guard<std::mutex> guard(fMutex);
	auto found = fLoopers.find(token);
	if (found != fLoopers.end())
		found->second.thread = thread;
}

// The pointer serves only as a key and is not followed, so a looper that has been removed gives
// null.
std::shared_ptr<LooperLock> LooperRegistry::LockOf(const BLooper* looper) const
{
	std::lock_guard<std::mutex> guard(fMutex);
	auto token = fLooperTokens.find(looper);
	if (token == fLooperTokens.end())
		return nullptr;
	return fLoopers.at(token->second).lock;
}

BLooper* LooperRegistry::LooperForThread(thread_id thread) const
{
	std::lock_guard<std::mutex> guard(fMutex);
	for (const auto& [token, record] : fLoopers) {
		if (record.thread == thread)
			return record.looper;
	}
	return nullptr;
}

BHandler* LooperRegistry::HandlerOf(int32 looperToken, int32 handlerToken) const
{
	std::lock_guard<std::mutex> guard(fMutex);
	auto found = fHandlers.find(handlerToken);
	if (found == fHandlers.end() || found->second.looperToken != looperToken)
		return nullptr;
	return found->second.handler;
}

std::optional<LooperTarget> LooperRegistry::Find(int32 looperToken, int32 handlerToken,
	bool preferred) const
{
	std::lock_guard<std::mutex> guard(fMutex);
	auto looper = fLoopers.find(looperToken);
	if (looper == fLoopers.end())
		return std::nullopt;
	LooperTarget target;
	target.looper = looper->second.looper;
	target.lock = looper->second.lock;
	target.thread = looper->second.thread;
	if (!preferred) {
		auto handler = fHandlers.find(handlerToken);
		// A handler that has moved to another looper is not found under its former one.
		if (handler == fHandlers.end() || handler->second.looperToken != looperToken)
			return std::nullopt;
		target.handler = handler->second.handler;
	}
	return target;
}

// Copies the queue's pointer under the mutex and posts without it, so the queue outlives a
// RemoveLooper that runs in between.
status_t LooperRegistry::Post(int32 looperToken, std::unique_ptr<BMessage> message, bool atFront)
{
	std::shared_ptr<BMessageQueue> queue;
	{
		std::lock_guard<std::mutex> guard(fMutex);
		auto found = fLoopers.find(looperToken);
		if (found != fLoopers.end())
			queue = found->second.queue;
	}
	if (queue == nullptr)
		return B_BAD_PORT_ID;
	return queue->Post(std::move(message), atFront);
}

void LooperRegistry::MarkWindow(const BLooper* looper)
{
	std::lock_guard<std::mutex> guard(fMutex);
	auto token = fLooperTokens.find(looper);
	if (token == fLooperTokens.end())
		return;
	LooperRecord& record = fLoopers.at(token->second);
	// Marking a window again keeps its first place in the order.
	if (!record.window) {
		record.window = true;
		record.windowOrder = fNextWindowOrder++;
	}
}

BMessenger LooperRegistry::LooperMessenger(int32 token)
{
	// A looper is its own handler, under its own token.
	BMessenger messenger;
	messenger._SetTo(vorlane::CurrentTeam(), token, token, false);
	return messenger;
}

std::vector<int32> LooperRegistry::WindowTokens() const
{
	std::vector<std::pair<uint64, int32>> windows;
	for (const auto& [token, record] : fLoopers) {
		if (record.window)
			windows.emplace_back(record.windowOrder, token);
	}
	// The map yields tokens in numeric order; the pairs sort by windowOrder first. If token 5 was
	// marked before token 3, the result is 5, 3.
	std::sort(windows.begin(), windows.end());
	std::vector<int32> tokens;
	for (const auto& window : windows)
		tokens.push_back(window.second);
	return tokens;
}

std::vector<BLooper*> LooperRegistry::Windows() const
{
	// Held across both steps, so that each token is still in fLoopers when at() looks it up.
	// WindowTokens must not lock fMutex itself.
	std::lock_guard<std::mutex> guard(fMutex);
	std::vector<BLooper*> windows;
	for (int32 token : WindowTokens())
		windows.push_back(fLoopers.at(token).looper);
	return windows;
}

std::vector<BMessenger> LooperRegistry::WindowMessengers() const
{
	std::lock_guard<std::mutex> guard(fMutex);
	std::vector<BMessenger> messengers;
	for (int32 token : WindowTokens())
		messengers.push_back(LooperMessenger(token));
	return messengers;
}

void LooperRegistry::MarkApplication(const BLooper* looper, const char* signature)
{
	std::lock_guard<std::mutex> guard(fMutex);
	auto token = fLooperTokens.find(looper);
	if (token == fLooperTokens.end())
		return;
	fApplicationToken = token->second;
	fApplicationSignature = signature;
}

void LooperRegistry::UnmarkApplication(const BLooper* looper)
{
	std::lock_guard<std::mutex> guard(fMutex);
	auto token = fLooperTokens.find(looper);
	// Another looper may have been marked since; its mark stays. The signature is left behind, but
	// Application tests the token first.
	if (token != fLooperTokens.end() && token->second == fApplicationToken)
		fApplicationToken = B_NULL_TOKEN;
}

std::optional<std::pair<BMessenger, std::string>> LooperRegistry::Application() const
{
	std::lock_guard<std::mutex> guard(fMutex);
	if (fApplicationToken == B_NULL_TOKEN)
		return std::nullopt;
	return std::make_pair(LooperMessenger(fApplicationToken), fApplicationSignature);
}

}
