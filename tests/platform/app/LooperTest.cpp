/*
 * Checks a BLooper from creation to deletion: message order, filters, targets, the handler list,
 * locking and quitting. Tracing subclasses of looper, handler and filter write each step of a
 * message to an EventLog; a test posts messages, calls Sync to wait until they are handled, and
 * compares the entries. BlockingLooper instead holds the looper's thread inside a handler between
 * two gates, so that tests can act while a message is in progress. Loopers that are run sit in a
 * RunningLooper, which quits them, unless the test quits them itself.
 */
#include "AppTestSupport.h"

#include <Handler.h>
#include <List.h>
#include <Looper.h>
#include <MessageFilter.h>
#include <MessageQueue.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

using namespace apptest;

namespace {

const uint32 kNumbered = 'numb';
const uint32 kBlock = 'blok';
const uint32 kQuitNow = 'quit';

// A looper that records the steps each message goes through.
class TracingLooper : public BLooper {
public:
	TracingLooper(EventLog& log, const char* name = "tracer")
		:
		BLooper(name),
		fLog(log)
	{
	}

	void DispatchMessage(BMessage* message, BHandler* handler) override
	{
		// Messages from Sync are kept out of the log, so the expected lists hold the test's own
		// messages only. A handler may have no name.
		if (message->what != kSync)
			fLog.Add(std::string("dispatch:") + (handler->Name() ? handler->Name() : ""));
		BLooper::DispatchMessage(message, handler);
	}

	void MessageReceived(BMessage* message) override
	{
		if (message->what == kNumbered) {
			fLog.Add("looper:" + std::to_string(message->GetInt32("index", -1)));
			return;
		}
		// A 'test' message ends up here, so for the looper itself the log shows a dispatch but no
		// entry for the receipt.
		BLooper::MessageReceived(message);
	}

protected:
	BHandler* _DetermineTarget(BMessage* message, BHandler* target) override
	{
		// Remembered for _MessageHandled, which is not told which message it follows.
		fLastWhat = message->what;
		if (message->what != kSync)
			fLog.Add("determine");
		return BLooper::_DetermineTarget(message, target);
	}

	void _MessageHandled() override
	{
		// Runs for skipped messages too, so "handled" appears even where no dispatch was logged.
		if (fLastWhat != kSync)
			fLog.Add("handled");
	}

private:
	EventLog& fLog;
	uint32 fLastWhat = 0;
};

class TracingHandler : public BHandler {
public:
	TracingHandler(EventLog& log, const char* name)
		:
		BHandler(name),
		fLog(log)
	{
	}

	void MessageReceived(BMessage* message) override
	{
		if (message->what == kSync) {
			// Passed on and not logged, so that a sync arriving here still gets its answer.
			BHandler::MessageReceived(message);
			return;
		}
		fLog.Add(std::string("received:") + Name());
	}

private:
	EventLog& fLog;
};

// Logs, optionally retargets to another handler, and returns a set result.
class TracingFilter : public BMessageFilter {
public:
	TracingFilter(EventLog& log, const char* name, filter_result result = B_DISPATCH_MESSAGE,
		BHandler* retarget = NULL)
		:
		BMessageFilter(B_ANY_DELIVERY, B_ANY_SOURCE),
		fLog(log),
		fName(name),
		fResult(result),
		fRetarget(retarget)
	{
	}

	filter_result Filter(BMessage* message, BHandler** target) override
	{
		// Comes before the set result is used: a skipping filter would otherwise drop the sync,
		// and Sync would not get the answer it expects.
		if (message->what == kSync)
			return B_DISPATCH_MESSAGE;
		fLog.Add("filter:" + fName);
		// The new target is set whatever the result is; it matters when the message is dispatched.
		if (fRetarget != NULL)
			*target = fRetarget;
		return fResult;
	}

private:
	EventLog& fLog;
	std::string fName;
	filter_result fResult;
	BHandler* fRetarget;
};

// Lets a test hold a looper inside a handler and know when it is there.
class BlockingLooper : public BLooper {
public:
	// The looper opens "entered" once it is inside the handler and then waits on "release", which
	// the test opens.
	Gate entered;
	Gate release;
	std::atomic<bool>* deleted = nullptr;

