/*
 * Checks which messages a BMessageFilter gets to see, and who deletes it. The first test hangs one
 * filter for each pairing of delivery and source on a running looper, sends four kinds of probe
 * through it and reads from the shared EventLog which filters saw each probe and what the receiver
 * learned about its delivery. The other tests use loopers that are not run: one follows filters
 * through a map of deletions, the last examines a copied filter.
 */
#include "AppTestSupport.h"

#include <Handler.h>
#include <List.h>
#include <Looper.h>
#include <MessageFilter.h>
#include <MessageQueue.h>

#include "app/MessageDelivery.h"

#include <map>
#include <unistd.h>

using namespace apptest;

namespace {

const uint32 kProbe = 'prob';

class NamedFilter : public BMessageFilter {
public:
	NamedFilter(EventLog& log, message_delivery delivery, message_source source,
		std::string name)
		:
		BMessageFilter(delivery, source),
		fLog(log),
		fName(std::move(name))
	{
	}

	filter_result Filter(BMessage* message, BHandler**) override
	{
		// The message that Sync sends passes these filters too; only probes are logged, so it
		// leaves no trace in the expected list.
		if (message->what == kProbe)
			fLog.Add(std::string(message->GetString("kind", "?")) + " " + fName);
		// Dispatching lets the filters after this one run as well, and lets the probe reach the
		// looper.
		return B_DISPATCH_MESSAGE;
	}

private:
	EventLog& fLog;
	std::string fName;
};

// Records what the receiver learns about each probe's delivery.
class ProbeLooper : public BLooper {
public:
	explicit ProbeLooper(EventLog& log) : BLooper("probe"), fLog(log) {}

	void MessageReceived(BMessage* message) override
	{
		if (message->what != kProbe) {
			// Sync relies on this call: the base class gives the "not understood" answer it waits
			// for.
			BLooper::MessageReceived(message);
			return;
		}
		BPoint offset;
		// Returns the drop point and fills in the offset. Both are cut to whole numbers below to
		// keep the log text plain.
		BPoint point = message->DropPoint(&offset);
		fLog.Add(std::string("received ") + message->GetString("kind", "?")
			+ " dropped=" + std::to_string(message->WasDropped())
			+ " remote=" + std::to_string(message->IsSourceRemote())
			+ " at=" + std::to_string(int(point.x)) + "," + std::to_string(int(point.y))
			+ " offset=" + std::to_string(int(offset.x)) + "," + std::to_string(int(offset.y)));
	}

private:
	EventLog& fLog;
};

BMessage Probe(const char* kind)
{
	BMessage probe(kProbe);
	probe.AddString("kind", kind);
	return probe;
}

// A message as it would arrive from another process.
void AddRemote(BLooper* looper, const char* kind, bool dropped)
{
	auto* message = new BMessage(Probe(kind));
	// Filled in by hand, since a message sent within this process would count as local.
	BMessage::Delivery& delivery = message->DeliveryInfo();
	delivery.delivered = true;
	// Differs from this process's id, which is what makes the source remote. No process with that
	// id has to exist.
	delivery.sourceTeam = getpid() + 1;
	delivery.dropped = dropped;
	// Goes into the queue directly, not through a send call, so the details set above arrive as
	// they are. The message now belongs to the queue.
	looper->MessageQueue()->AddMessage(message);
}

TEST(MessageFilter, DeliveryAndSourceConditionsChooseTheMessagesFiltered)
{
	struct Case {
		message_delivery delivery;
		message_source source;
		const char* name;
		// Whether the filter sees: local programmed, local dropped, remote programmed,
		// remote dropped.
		const char* sees;
	};
	// The digits of "sees" are indexed like kinds[] below: "0101" means that the filter sees the
	// two dropped probes, local and remote, but neither of the programmed ones.
	const Case cases[] = {
		{B_ANY_DELIVERY, B_ANY_SOURCE, "any/any", "1111"},
		{B_ANY_DELIVERY, B_REMOTE_SOURCE, "any/remote", "0011"},
		{B_ANY_DELIVERY, B_LOCAL_SOURCE, "any/local", "1100"},
		{B_DROPPED_DELIVERY, B_ANY_SOURCE, "dropped/any", "0101"},
		{B_DROPPED_DELIVERY, B_REMOTE_SOURCE, "dropped/remote", "0001"},
		{B_DROPPED_DELIVERY, B_LOCAL_SOURCE, "dropped/local", "0100"},
		{B_PROGRAMMED_DELIVERY, B_ANY_SOURCE, "programmed/any", "1010"},
		{B_PROGRAMMED_DELIVERY, B_REMOTE_SOURCE, "programmed/remote", "0010"},
		{B_PROGRAMMED_DELIVERY, B_LOCAL_SOURCE, "programmed/local", "1000"},
	};
	const char* kinds[] = {"local-programmed", "local-dropped", "remote-programmed",
		"remote-dropped"};

	EventLog log;
	auto looper = StartLooper<ProbeLooper>(log);
	// The looper already runs in its own thread, so its filter list may only be changed under its
	// lock.
	ASSERT_TRUE(looper->Lock());
	for (const Case& c : cases) {
		auto* filter = new NamedFilter(log, c.delivery, c.source, c.name);
		EXPECT_TRUE(filter->FiltersAnyCommand());
		EXPECT_EQ(c.delivery, filter->MessageDelivery());
		EXPECT_EQ(c.source, filter->MessageSource());
		looper->AddCommonFilter(filter);
	}
	looper->Unlock();

	BMessenger target(looper.get());
	BMessage localProgrammed = Probe(kinds[0]);
	ASSERT_EQ(B_OK, target.SendMessage(&localProgrammed));
	ASSERT_EQ(B_OK, vorlane::SendDroppedMessage(target, Probe(kinds[1]), BPoint(30, 40),
		BPoint(3, 4), BMessenger()));
	AddRemote(looper.get(), kinds[2], false);
	AddRemote(looper.get(), kinds[3], true);
	Sync(looper.get());

	std::vector<std::string> expected;
	// Filters run in the order they were added, which is the order of the table. Each column of
	// "sees" holds four ones, so each probe gives four filter entries and one "received" entry: 20
	// in all, with the receipts at 4, 9, 14 and 19.
	for (int kind = 0; kind < 4; kind++) {
		for (const Case& c : cases) {
			if (c.sees[kind] == '1')
				expected.push_back(std::string(kinds[kind]) + " " + c.name);
		}
		expected.push_back(std::string("received ") + kinds[kind]);
	}
	std::vector<std::string> events = log.Events();
	ASSERT_EQ(expected.size(), events.size());
	// Only the start of each entry is compared, because "received local-dropped" is followed by
	// delivery details. Those are checked in full below.
	for (size_t i = 0; i < events.size(); i++)
		EXPECT_EQ(0u, events[i].rfind(expected[i], 0)) << events[i] << " / " << expected[i];
	EXPECT_EQ("received local-programmed dropped=0 remote=0 at=0,0 offset=0,0", events[4]);
	EXPECT_EQ("received local-dropped dropped=1 remote=0 at=30,40 offset=3,4", events[9]);
	EXPECT_EQ("received remote-programmed dropped=0 remote=1 at=0,0 offset=0,0", events[14]);
	EXPECT_EQ("received remote-dropped dropped=1 remote=1 at=0,0 offset=0,0", events[19]);
}

class DeletionFilter : public BMessageFilter {
public:
	DeletionFilter(std::map<std::string, bool>& deleted, std::string name)
		:
		BMessageFilter(B_ANY_DELIVERY, B_ANY_SOURCE),
		fDeleted(deleted),
		fName(std::move(name))
	{
		// The entry exists from now on, so a lookup in the map tells "alive" (false) from
		// "deleted" (true).
		fDeleted[fName] = false;
	}

