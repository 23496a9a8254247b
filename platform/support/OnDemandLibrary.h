// Shared libraries that the platform opens the first time it calls into them:
// drawing, fonts and pictures (cairo, fontconfig, freetype, libpng, libjpeg and
// what they bring) cost every process that starts some milliseconds, and most
// processes, vorlane-gen and the tests among them, never draw.
//
// The platform calls the libraries' functions by their own names;
// GraphicsFunctions.cpp defines each of those names once, as a function with the
// library's own signature that finds the library's function on its first call and
// forwards to it. Those definitions stay inside libVorlane.
#ifndef VORLANE_SUPPORT_ON_DEMAND_LIBRARY_H
#define VORLANE_SUPPORT_ON_DEMAND_LIBRARY_H

#include <cstddef>
#include <mutex>
#include <tuple>

namespace vorlane {

class OnDemandLibrary {
public:
	// soname: the name the library was linked by, as the loader finds it.
	// Constant, so that it is ready before any static constructor calls in.
	explicit constexpr OnDemandLibrary(const char* soname)
		:
		fSoname(soname)
	{
	}

	OnDemandLibrary(const OnDemandLibrary&) = delete;
	OnDemandLibrary& operator=(const OnDemandLibrary&) = delete;

	// The library's function of that name, the library opened first if it is not
	// yet. A library or function that is not there ends the process with a line
	// that names it: no drawing could go on without it.
	void* Function(const char* name);

private:
	const char* fSoname;
	std::once_flag fOpened;
	void* fHandle = nullptr;
};

// The parts of a function type, for definitions that repeat a declaration.
template <typename Function>
struct FunctionParts;

template <typename Result_, typename... Arguments>
struct FunctionParts<Result_(Arguments...)> {
	using Result = Result_;
	template <size_t index>
	using Argument = std::tuple_element_t<index, std::tuple<Arguments...>>;
	static constexpr size_t kArity = sizeof...(Arguments);
};

}

#endif