	BlockingLooper() : BLooper("blocking") {}
	~BlockingLooper() override
	{
		// Optional: tests that do not care about deletion leave the pointer unset.
		if (deleted != nullptr)
			*deleted = true;
	}

	void MessageReceived(BMessage* message) override
	{
		switch (message->what) {
			case kBlock:
				entered.Open();
				release.Wait();
				break;
			case kQuitNow:
				// Runs in the looper's own thread, which holds the lock while it handles a
				// message.
				Quit();
				break;
			default:
				BLooper::MessageReceived(message);
		}
	}
};

class LooperTest : public ::testing::Test {
protected:
	EventLog log;
};

TEST_F(LooperTest, HandlesMessagesInTheOrderPosted)
{
	auto looper = StartLooper<TracingLooper>(log);
	std::vector<std::string> expected;
	// Each of the 200 messages has to leave its four entries together and in order, 800 in all; a
	// message overtaking another would break the comparison.
	for (int32 i = 0; i < 200; i++) {
		BMessage message(kNumbered);
		message.AddInt32("index", i);
		ASSERT_EQ(B_OK, looper->PostMessage(&message));
		expected.push_back("determine");
		expected.push_back("dispatch:tracer");
		expected.push_back("looper:" + std::to_string(i));
		expected.push_back("handled");
	}
	Sync(looper.get());
	EXPECT_EQ(expected, log.Events());
}

TEST_F(LooperTest, RunsFiltersThenDispatchThenTheHandler)
{
	auto looper = StartLooper<TracingLooper>(log);
	auto* handler = new TracingHandler(log, "target");
	// The looper is already running, so handlers and filters are added under its lock, before the
	// message is posted.
	ASSERT_TRUE(looper->Lock());
	looper->AddHandler(handler);
	looper->AddCommonFilter(new TracingFilter(log, "common"));
	handler->AddFilter(new TracingFilter(log, "own"));
	looper->Unlock();

	ASSERT_EQ(B_OK, looper->PostMessage('test', handler));
	Sync(looper.get());
	EXPECT_EQ((std::vector<std::string>{"determine", "filter:common", "filter:own",
		"dispatch:target", "received:target", "handled"}), log.Events());
}

TEST_F(LooperTest, FilterRetargetsToAnotherHandlerAndItsFilters)
{
	auto looper = StartLooper<TracingLooper>(log);
	auto* first = new TracingHandler(log, "first");
	auto* second = new TracingHandler(log, "second");
	ASSERT_TRUE(looper->Lock());
	looper->AddHandler(first);
	looper->AddHandler(second);
	// This one dispatches, but to the other handler. The looper leaves the first handler's list
	// there, so "first-b" does not run, and goes through the filters of "second".
	first->AddFilter(new TracingFilter(log, "first-a", B_DISPATCH_MESSAGE, second));
	first->AddFilter(new TracingFilter(log, "first-b"));
	second->AddFilter(new TracingFilter(log, "second"));
	looper->Unlock();

	ASSERT_EQ(B_OK, looper->PostMessage('test', first));
	Sync(looper.get());
	// The first handler's later filters are not run once the message has a new target.
	EXPECT_EQ((std::vector<std::string>{"determine", "filter:first-a", "filter:second",
		"dispatch:second", "received:second", "handled"}), log.Events());
}

TEST_F(LooperTest, CommonFilterRetargetsBeforeHandlerFilters)
{
	auto looper = StartLooper<TracingLooper>(log);
	auto* first = new TracingHandler(log, "first");
	auto* second = new TracingHandler(log, "second");
	ASSERT_TRUE(looper->Lock());
	looper->AddHandler(first);
	looper->AddHandler(second);
	// Common filters run before the handler's own filters are looked up, so after the change only
	// those of "second" count and "first" stays silent.
	looper->AddCommonFilter(new TracingFilter(log, "common", B_DISPATCH_MESSAGE, second));
	first->AddFilter(new TracingFilter(log, "first"));
	second->AddFilter(new TracingFilter(log, "second"));
	looper->Unlock();

	ASSERT_EQ(B_OK, looper->PostMessage('test', first));
	Sync(looper.get());
	EXPECT_EQ((std::vector<std::string>{"determine", "filter:common", "filter:second",
		"dispatch:second", "received:second", "handled"}), log.Events());
}

// Skipping ends the filter run and the dispatch, but the message still counts as handled. In the
// second case the common filter has already run, and "after", behind the skipping filter, leaves
// no entry.
TEST_F(LooperTest, SkippingFilterDropsTheMessage)
{
	struct Case {
		bool common;
		std::vector<std::string> expected;
	};
	const Case cases[] = {
		{true, {"determine", "filter:skip", "handled"}},
		{false, {"determine", "filter:common", "filter:skip", "handled"}},
	};
	for (const Case& c : cases) {
		// A log and a looper for each case, so the entries of one do not show up in the other.
		EventLog caseLog;
		auto looper = StartLooper<TracingLooper>(caseLog);
		auto* handler = new TracingHandler(caseLog, "target");
		ASSERT_TRUE(looper->Lock());
		looper->AddHandler(handler);
		if (c.common) {
			looper->AddCommonFilter(new TracingFilter(caseLog, "skip", B_SKIP_MESSAGE));
		} else {
			looper->AddCommonFilter(new TracingFilter(caseLog, "common"));
			handler->AddFilter(new TracingFilter(caseLog, "skip", B_SKIP_MESSAGE));
			handler->AddFilter(new TracingFilter(caseLog, "after"));
		}
		looper->Unlock();
		ASSERT_EQ(B_OK, looper->PostMessage('test', handler));
		Sync(looper.get());
		EXPECT_EQ(c.expected, caseLog.Events()) << (c.common ? "common" : "handler");
	}
}

TEST_F(LooperTest, FilterHookAndCommandCondition)
{
	auto looper = StartLooper<TracingLooper>(log);
	static EventLog* hookLog;
	// The hook is passed as a plain function, so its lambda cannot capture the log and reaches it
	// through a static pointer. It is set on each run because the log belongs to the fixture.
	hookLog = &log;
	auto hook = [](BMessage* message, BHandler**, BMessageFilter* filter) {
		// Logs 1 when the message is the one the filter was made for. The result is to skip, so no
		// dispatch follows "hook:1".
		hookLog->Add("hook:" + std::to_string(message->what == filter->Command()));
		return B_SKIP_MESSAGE;
	};
	auto* filter = new BMessageFilter('only', hook);
	EXPECT_FALSE(filter->FiltersAnyCommand());
	EXPECT_EQ(uint32('only'), filter->Command());
	ASSERT_TRUE(looper->Lock());
	looper->AddCommonFilter(filter);
	EXPECT_EQ(looper.get(), filter->Looper());
	looper->Unlock();

	// Has another command than the filter, so it passes without the hook being called.
	BMessage other(kNumbered);
	other.AddInt32("index", 1);
	ASSERT_EQ(B_OK, looper->PostMessage(&other));
	ASSERT_EQ(B_OK, looper->PostMessage('only'));
	Sync(looper.get());
	EXPECT_EQ((std::vector<std::string>{"determine", "dispatch:tracer", "looper:1", "handled",
		"determine", "hook:1", "handled"}), log.Events());
}

TEST_F(LooperTest, PostingChoosesTheTarget)
{
	auto looper = StartLooper<TracingLooper>(log);
	auto other = StartLooper<TracingLooper>(log, "other");
	auto* handler = new TracingHandler(log, "handler");
	auto* stranger = new TracingHandler(log, "stranger");
	ASSERT_TRUE(looper->Lock());
	looper->AddHandler(handler);
	looper->Unlock();
	ASSERT_TRUE(other->Lock());
	other->AddHandler(stranger);
	other->Unlock();

	// The handler belongs to the other looper, and the message is refused when it is posted, not
	// later in the loop.
	EXPECT_EQ(B_MISMATCHED_VALUES, looper->PostMessage('test', stranger));
	// The cast picks the overload that takes a message; a bare NULL could also mean a command
	// number.
	EXPECT_EQ(B_BAD_VALUE, looper->PostMessage(static_cast<BMessage*>(NULL)));
	// No handler: the preferred handler, which is the looper itself until one is set.
	EXPECT_EQ(nullptr, looper->PreferredHandler());
	// An explicit NULL asks for the preferred handler, unlike the call without a second argument.
	// The same call goes to the looper before SetPreferredHandler and to the handler after it.
	ASSERT_EQ(B_OK, looper->PostMessage('test', NULL));
	Sync(looper.get());
	ASSERT_TRUE(looper->Lock());
	looper->SetPreferredHandler(handler);
	looper->Unlock();
	ASSERT_EQ(B_OK, looper->PostMessage('test', NULL));
	// Without a handler argument the looper itself is the target.
	ASSERT_EQ(B_OK, looper->PostMessage('test'));
	Sync(looper.get());
	EXPECT_EQ((std::vector<std::string>{"determine", "dispatch:tracer", "handled",
		"determine", "dispatch:handler", "received:handler", "handled",
		"determine", "dispatch:tracer", "handled"}), log.Events());
}

TEST_F(LooperTest, HandlerListStartsWithTheLooper)
{
	// Not run, so this thread still holds the lock from creation and may change the list freely.
	auto* looper = new BLooper("list");
	ASSERT_EQ(1, looper->CountHandlers());
	EXPECT_EQ(looper, looper->HandlerAt(0));
	EXPECT_EQ(looper, looper->Looper());
	BHandler* handler = new BHandler("child");
	looper->AddHandler(handler);
	EXPECT_EQ(2, looper->CountHandlers());
	EXPECT_EQ(1, looper->IndexOf(handler));
	EXPECT_EQ(looper, handler->Looper());
	// A handler that joins is linked to the looper, so messages it does not understand can go on
	// there.
	EXPECT_EQ(looper, handler->NextHandler());
	// The looper is its own first handler and cannot be taken out of its list.
	EXPECT_FALSE(looper->RemoveHandler(looper));
	EXPECT_TRUE(looper->RemoveHandler(handler));
	EXPECT_FALSE(looper->RemoveHandler(handler));
	EXPECT_EQ(nullptr, handler->Looper());
	EXPECT_EQ(nullptr, handler->NextHandler());
	// Past the end of the list the answer is NULL, and a handler that is not in it has index -1.
	EXPECT_EQ(nullptr, looper->HandlerAt(1));
	EXPECT_EQ(-1, looper->IndexOf(handler));
	// Once removed, the handler belongs to the caller again.
	delete handler;
	looper->Quit();
}

// Handlers leave in any order, many at once as a window's views do, and the list
// keeps the order in which the others joined.
TEST_F(LooperTest, HandlerListKeepsItsOrderWhileHandlersLeave)
{
	auto* looper = new BLooper("many");
	// Keeps the removed handlers alive until the end, so no new handler gets the address of an old
	// one and each can still be looked up.
	std::vector<std::unique_ptr<BHandler>> owned;
	// A plain vector that goes through the same changes as the looper's list. The looper takes
	// index 0, as in the real list.
	std::vector<BHandler*> model = {looper};
	// A fixed seed, so each run of the test makes the same changes and a failure can be repeated.
	std::mt19937 random(18);
	for (int round = 0; round < 400; round++) {
		if (model.size() > 1 && random() % 3 == 0) {
			// Picks any handler but the looper: with 5 entries, 1 + random() % 4 gives 1 to 4.
			const size_t index = 1 + random() % (model.size() - 1);
			ASSERT_TRUE(looper->RemoveHandler(model[index]));
			model.erase(model.begin() + index);
		} else {
			owned.push_back(std::make_unique<BHandler>("handler"));
			looper->AddHandler(owned.back().get());
			model.push_back(owned.back().get());
		}
		// Now and then a great many leave between two looks at the list.
		if (round % 100 == 99) {
			// Removes every second handler, starting from the back so that the lower indexes stay
			// valid: with 10 entries 9, 7, 5 and 3 go. Stopping above 1 spares the looper and
			// keeps the unsigned index from going below zero.
			for (size_t index = model.size() - 1; index > 1; index -= 2) {
				ASSERT_TRUE(looper->RemoveHandler(model[index]));
				model.erase(model.begin() + index);
			}
		}
		// Looks at the list only in every seventh round, so several changes pile up in between.
		// The mass removal in round 99 is first checked in round 105; the last round, 399, is
		// checked at once.
		if (round % 7 != 0)
			continue;
		ASSERT_EQ(static_cast<int32>(model.size()), looper->CountHandlers());
		for (size_t index = 0; index < model.size(); index++) {
			ASSERT_EQ(model[index], looper->HandlerAt(index)) << index;
			ASSERT_EQ(static_cast<int32>(index), looper->IndexOf(model[index]));
		}
	}
	for (const auto& handler : owned) {
		if (std::find(model.begin(), model.end(), handler.get()) == model.end()) {
			EXPECT_EQ(-1, looper->IndexOf(handler.get()));
		}
	}
	// Deletes the looper, which was not run, while the handlers still exist. It only detaches
	// them; the vector goes on owning them.
	looper->Quit();
	for (const auto& handler : owned)
		EXPECT_EQ(nullptr, handler->Looper());
}

TEST_F(LooperTest, MessageForARemovedHandlerIsDropped)
{
	// Not yet running: the message waits in the queue while the handler leaves.
	RunningLooper<BLooper> looper(new BLooper("dropping"));
	auto handler = std::make_unique<TracingHandler>(log, "gone");
	looper->AddHandler(handler.get());
	// Accepted, since the handler still belongs to the looper at this moment. When the message is
	// taken from the queue its target is gone, and it is dropped, not given to the looper.
	ASSERT_EQ(B_OK, looper->PostMessage('test', handler.get()));
	ASSERT_TRUE(looper->RemoveHandler(handler.get()));
	// Gives up the creator's lock, under which the handler could be removed without calling Lock.
	looper->Run();
	Sync(looper.get());
	EXPECT_TRUE(log.Events().empty());
}

class CurrentMessageLooper : public BLooper {
public:
	BMessage* seen = nullptr;
	BMessage* detached = nullptr;

