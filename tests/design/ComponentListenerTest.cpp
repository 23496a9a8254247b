// Component listeners: every announcement reaches every listener, newest first.
#include <ComponentListener.h>

#include <gtest/gtest.h>

#include <Archivable.h>

#include <string>
#include <vector>

namespace {

// Two listeners append each call they get to the shared sCalls, and the test compares the whole
// log with the expected order. Constructing a ComponentListener is enough to register it: the
// static Inform functions reach A and B without being handed either.
struct Call {
	std::string listener;
	std::string event;
	BArchivable* view;
	std::string oldName;
	std::string newName;

	// EXPECT_EQ on the vectors needs this; the view is compared by address, the names by content.
	bool operator==(const Call&) const = default;
};

std::vector<Call> sCalls;


class RecordingListener : public ComponentListener {
public:
	explicit RecordingListener(const char* name) : fName(name) {}

	void Renamed(BArchivable* view, char* oldName, char* newName) override
	{
		// The names are copied into strings, so the log does not depend on the caller's buffers.
		sCalls.push_back({fName, "Renamed", view, oldName, newName});
	}

	void Added(BArchivable* view) override { sCalls.push_back({fName, "Added", view, "", ""}); }

	void Deleted(BArchivable* view) override
	{
		sCalls.push_back({fName, "Deleted", view, "", ""});
	}

private:
	std::string fName;
};

}


TEST(ComponentListener, AnnouncementsReachTheNewestListenerFirst)
{
	// Listeners live as long as the process, as the add-ons' do.
	new RecordingListener("A");
	new RecordingListener("B");
	BArchivable view;
	// Writable arrays, because the names are passed on as char*.
	char oldName[] = "button1";
	char newName[] = "bOK";

	sCalls.clear();
	ComponentListener::InformAdded(&view);
	ComponentListener::InformRenamed(&view, oldName, newName);
	ComponentListener::InformDeleted(&view);

	std::vector<Call> expected = {
		{"B", "Added", &view, "", ""},
		{"A", "Added", &view, "", ""},
		{"B", "Renamed", &view, "button1", "bOK"},
		{"A", "Renamed", &view, "button1", "bOK"},
		{"B", "Deleted", &view, "", ""},
		{"A", "Deleted", &view, "", ""},
	};
	EXPECT_EQ(sCalls, expected);
}
