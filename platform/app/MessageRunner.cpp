/*
 * Sends copies of a message to a target at regular intervals, a set number of times or without
 * limit. A BMessageRunner checks its arguments in Start and then keeps only a token; the message
 * and its schedule live in a map inside RunnerService, whose thread picks the entry due soonest,
 * sends it and moves its time on. Calls made through the token take the same mutex as the sending.
 * An entry goes away when its count runs out, and from then on its token finds nothing.
 */
#include <MessageRunner.h>

#include <Application.h>

#include "app/MessageDelivery.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <pthread.h>
#include <thread>

namespace {

// One thread sends the messages of every runner. It sends while holding its mutex, so
// that a runner removed under that mutex can have nothing left in flight.
class RunnerService {
public:
	static RunnerService& Default()
	{
		// Never destroyed: its detached thread may still run while the process exits.
		static RunnerService* service = new RunnerService;
		return *service;
	}

	int32 Add(const BMessenger& target, const BMessage& message, bigtime_t interval,
		int32 count, const BMessenger& replyTo)
	{
		std::lock_guard<std::mutex> guard(fMutex);
		// The first runner starts the thread, which blocks on fMutex until this call has filled in
		// the new entry.
		if (!fStarted) {
			std::thread([this] { Loop(); }).detach();
			fStarted = true;
		}
		const int32 token = fNextToken++;
		Runner& runner = fRunners[token];
		runner.target = target;
		runner.message = std::make_unique<BMessage>(message);
		runner.replyTo = replyTo;
		runner.interval = interval;
		runner.count = count;
		runner.next = system_time() + interval;
		fChanged.notify_all();
		return token;
	}

	void Remove(int32 token)
	{
		std::lock_guard<std::mutex> guard(fMutex);
		// Erases nothing when the count had already run out and Loop dropped the entry.
		fRunners.erase(token);
		fChanged.notify_all();
	}

	status_t SetInterval(int32 token, bigtime_t interval)
	{
		std::lock_guard<std::mutex> guard(fMutex);
		auto found = fRunners.find(token);
		if (found == fRunners.end())
			return B_BAD_VALUE;
		found->second.interval = interval;
		// The wait starts again from now, however much of the old interval had passed.
		found->second.next = system_time() + interval;
		fChanged.notify_all();
		return B_OK;
	}

	status_t SetCount(int32 token, int32 count)
	{
		std::lock_guard<std::mutex> guard(fMutex);
		auto found = fRunners.find(token);
		if (found == fRunners.end())
			return B_BAD_VALUE;
		// Replaces the number still to send. Due times do not change, so the thread need not be
		// woken.
		found->second.count = count;
		return B_OK;
	}

	status_t GetInfo(int32 token, bigtime_t* interval, int32* count) const
	{
		std::lock_guard<std::mutex> guard(fMutex);
		auto found = fRunners.find(token);
		if (found == fRunners.end())
			return B_BAD_VALUE;
		if (interval != NULL)
			*interval = found->second.interval;
		if (count != NULL)
			*count = found->second.count;
		return B_OK;
	}

private:
	struct Runner {
		BMessenger target;
		std::unique_ptr<BMessage> message;
		BMessenger replyTo;
		bigtime_t interval = 0;
		// Messages still to send; negative for no limit.
		int32 count = -1;
		bigtime_t next = 0;
	};

	void Loop()
	{
		pthread_setname_np(pthread_self(), "message runner");
		std::unique_lock<std::mutex> guard(fMutex);
		for (;;) {
			if (fRunners.empty()) {
				fChanged.wait(guard);
				continue;
			}
			auto due = std::min_element(fRunners.begin(), fRunners.end(),
				[](const auto& a, const auto& b) { return a.second.next < b.second.next; });
			const bigtime_t now = system_time();
			if (due->second.next > now) {
				// The mutex is free during the wait, so the runner may be gone or another one due
				// sooner afterwards; whatever ended the wait, the search starts over.
				fChanged.wait_for(guard, std::chrono::microseconds(due->second.next - now));
				continue;
			}
			Runner& runner = due->second;
			vorlane::SendCopy(runner.target, *runner.message, runner.replyTo);
			// Zero never gets here, since Start and SetCount refuse it; a negative count skips the
			// decrement and never runs out.
			if (runner.count > 0 && --runner.count == 0) {
				fRunners.erase(due);
				continue;
			}
			// Stepping from the due time rather than from now keeps small delays from adding up.
			// When the following time has passed as well, the missed sends are dropped: with next
			// 1000, interval 100 and now 1350, 1100 is too late and becomes 1450.
			runner.next += runner.interval;
			if (runner.next <= now)
				runner.next = now + runner.interval;
		}
	}

	mutable std::mutex fMutex;
	std::condition_variable fChanged;
	std::map<int32, Runner> fRunners;
	int32 fNextToken = 1;
	bool fStarted = false;
};

}

BMessageRunner::BMessageRunner(BMessenger target, const BMessage* message, bigtime_t interval,
	int32 count)
	:
	fToken(-1),
	fStatus(B_NO_INIT)
{
	Start(target, message, interval, count, be_app_messenger);
}

BMessageRunner::BMessageRunner(BMessenger target, const BMessage* message, bigtime_t interval,
	int32 count, BMessenger replyTo)
	:
	fToken(-1),
	fStatus(B_NO_INIT)
{
	Start(target, message, interval, count, replyTo);
}

BMessageRunner::~BMessageRunner()
{
	// Tokens start at 1, so -1 means that Start refused the arguments and there is nothing to
	// remove.
	if (fToken >= 0)
		RunnerService::Default().Remove(fToken);
}

status_t BMessageRunner::InitCheck() const
{
	return fStatus;
}

status_t BMessageRunner::SetInterval(bigtime_t interval)
{
	if (fStatus != B_OK || interval <= 0)
		return B_BAD_VALUE;
	return RunnerService::Default().SetInterval(fToken, interval);
}

status_t BMessageRunner::SetCount(int32 count)
{
	if (fStatus != B_OK || count == 0)
		return B_BAD_VALUE;
	return RunnerService::Default().SetCount(fToken, count);
}

status_t BMessageRunner::GetInfo(bigtime_t* interval, int32* count) const
{
	if (fStatus != B_OK)
		return B_BAD_VALUE;
	return RunnerService::Default().GetInfo(fToken, interval, count);
}

void BMessageRunner::Start(BMessenger target, const BMessage* message, bigtime_t interval,
	int32 count, BMessenger replyTo)
{
	// The target's validity is tested only here; if it goes away later, the runner keeps its
	// schedule.
	if (message == NULL || interval <= 0 || count == 0 || !target.IsValid()) {
		fStatus = B_BAD_VALUE;
		return;
	}
	fToken = RunnerService::Default().Add(target, *message, interval, count, replyTo);
	fStatus = B_OK;
}
