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

// A module that is missing or broken is a fault of the installation, said even
// when another display starts instead.
std::unique_ptr<Backend> ModuleFault(std::string* whyNot)
{
	const char* error = dlerror();
	*whyNot = error != NULL ? error : kModule;
	fprintf(stderr, "vorlane: no desktop display: %s\n", whyNot->c_str());
	return nullptr;
}

}

std::unique_ptr<Backend> MakeSdlBackend(std::string* whyNot)
{
	Dl_info library;
	if (dladdr(reinterpret_cast<void*>(&MakeSdlBackend), &library) == 0
		|| library.dli_fname == NULL) {
		*whyNot = "the library does not know where it is";
		return nullptr;
	}
	std::string path = library.dli_fname;
	path.erase(path.rfind('/') + 1);
	path += kModule;
	// Kept for the rest of the process, as the backend is.
	void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
	if (module == NULL)
		return ModuleFault(whyNot);
	auto make = reinterpret_cast<Backend* (*)(std::string*)>(
		dlsym(module, "vorlane_make_sdl_backend"));
	if (make == NULL)
		return ModuleFault(whyNot);
	return std::unique_ptr<Backend>(make(whyNot));
}

}
