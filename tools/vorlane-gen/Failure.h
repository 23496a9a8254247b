// How vorlane-gen reports what went wrong: one line on standard error.
#ifndef VORLANE_GEN_FAILURE_H
#define VORLANE_GEN_FAILURE_H

#include <cstdio>
#include <string>

// Writes "vorlane-gen: <message>" and returns the exit status for it, 1.
inline int
Fail(const std::string& message)
{
	fprintf(stderr, "vorlane-gen: %s\n", message.c_str());
	return 1;
}

#endif
