// The translators a program can use, and translation through them.
//
// The default roster holds the built-in translators: PNG (read into and
// written from B_TRANSLATOR_BITMAP streams) and JPEG (read). A source is
// identified by its content from its current position on; the type and MIME
// hints only choose between translators that both accept it.
#ifndef _TRANSLATOR_ROSTER_H
#define _TRANSLATOR_ROSTER_H

#include <TranslationDefs.h>
#include <TranslatorFormats.h>

#include <memory>
#include <vector>

class BMessage;
class BPositionIO;

namespace translation {
class BuiltinTranslator;
}

class BTranslatorRoster {
public:
	virtual ~BTranslatorRoster();

	static BTranslatorRoster* Default();

	// The best translator for source that can produce wantType (0: any).
	// B_NO_TRANSLATOR when none accepts the source.
	status_t Identify(BPositionIO* source, BMessage* ioExtension, translator_info* info,
		uint32 typeHint = 0, const char* mimeHint = NULL, uint32 wantType = 0);
	// Every translator that accepts source, best first, in an array the
	// caller deletes with delete[].
	status_t GetTranslators(BPositionIO* source, BMessage* ioExtension,
		translator_info** outInfo, int32* outNumInfo, uint32 typeHint = 0,
		const char* mimeHint = NULL, uint32 wantType = 0);
	// The ids of all translators, in an array the caller deletes with delete[].
	status_t GetAllTranslators(translator_id** outList, int32* outCount);
	status_t GetTranslatorInfo(translator_id translator, const char** outName,
		const char** outInfo, int32* outVersion);
	status_t GetInputFormats(translator_id translator, const translation_format** outFormats,
		int32* outNumFormats);
	status_t GetOutputFormats(translator_id translator, const translation_format** outFormats,
		int32* outNumFormats);

	// Translates source from its current position into destination. With
	// info NULL the source is identified first (hints as for Identify).
	status_t Translate(BPositionIO* source, const translator_info* info, BMessage* ioExtension,
		BPositionIO* destination, uint32 wantOutType, uint32 hintType = 0,
		const char* hintMIME = NULL);
	status_t Translate(translator_id translator, BPositionIO* source, BMessage* ioExtension,
		BPositionIO* destination, uint32 wantOutType);

private:
	BTranslatorRoster();
	BTranslatorRoster(const BTranslatorRoster&) = delete;
	BTranslatorRoster& operator=(const BTranslatorRoster&) = delete;

	translation::BuiltinTranslator* _Find(translator_id translator) const;
	std::vector<translator_info> _Candidates(BPositionIO* source, BMessage* ioExtension,
		uint32 typeHint, const char* mimeHint, uint32 wantType);

	std::vector<std::unique_ptr<translation::BuiltinTranslator>> fTranslators;
};

#endif
