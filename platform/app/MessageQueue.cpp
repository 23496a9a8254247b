/*
 * Keeps posted messages in order until a receiver takes them, and owns each one while it is
 * queued. AddMessage goes through Post, which wakes waiting threads or, once Close has been
 * called, deletes the message and reports an error. One recursive mutex guards the list, so a
 * thread between Lock and Unlock can still call the other methods.
 */
#include <MessageQueue.h>

#include <algorithm>

BMessageQueue::BMessageQueue()
	:
	fOwner(-1),
	fOwnerCount(0),
	fClosed(false)
{
}

BMessageQueue::~BMessageQueue() = default;

void BMessageQueue::AddMessage(BMessage* message)
{
	if (message == NULL)
		return;
	Post(std::unique_ptr<BMessage>(message));
}

void BMessageQueue::RemoveMessage(BMessage* message)
{
	std::lock_guard<std::recursive_mutex> guard(fMutex);
	auto found = std::find_if(fMessages.begin(), fMessages.end(),
		[message](const std::unique_ptr<BMessage>& item) { return item.get() == message; });
	if (found == fMessages.end())
		return;
	// Hands ownership back to the caller; erasing without this would delete the message.
	found->release();
	fMessages.erase(found);
}

int32 BMessageQueue::CountMessages() const
{
	std::lock_guard<std::recursive_mutex> guard(fMutex);
	return static_cast<int32>(fMessages.size());
}

bool BMessageQueue::IsEmpty() const
{
	return CountMessages() == 0;
}

BMessage* BMessageQueue::FindMessage(int32 index) const
{
	std::lock_guard<std::recursive_mutex> guard(fMutex);
	if (index < 0 || index >= static_cast<int32>(fMessages.size()))
		return NULL;
	return fMessages[index].get();
}

BMessage* BMessageQueue::FindMessage(uint32 what, int32 index) const
{
	std::lock_guard<std::recursive_mutex> guard(fMutex);
	if (index < 0)
		return NULL;
	for (const auto& message : fMessages) {
		// index counts down on matches only: for whats A, B, A, asking for A at index 1 passes the
		// first A, ignores B and returns the last.
		if (message->what == what && index-- == 0)
			return message.get();
	}
	return NULL;
}

BMessage* BMessageQueue::NextMessage()
{
	std::lock_guard<std::recursive_mutex> guard(fMutex);
	if (fMessages.empty())
		return NULL;
	BMessage* message = fMessages.front().release();
	fMessages.pop_front();
	return message;
}

bool BMessageQueue::Lock()
{
	fMutex.lock();
	fOwner = find_thread(NULL);
	fOwnerCount++;
	return true;
}

void BMessageQueue::Unlock()
{
	if (!IsLocked())
		return;
	// The owner is cleared while the mutex is still held, or it could overwrite the id of the next
	// holder.
	if (--fOwnerCount == 0)
		fOwner = -1;
	fMutex.unlock();
}

bool BMessageQueue::IsLocked() const
{
	return fOwner == find_thread(NULL);
}

status_t BMessageQueue::Post(std::unique_ptr<BMessage> message, bool atFront)
{
	{
		std::lock_guard<std::recursive_mutex> guard(fMutex);
		if (!fClosed) {
			if (atFront)
				fMessages.push_front(std::move(message));
			else
				fMessages.push_back(std::move(message));
			fArrived.notify_all();
			return B_OK;
		}
	}
	// Deleted outside the mutex: it may answer a waiting sender.
	message.reset();
	return B_BAD_PORT_ID;
}

std::unique_ptr<BMessage> BMessageQueue::WaitForMessage()
{
	std::unique_lock<std::recursive_mutex> guard(fMutex);
	// The wait gives up one level of the recursive mutex, so call this without holding Lock(), or
	// no other thread could post.
	fArrived.wait(guard, [this] { return !fMessages.empty(); });
	std::unique_ptr<BMessage> message = std::move(fMessages.front());
	fMessages.pop_front();
	return message;
}

void BMessageQueue::Close()
{
	// Declared outside the guarded block, so that the messages are destroyed after the mutex is
	// released, as in Post.
	std::deque<std::unique_ptr<BMessage>> waiting;
	{
		std::lock_guard<std::recursive_mutex> guard(fMutex);
		fClosed = true;
		waiting.swap(fMessages);
	}
}
