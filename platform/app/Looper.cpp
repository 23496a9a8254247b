/*
 * Runs a message loop on a thread of its own and passes each message, under the looper's lock,
 * through filters to one of its handlers. A looper is built locked; Run() starts the thread and
 * gives up that lock. RunLoop() takes messages from the queue, HandleMessage() finds the target
 * and applies the filters, and DispatchMessage() delivers. Quit() ends the loop, after which the
 * thread deletes the looper. Lock, queue and end signal are shared objects, so a thread still
 * using them does not depend on the looper being alive.
 */
#include <Looper.h>

#include <AppDefs.h>
#include <Application.h>
#include <List.h>
#include <Message.h>
#include <MessageFilter.h>
#include <MessageQueue.h>
#include <Messenger.h>

#include "app/LooperData.h"
#include "app/LooperRegistry.h"
#include "app/MessageDelivery.h"

#include <algorithm>
#include <pthread.h>
#include <string>
#include <thread>
#include <vector>

namespace {

// Deletes the filters but not the list, which the looper's unique pointer owns.
void DeleteFilterList(BList* filters)
{
	if (filters == NULL)
		return;
	for (int32 i = 0; i < filters->CountItems(); i++)
		delete static_cast<BMessageFilter*>(filters->ItemAt(i));
}

}

void BLooper::Data::AddHandler(BHandler* handler)
{
	// Each handler remembers its slot, so removing it needs no search.
	handler->fLooperSlot = handlers.size();
	handlers.push_back(handler);
}

void BLooper::Data::RemoveHandler(BHandler* handler)
{
	// Leaves a gap instead of moving the later handlers, which keeps a removal cheap. The list is
	// swept when more than half of it is gaps: of 8 slots, the fifth removal makes 5 > 4 and
	// leaves 3.
	handlers[handler->fLooperSlot] = nullptr;
	leftHandlers++;
	if (leftHandlers > handlers.size() / 2)
		SweepHandlers();
}

// Closes the gaps in place and keeps the order: [A, gap, C] becomes [A, C], and the slot of C goes
// from 2 to 1. The write position never passes the read position, so no handler is overwritten
// before it is read.
void BLooper::Data::SweepHandlers()
{
	if (leftHandlers == 0)
		return;
	size_t kept = 0;
	for (BHandler* handler : handlers) {
		if (handler == nullptr)
			continue;
		handler->fLooperSlot = kept;
		handlers[kept++] = handler;
	}
	handlers.resize(kept);
	leftHandlers = 0;
}

BLooper::BLooper(const char* name, int32 priority, int32 portCapacity)
	:
	BHandler(name)
{
	InitData(priority, portCapacity);
}

BLooper::BLooper(BMessage* data)
	:
	BHandler(data)
{
	int32 priority = B_NORMAL_PRIORITY;
	int32 portCapacity = B_LOOPER_PORT_DEFAULT_CAPACITY;
	if (data != NULL) {
		priority = data->GetInt32("_prio", priority);
		portCapacity = data->GetInt32("_port_cap", portCapacity);
	}
	InitData(priority, portCapacity);
}

void BLooper::InitData(int32 priority, int32 portCapacity)
{
	fData = std::make_unique<Data>();
	fData->priority = priority;
	// A capacity of zero or less, perhaps from an archive, gives way to the default.
	fData->portCapacity = portCapacity > 0 ? portCapacity : B_LOOPER_PORT_DEFAULT_CAPACITY;
	// The constructing thread holds the lock from here on, so others cannot lock the looper while
	// derived constructors and the setup before Run() are at work.
	fData->lock->Acquire(B_INFINITE_TIMEOUT);
	vorlane::LooperRegistry::Default().AddLooper(this, Token(), fData->lock, fData->queue);
	// The looper is its own first handler. RemoveHandler() refuses to remove it, so it stays at
	// index 0 and CountHandlers() starts at 1.
	fData->AddHandler(this);
	SetLooper(this);
}

BLooper::~BLooper()
{
	if (fData->running && fData->thread != find_thread(NULL))
		debugger("A running looper was deleted from another thread; call Quit() instead.");
	// Waits for any thread that is still working with the locked looper.
	if (!fData->lock->IsHeldByCaller())
		fData->lock->Acquire(B_INFINITE_TIMEOUT);
	// From here on LockOf() no longer finds this looper, so a later Lock() fails instead of
	// reaching a deleted object.
	vorlane::LooperRegistry::Default().RemoveLooper(Token());

	for (BHandler* handler : fData->handlers) {
		if (handler == nullptr || handler == this)
			continue;
		// Handlers are detached, not deleted. Their next handler is cleared as well, since it was
		// normally this looper.
		handler->SetLooper(NULL);
		handler->SetNextHandler(NULL);
	}
	fData->handlers.clear();
	// With no looper set, ~BHandler() skips its own detaching, which would otherwise need the
	// handler list.
	SetLooper(NULL);
	DeleteFilterList(fData->commonFilters.get());
}

