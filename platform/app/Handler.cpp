/*
 * Gives an object a name, a token in the looper registry, a place in a chain of next handlers and
 * a list of message filters. A looper attaches and detaches the handler through SetLooper(), which
 * keeps the member, the registry and the filters in step. A message that no handler in the chain
 * takes ends in MessageReceived() here, which answers a waiting sender. LockLooper() locks
 * whichever looper the handler belongs to at that moment.
 */
#include <Handler.h>

#include <AppDefs.h>
#include <List.h>
#include <Looper.h>
#include <Message.h>
#include <MessageFilter.h>

#include "app/LooperRegistry.h"

BHandler::BHandler(const char* name)
	:
	fLooper(NULL),
	fLooperSlot(0),
	fNextHandler(NULL),
	fToken(vorlane::LooperRegistry::Default().AddHandler(this))
{
	SetName(name);
}

BHandler::BHandler(BMessage* data)
	:
	BArchivable(data),
	fLooper(NULL),
	fLooperSlot(0),
	fNextHandler(NULL),
	fToken(vorlane::LooperRegistry::Default().AddHandler(this))
{
	const char* name = NULL;
	if (data != NULL && data->FindString("_name", &name) == B_OK)
		SetName(name);
}

BHandler::~BHandler()
{
	// A looper detaches itself in its own destructor; other handlers leave their looper.
	if (fLooper != NULL && fLooper != this && LockLooper()) {
		// Kept in a local because RemoveHandler() clears fLooper, after which UnlockLooper() would
		// do nothing.
		BLooper* looper = fLooper;
		looper->RemoveHandler(this);
		looper->Unlock();
	}
	DeleteFilters();
	vorlane::LooperRegistry::Default().RemoveHandler(fToken);
}

BArchivable* BHandler::Instantiate(BMessage* data)
{
	if (!validate_instantiation(data, "BHandler"))
		return NULL;
	return new BHandler(data);
}

status_t BHandler::Archive(BMessage* data, bool deep) const
{
	status_t status = BArchivable::Archive(data, deep);
	if (status != B_OK)
		return status;
	// No name and an empty name differ: "" is archived as "_name", no name adds no field.
	if (fName)
		status = data->AddString("_name", fName->c_str());
	return status;
}

void BHandler::MessageReceived(BMessage* message)
{
	// BLooper::AddHandler() makes the looper the next handler, so by default an unhandled message
	// climbs from the handler to its looper.
	if (fNextHandler != NULL) {
		fNextHandler->MessageReceived(message);
		return;
	}
	if (message->IsSourceWaiting())
		message->SendReply(B_MESSAGE_NOT_UNDERSTOOD);
}

BLooper* BHandler::Looper() const
{
	return fLooper;
}

void BHandler::SetName(const char* name)
{
	if (name == NULL)
		fName.reset();
	else
		fName = name;
}

const char* BHandler::Name() const
{
	return fName ? fName->c_str() : NULL;
}

void BHandler::SetNextHandler(BHandler* handler)
{
	// Next handlers may not form a cycle through this handler.
	if (handler == this)
		return;
	fNextHandler = handler;
}

BHandler* BHandler::NextHandler() const
{
	return fNextHandler;
}

void BHandler::AddFilter(BMessageFilter* filter)
{
	if (filter == NULL)
		return;
	if (!fFilters)
		fFilters = std::make_unique<BList>();
	// A filter listed twice would be deleted twice by DeleteFilters().
	if (fFilters->HasItem(filter))
		return;
	filter->SetLooper(fLooper);
	fFilters->AddItem(filter);
}

bool BHandler::RemoveFilter(BMessageFilter* filter)
{
	if (!fFilters || !fFilters->RemoveItem(filter))
		return false;
	// Once removed, the filter is no longer deleted with the handler; it is the caller's again.
	filter->SetLooper(NULL);
	return true;
}

void BHandler::SetFilterList(BList* filters)
{
	// The old filters are deleted with their list. The handler then owns the new list and the
	// filters in it; NULL just leaves it without filters.
	DeleteFilters();
	fFilters.reset(filters);
	if (!fFilters)
		return;
	for (int32 i = 0; i < fFilters->CountItems(); i++)
		static_cast<BMessageFilter*>(fFilters->ItemAt(i))->SetLooper(fLooper);
}

BList* BHandler::FilterList()
{
	return fFilters.get();
}

bool BHandler::LockLooper()
{
	return LockLooperWithTimeout(B_INFINITE_TIMEOUT) == B_OK;
}

status_t BHandler::LockLooperWithTimeout(bigtime_t timeout)
{
	// Read once: fLooper may change while this thread waits, and both the comparison and the
	// unlocking below need the looper that was actually locked.
	BLooper* looper = fLooper;
	if (looper == NULL)
		return B_BAD_VALUE;
	status_t status = looper->LockWithTimeout(timeout);
	if (status != B_OK)
		return status;
	// The handler may have moved to another looper while we waited.
	if (fLooper != looper) {
		looper->Unlock();
		return B_MISMATCHED_VALUES;
	}
	return B_OK;
}

void BHandler::UnlockLooper()
{
	// Unlocks the current looper, so a caller that detaches the handler while holding the lock
	// must keep the looper and unlock that instead.
	if (fLooper != NULL)
		fLooper->Unlock();
}

int32 BHandler::Token() const
{
	return fToken;
}

void BHandler::SetLooper(BLooper* looper)
{
	fLooper = looper;
	// The registry learns of the move too, as loopers find the target of a message there by its
	// token.
	vorlane::LooperRegistry::Default().SetHandlerLooper(fToken,
		looper != NULL ? looper->Token() : B_NULL_TOKEN);
	if (!fFilters)
		return;
	for (int32 i = 0; i < fFilters->CountItems(); i++)
		static_cast<BMessageFilter*>(fFilters->ItemAt(i))->SetLooper(looper);
}

void BHandler::DeleteFilters()
{
	if (!fFilters)
		return;
	// The list is taken out of the member first, so a filter's destructor that looks at this
	// handler finds no list of half-deleted filters.
	std::unique_ptr<BList> filters = std::move(fFilters);
	for (int32 i = 0; i < filters->CountItems(); i++)
		delete static_cast<BMessageFilter*>(filters->ItemAt(i));
}
