/*
 * Owns a file descriptor for a file system node and gives access to its stat data and attributes,
 * which are stored as Linux extended attributes. The SetTo overloads reduce to a path that
 * _OpenPath opens, replacing any earlier descriptor, and fStatus records the outcome. Attribute
 * calls first build a key with attribute_key, which also passes on a bad fStatus, and then use
 * helpers that can reach the inode through /proc when the descriptor itself does not allow it.
 * Type codes are accepted but not stored.
 */
#include <Node.h>

#include "storage/EntryPath.h"
#include "storage/ErrnoStatus.h"

#include <Directory.h>
#include <Entry.h>
#include <TypeConstants.h>

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <string.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Linux lets ordinary programs set attributes in the "user." namespace. Callers pass names without
// this prefix.
constexpr char kAttributeNamespace[] = "user.";

// The xattr key of an attribute of a node whose InitCheck() is nodeStatus.
status_t
attribute_key(status_t nodeStatus, const char* name, std::string* key)
{
	if (nodeStatus != B_OK)
		return nodeStatus;
	if (name == NULL || name[0] == '\0')
		return B_BAD_VALUE;
	*key = std::string(kAttributeNamespace) + name;
	// The limit covers the prefix too: with XATTR_NAME_MAX at 255, the 5 bytes of "user." leave
	// 250 for the name.
	if (key->size() > XATTR_NAME_MAX)
		return B_NAME_TOO_LONG;
	return B_OK;
}

// A node opened with O_PATH (one we may not read) has no xattr calls of its
// own; its /proc/self/fd link reaches the same inode.
std::string
descriptor_path(int fd)
{
	return "/proc/self/fd/" + std::to_string(fd);
}

ssize_t
get_attribute(int fd, const std::string& key, void* buffer, size_t size)
{
	ssize_t result = fgetxattr(fd, key.c_str(), buffer, size);
	// EBADF is what an O_PATH descriptor gives here; other errors are final and must keep their
	// errno for the caller.
	if (result < 0 && errno == EBADF)
		result = getxattr(descriptor_path(fd).c_str(), key.c_str(), buffer, size);
	return result;
}

int
set_attribute(int fd, const std::string& key, const void* buffer, size_t size)
{
	int result = fsetxattr(fd, key.c_str(), buffer, size, 0);
	if (result < 0 && errno == EBADF)
		result = setxattr(descriptor_path(fd).c_str(), key.c_str(), buffer, size, 0);
	return result;
}

int
remove_attribute(int fd, const std::string& key)
{
	int result = fremovexattr(fd, key.c_str());
	if (result < 0 && errno == EBADF)
		result = removexattr(descriptor_path(fd).c_str(), key.c_str());
	return result;
}

// The whole value; it may change size between asking and reading, so retry.
status_t
read_attribute(int fd, const std::string& key, std::vector<uint8>* value)
{
	for (int attempt = 0; attempt < 4; attempt++) {
		// A size of zero asks for the length of the value without copying it.
		ssize_t size = get_attribute(fd, key, NULL, 0);
		if (size < 0)
			return status_from_errno(errno);
		value->resize(size);
		ssize_t got = get_attribute(fd, key, value->data(), value->size());
		if (got >= 0) {
			// The value may have shrunk since its size was asked, so the vector is cut to what was
			// really read.
			value->resize(got);
			return B_OK;
		}
		// ERANGE means the value grew past the buffer, which is worth another round. After four
		// such rounds the result is B_BUSY.
		if (errno != ERANGE)
			return status_from_errno(errno);
	}
	return B_BUSY;
}

}

BNode::BNode() = default;

BNode::BNode(const entry_ref* ref)
{
	SetTo(ref);
}

BNode::BNode(const BEntry* entry)
{
	SetTo(entry);
}

BNode::BNode(const char* path)
{
	SetTo(path);
}

BNode::BNode(const BDirectory* dir, const char* path)
{
	SetTo(dir, path);
}

BNode::BNode(const BNode& other)
{
	*this = other;
}

BNode::~BNode()
{
	Unset();
}

BNode&
BNode::operator=(const BNode& other)
{
	// Without this test Unset would close the descriptor before it could be duplicated.
	if (this == &other)
		return *this;
	Unset();
	fStatus = other.fStatus;
	if (other.fFd >= 0) {
		// The duplicate is closed independently of the original, so each node can own its
		// descriptor. This command also sets close-on-exec, which a plain dup would not carry
		// over.
		fFd = fcntl(other.fFd, F_DUPFD_CLOEXEC, 0);
		if (fFd < 0)
			fStatus = status_from_errno(errno);
	}
	return *this;
}

status_t
BNode::SetTo(const entry_ref* ref)
{
	std::string path;
	status_t status = storage::path_for_ref(ref, &path);
	if (status != B_OK)
		return _SetError(status);
	return SetTo(path.c_str());
}

status_t
BNode::SetTo(const BEntry* entry)
{
	std::string path;
	status_t status = storage::path_of_entry(entry, &path);
	if (status != B_OK)
		return _SetError(status);
	return SetTo(path.c_str());
}

