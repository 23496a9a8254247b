// MIME type limits and the verbs an application can be preferred for.
#ifndef _MIME_H
#define _MIME_H

#include <StorageDefs.h>

#define B_MIME_TYPE_LENGTH (B_ATTR_NAME_LENGTH - 15)

enum app_verb {
	B_OPEN = 0
};

#endif
