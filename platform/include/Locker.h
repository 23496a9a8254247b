// A lock that its holding thread may take again, and that any thread may wait for.
#ifndef _LOCKER_H
#define _LOCKER_H

#include <OS.h>

#include <condition_variable>
#include <mutex>

class BLocker {
public:
	BLocker();
	BLocker(const char* name);
	BLocker(bool benaphoreStyle);
	BLocker(const char* name, bool benaphoreStyle);
	virtual ~BLocker();

	status_t InitCheck() const;

	bool Lock();
	// B_TIMED_OUT when the lock stays held by another thread for timeout microseconds.
	status_t LockWithTimeout(bigtime_t timeout);
	// Ignored when the calling thread does not hold the lock.
	void Unlock();

	// The holder, or a negative value when the lock is free.
	thread_id LockingThread() const;
	// Whether the calling thread holds the lock.
	bool IsLocked() const;
	int32 CountLocks() const;

private:
	BLocker(const BLocker&) = delete;
	BLocker& operator=(const BLocker&) = delete;

	mutable std::mutex fMutex;
	std::condition_variable fReleased;
	thread_id fOwner;
	int32 fCount;
};

#endif
