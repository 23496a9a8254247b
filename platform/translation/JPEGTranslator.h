// JPEG through libjpeg: baseline and progressive, grey and colour, read into
// B_RGB32 bitmap streams. Anything libjpeg warns about (damaged data, an
// early end) counts as an error, so a damaged file gives no picture.
#ifndef VORLANE_TRANSLATION_JPEG_TRANSLATOR_H
#define VORLANE_TRANSLATION_JPEG_TRANSLATOR_H

#include "translation/BuiltinTranslator.h"

namespace translation {

class JPEGTranslator : public BuiltinTranslator {
public:
	explicit JPEGTranslator(translator_id id);

	status_t Identify(BPositionIO* source, uint32 wantType, translator_info* info) override;
	status_t Translate(BPositionIO* source, const translator_info& info, uint32 wantType,
		BPositionIO* destination) override;
};

}

#endif
