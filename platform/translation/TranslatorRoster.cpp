/*
 * Keeps the built-in translators and chooses among them. _Candidates asks each one to identify a
 * source and sorts the answers by score; Identify takes the best and GetTranslators returns them
 * all. Translate identifies the source first if the caller gives no info, then runs the translator
 * that the info names. The remaining calls look a translator up by id and report what it says of
 * itself.
 */
#include <TranslatorRoster.h>

#include "translation/BuiltinTranslator.h"
#include "translation/JPEGTranslator.h"
#include "translation/PNGTranslator.h"

#include <DataIO.h>

#include <string.h>

#include <algorithm>

namespace {

// _Find returns the first translator with a matching id, so each id must be used once.
enum : translator_id {
	kPNGTranslatorId = 1,
	kJPEGTranslatorId = 2
};

// A matching hint adds a full point, which outweighs quality times capability as long as both stay
// within 0 to 1. A format rated 0.4 and 0.6 scores 0.24, or 1.24 with one hint, and so beats an
// unhinted 0.8 by 0.8, which is 0.64.
float
score(const translator_info& info, uint32 typeHint, const char* mimeHint)
{
	float value = info.quality * info.capability;
	if (typeHint != 0 && info.type == typeHint)
		value += 1.0f;
	if (mimeHint != NULL && strcasecmp(info.MIME, mimeHint) == 0)
		value += 1.0f;
	return value;
}

}

// The order here settles ties between equal scores.
BTranslatorRoster::BTranslatorRoster()
{
	fTranslators.push_back(std::make_unique<translation::PNGTranslator>(kPNGTranslatorId));
	fTranslators.push_back(std::make_unique<translation::JPEGTranslator>(kJPEGTranslatorId));
}

BTranslatorRoster::~BTranslatorRoster() = default;

// Built on first use and shared by all callers, who must not delete it.
BTranslatorRoster*
BTranslatorRoster::Default()
{
	static BTranslatorRoster roster;
	return &roster;
}

translation::BuiltinTranslator*
BTranslatorRoster::_Find(translator_id translator) const
{
	for (const auto& candidate : fTranslators) {
		if (candidate->Id() == translator)
			return candidate.get();
	}
	return NULL;
}

std::vector<translator_info>
BTranslatorRoster::_Candidates(BPositionIO* source, BMessage*, uint32 typeHint,
	const char* mimeHint, uint32 wantType)
{
	std::vector<translator_info> found;
	// All translators look at the same source in turn, so each Identify has to leave the position
	// where it found it for the next one.
	for (const auto& translator : fTranslators) {
		translator_info info;
		if (translator->Identify(source, wantType, &info) == B_OK)
			found.push_back(info);
	}
	// A stable sort keeps equal scores in the order the translators were added.
	std::stable_sort(found.begin(), found.end(),
		[&](const translator_info& a, const translator_info& b) {
			return score(a, typeHint, mimeHint) > score(b, typeHint, mimeHint);
		});
	return found;
}

status_t
BTranslatorRoster::Identify(BPositionIO* source, BMessage* ioExtension, translator_info* info,
	uint32 typeHint, const char* mimeHint, uint32 wantType)
{
	if (source == NULL || info == NULL)
		return B_BAD_VALUE;
	std::vector<translator_info> found
		= _Candidates(source, ioExtension, typeHint, mimeHint, wantType);
	if (found.empty())
		return B_NO_TRANSLATOR;
	*info = found.front();
	return B_OK;
}

// Lists the candidates best first in an array the caller must free with delete[]. With no
// candidate the outputs are NULL and 0; with a null argument they are left untouched.
status_t
BTranslatorRoster::GetTranslators(BPositionIO* source, BMessage* ioExtension,
	translator_info** outInfo, int32* outNumInfo, uint32 typeHint, const char* mimeHint,
	uint32 wantType)
{
	if (source == NULL || outInfo == NULL || outNumInfo == NULL)
		return B_BAD_VALUE;
	std::vector<translator_info> found
		= _Candidates(source, ioExtension, typeHint, mimeHint, wantType);
	*outInfo = NULL;
	*outNumInfo = 0;
	if (found.empty())
		return B_NO_TRANSLATOR;
	*outInfo = new translator_info[found.size()];
	std::copy(found.begin(), found.end(), *outInfo);
	*outNumInfo = found.size();
	return B_OK;
}