status_t
BNode::SetTo(const char* path)
{
	// Non-blocking, so that a named pipe opens without a writer.
	status_t status = _OpenPath(path, O_RDONLY | O_NONBLOCK);
	// O_PATH needs no read permission on the node itself, so stat data stays available for a file
	// that may not be read.
	if (status == B_PERMISSION_DENIED)
		status = _OpenPath(path, O_PATH);
	return status;
}

status_t
BNode::SetTo(const BDirectory* dir, const char* path)
{
	std::string full;
	status_t status = storage::path_in_directory(dir, path, &full);
	if (status != B_OK)
		return _SetError(status);
	return SetTo(full.c_str());
}

void
BNode::Unset()
{
	if (fFd >= 0)
		close(fFd);
	fFd = -1;
	fStatus = B_NO_INIT;
}

status_t
BNode::InitCheck() const
{
	return fStatus;
}

status_t
BNode::_OpenPath(const char* path, int openFlags)
{
	Unset();
	if (path == NULL)
		return _SetError(B_BAD_VALUE);
	// The 0666 applies only when the flags create a file, and the process umask narrows it.
	// O_CLOEXEC keeps the descriptor out of programs started later.
	fFd = open(path, openFlags | O_CLOEXEC, 0666);
	fStatus = fFd >= 0 ? B_OK : status_from_errno(errno);
	return fStatus;
}

status_t
BNode::_SetError(status_t error)
{
	// Unset resets fStatus to B_NO_INIT, so the error has to be stored after it.
	Unset();
	return fStatus = error;
}

int
BNode::_Descriptor() const
{
	return fFd;
}

status_t
BNode::GetStat(struct stat* st) const
{
	if (fStatus != B_OK)
		return fStatus;
	if (st == NULL)
		return B_BAD_VALUE;
	return fstat(fFd, st) == 0 ? B_OK : status_from_errno(errno);
}

status_t
BNode::Sync() const
{
	if (fStatus != B_OK)
		return fStatus;
	return fsync(fFd) == 0 ? B_OK : status_from_errno(errno);
}

ssize_t
BNode::ReadAttr(const char* name, type_code, off_t offset, void* buffer, size_t length) const
{
	std::string key;
	status_t status = attribute_key(fStatus, name, &key);
	if (status != B_OK)
		return status;
	if (offset < 0 || (buffer == NULL && length > 0))
		return B_BAD_VALUE;
	std::vector<uint8> value;
	status = read_attribute(fFd, key, &value);
	if (status != B_OK)
		return status;
	// An offset at or past the end reads nothing. The test also keeps the subtraction below from
	// wrapping.
	if ((uint64)offset >= value.size())
		return 0;
	// With a value of 10 bytes, offset 8 and length 5, two bytes are copied.
	size_t count = std::min(length, value.size() - (size_t)offset);
	memcpy(buffer, value.data() + offset, count);
	return count;
}

ssize_t
BNode::WriteAttr(const char* name, type_code, off_t offset, const void* buffer, size_t length)
{
	std::string key;
	status_t status = attribute_key(fStatus, name, &key);
	if (status != B_OK)
		return status;
	// Bounding offset and length separately limits the memory used below; a sum that is still too
	// large is left for the kernel to refuse.
	if (offset < 0 || offset > XATTR_SIZE_MAX || length > XATTR_SIZE_MAX
		|| (buffer == NULL && length > 0))
		return B_BAD_VALUE;
	std::vector<uint8> value;
	if (offset > 0) {
		status = read_attribute(fFd, key, &value);
		// A missing attribute counts as empty, so writing at an offset can create it.
		if (status != B_OK && status != B_ENTRY_NOT_FOUND)
			return status;
	}
	// Keeps the bytes before offset, padding with zeros if there are too few, and drops the rest.
	// Writing "XY" at offset 2 of "abcdef" therefore stores "abXY".
	value.resize(offset);
	const uint8* bytes = static_cast<const uint8*>(buffer);
	value.insert(value.end(), bytes, bytes + length);
	if (set_attribute(fFd, key, value.data(), value.size()) != 0)
		return status_from_errno(errno);
	return length;
}

status_t
BNode::RemoveAttr(const char* name)
{
	std::string key;
	status_t status = attribute_key(fStatus, name, &key);
	if (status != B_OK)
		return status;
	return remove_attribute(fFd, key) == 0 ? B_OK : status_from_errno(errno);
}

status_t
BNode::GetAttrInfo(const char* name, attr_info* info) const
{
	std::string key;
	status_t status = attribute_key(fStatus, name, &key);
	if (status != B_OK)
		return status;
	if (info == NULL)
		return B_BAD_VALUE;
	ssize_t size = get_attribute(fFd, key, NULL, 0);
	if (size < 0)
		return status_from_errno(errno);
	// No type is kept with an attribute, so the raw type is reported whatever type code was passed
	// to WriteAttr.
	info->type = B_RAW_TYPE;
	info->size = size;
	return B_OK;
}
