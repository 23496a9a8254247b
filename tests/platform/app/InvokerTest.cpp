/*
 * Checks how a BInvoker sends its message, owns it and finds its target. A running
 * InvocationLooper serves as the target: it logs each invocation, stores the "source" and "when"
 * it received, and sends a reply. A test invokes, waits with Sync until the looper has handled the
 * message, and only then reads the log and the stored values.
 */
#include "AppTestSupport.h"

#include <Handler.h>
#include <Invoker.h>
#include <Looper.h>

#include <OS.h>

using namespace apptest;

namespace {

const uint32 kInvoked = 'invk';

// Records the invocation messages that arrive.
class InvocationLooper : public BLooper {
public:
	explicit InvocationLooper(EventLog& log) : BLooper("invoked"), fLog(log) {}

	void MessageReceived(BMessage* message) override
	{
		if (message->what == kInvoked || message->what == 'othr') {
			// Stays NULL when the message has no source, just as the time below stays 0.
			void* source = NULL;
			message->FindPointer("source", &source);
			int64 when = 0;
			message->FindInt64("when", &when);
			fSource = source;
			fWhen = when;
			fLog.Add(std::string("invoked ") + message->GetString("label", ""));
			// Reaches the invoker's reply handler if one is set, which the last test uses.
			message->SendReply('ack ');
			return;
		}
		BLooper::MessageReceived(message);
	}

	// Written in the looper's thread without a lock of its own. Tests read it after Sync, whose
	// reply shows that the message has been handled.
	void* fSource = nullptr;
	int64 fWhen = 0;

private:
	EventLog& fLog;
};

class ReplyHandler : public BHandler {
public:
	explicit ReplyHandler(EventLog& log) : BHandler("replies"), fLog(log) {}
	void MessageReceived(BMessage* message) override
	{
		// Logs 1 for the expected answer and 0 for any other reply.
		fLog.Add("reply " + std::to_string(message->what == 'ack '));
	}

private:
	EventLog& fLog;
};

// Tells when it is deleted.
class WatchedMessage : public BMessage {
public:
	WatchedMessage(uint32 what, bool* deleted) : BMessage(what), fDeleted(deleted) {}
	~WatchedMessage() override { *fDeleted = true; }

private:
	bool* fDeleted;
};

class InvokerTest : public ::testing::Test {
protected:
	EventLog log;
	// Declared after the log and so destroyed before it: the looper has quit by the time the log
	// goes away.
	RunningLooper<InvocationLooper> looper = StartLooper<InvocationLooper>(log);
};

TEST_F(InvokerTest, InvokeSendsACopyWithWhenAndSource)
{
	auto* message = new BMessage(kInvoked);
	message->AddString("label", "first");
	BInvoker invoker(message, looper.get());
	EXPECT_EQ(kInvoked, invoker.Command());
	EXPECT_TRUE(invoker.IsTargetLocal());
	EXPECT_EQ(looper.get(), invoker.Target());

	// Taken before invoking, as a lower limit for the time stamped on the message.
	const bigtime_t before = system_time();
	ASSERT_EQ(B_OK, invoker.Invoke());
	Sync(looper.get());
	EXPECT_EQ((std::vector<std::string>{"invoked first"}), log.Events());
	EXPECT_EQ(static_cast<void*>(&invoker), looper->fSource);
	EXPECT_GE(looper->fWhen, before);
	// The stored message is not changed by invoking.
	EXPECT_FALSE(message->HasPointer("source"));
	EXPECT_FALSE(message->HasInt64("when"));
}

TEST_F(InvokerTest, SourceAlreadyInTheMessageIsKept)
{
	BInvoker invoker(new BMessage(kInvoked), BMessenger(looper.get()));
	// Only its address matters, as a pointer that differs from the invoker's own.
	int control = 0;
	BMessage copy(*invoker.Message());
	copy.AddPointer("source", &control);
	copy.AddString("label", "control");
	// A message passed in is sent in place of the stored one. It already has a "source", so the
	// invoker does not add itself.
	ASSERT_EQ(B_OK, invoker.Invoke(&copy));
	Sync(looper.get());
	EXPECT_EQ(static_cast<void*>(&control), looper->fSource);
}

TEST_F(InvokerTest, InvokerOwnsItsMessage)
{
	bool firstDeleted = false;
	bool secondDeleted = false;
	{
		BInvoker invoker(new WatchedMessage(kInvoked, &firstDeleted), looper.get());
		auto* second = new WatchedMessage('othr', &secondDeleted);
		// Replacing the message deletes the old one at once. Invoking does not use up the new one,
		// which lives until the invoker is destroyed at the end of the block.
		ASSERT_EQ(B_OK, invoker.SetMessage(second));
		EXPECT_TRUE(firstDeleted);
		EXPECT_EQ(second, invoker.Message());
		EXPECT_EQ(uint32('othr'), invoker.Command());
		ASSERT_EQ(B_OK, invoker.Invoke());
		Sync(looper.get());
		EXPECT_FALSE(secondDeleted);
	}
	EXPECT_TRUE(secondDeleted);
	EXPECT_EQ(1u, log.Count());
}

TEST_F(InvokerTest, WithoutMessageOrTargetInvokeFails)
{
	BInvoker empty;
	EXPECT_EQ(0u, empty.Command());
	EXPECT_EQ(B_BAD_VALUE, empty.Invoke());
	EXPECT_EQ(B_BAD_PORT_ID, [] {
		// Has a message but no valid target, so the error comes from sending and differs from the
		// B_BAD_VALUE of an invoker without a message.
		BInvoker noTarget(new BMessage(kInvoked), BMessenger());
		return noTarget.Invoke();
	}());
	BHandler loose("loose");
	BInvoker invoker;
	// A handler that belongs to no looper has no queue to receive anything, so it is refused as a
	// target.
	EXPECT_EQ(B_BAD_HANDLER, invoker.SetTarget(&loose));
	EXPECT_EQ(B_OK, invoker.SetTarget(NULL, NULL));
	EXPECT_FALSE(invoker.Messenger().IsValid());
}

TEST_F(InvokerTest, TargetsAndReplyHandler)
{
	auto* replies = new ReplyHandler(log);
	ASSERT_TRUE(looper->Lock());
	looper->AddHandler(replies);
	looper->Unlock();

	// Naming a looper but no handler means its preferred handler. Target() therefore returns NULL
	// and reports the looper through its argument.
	BInvoker invoker(new BMessage(kInvoked), NULL, looper.get());
	BLooper* found = NULL;
	EXPECT_EQ(nullptr, invoker.Target(&found));
	EXPECT_EQ(looper.get(), found);
	EXPECT_EQ(BMessenger(NULL, looper.get()), invoker.Messenger());

	ASSERT_EQ(B_OK, invoker.SetHandlerForReply(replies));
	EXPECT_EQ(replies, invoker.HandlerForReply());
	ASSERT_EQ(B_OK, invoker.Invoke());
	// Waits for the events instead of using Sync: the reply is queued only while the invocation is
	// being handled, so a sync message could get in ahead of it.
	log.WaitFor(2);
	EXPECT_EQ((std::vector<std::string>{"invoked ", "reply 1"}), log.Events());
}

}