BArchivable* BLooper::Instantiate(BMessage* data)
{
	if (!validate_instantiation(data, "BLooper"))
		return NULL;
	return new BLooper(data);
}

status_t BLooper::Archive(BMessage* data, bool deep) const
{
	status_t status = BHandler::Archive(data, deep);
	if (status == B_OK)
		status = data->AddInt32("_prio", fData->priority);
	if (status == B_OK)
		status = data->AddInt32("_port_cap", fData->portCapacity);
	return status;
}

status_t BLooper::PostMessage(uint32 command)
{
	BMessage message(command);
	return PostMessage(&message, this, NULL);
}

status_t BLooper::PostMessage(BMessage* message)
{
	return PostMessage(message, this, NULL);
}

status_t BLooper::PostMessage(uint32 command, BHandler* handler, BHandler* replyTo)
{
	BMessage message(command);
	return PostMessage(&message, handler, replyTo);
}

status_t BLooper::PostMessage(BMessage* message, BHandler* handler, BHandler* replyTo)
{
	if (message == NULL)
		return B_BAD_VALUE;
	BMessenger target;
	// Without a handler the preferred target is asked for, and it is settled only when the message
	// is handled. A handler must belong to this looper, or nothing is sent.
	if (handler == NULL)
		target._SetTo(vorlane::CurrentTeam(), Token(), B_NULL_TOKEN, true);
	else if (handler->Looper() != this)
		return B_MISMATCHED_VALUES;
	else
		target._SetTo(vorlane::CurrentTeam(), Token(), handler->Token(), false);
	// Replies go to the application unless the caller names a handler.
	const BMessenger reply = replyTo != NULL ? BMessenger(replyTo) : be_app_messenger;
	return vorlane::SendCopy(target, *message, reply);
}

void BLooper::DispatchMessage(BMessage* message, BHandler* handler)
{
	// Only a quit request aimed at the looper itself is answered here. A waiting sender gets the
	// decision in "result" before Quit() is called.
	if (message->what == B_QUIT_REQUESTED && handler == this) {
		const bool quit = QuitRequested();
		if (message->IsSourceWaiting()) {
			BMessage reply(B_REPLY);
			reply.AddBool("result", quit);
			message->SendReply(&reply);
		}
		if (quit)
			Quit();
		return;
	}
	handler->MessageReceived(message);
}

void BLooper::MessageReceived(BMessage* message)
{
	BHandler::MessageReceived(message);
}

BMessage* BLooper::CurrentMessage() const
{
	return fData->current.get();
}

BMessage* BLooper::DetachCurrentMessage()
{
	// The caller now owns the message. RunLoop() then finds no current message to delete.
	return fData->current.release();
}

BMessageQueue* BLooper::MessageQueue() const
{
	return fData->queue.get();
}

bool BLooper::IsMessageWaiting() const
{
	return !fData->queue->IsEmpty();
}

void BLooper::AddHandler(BHandler* handler)
{
	// A handler that already has a looper, even this one, is left alone; it must be removed there
	// first.
	if (handler == NULL || handler->Looper() != NULL)
		return;
	fData->AddHandler(handler);
	handler->SetLooper(this);
	handler->SetNextHandler(this);
}

bool BLooper::RemoveHandler(BHandler* handler)
{
	if (handler == NULL || handler == this || handler->Looper() != this)
		return false;
	fData->RemoveHandler(handler);
	// Otherwise _DetermineTarget() could pick a handler that has left and may be deleted.
	if (fData->preferred == handler)
		fData->preferred = nullptr;
	handler->SetLooper(NULL);
	handler->SetNextHandler(NULL);
	return true;
}

int32 BLooper::CountHandlers() const
{
	// Gaps do not count: four slots with one gap make 3 handlers.
	return static_cast<int32>(fData->handlers.size() - fData->leftHandlers);
}

BHandler* BLooper::HandlerAt(int32 index) const
{
	if (index < 0 || index >= CountHandlers())
		return NULL;
	// After the sweep a handler's index is its slot. In [A, gap, C] index 1 then gives C, not the
	// gap.
	fData->SweepHandlers();
	return fData->handlers[index];
}

int32 BLooper::IndexOf(BHandler* handler) const
{
	if (handler == NULL || handler->Looper() != this)
		return -1;
	fData->SweepHandlers();
	return static_cast<int32>(handler->fLooperSlot);
}

BHandler* BLooper::PreferredHandler() const
{
	return fData->preferred;
}

