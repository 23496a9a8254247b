// What translators and the roster tell about formats and about a stream.
#ifndef _TRANSLATION_DEFS_H
#define _TRANSLATION_DEFS_H

#include <Errors.h>
#include <SupportDefs.h>

typedef uint32 translator_id;

struct translation_format {
	uint32 type;
	uint32 group;
	float quality;
	float capability;
	char MIME[251];
	char name[251];
};

// What Identify found: the stream's format and the translator that reads it.
struct translator_info {
	uint32 type;
	translator_id translator;
	uint32 group;
	float quality;
	float capability;
	char name[251];
	char MIME[251];
};

#endif
