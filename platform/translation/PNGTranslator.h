// PNG through libpng: any PNG into B_RGBA32 bitmap streams, and bitmap
// streams into 8-bit RGBA (or, from B_RGB32, RGB) PNG.
#ifndef VORLANE_TRANSLATION_PNG_TRANSLATOR_H
#define VORLANE_TRANSLATION_PNG_TRANSLATOR_H

#include "translation/BuiltinTranslator.h"

namespace translation {

class PNGTranslator : public BuiltinTranslator {
public:
	explicit PNGTranslator(translator_id id);

	status_t Identify(BPositionIO* source, uint32 wantType, translator_info* info) override;
	status_t Translate(BPositionIO* source, const translator_info& info, uint32 wantType,
		BPositionIO* destination) override;
};

}

#endif