void BLooper::SetPreferredHandler(BHandler* handler)
{
	// A handler of another looper, like NULL, clears the preference.
	fData->preferred = handler != NULL && handler->Looper() == this ? handler : nullptr;
}

thread_id BLooper::Run()
{
	// The flag is not reset when the loop ends, so a looper runs once at most.
	if (fData->started)
		return B_ALREADY_RUNNING;
	fData->started = true;
	fData->running = true;
	auto end = std::make_shared<vorlane::ThreadEnd>();
	fData->threadEnd = end;
	// Once the thread runs, the looper may quit and be deleted at any time unless the
	// caller holds the lock: touch no member after starting it.
	std::shared_ptr<vorlane::LooperLock> lock = fData->lock;
	const bool releaseLock = lock->IsHeldByCaller();

	auto started = std::make_shared<vorlane::ThreadStart>();
	std::thread([this, end, started] {
		fData->thread = find_thread(NULL);
		vorlane::LooperRegistry::Default().SetLooperThread(Token(), fData->thread);
		// Linux takes thread names of at most 15 characters plus the terminator and refuses longer
		// ones, hence the cut.
		if (Name() != NULL)
			pthread_setname_np(pthread_self(), std::string(Name()).substr(0, 15).c_str());
		started->Set(fData->thread);

		std::unique_ptr<BMessage> last = RunLoop();
		fData->running = false;
		delete this;
		// Only now that the looper is gone: a sender waiting on it learns the outcome.
		last.reset();
		// Wakes a thread waiting in Quit(), which may then count on the looper's destructor having
		// finished. The signal is captured by the thread because the looper's own reference is
		// gone.
		end->Signal();
	}).detach();
	// The new thread reports its id before RunLoop() asks for the lock, so waiting here with the
	// lock held does not block it.
	const thread_id id = started->Wait();

	// Until this release the loop cannot begin on a message, so a caller that came in with the
	// lock has a live looper up to here.
	if (releaseLock)
		lock->Release();
	return id;
}

// Has three cases. A looper that never ran is deleted at once. On its own thread only a flag is
// set, and the looper is deleted after the current message. From any other thread the call blocks
// until the looper is gone. A caller should therefore not touch the looper afterwards.
void BLooper::Quit()
{
	if (!fData->started) {
		delete this;
		return;
	}
	if (fData->thread == find_thread(NULL)) {
		fData->terminating = true;
		return;
	}
	// Both are copied before the message is posted, as the looper may be deleted as soon as its
	// thread can take the lock.
	std::shared_ptr<vorlane::ThreadEnd> end = fData->threadEnd;
	std::shared_ptr<vorlane::LooperLock> lock = fData->lock;
	fData->queue->Post(std::make_unique<BMessage>(vorlane::kQuitLooper));
	// Gives up all nested locks of the caller. With one left, the loop could not acquire the lock
	// and the wait below would not end.
	lock->ReleaseAll();
	end->Wait();
}

bool BLooper::QuitRequested()
{
	return true;
}

bool BLooper::Lock()
{
	return LockWithTimeout(B_INFINITE_TIMEOUT) == B_OK;
}

// Lock, Unlock and IsLocked may be called on a looper that has been deleted: they find
// its lock through the registry and touch no member.
status_t BLooper::LockWithTimeout(bigtime_t timeout)
{
	std::shared_ptr<vorlane::LooperLock> lock = vorlane::LooperRegistry::Default().LockOf(this);
	if (lock == nullptr)
		return B_BAD_VALUE;
	return lock->Acquire(timeout);
}

void BLooper::Unlock()
{
	std::shared_ptr<vorlane::LooperLock> lock = vorlane::LooperRegistry::Default().LockOf(this);
	if (lock != nullptr)
		lock->Release();
}

bool BLooper::IsLocked() const
{
	std::shared_ptr<vorlane::LooperLock> lock = vorlane::LooperRegistry::Default().LockOf(this);
	return lock != nullptr && lock->IsHeldByCaller();
}

thread_id BLooper::Thread() const
{
	return fData->thread;
}

team_id BLooper::Team() const
{
	return vorlane::CurrentTeam();
}

BLooper* BLooper::LooperForThread(thread_id thread)
{
	return vorlane::LooperRegistry::Default().LooperForThread(thread);
}

thread_id BLooper::LockingThread() const
{
	return fData->lock->Owner();
}

int32 BLooper::CountLocks() const
{
	return fData->lock->Count();
}

void BLooper::AddCommonFilter(BMessageFilter* filter)
{
	if (filter == NULL)
		return;
	if (!fData->commonFilters)
		fData->commonFilters = std::make_unique<BList>();
	if (fData->commonFilters->HasItem(filter))
		return;
	filter->SetLooper(this);
	fData->commonFilters->AddItem(filter);
}