	~DeletionFilter() override { fDeleted[fName] = true; }

private:
	std::map<std::string, bool>& fDeleted;
	std::string fName;
};

TEST(MessageFilter, HandlerOwnsItsFilters)
{
	std::map<std::string, bool> deleted;
	// Not run, so this thread holds its lock from creation on and can change handlers and filters
	// without calling Lock.
	auto* looper = new BLooper("owner");
	auto* handler = new BHandler("handler");
	auto* kept = new DeletionFilter(deleted, "kept");
	auto* removed = new DeletionFilter(deleted, "removed");
	handler->AddFilter(kept);
	handler->AddFilter(removed);
	EXPECT_EQ(nullptr, kept->Looper());

	looper->AddHandler(handler);
	EXPECT_EQ(looper, kept->Looper());
	// Removing a filter hands it back to the caller; hence the explicit delete further down, after
	// the handler itself is gone.
	EXPECT_TRUE(handler->RemoveFilter(removed));
	EXPECT_FALSE(handler->RemoveFilter(removed));
	EXPECT_EQ(nullptr, removed->Looper());
	EXPECT_EQ(1, handler->FilterList()->CountItems());

	looper->RemoveHandler(handler);
	// Leaving the looper detaches the filter from it, but the handler still owns the filter.
	EXPECT_EQ(nullptr, kept->Looper());

	auto* replacement = new BList;
	replacement->AddItem(new DeletionFilter(deleted, "replacement"));
	// The handler takes over the new list and deletes the filters of the old one, here "kept".
	handler->SetFilterList(replacement);
	EXPECT_TRUE(deleted["kept"]);
	EXPECT_FALSE(deleted["replacement"]);

	delete handler;
	EXPECT_TRUE(deleted["replacement"]);
	EXPECT_FALSE(deleted["removed"]);
	delete removed;

	looper->AddCommonFilter(new DeletionFilter(deleted, "common"));
	// Deletes the looper at once, as it was not run, and its common filters with it.
	looper->Quit();
	EXPECT_TRUE(deleted["common"]);
}

TEST(MessageFilter, CopiesAreNotAttached)
{
	auto* looper = new BLooper("copies");
	auto* filter = new BMessageFilter(B_DROPPED_DELIVERY, B_LOCAL_SOURCE, 'what');
	looper->AddCommonFilter(filter);
	// The copy takes the conditions and the command but not the looper, so it can live on the
	// stack while the original stays with its owner.
	BMessageFilter copy(*filter);
	EXPECT_EQ(nullptr, copy.Looper());
	EXPECT_EQ(B_DROPPED_DELIVERY, copy.MessageDelivery());
	EXPECT_EQ(B_LOCAL_SOURCE, copy.MessageSource());
	EXPECT_EQ(uint32('what'), copy.Command());
	EXPECT_FALSE(copy.FiltersAnyCommand());
	looper->Quit();
}

}
