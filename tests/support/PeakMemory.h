// The most memory a process has held at once, for tests that bound what an input
// may cost. A figure of the process so far: a test compares it before and after.
#ifndef VORLANE_TESTS_SUPPORT_PEAK_MEMORY_H
#define VORLANE_TESTS_SUPPORT_PEAK_MEMORY_H

#include <SupportDefs.h>

#include <sys/resource.h>

namespace testsupport {

// The peak resident set of this process, in bytes.
inline int64 PeakResidentBytes()
{
	rusage usage;
	getrusage(RUSAGE_SELF, &usage);
	return int64(usage.ru_maxrss) * 1024;
}

}

#endif