// The caller owns the array of ids and frees it with delete[].
status_t
BTranslatorRoster::GetAllTranslators(translator_id** outList, int32* outCount)
{
	if (outList == NULL || outCount == NULL)
		return B_BAD_VALUE;
	*outList = new translator_id[fTranslators.size()];
	for (size_t i = 0; i < fTranslators.size(); i++)
		(*outList)[i] = fTranslators[i]->Id();
	*outCount = fTranslators.size();
	return B_OK;
}

// An unknown id is reported before null output pointers are, so B_BAD_VALUE here means that the
// translator exists.
status_t
BTranslatorRoster::GetTranslatorInfo(translator_id translator, const char** outName,
	const char** outInfo, int32* outVersion)
{
	translation::BuiltinTranslator* found = _Find(translator);
	if (found == NULL)
		return B_NO_TRANSLATOR;
	if (outName == NULL || outInfo == NULL || outVersion == NULL)
		return B_BAD_VALUE;
	*outName = found->Name();
	*outInfo = found->Info();
	*outVersion = found->Version();
	return B_OK;
}

// Hands out a pointer to the translator's list rather than a copy; the caller must not free it.
status_t
BTranslatorRoster::GetInputFormats(translator_id translator,
	const translation_format** outFormats, int32* outNumFormats)
{
	translation::BuiltinTranslator* found = _Find(translator);
	if (found == NULL)
		return B_NO_TRANSLATOR;
	if (outFormats == NULL || outNumFormats == NULL)
		return B_BAD_VALUE;
	*outFormats = found->InputFormats().data();
	*outNumFormats = found->InputFormats().size();
	return B_OK;
}

status_t
BTranslatorRoster::GetOutputFormats(translator_id translator,
	const translation_format** outFormats, int32* outNumFormats)
{
	translation::BuiltinTranslator* found = _Find(translator);
	if (found == NULL)
		return B_NO_TRANSLATOR;
	if (outFormats == NULL || outNumFormats == NULL)
		return B_BAD_VALUE;
	*outFormats = found->OutputFormats().data();
	*outNumFormats = found->OutputFormats().size();
	return B_OK;
}

// The hints count only when info is NULL, since a given info already settles the translator and
// the input format.
status_t
BTranslatorRoster::Translate(BPositionIO* source, const translator_info* info,
	BMessage* ioExtension, BPositionIO* destination, uint32 wantOutType, uint32 hintType,
	const char* hintMIME)
{
	if (source == NULL || destination == NULL)
		return B_BAD_VALUE;
	// Declared outside the branch because info may point to it until the final call.
	translator_info identified;
	if (info == NULL) {
		status_t status
			= Identify(source, ioExtension, &identified, hintType, hintMIME, wantOutType);
		if (status != B_OK)
			return status;
		info = &identified;
	}
	translation::BuiltinTranslator* translator = _Find(info->translator);
	if (translator == NULL)
		return B_NO_TRANSLATOR;
	return translator->Translate(source, *info, wantOutType, destination);
}

// Only the named translator is asked, so a source it does not recognise fails even if another
// could read it. The info it fills in then goes to the overload above, which needs no further
// identification.
status_t
BTranslatorRoster::Translate(translator_id translator, BPositionIO* source,
	BMessage* ioExtension, BPositionIO* destination, uint32 wantOutType)
{
	if (source == NULL || destination == NULL)
		return B_BAD_VALUE;
	translation::BuiltinTranslator* found = _Find(translator);
	if (found == NULL)
		return B_NO_TRANSLATOR;
	translator_info info;
	status_t status = found->Identify(source, wantOutType, &info);
	if (status != B_OK)
		return status;
	return Translate(source, &info, ioExtension, destination, wantOutType);
}
