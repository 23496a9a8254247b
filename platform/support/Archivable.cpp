// BArchivable and the lookup of a class's Instantiate by its mangled name.
//
// There is no list of archivable classes: a class named in an archive is found through
// the symbol of its static Instantiate(BMessage*), first in the process's global scope
// (the library, executables linked with --export-dynamic and add-ons loaded globally),
// then in each module loaded with load_add_on. What a name gave is kept until an
// add-on is loaded or unloaded.
#include <Archivable.h>
#include <ClassInfo.h>
#include <Message.h>

#include "support/AddOnImages.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <dlfcn.h>
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

namespace {

// Longer names are refused rather than looked up.
constexpr size_t kLongestClassName = 255;


bool
IsIdentifierByte(char c)
{
	return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}


// Archives come from outside; only a plain identifier may become part of a symbol
// name, so that no archive can name any other symbol of the process.
bool
IsClassName(const char* name)
{
	if (name == NULL || name[0] == '\0' || (name[0] >= '0' && name[0] <= '9'))
		return false;
	const size_t length = strnlen(name, kLongestClassName + 1);
	if (length > kLongestClassName)
		return false;
	for (size_t i = 0; i < length; i++) {
		if (!IsIdentifierByte(name[i]))
			return false;
	}
	return true;
}


// The Itanium ABI name of className::Instantiate(BMessage*).
std::string
InstantiateSymbol(const char* className)
{
	return "_ZN" + std::to_string(strlen(className)) + className + "11InstantiateEP8BMessage";
}


struct FoundClass {
	// NULL for a class that was not found.
	instantiation_func function;
	image_id image;
};


FoundClass
Search(const char* className)
{
	const std::string symbol = InstantiateSymbol(className);
	void* address = dlsym(RTLD_DEFAULT, symbol.c_str());
	if (address == NULL)
		address = vorlane::FindAddOnSymbol(symbol.c_str());
	if (address == NULL)
		return {NULL, B_BAD_IMAGE_ID};
	return {reinterpret_cast<instantiation_func>(address), vorlane::AddOnImageHolding(address)};
}


// What the searches found for each class name, found or not, while no add-on is
// loaded or unloaded: finding a symbol and its module costs far more than most
// objects take to build, and a form names the same few classes again and again.
class ClassCache {
public:
	FoundClass Find(const char* className)
	{
		const uint64 generation = vorlane::AddOnGeneration();
		{
			std::lock_guard<std::mutex> guard(fMutex);
			if (fGeneration != generation) {
				fClasses.clear();
				fGeneration = generation;
			}
			auto found = fClasses.find(className);
			if (found != fClasses.end())
				return found->second;
		}
		// Unlocked: a search may load nothing, but takes its time.
		const FoundClass found = Search(className);
		std::lock_guard<std::mutex> guard(fMutex);
		if (fGeneration == generation)
			fClasses.emplace(className, found);
		return found;
	}

private:
	std::mutex fMutex;
	uint64 fGeneration = 0;
	std::unordered_map<std::string, FoundClass> fClasses;
};


instantiation_func
Lookup(const char* className, image_id* image)
{
	*image = B_BAD_IMAGE_ID;
	if (!IsClassName(className))
		return NULL;
	// Never destroyed: objects may be built while the process exits.
	static ClassCache* cache = new ClassCache;
	const FoundClass found = cache->Find(className);
	*image = found.image;
	return found.function;
}


// The first "class" item that names a class found in the process.
instantiation_func
LookupArchive(const BMessage* archive, image_id* image)
{
	const char* className;
	for (int32 i = 0; archive->FindString("class", i, &className) == B_OK; i++) {
		if (instantiation_func function = Lookup(className, image))
			return function;
	}
	return NULL;
}

}


const char*
demangled_class_name(const std::type_info& type)
{
	// Names are kept once made: a node of the map never moves, so its text stays.
	static std::mutex mutex;
	static auto* names = new std::unordered_map<std::type_index, std::string>;
	std::lock_guard<std::mutex> guard(mutex);
	auto found = names->find(type);
	if (found == names->end()) {
		int status = 0;
		const std::unique_ptr<char, decltype(&free)> demangled(
			abi::__cxa_demangle(type.name(), NULL, NULL, &status), &free);
		found = names->emplace(type,
			status == 0 && demangled != NULL ? demangled.get() : type.name()).first;
	}
	return found->second.c_str();
}


BArchivable::BArchivable() = default;


BArchivable::BArchivable(BMessage*)
{
}


BArchivable::~BArchivable() = default;


status_t
BArchivable::Archive(BMessage* into, bool) const
{
	if (into == NULL)
		return B_BAD_VALUE;
	return into->AddString("class", class_name(this));
}


BArchivable*
BArchivable::Instantiate(BMessage*)
{
	// A plain BArchivable holds nothing worth rebuilding.
	errno = B_BAD_VALUE;
	return NULL;
}


BArchivable*
instantiate_object(BMessage* from)
{
	return instantiate_object(from, NULL);
}


BArchivable*
instantiate_object(BMessage* from, int32* id)
{
	if (id != NULL)
		*id = B_BAD_IMAGE_ID;
	if (from == NULL || !from->HasString("class")) {
		errno = B_BAD_VALUE;
		return NULL;
	}
	image_id image;
	const instantiation_func function = LookupArchive(from, &image);
	if (function == NULL) {
		errno = B_NAME_NOT_FOUND;
		return NULL;
	}
	if (id != NULL)
		*id = image;
	return function(from);
}


bool
validate_instantiation(BMessage* from, const char* className)
{
	if (from != NULL && className != NULL) {
		const char* name;
		for (int32 i = 0; from->FindString("class", i, &name) == B_OK; i++) {
			if (strcmp(name, className) == 0)
				return true;
		}
	}
	errno = B_BAD_VALUE;
	return false;
}


instantiation_func
find_instantiation_func(const char* className)
{
	image_id image;
	const instantiation_func function = Lookup(className, &image);
	if (function == NULL)
		errno = B_NAME_NOT_FOUND;
	return function;
}


instantiation_func
find_instantiation_func(BMessage* archive)
{
	if (archive == NULL) {
		errno = B_BAD_VALUE;
		return NULL;
	}
	image_id image;
	const instantiation_func function = LookupArchive(archive, &image);
	if (function == NULL)
		errno = B_NAME_NOT_FOUND;
	return function;
}