bool BLooper::RemoveCommonFilter(BMessageFilter* filter)
{
	if (!fData->commonFilters || !fData->commonFilters->RemoveItem(filter))
		return false;
	// The filter is the caller's again and is not deleted with the looper.
	filter->SetLooper(NULL);
	return true;
}

void BLooper::SetCommonFilterList(BList* filters)
{
	// The old filters are deleted; the looper takes over the new list together with its filters.
	DeleteFilterList(fData->commonFilters.get());
	fData->commonFilters.reset(filters);
	if (filters == NULL)
		return;
	for (int32 i = 0; i < filters->CountItems(); i++)
		static_cast<BMessageFilter*>(filters->ItemAt(i))->SetLooper(this);
}

BList* BLooper::CommonFilterList() const
{
	return fData->commonFilters.get();
}

BHandler* BLooper::_DetermineTarget(BMessage*, BHandler* target)
{
	if (target != NULL)
		return target;
	// A message without a specific handler goes to the preferred one, or to the looper itself when
	// none is set.
	return fData->preferred != nullptr ? fData->preferred : this;
}

void BLooper::_MessageHandled()
{
}

std::unique_ptr<BMessage> BLooper::RunLoop()
{
	for (;;) {
		// Waits without the lock, so other threads can lock the looper between messages.
		std::unique_ptr<BMessage> message = fData->queue->WaitForMessage();
		fData->lock->Acquire(B_INFINITE_TIMEOUT);
		// This message only ends the loop; it reaches no filter and no handler.
		if (message->what == vorlane::kQuitLooper) {
			fData->terminating = true;
		} else {
			// Parked in the member so that CurrentMessage() works during handling, and taken back
			// afterwards. It comes back null if a handler detached it.
			fData->current = std::move(message);
			HandleMessage(fData->current.get());
			message = std::move(fData->current);
			if (!fData->terminating)
				_MessageHandled();
		}
		// Returns with the lock still held and the last message undeleted; the caller decides when
		// to let go of each.
		if (fData->terminating)
			return message;
		message.reset();
		fData->lock->Release();
	}
}

void BLooper::HandleMessage(BMessage* message)
{
	const BMessage::Delivery& delivery = message->DeliveryInfo();
	BHandler* target = NULL;
	if (!delivery.preferredTarget && delivery.targetToken != B_NULL_TOKEN) {
		// Looked up by token at this point, not kept as a pointer from the time of sending, so a
		// handler deleted in between is simply not found.
		target = vorlane::LooperRegistry::Default().HandlerOf(Token(), delivery.targetToken);
		// The handler has left this looper since the message was sent.
		if (target == NULL)
			return;
	}
	// An overriding class may redirect the message here, or drop it by returning NULL.
	target = _DetermineTarget(message, target);
	if (target == NULL)
		return;

	// Common filters come first, and all of them run even when one changes the target.
	if (!ApplyFilters(fData->commonFilters.get(), message, &target, false))
		return;
	// A filter that retargets hands the message to the new target's filters; each
	// handler's filters see a message once.
	std::vector<BHandler*> filtered;
	// Follows the retargeting from handler to handler. If a filter of A names B and a filter of B
	// names A again, the loop stops, as A has had its turn, and the message goes to A.
	while (target != NULL
		&& std::find(filtered.begin(), filtered.end(), target) == filtered.end()) {
		filtered.push_back(target);
		BHandler* before = target;
		if (!ApplyFilters(target->FilterList(), message, &target, true))
			return;
		if (target == before)
			break;
	}
	// A filter may have picked a handler of another looper, whose lock is not held here, so the
	// message is dropped.
	if (target == NULL || target->Looper() != this)
		return;
	DispatchMessage(message, target);
}

bool BLooper::ApplyFilters(BList* filters, BMessage* message, BHandler** target,
	bool stopAtRetarget)
{
	if (filters == NULL)
		return true;
	// By index: a filter may remove itself from the list while it runs.
	for (int32 i = 0; i < filters->CountItems(); i++) {
		auto* filter = static_cast<BMessageFilter*>(filters->ItemAt(i));
		BHandler* before = *target;
		// B_SKIP_MESSAGE ends the handling of the message altogether: the remaining filters and
		// the target do not see it. Clearing the target has the same effect.
		if (filter->Run(message, target) == B_SKIP_MESSAGE)
			return false;
		if (*target == NULL)
			return false;
		// The rest of this list belongs to the old target, so the caller goes on with the filters
		// of the new one.
		if (stopAtRetarget && *target != before)
			return true;
	}
	return true;
}

void BLooper::ReleaseConstructionLock()
{
	// Gives back the one level taken in InitData(). A thread that does not hold the lock, such as
	// one that did not build the looper, leaves it untouched.
	if (fData->lock->IsHeldByCaller())
		fData->lock->Release();
}
