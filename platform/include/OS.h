// Threads, time and the debugger, as the kernel kit offers them.
#ifndef _OS_H
#define _OS_H

#include <SupportDefs.h>

typedef int32 thread_id;
typedef int32 team_id;
typedef int32 sem_id;
typedef int32 port_id;

#define B_OS_NAME_LENGTH 32
#define B_INFINITE_TIMEOUT (9223372036854775807LL)

enum {
	B_LOW_PRIORITY = 5,
	B_NORMAL_PRIORITY = 10,
	B_DISPLAY_PRIORITY = 15,
	B_URGENT_DISPLAY_PRIORITY = 20,
	B_REAL_TIME_DISPLAY_PRIORITY = 100,
	B_URGENT_PRIORITY = 110,
	B_REAL_TIME_PRIORITY = 120
};

enum {
	B_CURRENT_WORKSPACE = 0,
	B_ALL_WORKSPACES = 0xffffffff
};

// Microseconds since an arbitrary start, monotonic.
bigtime_t system_time();
// Sleeps the calling thread for the given microseconds.
status_t snooze(bigtime_t microseconds);
// The calling thread (name NULL); other names are not looked up.
thread_id find_thread(const char* name);
// Prints the message to standard error and aborts the process.
[[noreturn]] void debugger(const char* message);

#endif
