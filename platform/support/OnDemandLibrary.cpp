#include "support/OnDemandLibrary.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace vorlane {

void* OnDemandLibrary::Function(const char* name)
{
	std::call_once(fOpened, [this] {
		// Local: the library's names must not stand in for those libVorlane
		// defines for it.
		fHandle = dlopen(fSoname, RTLD_NOW | RTLD_LOCAL);
		if (fHandle == nullptr) {
			fprintf(stderr, "libVorlane: cannot open %s: %s\n", fSoname, dlerror());
			abort();
		}
	});
	void* function = dlsym(fHandle, name);
	if (function == nullptr) {
		fprintf(stderr, "libVorlane: %s has no %s\n", fSoname, name);
		abort();
	}
	return function;
}

}
