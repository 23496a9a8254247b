/*
 * Runs a BApplication and checks the order of what happens to it through one EventLog that the
 * application, its windows and a fake display backend all write to. Because Run blocks until the
 * application quits, a test prepares its work beforehand: it posts messages before Run, or sets
 * onReady or onQuitRequested, which are then called from inside the loop. When Run has returned,
 * the log is compared with the full list of expected entries. The tests keep one application alive
 * at a time, since be_app and be_app_messenger are global.
 */
#include "AppTestSupport.h"

#include <Application.h>
#include <Looper.h>

#include "app/LooperRegistry.h"
#include "app/MainThread.h"

#include <atomic>
#include <functional>
#include <thread>
#include <unistd.h>

using namespace apptest;

namespace {

const char kSignature[] = "application/x-vnd.vorlane-test";
const uint32 kNote = 'note';

class TestApp : public BApplication {
public:
	explicit TestApp(EventLog& log) : BApplication(kSignature), fLog(log) {}

	void ReadyToRun() override
	{
		// Kept so that a test can tell which thread the loop runs in: the caller of Run, or a
		// separate thread when a main thread owner is set.
		readyThread = find_thread(NULL);
		// Logged before the callback runs, so whatever the callback sets off comes after "ready"
		// in the log.
		fLog.Add("ready");
		if (onReady)
			onReady();
	}

	void ArgvReceived(int32 argc, char** argv) override
	{
		std::string event = "argv " + std::to_string(argc);
		for (int32 i = 0; i < argc; i++)
			event += std::string(" ") + argv[i];
		// The vector ends with a null pointer as main's does: with argc 2, argv[2] is read here
		// and has to be NULL.
		EXPECT_EQ(nullptr, argv[argc]);
		fLog.Add(event);
	}

	void RefsReceived(BMessage* message) override
	{
		fLog.Add(std::string("refs ") + message->GetString("name", ""));
	}

	void AboutRequested() override { fLog.Add("about"); }

	bool QuitRequested() override
	{
		// The base class asks the windows, so their "asked" and "deleted" entries are already in
		// the log when this result is added. The bool prints as 0 or 1.
		const bool quit = BApplication::QuitRequested();
		fLog.Add("quit requested " + std::to_string(quit));
		if (onQuitRequested)
			onQuitRequested(quit);
		return quit;
	}

	void MessageReceived(BMessage* message) override
	{
		if (message->what == kNote) {
			fLog.Add("note");
			// Handled here for good; only messages the test does not know go on to the base class.
			return;
		}
		BApplication::MessageReceived(message);
	}

	std::function<void()> onReady;
	std::function<void(bool)> onQuitRequested;
	// -1 until ReadyToRun has been called.
	thread_id readyThread = -1;

private:
	EventLog& fLog;
};

// A looper registered as a window, which agrees to quit or not.
class TestWindow : public BLooper {
public:
	TestWindow(EventLog& log, const char* name, bool agree)
		:
		BLooper(name),
		agree(agree),
		fLog(log)
	{
		// Puts this plain looper among the registry's windows, so the quit tests need no real
		// window and no display.
		vorlane::LooperRegistry::Default().MarkWindow(this);
	}

	// Name() still works here, because the base class that holds the name is destroyed after this
	// body has run.
	~TestWindow() override { fLog.Add(std::string("deleted ") + Name()); }

	bool QuitRequested() override
	{
		fLog.Add(std::string("asked ") + Name());
		return agree;
	}

