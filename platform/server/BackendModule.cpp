// The SDL backend is a module of its own (SdlBackend.cpp), loaded only by a
// process that shows windows on a desktop: tests, batch tools and headless runs
// start without SDL and the many libraries it brings.
#include "server/Backend.h"

#include <dlfcn.h>

#include <cstdio>
#include <string>

namespace vorlane::server {

namespace {

// Beside the library, in the build tree and once installed.
constexpr char kModule[] = "vorlane/sdl-backend.so";

}

std::unique_ptr<Backend> MakeSdlBackend()
{
	Dl_info library;
	if (dladdr(reinterpret_cast<void*>(&MakeSdlBackend), &library) == 0
		|| library.dli_fname == NULL)
		return nullptr;
	std::string path = library.dli_fname;
	path.erase(path.rfind('/') + 1);
	path += kModule;
	// Kept for the rest of the process, as the backend is.
	void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
	if (module == NULL) {
		fprintf(stderr, "vorlane: no desktop display: %s\n", dlerror());
		return nullptr;
	}
	auto make = reinterpret_cast<Backend* (*)()>(dlsym(module, "vorlane_make_sdl_backend"));
	if (make == NULL) {
		fprintf(stderr, "vorlane: no desktop display: %s\n", dlerror());
		return nullptr;
	}
	return std::unique_ptr<Backend>(make());
}

}
