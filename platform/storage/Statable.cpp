/*
 * Answers questions about a node's type, identity, size and modification time from a stat that
 * GetStat() fetches anew for each question. When GetStat() fails, the type tests say false, while
 * the getters return its error and leave the caller's output untouched.
 */
#include <Statable.h>

node_ref::node_ref()
	:
	device(0),
	node(0)
{
}

node_ref::node_ref(dev_t device, ino_t node)
	:
	device(device),
	node(node)
{
}

bool
node_ref::operator==(const node_ref& other) const
{
	// Inode numbers are unique only within one device, so both halves must match.
	return device == other.device && node == other.node;
}

bool
node_ref::operator!=(const node_ref& other) const
{
	return !(*this == other);
}

BStatable::~BStatable() = default;

bool
BStatable::IsFile() const
{
	struct stat st;
	return GetStat(&st) == B_OK && S_ISREG(st.st_mode);
}

bool
BStatable::IsDirectory() const
{
	struct stat st;
	return GetStat(&st) == B_OK && S_ISDIR(st.st_mode);
}

bool
BStatable::IsSymLink() const
{
	struct stat st;
	return GetStat(&st) == B_OK && S_ISLNK(st.st_mode);
}

status_t
BStatable::GetNodeRef(node_ref* ref) const
{
	if (ref == NULL)
		return B_BAD_VALUE;
	struct stat st;
	status_t status = GetStat(&st);
	if (status == B_OK)
		*ref = node_ref(st.st_dev, st.st_ino);
	return status;
}

status_t
BStatable::GetSize(off_t* size) const
{
	if (size == NULL)
		return B_BAD_VALUE;
	struct stat st;
	status_t status = GetStat(&st);
	if (status == B_OK)
		*size = st.st_size;
	return status;
}

status_t
BStatable::GetModificationTime(time_t* mtime) const
{
	if (mtime == NULL)
		return B_BAD_VALUE;
	struct stat st;
	status_t status = GetStat(&st);
	if (status == B_OK)
		*mtime = st.st_mtime;
	return status;
}