	// Atomic because the application's callback changes it while the window is a looper running in
	// a thread of its own.
	std::atomic<bool> agree;

private:
	// The destructor writes to it as well, so the log has to outlive the window.
	EventLog& fLog;
};

TestWindow* ShowWindow(EventLog& log, const char* name, bool agree)
{
	// The looper deletes itself when it quits. Callers get a borrowed pointer that is good only
	// while the window has not agreed to quit.
	auto* window = new TestWindow(log, name, agree);
	window->Run();
	return window;
}

// Everything is posted before Run, so the messages already wait in the queue when the loop starts,
// and yet "ready" has to come first. The inner block destroys the application before be_app is
// checked again.
TEST(Application, ReadyToRunComesFirstThenWhatWasPosted)
{
	EventLog log;
	EXPECT_EQ(nullptr, be_app);
	EXPECT_FALSE(be_app_messenger.IsValid());
	{
		TestApp app(log);
		EXPECT_EQ(B_OK, app.InitCheck());
		EXPECT_STREQ(kSignature, app.Signature());
		EXPECT_EQ(&app, be_app);
		EXPECT_TRUE(be_app_messenger.IsValid());

		ASSERT_EQ(B_OK, app.PostMessage(kNote));
		// The arguments travel as a number and one "argv" string each. With 2, "vorlane" and
		// "form.frm", ArgvReceived logs "argv 2 vorlane form.frm".
		BMessage argv(B_ARGV_RECEIVED);
		argv.AddInt32("argc", 2);
		argv.AddString("argv", "vorlane");
		argv.AddString("argv", "form.frm");
		ASSERT_EQ(B_OK, app.PostMessage(&argv));
		BMessage refs(B_REFS_RECEIVED);
		refs.AddString("name", "doc");
		ASSERT_EQ(B_OK, app.PostMessage(&refs));
		ASSERT_EQ(B_OK, app.PostMessage(B_ABOUT_REQUESTED));
		ASSERT_EQ(B_OK, app.PostMessage(B_QUIT_REQUESTED));

		// Run returns the id of the thread that ran the loop. With no main thread owner set, that
		// is the calling thread.
		EXPECT_EQ(find_thread(NULL), app.Run());
		EXPECT_EQ(find_thread(NULL), app.readyThread);
	}
	EXPECT_EQ(nullptr, be_app);
	EXPECT_FALSE(be_app_messenger.IsValid());
	EXPECT_EQ((std::vector<std::string>{"ready", "note", "argv 2 vorlane form.frm", "refs doc",
		"about", "quit requested 1"}), log.Events());
}

// In the first round "first" agrees and is deleted, "second" refuses, and "third" is not asked at
// all, so the result is 0. The callback then changes the mind of "second" and posts another
// request. The second round asks "second" and "third", deletes both and ends with 1.
TEST(Application, QuitRequestedAsksEachWindowUntilOneRefuses)
{
	EventLog log;
	TestApp app(log);
	TestWindow* refusing = nullptr;
	app.onReady = [&] {
		ShowWindow(log, "first", true);
		refusing = ShowWindow(log, "second", false);
		ShowWindow(log, "third", true);
		be_app->PostMessage(B_QUIT_REQUESTED);
	};
	app.onQuitRequested = [&](bool quit) {
		// After a successful round the refusing window has been deleted, so the pointer may not be
		// used any more.
		if (quit)
			return;
		refusing->agree = true;
		be_app->PostMessage(B_QUIT_REQUESTED);
	};
	app.Run();
	EXPECT_EQ((std::vector<std::string>{"ready",
		"asked first", "deleted first", "asked second", "quit requested 0",
		"asked second", "deleted second", "asked third", "deleted third", "quit requested 1"}),
		log.Events());
	EXPECT_TRUE(vorlane::LooperRegistry::Default().Windows().empty());
}

TEST(Application, WindowsStillOpenAreQuitWhenTheApplicationEnds)
{
	EventLog log;
	TestApp app(log);
	TestWindow* hidden = nullptr;
	app.onReady = [&] {
		ShowWindow(log, "stubborn", false);
		// Never shown: it stays its creator's to delete.
		hidden = new TestWindow(log, "hidden", true);
		// Quit does not ask anyone: "stubborn" would refuse, but the log shows no "asked" entry,
		// only its deletion.
		be_app->Quit();
	};
	app.Run();
	EXPECT_EQ((std::vector<std::string>{"ready", "deleted stubborn"}), log.Events());
	ASSERT_NE(nullptr, hidden);
	// No Lock is needed first: a looper that was not run is still locked by the thread that
	// created it, here the test's thread, and Quit deletes it on the spot.
	hidden->Quit();
	EXPECT_EQ("deleted hidden", log.Events().back());
}

TEST(Application, QuitFromAnotherThreadEndsRun)
{
	EventLog log;
	TestApp app(log);
	std::thread quitter;
	app.onReady = [&] {
		quitter = std::thread([] { be_app->Quit(); });
	};
	app.Run();
	// Joined only after Run has returned. Waiting for the thread inside onReady would hold up the
	// very loop it wants to end.
	quitter.join();
	EXPECT_EQ((std::vector<std::string>{"ready"}), log.Events());
}

TEST(Application, MessengersFindItBySignatureAndTeamInThisProcessOnly)
{
	// A NULL signature or a team of -1 means "not given". When both are given they have to fit
	// together: the other signature alone yields B_BAD_VALUE, but together with this process's
	// team it yields B_MISMATCHED_VALUES.
	struct Case {
		const char* what;
		const char* signature;
		team_id team;
		status_t status;
	};
	const team_id self = getpid();
	// Another process that surely runs: messages never reach it.
	const team_id other = getppid();
	const Case withApplication[] = {
		{"its signature", kSignature, -1, B_OK},
		{"in other case", "Application/X-Vnd.Vorlane-Test", -1, B_OK},
		{"its signature and team", kSignature, self, B_OK},
		{"its team alone", NULL, self, B_OK},
		{"another signature", "application/x-vnd.vorlane-other", -1, B_BAD_VALUE},
		{"another signature in its team", "application/x-vnd.vorlane-other", self,
			B_MISMATCHED_VALUES},
		{"another process", kSignature, other, B_BAD_TEAM_ID},
		{"another process alone", NULL, other, B_BAD_TEAM_ID},
		{"neither", NULL, -1, B_BAD_TYPE},
	};
	const Case withoutApplication[] = {
		{"no application: its signature", kSignature, -1, B_BAD_VALUE},
		{"no application: its team", NULL, self, B_BAD_TEAM_ID},
		{"no application: neither", NULL, -1, B_BAD_TYPE},
	};
	auto check = [](const Case& c) {
		// Starts as a value that no row expects, so a constructor that leaves the status unset
		// fails the check.
		status_t status = B_ERROR;
		BMessenger messenger(c.signature, c.team, &status);
		EXPECT_EQ(c.status, status) << c.what;
		EXPECT_EQ(c.status == B_OK, messenger.IsValid()) << c.what;
		// A successful lookup equals the global messenger; a failed one equals a messenger that
		// was made without a target.
		if (c.status == B_OK)
			EXPECT_TRUE(messenger == be_app_messenger) << c.what;
		else
			EXPECT_TRUE(messenger == BMessenger()) << c.what;
	};

	for (const Case& c : withoutApplication)
		check(c);
	EventLog log;
	{
		TestApp app(log);
		for (const Case& c : withApplication)
			check(c);
		// What it sends reaches the application, and it needs no result.
		ASSERT_EQ(B_OK, BMessenger(kSignature).SendMessage(kNote));
		ASSERT_EQ(B_OK, app.PostMessage(B_QUIT_REQUESTED));
		app.Run();
	}
	EXPECT_EQ((std::vector<std::string>{"ready", "note", "quit requested 1"}), log.Events());
	// The same rows as before the application existed: its destruction has to take it out of the
	// lookup again.
	for (const Case& c : withoutApplication)
		check(c);
	// An application whose signature is refused cannot be found by it.
	BApplication refused("text/plain");
	check({"refused signature", "text/plain", -1, B_BAD_VALUE});
}

TEST(Application, BadSignatureFailsInitCheck)
{
	const char* signatures[] = {NULL, "", "text/plain", "application/"};
	for (const char* signature : signatures) {
		// Starts as B_OK, so the check proves that the constructor wrote the error. The same error
		// has to come from InitCheck, for callers that pass no status pointer.
		status_t status = B_OK;
		BApplication app(signature, &status);
		EXPECT_EQ(B_BAD_VALUE, status) << (signature ? signature : "(null)");
		EXPECT_EQ(B_BAD_VALUE, app.InitCheck());
	}
}

// Stands in for a display backend that must keep the main thread.
class FakeMainThreadOwner : public vorlane::MainThreadOwner {
public:
	explicit FakeMainThreadOwner(EventLog& log) : fLog(log) {}

