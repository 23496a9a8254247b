/*
 * Turns a comma-separated list of display names into a running backend. One function settles the
 * list, one looks through it for a backend that claims the main thread, and StartBackend tries it
 * from left to right until a factory succeeds. The last two split the list and look names up in
 * the same way, so they agree on what a name means.
 */
#include "server/BackendChoice.h"

#include <cstdlib>
#include <dlfcn.h>
#include <vector>

namespace vorlane::server {

namespace {

struct BackendEntry {
	const char* name;
	std::unique_ptr<Backend> (*make)(std::string* whyNot);
	// Claims the main thread for its event loop.
	bool onMainThread;
};

constexpr BackendEntry kBackends[] = {
	{"headless", MakeHeadlessBackend, false},
	{"sdl", MakeSdlBackend, true},
};

bool NonEmpty(const char* value)
{
	return value != NULL && value[0] != '\0';
}

// The names of a list, without the blanks around them; empty ones are left out.
std::vector<std::string_view> NamesOf(std::string_view list)
{
	std::vector<std::string_view> names;
	while (!list.empty()) {
		const size_t comma = list.find(',');
		std::string_view name = list.substr(0, comma);
		// With no comma left the whole rest must go: npos + 1 wraps to 0, which would remove
		// nothing and loop for ever.
		list.remove_prefix(comma == std::string_view::npos ? list.size() : comma + 1);
		const size_t first = name.find_first_not_of(" \t");
		if (first == std::string_view::npos)
			continue;
		// For " sdl " first is 1 and the last non-blank is at 3, so the length is 3 + 1 - 1 = 3.
		name = name.substr(first, name.find_last_not_of(" \t") + 1 - first);
		names.push_back(name);
	}
	return names;
}

const BackendEntry* Find(std::string_view name)
{
	for (const BackendEntry& entry : kBackends) {
		if (name == entry.name)
			return &entry;
	}
	return nullptr;
}

}

std::string ChosenBackendNames()
{
	// Looked up when the library loads, before the program's main() runs.
	if (const auto* own = static_cast<const char* const*>(dlsym(RTLD_DEFAULT, "vorlane_display")))
		return *own;
	const char* choice = getenv("VORLANE_DISPLAY");
	// A variable that is set but empty counts as unset and falls through to the default.
	if (NonEmpty(choice))
		return choice;
	return NonEmpty(getenv("DISPLAY")) || NonEmpty(getenv("WAYLAND_DISPLAY")) ? "sdl,headless"
		: "headless";
}

bool NamesMainThreadBackend(std::string_view names)
{
	for (std::string_view name : NamesOf(names)) {
		const BackendEntry* entry = Find(name);
		if (entry != nullptr && entry->onMainThread)
			return true;
	}
	return false;
}

std::unique_ptr<Backend> StartBackend(std::string_view names, std::string* error)
{
	std::string tried;
	for (std::string_view name : NamesOf(names)) {
		if (!tried.empty())
			tried += "; ";
		tried.append(name);
		const BackendEntry* entry = Find(name);
		if (entry == nullptr) {
			const char* separator = ": unknown (known: ";
			for (const BackendEntry& known : kBackends) {
				tried.append(separator).append(known.name);
				separator = ", ";
			}
			tried += ")";
			continue;
		}
		std::string whyNot;
		if (std::unique_ptr<Backend> backend = entry->make(&whyNot))
			return backend;
		// A factory that fails without giving a reason still leaves an entry in the message.
		tried += ": " + (whyNot.empty() ? std::string("did not start") : whyNot);
	}
	*error = tried.empty() ? "it names no display" : tried;
	return nullptr;
}

}