	void MessageReceived(BMessage* message) override
	{
		if (message->what == 'keep') {
			seen = CurrentMessage();
			// The message now belongs to whoever detached it; the looper no longer deletes it
			// after this method returns.
			detached = DetachCurrentMessage();
			return;
		}
		BLooper::MessageReceived(message);
	}
};

TEST_F(LooperTest, CurrentMessageCanBeDetached)
{
	auto looper = StartLooper<CurrentMessageLooper>();
	BMessage message('keep');
	message.AddString("text", "still here");
	ASSERT_EQ(B_OK, looper->PostMessage(&message));
	Sync(looper.get());
	ASSERT_TRUE(looper->Lock());
	// Takes over the detached message, so it is deleted when the test ends.
	std::unique_ptr<BMessage> detached(looper->detached);
	EXPECT_EQ(looper->seen, detached.get());
	// Between messages there is no current one.
	EXPECT_EQ(nullptr, looper->CurrentMessage());
	looper->Unlock();
	ASSERT_NE(nullptr, detached);
	EXPECT_STREQ("still here", detached->GetString("text"));
	EXPECT_TRUE(detached->WasDelivered());
}

TEST_F(LooperTest, LockFromAnotherThreadWaitsForTheMessageBeingHandled)
{
	auto looper = StartLooper<BlockingLooper>();
	ASSERT_EQ(B_OK, looper->PostMessage(kBlock));
	looper->entered.Wait();
	// The looper holds its own lock for as long as it handles a message.
	EXPECT_EQ(looper->Thread(), looper->LockingThread());
	EXPECT_FALSE(looper->IsLocked());
	// A timeout of 0 tries once without waiting, so it fails while the handler is blocked.
	EXPECT_EQ(B_TIMED_OUT, looper->LockWithTimeout(0));

	std::atomic<bool> locked{false};
	std::thread other([&] {
		locked = looper->Lock();
		looper->Unlock();
	});
	// Has to come before the join: the other thread cannot get the lock while the handler waits on
	// this gate. It makes no difference whether that thread asks for the lock before or after
	// this.
	looper->release.Open();
	other.join();
	EXPECT_TRUE(locked);
}

TEST_F(LooperTest, LockIsReentrantForItsHolder)
{
	auto looper = StartLooper<BLooper>();
	ASSERT_TRUE(looper->Lock());
	ASSERT_TRUE(looper->Lock());
	EXPECT_TRUE(looper->IsLocked());
	EXPECT_EQ(2, looper->CountLocks());
	EXPECT_EQ(find_thread(NULL), looper->LockingThread());
	// Leaves one of the two locks in place, so the attempt from another thread still times out.
	// Only the second Unlock frees the looper.
	looper->Unlock();

	status_t fromOther = B_OK;
	// Joined at once, so the result can be read without further synchronization.
	std::thread([&] { fromOther = looper->LockWithTimeout(0); }).join();
	EXPECT_EQ(B_TIMED_OUT, fromOther);

	looper->Unlock();
	EXPECT_FALSE(looper->IsLocked());
	std::thread([&] {
		fromOther = looper->LockWithTimeout(B_INFINITE_TIMEOUT);
		looper->Unlock();
	}).join();
	EXPECT_EQ(B_OK, fromOther);
}

// This rule lets a creator add handlers and filters to a fresh looper without calling Lock: no
// other thread gets in before Run.
TEST_F(LooperTest, NewLooperIsLockedByItsCreatorUntilRun)
{
	auto* looper = new BLooper("fresh");
	EXPECT_TRUE(looper->IsLocked());
	status_t fromOther = B_OK;
	std::thread([&] { fromOther = looper->LockWithTimeout(0); }).join();
	EXPECT_EQ(B_TIMED_OUT, fromOther);
	// From here on the looper is quit when the test ends, even if a check fails.
	RunningLooper<BLooper> running(looper);
	looper->Run();
	EXPECT_FALSE(looper->IsLocked());
	std::thread([&] {
		fromOther = looper->LockWithTimeout(B_INFINITE_TIMEOUT);
		looper->Unlock();
	}).join();
	EXPECT_EQ(B_OK, fromOther);
}

TEST_F(LooperTest, QuitFromAnotherThreadWaitsUntilTheLooperIsDeleted)
{
	std::atomic<bool> deleted{false};
	auto* looper = new BlockingLooper;
	looper->deleted = &deleted;
	looper->Run();
	BMessenger messenger(looper);
	ASSERT_TRUE(looper->Lock());
	// Called with the lock held, from outside the looper's thread. It returns only when the looper
	// has been deleted, so the flag can be checked on the next line without waiting.
	looper->Quit();
	EXPECT_TRUE(deleted);
	EXPECT_FALSE(messenger.IsValid());
	// The lock of a looper that is gone fails instead of touching it.
	EXPECT_FALSE(looper->Lock());
	EXPECT_FALSE(messenger.LockTarget());
	EXPECT_EQ(B_BAD_PORT_ID, messenger.SendMessage('test'));
}

TEST_F(LooperTest, QuitFromItsOwnThreadEndsAfterTheCurrentMessage)
{
	std::atomic<bool> deleted{false};
	auto* looper = new BlockingLooper;
	looper->deleted = &deleted;
	looper->Run();
	BMessenger messenger(looper);
	// Holds the looper in its first message while the rest is queued behind it: first the quit,
	// then the sync from the waiting thread.
	ASSERT_EQ(B_OK, looper->PostMessage(kBlock));
	looper->entered.Wait();
	ASSERT_EQ(B_OK, looper->PostMessage(kQuitNow));
	// Queued after the quit: deleted with the looper, so its sender hears B_NO_REPLY.
	BMessage reply;
	std::thread waiter([&] { messenger.SendMessage(kSync, &reply); });
	// Waits until the sync message is really in the queue. If the looper went on earlier, the
	// message could be sent to a looper already gone, and the send would fail instead of getting
	// B_NO_REPLY.
	while (looper->MessageQueue()->FindMessage(kSync) == NULL)
		std::this_thread::yield();
	looper->release.Open();
	waiter.join();
	EXPECT_EQ(uint32(B_NO_REPLY), reply.what);
	EXPECT_TRUE(deleted);
	EXPECT_FALSE(messenger.IsValid());
}

TEST_F(LooperTest, QuitOnALooperThatNeverRanDeletesIt)
{
	std::atomic<bool> deleted{false};
	auto* looper = new BlockingLooper;
	looper->deleted = &deleted;
	ASSERT_EQ(B_OK, looper->PostMessage('wait'));
	// There is no loop to end, so Quit deletes the looper right here, along with the message that
	// still waits in its queue.
	looper->Quit();
	EXPECT_TRUE(deleted);
}

class RefusingLooper : public BLooper {
public:
	std::atomic<bool> agree{false};
	// Has to be set before the looper quits, because the destructor opens the gate without
	// checking the pointer.
	Gate* deleted = nullptr;

