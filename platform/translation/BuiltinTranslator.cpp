/*
 * Keeps the identity and format lists of a built-in translator, with helpers to look up, describe
 * and build formats and to look ahead in a source.
 */
#include "translation/BuiltinTranslator.h"

#include <DataIO.h>

#include <stdio.h>

namespace translation {

// name and info are kept as pointers, not copied, so their text must outlive the translator.
BuiltinTranslator::BuiltinTranslator(translator_id id, const char* name, const char* info,
	int32 version, std::vector<translation_format> inputs, std::vector<translation_format> outputs)
	:
	fId(id),
	fName(name),
	fInfo(info),
	fVersion(version),
	fInputs(std::move(inputs)),
	fOutputs(std::move(outputs))
{
}

BuiltinTranslator::~BuiltinTranslator() = default;

// The pointer leads into fInputs, so it must not be used after the translator is gone.
const translation_format*
BuiltinTranslator::_Input(uint32 type) const
{
	for (const translation_format& format : fInputs) {
		if (format.type == type)
			return &format;
	}
	return NULL;
}

void
BuiltinTranslator::_Describe(const translation_format& format, translator_info* info) const
{
	info->type = format.type;
	info->translator = fId;
	info->group = format.group;
	info->quality = format.quality;
	info->capability = format.capability;
	// Texts too long for info's arrays are cut and still end in a zero byte.
	snprintf(info->name, sizeof(info->name), "%s", format.name);
	snprintf(info->MIME, sizeof(info->MIME), "%s", format.MIME);
}

// The result may be an error or fewer bytes than asked for, so callers compare it with size.
ssize_t
peek(BPositionIO* source, void* buffer, size_t size)
{
	off_t position = source->Position();
	if (position < 0)
		return position;
	return source->ReadAt(position, buffer, size);
}

translation_format
make_format(uint32 type, uint32 group, float quality, float capability, const char* mime,
	const char* name)
{
	translation_format format;
	format.type = type;
	format.group = group;
	format.quality = quality;
	format.capability = capability;
	snprintf(format.MIME, sizeof(format.MIME), "%s", mime);
	snprintf(format.name, sizeof(format.name), "%s", name);
	return format;
}

}
