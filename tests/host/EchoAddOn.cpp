// A module that says on standard error that it was loaded, once per load.
#include <cstdio>

namespace {

const bool sAnnounced = [] {
	fputs("echo add-on loaded\n", stderr);
	return true;
}();

}
