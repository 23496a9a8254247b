/*
 * Keeps a named message as the clipboard's contents, guarded by a lock that the caller holds
 * around its work. The order is Lock(), Clear(), filling the message from Data(), Commit(),
 * Unlock(). Commit() hands plain text on to the display server.
 */
#include <Clipboard.h>

#include <Message.h>
#include <TypeConstants.h>

#include "server/DisplayServer.h"

#include <string>

struct BClipboard::Data {
	std::string name;
	BLocker lock;
	BMessage message;
};

BClipboard* be_clipboard = new BClipboard("system");

BClipboard::BClipboard(const char* name, bool)
	:
	fData(std::make_unique<struct Data>())
{
	fData->name = name != NULL ? name : "";
}

BClipboard::~BClipboard() = default;

const char* BClipboard::Name() const
{
	return fData->name.c_str();
}

bool BClipboard::Lock()
{
	return fData->lock.Lock();
}

void BClipboard::Unlock()
{
	fData->lock.Unlock();
}

bool BClipboard::IsLocked() const
{
	return fData->lock.IsLocked();
}

status_t BClipboard::Clear()
{
	if (!IsLocked())
		return B_NOT_ALLOWED;
	fData->message.MakeEmpty();
	return B_OK;
}

status_t BClipboard::Commit()
{
	if (!IsLocked())
		return B_NOT_ALLOWED;
	const void* text = NULL;
	ssize_t size = 0;
	// The size goes along because the item is raw bytes, which need not end in a null character.
	if (fData->message.FindData("text/plain", B_MIME_TYPE, &text, &size) == B_OK && size > 0)
		vorlane::server::DisplayServer::Default().SetClipboardText(
			std::string(static_cast<const char*>(text), static_cast<size_t>(size)));
	return B_OK;
}

BMessage* BClipboard::Data() const
{
	// The clipboard's own message, not a copy: use it only while the lock is held.
	return IsLocked() ? &fData->message : NULL;
}
