// Time, sleeping, thread ids and the debugger over the C library.
#include <OS.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <unistd.h>

bigtime_t
system_time()
{
	using namespace std::chrono;
	return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}


status_t
snooze(bigtime_t microseconds)
{
	if (microseconds > 0)
		std::this_thread::sleep_for(std::chrono::microseconds(microseconds));
	return B_OK;
}


thread_id
find_thread(const char* name)
{
	if (name != NULL)
		return B_NAME_NOT_FOUND;
	// The kernel's thread id is unique among live threads of every process, like the
	// platform's; asking once per thread keeps the lock paths free of system calls.
	thread_local const thread_id current = gettid();
	return current;
}


void
debugger(const char* message)
{
	fprintf(stderr, "debugger: %s\n", message != NULL ? message : "");
	fflush(stderr);
	abort();
}
