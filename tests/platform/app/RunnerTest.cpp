/*
 * Lets message runners post to a looper that logs what arrives, then counts the entries. The
 * fixture starts that looper and a messenger to it for each test; a test creates a runner, blocks
 * in WaitFor until enough entries exist, and calls Sync so that queued messages are handled before
 * it counts. That something did not arrive is shown by order: a marker from a second, slower
 * runner is awaited, and unwanted ticks would have been logged by then. Intervals are in
 * microseconds.
 */
#include "AppTestSupport.h"

#include <Looper.h>
#include <MessageRunner.h>

#include <memory>

using namespace apptest;

namespace {

const uint32 kTick = 'tick';
const uint32 kMarker = 'mark';

// Counts the ticks and markers that arrive, and answers ticks that expect it.
class TickLooper : public BLooper {
public:
	explicit TickLooper(EventLog& log) : BLooper("ticks"), fLog(log) {}

	void MessageReceived(BMessage* message) override
	{
		switch (message->what) {
			case kTick:
				fLog.Add("tick " + std::to_string(message->GetInt32("id", 0)));
				// The status is ignored because a runner without a reply target leaves nowhere for
				// the answer to go.
				message->SendReply('tack');
				break;
			case kMarker:
				fLog.Add("marker");
				break;
			case 'tack':
				fLog.Add("tack");
				break;
			default:
				BLooper::MessageReceived(message);
		}
	}

private:
	EventLog& fLog;
};

BMessage Tick(int32 id)
{
	BMessage tick(kTick);
	tick.AddInt32("id", id);
	return tick;
}

class RunnerTest : public ::testing::Test {
protected:
	// Declaration order matters: the looper refers to the log and the messenger to the looper, so
	// each is built after what it needs and destroyed before it.
	EventLog log;
	RunningLooper<TickLooper> looper = StartLooper<TickLooper>(log);
	BMessenger target{looper.get()};

	size_t CountOf(const std::string& event) const
	{
		size_t count = 0;
		for (const std::string& e : log.Events())
			count += e == event;
		return count;
	}
};

TEST_F(RunnerTest, CountLimitedRunnerSendsExactlyThatMany)
{
	BMessage tick = Tick(1);
	BMessageRunner runner(target, &tick, 1000, 3);
	ASSERT_EQ(B_OK, runner.InitCheck());
	log.WaitFor(3);
	// The runner reports nothing once its last message has been sent.
	EXPECT_EQ(B_BAD_VALUE, runner.GetInfo(NULL, NULL));
	Sync(looper.get());
	EXPECT_EQ(3u, CountOf("tick 1"));
}

TEST_F(RunnerTest, OneShotRunnerSendsOnce)
{
	BMessage tick = Tick(2);
	BMessageRunner once(target, &tick, 1000, 1);
	BMessage marker(kMarker);
	// Due 20 ms in, against 1 ms for the tick, so a wrongly repeated tick would be logged ahead of
	// the marker.
	BMessageRunner later(target, &marker, 20000, 1);
	log.WaitFor(2);
	Sync(looper.get());
	EXPECT_EQ((std::vector<std::string>{"tick 2", "marker"}), log.Events());
}

TEST_F(RunnerTest, PeriodicRunnerRunsUntilDeleted)
{
	BMessage tick = Tick(3);
	auto runner = std::make_unique<BMessageRunner>(target, &tick, 1000);
	log.WaitFor(5);
	bigtime_t interval = 0;
	int32 count = 0;
	ASSERT_EQ(B_OK, runner->GetInfo(&interval, &count));
	EXPECT_EQ(1000, interval);
	// Without a count the runner goes on for ever, which GetInfo reports as a negative number.
	EXPECT_LT(count, 0);
	runner.reset();
	Sync(looper.get());
	// Counted after the deletion and Sync, so ticks already on their way are included.
	const size_t ticks = CountOf("tick 3");
	// A marker due well after several more periods: nothing of the deleted runner
	// arrives before it.
	BMessage marker(kMarker);
	BMessageRunner later(target, &marker, 20000, 1);
	// Everything logged so far is a tick, so one entry more has to be the marker.
	log.WaitFor(ticks + 1);
	Sync(looper.get());
	EXPECT_EQ(ticks, CountOf("tick 3"));
	EXPECT_EQ(1u, CountOf("marker"));
}

TEST_F(RunnerTest, DeletingARunnerCancelsItsPendingMessage)
{
	BMessage tick = Tick(4);
	auto pending = std::make_unique<BMessageRunner>(target, &tick, 200000, 1);
	pending.reset();
	BMessage marker(kMarker);
	BMessageRunner later(target, &marker, 400000, 1);
	log.WaitFor(1);
	Sync(looper.get());
	EXPECT_EQ((std::vector<std::string>{"marker"}), log.Events());
}

TEST_F(RunnerTest, RepliesGoToReplyTo)
{
	BMessage tick = Tick(5);
	BMessageRunner runner(target, &tick, 1000, 1, target);
	log.WaitFor(2);
	EXPECT_EQ((std::vector<std::string>{"tick 5", "tack"}), log.Events());
}

TEST_F(RunnerTest, SetCountAndSetIntervalChangeARunningRunner)
{
	BMessage tick = Tick(6);
	const bigtime_t anHour = 3600000000LL;
	// With an hour between messages, the wait below can end soon only if SetInterval affects the
	// period already running.
	BMessageRunner runner(target, &tick, anHour, -1);
	ASSERT_EQ(B_OK, runner.SetCount(2));
	ASSERT_EQ(B_OK, runner.SetInterval(1000));
	bigtime_t interval = 0;
	int32 count = 0;
	// Both messages may have been sent by now, and GetInfo then fails, so the values are checked
	// only on success.
	if (runner.GetInfo(&interval, &count) == B_OK) {
		EXPECT_EQ(1000, interval);
		EXPECT_GE(count, 1);
	}
	log.WaitFor(2);
	EXPECT_EQ(B_BAD_VALUE, runner.GetInfo(NULL, NULL));
	Sync(looper.get());
	EXPECT_EQ(2u, CountOf("tick 6"));
	EXPECT_EQ(B_BAD_VALUE, runner.SetCount(5));
}

TEST_F(RunnerTest, BadArgumentsAreRefused)
{
	BMessage tick = Tick(7);
	struct Case {
		const BMessage* message;
		bigtime_t interval;
		int32 count;
		bool validTarget;
	};
	const Case cases[] = {
		{NULL, 1000, 1, true},
		{&tick, 0, 1, true},
		{&tick, -5, 1, true},
		{&tick, 1000, 0, true},
		{&tick, 1000, 1, false},
	};
	for (const Case& c : cases) {
		BMessageRunner runner(c.validTarget ? target : BMessenger(), c.message, c.interval,
			c.count);
		EXPECT_EQ(B_BAD_VALUE, runner.InitCheck());
		EXPECT_EQ(B_BAD_VALUE, runner.GetInfo(NULL, NULL));
		EXPECT_EQ(B_BAD_VALUE, runner.SetInterval(1000));
	}
	// Due in a second, so it is still active and the refusals come from the zero arguments.
	BMessageRunner runner(target, &tick, 1000000, 1);
	EXPECT_EQ(B_BAD_VALUE, runner.SetInterval(0));
	EXPECT_EQ(B_BAD_VALUE, runner.SetCount(0));
}

}
