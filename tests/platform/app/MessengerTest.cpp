/*
 * Exercises BMessenger and the reply side of BMessage against live loopers. Tests that need an
 * answer start a Responder, whose MessageReceived picks a way of answering from the message code
 * and writes the outcome to the fixture's EventLog. Looper threads fill that log while the test
 * thread reads it, so a test waits with WaitFor, Sync or a thread join before it compares the
 * recorded strings. The tests on addressing and comparison use plain loopers instead, which they
 * quit themselves.
 */
#include "AppTestSupport.h"

#include <Handler.h>
#include <Looper.h>
#include <MessageQueue.h>
#include <Messenger.h>

#include <algorithm>
#include <set>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>

using namespace apptest;

namespace {

const uint32 kEcho = 'echo';
const uint32 kIgnore = 'ignr';
const uint32 kHold = 'hold';
const uint32 kRelease = 'free';
const uint32 kAsk = 'ask ';
const uint32 kTwice = 'twic';

// Answers messages in the ways the tests need, and records what it learnt.
class Responder : public BLooper {
public:
	explicit Responder(EventLog& log) : BLooper("responder"), fLog(log) {}

	void MessageReceived(BMessage* message) override
	{
		switch (message->what) {
			case kEcho: {
				BMessage reply(B_REPLY);
				reply.AddString("echo", message->GetString("text", ""));
				// Read before SendReply, so the log shows the state in which the message arrived
				// and not the state after the answer.
				const bool waiting = message->IsSourceWaiting();
				const status_t status = message->SendReply(&reply);
				fLog.Add("echo waiting=" + std::to_string(waiting)
					+ " status=" + std::to_string(status));
				break;
			}
			// With no reply sent, the looper deletes the message after this returns, and that
			// deletion is what gives a waiting sender B_NO_REPLY.
			case kIgnore:
				break;
			case kHold:
				// Detaching takes ownership from the looper, so the message outlives this call and
				// its sender keeps waiting.
				fHeld.reset(DetachCurrentMessage());
				fLog.Add("held");
				break;
			case kRelease:
				// Logged before the reset, because deleting the held message wakes the sender; the
				// other way round, "answered" could come first.
				fLog.Add("releasing");
				fHeld.reset();
				break;
			case kAsk: {
				BMessage question('qstn');
				BMessage answer;
				// Blocks this looper thread until the question is itself answered, so no other
				// message is handled meanwhile.
				status_t status = message->SendReply(&question, &answer);
				fLog.Add("asked status=" + std::to_string(status) + " answer="
					+ std::string(answer.GetString("answer", "")));
				break;
			}
			case kTwice: {
				status_t first = message->SendReply('one ');
				status_t second = message->SendReply('two ');
				// Logs whether each status was the expected one: "second=1" means that the second
				// reply was refused, not that it was sent.
				fLog.Add("first=" + std::to_string(first == B_OK)
					+ " second=" + std::to_string(second == B_DUPLICATE_REPLY));
				break;
			}
			default:
				BLooper::MessageReceived(message);
		}
	}

private:
	// Belongs to the fixture and has to outlive the looper, which writes to it from its own
	// thread.
	EventLog& fLog;
	// Holds one message at most; a new kHold deletes the one before it. A message still here when
	// the looper goes is deleted too.
	std::unique_ptr<BMessage> fHeld;
};

// Collects the replies that arrive for it.
class ReplyCollector : public BHandler {
public:
	explicit ReplyCollector(EventLog& log) : BHandler("collector"), fLog(log) {}