	void RunMainLoop() override
	{
		mainLoopThread = find_thread(NULL);
		std::unique_lock<std::mutex> guard(fMutex);
		// Holds the main thread until Stop is called. The flag is tested before waiting, so a Stop
		// that comes first is not lost.
		fChanged.wait(guard, [this] { return fStopped; });
		fLog.Add("main loop returns");
	}

	void Stop() override
	{
		// Logged before the flag is set, so "stop" precedes "main loop returns".
		fLog.Add("stop");
		std::lock_guard<std::mutex> guard(fMutex);
		fStopped = true;
		fChanged.notify_all();
	}

	thread_id mainLoopThread = -1;

private:
	EventLog& fLog;
	std::mutex fMutex;
	std::condition_variable fChanged;
	bool fStopped = false;
};

// With an owner set, Run lends the calling thread to RunMainLoop, and the application's loop runs
// in another thread, whose id Run returns.
TEST(Application, MainThreadOwnerKeepsTheMainThreadWhileTheApplicationRuns)
{
	EventLog log;
	FakeMainThreadOwner owner(log);
	vorlane::SetMainThreadOwner(&owner);
	{
		TestApp app(log);
		app.onReady = [&] {
			ShowWindow(log, "window", false);
			be_app->PostMessage(kNote);
			be_app->Quit();
		};
		const thread_id looperThread = app.Run();
		EXPECT_EQ(find_thread(NULL), owner.mainLoopThread);
		EXPECT_NE(find_thread(NULL), looperThread);
		EXPECT_EQ(looperThread, app.readyThread);
	}
	// The owner lives on this test's stack, so the global pointer is cleared before it goes away
	// and before another test starts an application.
	vorlane::SetMainThreadOwner(nullptr);
	EXPECT_EQ(nullptr, vorlane::GetMainThreadOwner());
	// Quit from the application's thread ends Run before the note; the windows are quit
	// before the backend is told to stop.
	EXPECT_EQ((std::vector<std::string>{"ready", "deleted window", "stop", "main loop returns"}),
		log.Events());
}

}
