/*
 * Checks that BLocker belongs to a thread, which may take it several times, and that BAutolock
 * gives it back when its scope ends. The threaded tests order their steps with promises and joins
 * instead of sleeps.
 */
#include <Autolock.h>
#include <Locker.h>

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>
#include <vector>

TEST(LockerTest, HolderTakesTheLockAgainAndCountsEachTime)
{
	BLocker locker("nested");
	ASSERT_TRUE(locker.Lock());
	ASSERT_TRUE(locker.Lock());
	// A timeout of zero tries without waiting. The holder succeeds at once and only adds a third
	// level, so three calls to Unlock are needed below.
	ASSERT_EQ(locker.LockWithTimeout(0), B_OK);
	EXPECT_EQ(locker.CountLocks(), 3);
	EXPECT_TRUE(locker.IsLocked());
	EXPECT_EQ(locker.LockingThread(), find_thread(NULL));

	locker.Unlock();
	locker.Unlock();
	EXPECT_TRUE(locker.IsLocked());
	locker.Unlock();
	EXPECT_FALSE(locker.IsLocked());
	EXPECT_EQ(locker.CountLocks(), 0);
	EXPECT_LT(locker.LockingThread(), 0);
}


TEST(LockerTest, OtherThreadsTimeOutAndCannotReleaseTheHoldersLock)
{
	BLocker locker;
	ASSERT_TRUE(locker.Lock());
	// IsLocked answers for the calling thread, so it is false here although the lock is held.
	// Unlock from a thread that is not the holder changes nothing, as the count of 1 afterwards
	// shows.
	std::thread([&locker] {
		EXPECT_FALSE(locker.IsLocked());
		EXPECT_EQ(locker.LockWithTimeout(0), B_TIMED_OUT);
		EXPECT_EQ(locker.LockWithTimeout(1000), B_TIMED_OUT);
		locker.Unlock();
	}).join();
	EXPECT_TRUE(locker.IsLocked());
	EXPECT_EQ(locker.CountLocks(), 1);

	locker.Unlock();
	std::thread([&locker] {
		EXPECT_EQ(locker.LockWithTimeout(0), B_OK);
		locker.Unlock();
	}).join();
}


TEST(LockerTest, WaitersGetTheLockOnlyAfterItsRelease)
{
	BLocker locker;
	ASSERT_TRUE(locker.Lock());
	std::atomic<bool> released(false);
	std::atomic<int> holders(0);

	auto wait = [&](bool timed, std::promise<void>& started) {
		// Signalled before locking, because the main thread waits for both promises before it
		// releases the lock. Signalling afterwards would leave all three threads waiting for each
		// other.
		started.set_value();
		const bool locked = timed ? locker.LockWithTimeout(60000000) == B_OK : locker.Lock();
		ASSERT_TRUE(locked);
		EXPECT_TRUE(released.load());
		EXPECT_EQ(++holders, 1);
		EXPECT_EQ(locker.LockingThread(), find_thread(NULL));
		--holders;
		locker.Unlock();
	};
	std::promise<void> plainStarted, timedStarted;
	std::thread plain(wait, false, std::ref(plainStarted));
	std::thread timed(wait, true, std::ref(timedStarted));
	plainStarted.get_future().wait();
	timedStarted.get_future().wait();

	// Set before Unlock, so that a waiter holding the lock must read true. In the other order it
	// could get in while the flag was still false.
	released = true;
	locker.Unlock();
	plain.join();
	timed.join();
	EXPECT_EQ(locker.CountLocks(), 0);
}


TEST(LockerTest, ExcludesThreadsThatNestTheirLocks)
{
	BLocker locker;
	int counter = 0;
	constexpr int kThreads = 4;
	constexpr int kRounds = 20000;
	std::vector<std::thread> threads;
	for (int t = 0; t < kThreads; t++) {
		threads.emplace_back([&] {
			for (int i = 0; i < kRounds; i++) {
				locker.Lock();
				locker.Lock();
				// Reading and writing in separate steps lets two threads inside at once lose an
				// increment, so the total would fall short of 80000. The inner Unlock must not let
				// another thread in.
				const int value = counter;
				counter = value + 1;
				locker.Unlock();
				locker.Unlock();
			}
		});
	}
	for (std::thread& thread : threads)
		thread.join();
	EXPECT_EQ(counter, kThreads * kRounds);
}


TEST(LockerTest, AutolockHoldsForItsScope)
{
	BLocker locker;
	{
		BAutolock autolock(locker);
		EXPECT_TRUE(autolock.IsLocked());
		EXPECT_TRUE(locker.IsLocked());
		BAutolock nested(&locker);
		EXPECT_EQ(locker.CountLocks(), 2);
	}
	EXPECT_FALSE(locker.IsLocked());
	EXPECT_EQ(locker.CountLocks(), 0);
}
