// Holds a lock for the lifetime of a scope.
#ifndef _AUTOLOCK_H
#define _AUTOLOCK_H

#include <Locker.h>
#include <Looper.h>

// Takes the lock on construction and gives it back on destruction, or earlier through Unlock.
// Pointers must not be NULL. Check IsLocked() before touching guarded data, since Lock() may fail.
class BAutolock {
public:
	BAutolock(BLocker* locker) : fLocker(locker), fLooper(NULL) { fIsLocked = fLocker->Lock(); }
	BAutolock(BLocker& locker) : fLocker(&locker), fLooper(NULL) { fIsLocked = fLocker->Lock(); }
	BAutolock(BLooper* looper) : fLocker(NULL), fLooper(looper) { fIsLocked = fLooper->Lock(); }
	~BAutolock() { Unlock(); }

	bool IsLocked() const { return fIsLocked; }
	void Unlock()
	{
		if (!fIsLocked)
			return;
		// Cleared first, so that the destructor does not unlock a second time.
		fIsLocked = false;
		if (fLooper != NULL)
			fLooper->Unlock();
		else
			fLocker->Unlock();
	}

private:
	BAutolock(const BAutolock&) = delete;
	BAutolock& operator=(const BAutolock&) = delete;

	BLocker* fLocker;
	BLooper* fLooper;
	bool fIsLocked;
};

#endif
