// A translator compiled into the library, as the roster sees it.
#ifndef VORLANE_TRANSLATION_BUILTIN_TRANSLATOR_H
#define VORLANE_TRANSLATION_BUILTIN_TRANSLATOR_H

#include <TranslationDefs.h>

#include <vector>

class BPositionIO;

namespace translation {

class BuiltinTranslator {
public:
	BuiltinTranslator(translator_id id, const char* name, const char* info, int32 version,
		std::vector<translation_format> inputs, std::vector<translation_format> outputs);
	virtual ~BuiltinTranslator();

	translator_id Id() const { return fId; }
	const char* Name() const { return fName; }
	const char* Info() const { return fInfo; }
	int32 Version() const { return fVersion; }
	const std::vector<translation_format>& InputFormats() const { return fInputs; }
	const std::vector<translation_format>& OutputFormats() const { return fOutputs; }

	// Looks at source from its current position without moving it. If this
	// translator reads it and can make wantType of it (0: its usual output),
	// fills info with the format found; B_NO_TRANSLATOR otherwise.
	virtual status_t Identify(BPositionIO* source, uint32 wantType, translator_info* info) = 0;
	// Translates source, from its current position, into destination; writes
	// nothing to destination when the source turns out bad.
	virtual status_t Translate(BPositionIO* source, const translator_info& info, uint32 wantType,
		BPositionIO* destination) = 0;

protected:
	// The input format of the given type, or NULL.
	const translation_format* _Input(uint32 type) const;
	void _Describe(const translation_format& format, translator_info* info) const;

private:
	translator_id fId;
	const char* fName;
	const char* fInfo;
	int32 fVersion;
	std::vector<translation_format> fInputs;
	std::vector<translation_format> fOutputs;
};

// Reads up to size bytes at source's current position, leaving it there.
ssize_t peek(BPositionIO* source, void* buffer, size_t size);
translation_format make_format(uint32 type, uint32 group, float quality, float capability,
	const char* mime, const char* name);

}

#endif