	RefusingLooper() : BLooper("refusing") {}
	~RefusingLooper() override { deleted->Open(); }
	bool QuitRequested() override { return agree; }
};

TEST_F(LooperTest, QuitRequestedDecidesAndAnswersAWaitingSender)
{
	Gate deleted;
	auto* looper = new RefusingLooper;
	looper->deleted = &deleted;
	looper->Run();
	BMessenger messenger(looper);

	BMessage reply;
	ASSERT_EQ(B_OK, messenger.SendMessage(B_QUIT_REQUESTED, &reply));
	EXPECT_EQ(uint32(B_REPLY), reply.what);
	// The default is the opposite of the expected answer, here and below, so a reply without
	// "result" fails the check.
	EXPECT_FALSE(reply.GetBool("result", true));
	EXPECT_TRUE(messenger.IsValid());

	looper->agree = true;
	ASSERT_EQ(B_OK, messenger.SendMessage(B_QUIT_REQUESTED, &reply));
	EXPECT_TRUE(reply.GetBool("result", false));
	// The looper ends right after answering.
	deleted.Wait();
}

class ThreadLooper : public BLooper {
public:
	BLooper* found = nullptr;

	void MessageReceived(BMessage* message) override
	{
		if (message->what == 'find') {
			// Asked from inside the handler, so the current thread is the looper's own.
			found = LooperForThread(find_thread(NULL));
			return;
		}
		BLooper::MessageReceived(message);
	}
};

TEST_F(LooperTest, LooperForThreadFindsTheRunningLooper)
{
	auto looper = StartLooper<ThreadLooper>();
	ASSERT_EQ(B_OK, looper->PostMessage('find'));
	Sync(looper.get());
	EXPECT_EQ(looper.get(), looper->found);
	// The test's thread runs no looper, so there is nothing to find for it.
	EXPECT_EQ(nullptr, BLooper::LooperForThread(find_thread(NULL)));
	EXPECT_NE(find_thread(NULL), looper->Thread());
	// A looper can be started only once; another Run reports an error and leaves the running loop
	// alone.
	EXPECT_EQ(B_ALREADY_RUNNING, looper->Run());
}

TEST_F(LooperTest, MessagesAddedToTheQueueAreHandled)
{
	auto looper = StartLooper<TracingLooper>(log);
	BMessage* message = new BMessage(kNumbered);
	message->AddInt32("index", 7);
	// Bypasses PostMessage: the looper has to notice the new message by itself, and with no target
	// set it handles the message itself. The queue owns the message from here on.
	looper->MessageQueue()->AddMessage(message);
	Sync(looper.get());
	EXPECT_EQ((std::vector<std::string>{"determine", "dispatch:tracer", "looper:7", "handled"}),
		log.Events());
}

TEST_F(LooperTest, ArchiveKeepsNamePriorityAndCapacity)
{
	auto* looper = new BLooper("archived", B_DISPLAY_PRIORITY, 50);
	BMessage archive;
	ASSERT_EQ(B_OK, looper->Archive(&archive));
	// The archive is complete in itself, so the original can go before the copy is made.
	looper->Quit();
	EXPECT_STREQ("archived", archive.GetString("_name"));
	// The defaults of 0 here and below differ from the expected values, so a missing field is
	// noticed.
	EXPECT_EQ(B_DISPLAY_PRIORITY, archive.GetInt32("_prio", 0));
	EXPECT_EQ(50, archive.GetInt32("_port_cap", 0));

	BArchivable* object = BLooper::Instantiate(&archive);
	auto* copy = dynamic_cast<BLooper*>(object);
	ASSERT_NE(nullptr, copy);
	EXPECT_STREQ("archived", copy->Name());
	// The copy has not been run, so Quit deletes it directly.
	copy->Quit();
}

}
