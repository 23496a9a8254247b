// BLocker: a counted owner under a mutex; waiters sleep on a condition variable.
#include <Locker.h>

#include <chrono>

namespace {

constexpr thread_id kNoOwner = -1;
// Waits longer than this (over a century) are taken as infinite, so that adding them
// to the clock cannot overflow.
constexpr bigtime_t kLongestFiniteWait = bigtime_t(1) << 52;

}


BLocker::BLocker()
	:
	fOwner(kNoOwner),
	fCount(0)
{
}


BLocker::BLocker(const char*)
	:
	BLocker()
{
}


BLocker::BLocker(bool)
	:
	BLocker()
{
}


BLocker::BLocker(const char*, bool)
	:
	BLocker()
{
}


BLocker::~BLocker() = default;


status_t
BLocker::InitCheck() const
{
	return B_OK;
}


bool
BLocker::Lock()
{
	return LockWithTimeout(B_INFINITE_TIMEOUT) == B_OK;
}


status_t
BLocker::LockWithTimeout(bigtime_t timeout)
{
	const thread_id self = find_thread(NULL);
	std::unique_lock<std::mutex> guard(fMutex);
	if (fOwner == self) {
		fCount++;
		return B_OK;
	}

	auto isFree = [this] { return fOwner == kNoOwner; };
	if (timeout > kLongestFiniteWait)
		fReleased.wait(guard, isFree);
	else if (!fReleased.wait_for(guard, std::chrono::microseconds(timeout > 0 ? timeout : 0), isFree))
		return B_TIMED_OUT;

	fOwner = self;
	fCount = 1;
	return B_OK;
}


void
BLocker::Unlock()
{
	std::unique_lock<std::mutex> guard(fMutex);
	// Only the holder may release; anyone else would break the holder's exclusion.
	if (fOwner != find_thread(NULL))
		return;
	if (--fCount > 0)
		return;
	fOwner = kNoOwner;
	guard.unlock();
	fReleased.notify_one();
}


thread_id
BLocker::LockingThread() const
{
	std::lock_guard<std::mutex> guard(fMutex);
	return fOwner;
}


bool
BLocker::IsLocked() const
{
	std::lock_guard<std::mutex> guard(fMutex);
	return fOwner == find_thread(NULL);
}


int32
BLocker::CountLocks() const
{
	std::lock_guard<std::mutex> guard(fMutex);
	return fCount;
}