	void MessageReceived(BMessage* message) override
	{
		// The reply carries the message it answers. It can be NULL, hence the test before its code
		// is read.
		const BMessage* previous = message->Previous();
		fLog.Add("reply what=" + std::to_string(message->what == B_REPLY)
			+ " isReply=" + std::to_string(message->IsReply())
			+ " previous=" + std::to_string(previous != NULL && previous->what == kEcho)
			+ " echo=" + message->GetString("echo", ""));
	}

private:
	EventLog& fLog;
};

class MessengerTest : public ::testing::Test {
protected:
	EventLog log;
};

TEST_F(MessengerTest, ConstructorChecksItsArguments)
{
	auto* looper = new BLooper("one");
	auto* other = new BLooper("two");
	BHandler loose("loose");
	auto* handler = new BHandler("inside");
	looper->AddHandler(handler);

	struct Case {
		const BHandler* handler;
		const BLooper* looper;
		status_t status;
		bool valid;
	};
	// A lone handler needs a looper of its own, and a looper passed with it must be that same one.
	// A looper without a handler is a full address.
	const Case cases[] = {
		{NULL, NULL, B_BAD_VALUE, false},
		{&loose, NULL, B_BAD_HANDLER, false},
		{handler, other, B_MISMATCHED_VALUES, false},
		{handler, looper, B_OK, true},
		{handler, NULL, B_OK, true},
		{NULL, looper, B_OK, true},
	};
	for (const Case& c : cases) {
		// No case expects B_ERROR, so a constructor that left the status unwritten would show.
		status_t status = B_ERROR;
		BMessenger messenger(c.handler, c.looper, &status);
		EXPECT_EQ(c.status, status);
		EXPECT_EQ(c.valid, messenger.IsValid());
	}
	// Quit() deletes the looper together with the handler attached to it, so neither is deleted
	// here.
	looper->Quit();
	other->Quit();
}

TEST_F(MessengerTest, TurnsInvalidWhenItsTargetGoes)
{
	auto* looper = new BLooper("home");
	auto* elsewhere = new BLooper("elsewhere");
	auto* handler = new BHandler("wanderer");
	looper->AddHandler(handler);

	BMessenger toHandler(handler);
	BMessenger toPreferred(NULL, looper);
	BMessenger toLooper(looper);
	BLooper* found = NULL;
	EXPECT_EQ(handler, toHandler.Target(&found));
	EXPECT_EQ(looper, found);
	// A messenger to the preferred handler names no handler, yet still reports its looper.
	EXPECT_EQ(nullptr, toPreferred.Target(&found));
	EXPECT_EQ(looper, found);
	EXPECT_EQ(looper, toLooper.Target(NULL));
	EXPECT_TRUE(toHandler.IsTargetLocal());
	EXPECT_EQ(getpid(), toHandler.Team());

	// Moving to another looper leaves the old address behind.
	looper->RemoveHandler(handler);
	EXPECT_FALSE(toHandler.IsValid());
	// Being attached again does not revive the old messenger, since the address includes the
	// looper; only one made after the move is valid.
	elsewhere->AddHandler(handler);
	EXPECT_FALSE(toHandler.IsValid());
	BMessenger moved(handler);
	EXPECT_TRUE(moved.IsValid());
	delete handler;
	EXPECT_FALSE(moved.IsValid());
	EXPECT_EQ(nullptr, moved.Target(&found));
	// It pointed at the first looper until now, so NULL proves that Target() clears the result for
	// a dead target.
	EXPECT_EQ(nullptr, found);

	looper->Quit();
	EXPECT_FALSE(toPreferred.IsValid());
	EXPECT_FALSE(toLooper.IsValid());
	EXPECT_FALSE(toLooper.LockTarget());
	elsewhere->Quit();
}

// The team a messenger names is the process it is made in, also in a child
// forked after the parent made messengers of its own.
TEST_F(MessengerTest, NamesTheTeamOfAForkedChild)
{
	auto* looper = new BLooper("parent");
	// A messenger made before the fork would expose a process ID that is remembered once and then
	// reused in the child.
	ASSERT_EQ(getpid(), BMessenger(looper).Team());
	const pid_t child = fork();
	if (child == 0) {
		BMessenger messenger(looper);
		// _exit() skips the parent's exit handlers and test teardown, which the child inherited.
		// Status 0 means that all three checks held.
		_exit(messenger.Team() == getpid() && messenger.IsTargetLocal()
			&& looper->Team() == getpid() ? 0 : 1);
	}
	ASSERT_GT(child, 0);
	int status = -1;
	ASSERT_EQ(child, waitpid(child, &status, 0));
	EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
	EXPECT_EQ(getpid(), BMessenger(looper).Team());
	looper->Quit();
}

TEST_F(MessengerTest, ComparesByTarget)
{
	auto* looper = new BLooper("compared");
	auto* handler = new BHandler("h");
	looper->AddHandler(handler);
	const BMessenger messengers[] = {BMessenger(), BMessenger(handler), BMessenger(looper),
		BMessenger(NULL, looper)};
	std::set<BMessenger> distinct(std::begin(messengers), std::end(messengers));
	// Four entries survive only if the ordering tells all the targets apart. The last two share a
	// looper and differ in naming it as handler or asking for its preferred handler.
	EXPECT_EQ(4u, distinct.size());
	EXPECT_EQ(BMessenger(handler), messengers[1]);
	EXPECT_NE(messengers[2], messengers[3]);
	EXPECT_EQ(BMessenger(), messengers[0]);
	EXPECT_EQ(-1, messengers[0].Team());
	EXPECT_FALSE(messengers[0].IsValid());

	BMessenger copy;
	// These four parts are the whole identity of a messenger: one rebuilt from them compares equal
	// and is valid.
	copy._SetTo(messengers[1].Team(), messengers[1]._LooperToken(),
		messengers[1]._HandlerToken(), messengers[1]._IsPreferredTarget());
	EXPECT_EQ(messengers[1], copy);
	EXPECT_TRUE(copy.IsValid());
	looper->Quit();
}

TEST_F(MessengerTest, LockTargetLocksTheLooper)
{
	auto looper = StartLooper<BLooper>("locked");
	BMessenger messenger(looper.get());
	ASSERT_TRUE(messenger.LockTarget());
	EXPECT_TRUE(looper->IsLocked());
	status_t fromOther = B_OK;
	// Has to be another thread, because the owner of a looper's lock can take it again. A timeout
	// of 0 makes the attempt return at once.
	std::thread([&] { fromOther = messenger.LockTargetWithTimeout(0); }).join();
	EXPECT_EQ(B_TIMED_OUT, fromOther);
	looper->Unlock();
}

TEST_F(MessengerTest, SynchronousSendReturnsTheReply)
{
	auto looper = StartLooper<Responder>(log);
	BMessenger messenger(looper.get());
	BMessage message(kEcho);
	message.AddString("text", "ping");
	BMessage reply;
	ASSERT_EQ(B_OK, messenger.SendMessage(&message, &reply));
	EXPECT_EQ(uint32(B_REPLY), reply.what);
	EXPECT_STREQ("ping", reply.GetString("echo"));
	EXPECT_TRUE(reply.IsReply());
	EXPECT_TRUE(reply.WasDelivered());
	EXPECT_FALSE(reply.IsSourceRemote());
	ASSERT_NE(nullptr, reply.Previous());
	EXPECT_EQ(kEcho, reply.Previous()->what);
	EXPECT_STREQ("ping", reply.Previous()->GetString("text"));
	// The responder replies first and logs afterwards, so this thread can wake before the entry is
	// written.
	Sync(looper.get());
	EXPECT_EQ((std::vector<std::string>{"echo waiting=1 status=0"}), log.Events());
	// The original is untouched by sending.
	EXPECT_FALSE(message.WasDelivered());
}

TEST_F(MessengerTest, UnansweredMessageGivesNoReply)
{
	auto looper = StartLooper<Responder>(log);
	BMessenger messenger(looper.get());
	BMessage reply;
	// Delivery succeeded, so the status is B_OK; the missing answer shows only in the code of the
	// reply.
	ASSERT_EQ(B_OK, messenger.SendMessage(kIgnore, &reply));
	EXPECT_EQ(uint32(B_NO_REPLY), reply.what);
	EXPECT_TRUE(reply.IsReply());
}

TEST_F(MessengerTest, NoReplyComesOnlyWhenTheMessageIsDeleted)
{
	auto looper = StartLooper<Responder>(log);
	BMessenger messenger(looper.get());
	BMessage reply;
	status_t status = B_ERROR;
	std::thread sender([&] {
		status = messenger.SendMessage(kHold, &reply);
		log.Add("answered");
	});
	// Without this wait kRelease could overtake kHold and find nothing to free, and the join below
	// would never return.
	log.WaitFor(1);
	ASSERT_EQ(B_OK, messenger.SendMessage(kRelease));
	sender.join();
	EXPECT_EQ(B_OK, status);
	EXPECT_EQ(uint32(B_NO_REPLY), reply.what);
	EXPECT_EQ((std::vector<std::string>{"held", "releasing", "answered"}), log.Events());
}

TEST_F(MessengerTest, WaitForAReplyCanTimeOut)
{
	auto looper = StartLooper<Responder>(log);
	BMessenger messenger(looper.get());
	BMessage held(kHold);
	BMessage reply;
	// The first timeout is for delivery and the second, 1000 microseconds, for the reply, which
	// kHold never sends.
	EXPECT_EQ(B_TIMED_OUT, messenger.SendMessage(&held, &reply, B_INFINITE_TIMEOUT, 1000));
	// Deletes a message whose sender has already given up; Sync then shows that the looper still
	// handles messages.
	EXPECT_EQ(B_OK, messenger.SendMessage(kRelease));
	Sync(looper.get());
}

TEST_F(MessengerTest, SynchronousSendToItselfIsRefused)
{
	class SelfSender : public BLooper {
	public:
		status_t status = B_OK;
		void MessageReceived(BMessage* message) override
		{
			if (message->what == 'self') {
				BMessage reply;
				// The looper would be waiting for an answer that only its own blocked thread could
				// give, so the call is refused instead of hanging.
				status = BMessenger(this).SendMessage('more', &reply);
				return;
			}
			BLooper::MessageReceived(message);
		}
	};
	auto looper = StartLooper<SelfSender>();
	ASSERT_EQ(B_OK, looper->PostMessage('self'));
	Sync(looper.get());
	EXPECT_EQ(B_MESSAGE_TO_SELF, looper->status);
}

TEST_F(MessengerTest, SendsToAGoneTargetFail)
{
	auto* looper = new BLooper("gone");
	BMessenger messenger(looper);
	looper->Quit();
	BMessage reply;
	EXPECT_EQ(B_BAD_PORT_ID, messenger.SendMessage('test'));
	EXPECT_EQ(B_BAD_PORT_ID, messenger.SendMessage('test', &reply));
	EXPECT_EQ(B_BAD_VALUE, messenger.SendMessage(static_cast<BMessage*>(NULL)));
}

TEST_F(MessengerTest, AsynchronousReplyGoesToTheReplyHandler)
{
	auto responder = StartLooper<Responder>(log);
	auto home = StartLooper<BLooper>("home");
	auto* collector = new ReplyCollector(log);
	// This looper is already running, so it must be locked before its handler list changes.
	ASSERT_TRUE(home->Lock());
	home->AddHandler(collector);
	home->Unlock();

	BMessage message(kEcho);
	message.AddString("text", "async");
	ASSERT_EQ(B_OK, BMessenger(responder.get()).SendMessage(&message, collector));
	// One entry comes from the responder and one from the collector.
	log.WaitFor(2);
	// The two loopers log at the same time.
	std::vector<std::string> events = log.Events();
	std::sort(events.begin(), events.end());
	EXPECT_EQ((std::vector<std::string>{"echo waiting=0 status=0",
		"reply what=1 isReply=1 previous=1 echo=async"}), events);
}

TEST_F(MessengerTest, ReplyWithoutAnAddressFails)
{
	auto responder = StartLooper<Responder>(log);
	// No application exists, so there is nowhere for the reply to go.
	ASSERT_EQ(B_OK, BMessenger(responder.get()).SendMessage(kEcho));
	// The send itself succeeds; only the responder learns that its reply had no address, so its
	// log entry is awaited.
	Sync(responder.get());
	EXPECT_EQ((std::vector<std::string>{"echo waiting=0 status=" + std::to_string(B_BAD_REPLY)}),
		log.Events());
}

TEST_F(MessengerTest, ReplyCanAwaitAReplyOfItsOwn)
{
	auto responder = StartLooper<Responder>(log);
	BMessage reply;
	ASSERT_EQ(B_OK, BMessenger(responder.get()).SendMessage(kAsk, &reply));
	EXPECT_EQ(uint32('qstn'), reply.what);
	EXPECT_TRUE(reply.IsSourceWaiting());
	BMessage answer('answ');
	answer.AddString("answer", "forty-two");
	// The roles are swapped here: the responder waits inside its own SendReply, and this answer
	// wakes it to log the result.
	ASSERT_EQ(B_OK, reply.SendReply(&answer));
	log.WaitFor(1);
	EXPECT_EQ((std::vector<std::string>{"asked status=0 answer=forty-two"}), log.Events());
}

TEST_F(MessengerTest, SecondReplyToAWaitingSenderIsRefused)
{
	auto responder = StartLooper<Responder>(log);
	BMessage reply;
	ASSERT_EQ(B_OK, BMessenger(responder.get()).SendMessage(kTwice, &reply));
	EXPECT_EQ(uint32('one '), reply.what);
	Sync(responder.get());
	EXPECT_EQ((std::vector<std::string>{"first=1 second=1"}), log.Events());
}

TEST_F(MessengerTest, ReplyToAMessageNeverSentIsRefused)
{
	BMessage message('none');
	EXPECT_FALSE(message.WasDelivered());
	EXPECT_FALSE(message.IsSourceWaiting());
	EXPECT_FALSE(message.IsSourceRemote());
	EXPECT_FALSE(message.IsReply());
	EXPECT_FALSE(message.ReturnAddress().IsValid());
	// An undelivered message has nobody to answer, which gives B_BAD_REPLY, while a NULL reply is
	// reported as a bad argument.
	EXPECT_EQ(B_BAD_REPLY, message.SendReply('repl'));
	EXPECT_EQ(B_BAD_VALUE, message.SendReply(static_cast<BMessage*>(NULL)));
}

}
