/*
 * Keeps a node's MIME type and preferred application as string attributes of that node. The public
 * getters and setters choose an attribute and pass it to _GetString or _SetString, which do the
 * checking and call the BNode set by SetTo. That node is borrowed, not owned, so it must outlive
 * its use here.
 */
#include <NodeInfo.h>

#include <Node.h>
#include <TypeConstants.h>

#include <string.h>

namespace {

// Attribute names under the node's "user." namespace.
constexpr char kTypeAttribute[] = "mime_type";
constexpr char kPreferredAppAttribute[] = "vorlane.preferred_app";

}

BNodeInfo::BNodeInfo() = default;

BNodeInfo::BNodeInfo(BNode* node)
{
	SetTo(node);
}

BNodeInfo::~BNodeInfo() = default;

status_t
BNodeInfo::SetTo(BNode* node)
{
	fNode = NULL;
	// A node that failed to initialise gives B_BAD_VALUE here, not its own status.
	if (node == NULL || node->InitCheck() != B_OK)
		return fStatus = B_BAD_VALUE;
	fNode = node;
	return fStatus = B_OK;
}

status_t
BNodeInfo::InitCheck() const
{
	return fStatus;
}

status_t
BNodeInfo::GetType(char* type) const
{
	return _GetString(kTypeAttribute, type);
}

status_t
BNodeInfo::SetType(const char* type)
{
	return _SetString(kTypeAttribute, type);
}

status_t
BNodeInfo::GetPreferredApp(char* signature, app_verb verb) const
{
	if (verb != B_OPEN)
		return B_BAD_VALUE;
	return _GetString(kPreferredAppAttribute, signature);
}

status_t
BNodeInfo::SetPreferredApp(const char* signature, app_verb verb)
{
	if (verb != B_OPEN)
		return B_BAD_VALUE;
	return _SetString(kPreferredAppAttribute, signature);
}

status_t
BNodeInfo::_GetString(const char* attribute, char* buffer) const
{
	if (fStatus != B_OK)
		return fStatus;
	if (buffer == NULL)
		return B_BAD_VALUE;
	// The extra byte reveals values that are too long: they fill the buffer past the limit and
	// fail the length test below instead of being cut silently.
	char value[B_MIME_TYPE_LENGTH + 1];
	ssize_t length = fNode->ReadAttr(attribute, B_STRING_TYPE, 0, value, sizeof(value));
	if (length < 0)
		return length;
	// Others may store the terminating NUL; a longer value is no MIME string.
	length = strnlen(value, length);
	if (length >= B_MIME_TYPE_LENGTH)
		return B_BAD_DATA;
	memcpy(buffer, value, length);
	buffer[length] = '\0';
	return B_OK;
}

status_t
BNodeInfo::_SetString(const char* attribute, const char* value)
{
	if (fStatus != B_OK)
		return fStatus;
	if (value == NULL) {
		status_t status = fNode->RemoveAttr(attribute);
		// Removing an attribute that is not there leaves the wanted state, so it counts as
		// success.
		return status == B_ENTRY_NOT_FOUND ? B_OK : status;
	}
	size_t length = strlen(value);
	if (length >= B_MIME_TYPE_LENGTH)
		return B_BAD_VALUE;
	// The terminating NUL is not stored; _GetString adds one when reading.
	ssize_t written = fNode->WriteAttr(attribute, B_STRING_TYPE, 0, value, length);
	return written < 0 ? (status_t)written : (status_t)B_OK;
}
