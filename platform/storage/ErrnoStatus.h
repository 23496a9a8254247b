// The platform's status for a C library errno value.
#ifndef VORLANE_STORAGE_ERRNO_STATUS_H
#define VORLANE_STORAGE_ERRNO_STATUS_H

#include <SupportDefs.h>

status_t status_from_errno(int error);

#endif
