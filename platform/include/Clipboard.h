// The application's clipboard. Its data is a message: text goes in as the
// B_MIME_TYPE field "text/plain", and other kinds of data under MIME types of
// their own. Lock it, change Data() and Commit(), then Unlock; readers lock it
// and read Data(). A commit hands the text to the desktop's clipboard when the
// application runs on a desktop, so that other programs can paste it.
//
// There is one clipboard, be_clipboard; other names are not kept apart.
#ifndef _CLIPBOARD_H
#define _CLIPBOARD_H

#include <Locker.h>

#include <memory>

class BMessage;

class BClipboard {
public:
	explicit BClipboard(const char* name, bool transient = false);
	~BClipboard();

	BClipboard(const BClipboard&) = delete;
	BClipboard& operator=(const BClipboard&) = delete;

	const char* Name() const;

	bool Lock();
	void Unlock();
	bool IsLocked() const;

	// These three need the lock.
	status_t Clear();
	status_t Commit();
	// NULL while the clipboard is not locked by the caller.
	BMessage* Data() const;

private:
	struct Data;
	std::unique_ptr<struct Data> fData;
};

// Made when the library is loaded, never destroyed: window threads may still
// copy and paste while the process runs its static destructors.
extern BClipboard* be_clipboard;

#endif
