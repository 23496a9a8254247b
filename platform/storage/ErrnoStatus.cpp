/*
 * Maps errno values to status codes with one switch, where several errno values may share a status
 * and unlisted ones become B_ERROR. Callers must pass errno before another library call can change
 * it.
 */
#include "storage/ErrnoStatus.h"

#include <errno.h>

status_t
status_from_errno(int error)
{
	switch (error) {
		case 0:
			return B_OK;
		case ENOENT:
		// A missing extended attribute gives ENODATA. Node.cpp and NodeInfo.cpp rely on it
		// arriving as B_ENTRY_NOT_FOUND to tell an absent attribute from a real failure.
		case ENODATA:
			return B_ENTRY_NOT_FOUND;
		case EEXIST:
			return B_FILE_EXISTS;
		case EACCES:
			return B_PERMISSION_DENIED;
		case EPERM:
			return B_NOT_ALLOWED;
		case ENOTDIR:
			return B_NOT_A_DIRECTORY;
		case EISDIR:
			return B_IS_A_DIRECTORY;
		case ENAMETOOLONG:
			return B_NAME_TOO_LONG;
		case ENOTEMPTY:
			return B_DIRECTORY_NOT_EMPTY;
		case ENOSPC:
		case EDQUOT:
		case EFBIG:
			return B_DEVICE_FULL;
		case EROFS:
			return B_READ_ONLY_DEVICE;
		case EMFILE:
		case ENFILE:
			return B_NO_MORE_FDS;
		case EXDEV:
			return B_CROSS_DEVICE_LINK;
		case ELOOP:
			return B_LINK_LIMIT;
		case EPIPE:
			return B_BUSTED_PIPE;
		case ENOTSUP:
			return B_NOT_SUPPORTED;
		case ENOMEM:
			return B_NO_MEMORY;
		case EINVAL:
		case ERANGE:
		case E2BIG:
			return B_BAD_VALUE;
		case EBADF:
			return B_FILE_ERROR;
		case EIO:
			return B_IO_ERROR;
		case EBUSY:
			return B_BUSY;
		case EINTR:
			return B_INTERRUPTED;
		case EAGAIN:
			return B_WOULD_BLOCK;
		case ETIMEDOUT:
			return B_TIMED_OUT;
		default:
			return B_ERROR;
	}
}
