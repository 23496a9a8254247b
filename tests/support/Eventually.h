// Waiting for something that happens on other threads, without a clock to beat.
#ifndef VORLANE_TESTS_SUPPORT_EVENTUALLY_H
#define VORLANE_TESTS_SUPPORT_EVENTUALLY_H

#include <chrono>
#include <functional>
#include <thread>

namespace testsupport {

// Polls a condition until it holds or a generous deadline passes; never a measure
// of time, only a bound on waiting for something that happens on other threads.
inline bool
Eventually(const std::function<bool()>& condition)
{
	const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
	while (!condition()) {
		if (std::chrono::steady_clock::now() > deadline)
			return false;
		std::this_thread::sleep_for(std::chrono::milliseconds(5));
	}
	return true;
}

}

#endif
