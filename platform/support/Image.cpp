// Add-ons over the dynamic linker, with the process-wide table of loaded images.
#include <image.h>

#include "support/AddOnImages.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <dlfcn.h>
#include <elf.h>
#include <fstream>
#include <link.h>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct AddOnImage {
	image_id id;
	void* handle;
	// The module's own entry in the dynamic linker's list, to tell its symbols from
	// those of the libraries it depends on.
	const link_map* module;
};

struct ImageTable {
	std::mutex lock;
	std::vector<AddOnImage> images;
	image_id nextId = 1;
	std::atomic<uint64> generation{0};
};


ImageTable&
Images()
{
	static ImageTable table;
	return table;
}


// Why dlopen refused path, in the platform's terms.
status_t
LoadFailure(const char* path)
{
	if (access(path, F_OK) != 0)
		return B_ENTRY_NOT_FOUND;
	if (access(path, R_OK) != 0)
		return B_PERMISSION_DENIED;
	std::ifstream file(path, std::ios::binary);
	char magic[SELFMAG] = {};
	if (!file.read(magic, SELFMAG) || memcmp(magic, ELFMAG, SELFMAG) != 0)
		return B_NOT_AN_EXECUTABLE;
	// An ELF file that does not load lacks a library or a symbol it needs.
	return B_MISSING_LIBRARY;
}


const link_map*
ModuleHolding(const void* address)
{
	Dl_info info;
	void* module = NULL;
	if (dladdr1(address, &info, &module, RTLD_DL_LINKMAP) == 0)
		return NULL;
	return static_cast<const link_map*>(module);
}


bool
HasSymbolType(const void* address, int32 symbolType)
{
	if (symbolType != B_SYMBOL_TYPE_TEXT && symbolType != B_SYMBOL_TYPE_DATA)
		return true;
	Dl_info info;
	void* entry = NULL;
	if (dladdr1(address, &info, &entry, RTLD_DL_SYMENT) == 0 || entry == NULL)
		return false;
	// The type bits of st_info are the same for 32- and 64-bit modules.
	const int type = ELF64_ST_TYPE(static_cast<const ElfW(Sym)*>(entry)->st_info);
	if (symbolType == B_SYMBOL_TYPE_TEXT)
		return type == STT_FUNC || type == STT_GNU_IFUNC;
	return type == STT_OBJECT || type == STT_TLS || type == STT_COMMON;
}

}


image_id
load_add_on(const char* path)
{
	if (path == NULL || path[0] == '\0')
		return B_BAD_VALUE;
	// dlopen would search the library path for a bare file name; an add-on path is
	// taken from the current directory instead.
	const std::string file = strchr(path, '/') != NULL ? path : std::string("./") + path;

	// Not under the table's lock: the module's static initialisers run here and may
	// load or search add-ons themselves.
	void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_GLOBAL);
	if (handle == NULL) {
		dlerror();
		return LoadFailure(file.c_str());
	}
	link_map* module = NULL;
	if (dlinfo(handle, RTLD_DI_LINKMAP, &module) != 0) {
		dlclose(handle);
		return B_ERROR;
	}

	ImageTable& table = Images();
	std::lock_guard<std::mutex> guard(table.lock);
	const image_id id = table.nextId++;
	table.images.push_back(AddOnImage{id, handle, module});
	table.generation++;
	return id;
}


status_t
unload_add_on(image_id image)
{
	void* handle;
	{
		ImageTable& table = Images();
		std::lock_guard<std::mutex> guard(table.lock);
		const auto found = std::find_if(table.images.begin(), table.images.end(),
			[image](const AddOnImage& entry) { return entry.id == image; });
		if (found == table.images.end())
			return B_BAD_IMAGE_ID;
		handle = found->handle;
		table.images.erase(found);
	}
	// Outside the lock: the module's static destructors run here.
	const int closed = dlclose(handle);
	// Only once the module is gone: a search before might still find it.
	Images().generation++;
	return closed == 0 ? B_OK : B_ERROR;
}


status_t
get_image_symbol(image_id image, const char* name, int32 symbolType, void** location)
{
	if (name == NULL || location == NULL)
		return B_BAD_VALUE;
	ImageTable& table = Images();
	std::lock_guard<std::mutex> guard(table.lock);
	const auto found = std::find_if(table.images.begin(), table.images.end(),
		[image](const AddOnImage& entry) { return entry.id == image; });
	if (found == table.images.end())
		return B_BAD_IMAGE_ID;

	void* address = dlsym(found->handle, name);
	// dlsym also answers from the module's dependencies; only the module's own count.
	if (address == NULL || ModuleHolding(address) != found->module
		|| !HasSymbolType(address, symbolType))
		return B_MISSING_SYMBOL;
	*location = address;
	return B_OK;
}


namespace vorlane {

void*
FindAddOnSymbol(const char* name)
{
	ImageTable& table = Images();
	std::lock_guard<std::mutex> guard(table.lock);
	for (const AddOnImage& image : table.images) {
		if (void* address = dlsym(image.handle, name))
			return address;
	}
	return NULL;
}


image_id
AddOnImageHolding(const void* address)
{
	const link_map* module = ModuleHolding(address);
	if (module == NULL)
		return B_BAD_IMAGE_ID;
	ImageTable& table = Images();
	std::lock_guard<std::mutex> guard(table.lock);
	for (const AddOnImage& image : table.images) {
		if (image.module == module)
			return image.id;
	}
	return B_BAD_IMAGE_ID;
}


uint64
AddOnGeneration()
{
	return Images().generation;
}

}
