/*
 * Runs the one application looper of the process and publishes it as be_app and be_app_messenger.
 * Run() blocks its caller: the message loop runs on that thread, or on a new one when the main
 * thread has an owner that needs it. When the loop ends, the running windows are made to quit
 * before Run() returns. Messages addressed to the application itself are turned into hook calls
 * such as ReadyToRun() and ArgvReceived(); the rest take the looper's usual path.
 */
#include <Application.h>

#include "app/LooperData.h"
#include "app/LooperRegistry.h"
#include "app/MainThread.h"
#include "app/MessageDelivery.h"

#include <strings.h>
#include <thread>
#include <vector>

BApplication* be_app = NULL;
BMessenger be_app_messenger;

namespace {

const char kSignaturePrefix[] = "application/";

// Windows whose thread runs; one that was never shown belongs to whoever made it.
bool IsRunning(const BMessenger& window)
{
	std::optional<vorlane::LooperTarget> target = vorlane::LooperRegistry::Default().Find(
		window._LooperToken(), window._HandlerToken(), false);
	// BLooper::Quit() deletes a looper that was never started, so letting such a window through
	// would take it away from its owner.
	return target && target->thread >= 0;
}

}

BApplication::BApplication(const char* signature)
	:
	BLooper(signature)
{
	Init(signature, NULL);
}

BApplication::BApplication(const char* signature, status_t* error)
	:
	BLooper(signature)
{
	Init(signature, error);
}

void BApplication::Init(const char* signature, status_t* error)
{
	if (be_app != NULL)
		debugger("There may be only one BApplication object at a time.");
	fInitStatus = B_OK;
	// The prefix is 12 characters long and its case is ignored. "Application/x" passes;
	// "application/" alone fails, as the character after the prefix is the terminator.
	if (signature == NULL
		|| strncasecmp(signature, kSignaturePrefix, sizeof(kSignaturePrefix) - 1) != 0
		|| signature[sizeof(kSignaturePrefix) - 1] == '\0')
		fInitStatus = B_BAD_VALUE;
	if (signature != NULL)
		fSignature = signature;
	if (error != NULL)
		*error = fInitStatus;
	be_app = this;
	be_app_messenger = BMessenger(this);
	// A bad signature is only recorded: the object still becomes be_app, but it is not marked in
	// the registry as the application.
	if (fInitStatus == B_OK)
		vorlane::LooperRegistry::Default().MarkApplication(this, signature);
}

BApplication::~BApplication()
{
	vorlane::LooperRegistry::Default().UnmarkApplication(this);
	// The globals are cleared only when they still refer to this object.
	if (be_app == this) {
		be_app = NULL;
		be_app_messenger = BMessenger();
	}
}

status_t BApplication::InitCheck() const
{
	return fInitStatus;
}

const char* BApplication::Signature() const
{
	return fSignature.c_str();
}

thread_id BApplication::Run()
{
	if (fData->started)
		return B_ALREADY_RUNNING;
	fData->started = true;
	// The constructor left the looper locked by its thread; held any longer, the lock would block
	// a loop that runs on another thread.
	ReleaseConstructionLock();
	BMessenger self(this);
	vorlane::PostToLooper(self, std::make_unique<BMessage>(B_READY_TO_RUN), true);

	// Handles messages on the calling thread until the application quits.
	auto runLoop = [this] {
		fData->thread = find_thread(NULL);
		vorlane::LooperRegistry::Default().SetLooperThread(Token(), fData->thread);
		fData->running = true;
		std::unique_ptr<BMessage> last = RunLoop();
		fData->running = false;
		fData->terminating = false;
		vorlane::LooperRegistry::Default().SetLooperThread(Token(), -1);
		// RunLoop() returns with the lock held. It must be given up before the windows quit, or a
		// window thread waiting for the application could not finish while Quit() waits for that
		// thread.
		fData->lock->ReleaseAll();
		QuitAllWindows();
	};

	vorlane::MainThreadOwner* owner = vorlane::GetMainThreadOwner();
	if (owner == nullptr) {
		const thread_id thread = find_thread(NULL);
		runLoop();
		return thread;
	}
	vorlane::ThreadStart started;
	std::thread looper([&] {
		started.Set(find_thread(NULL));
		runLoop();
		// Comes after the whole of runLoop(), so the windows have been dealt with before the main
		// loop is told to stop.
		owner->Stop();
	});
	const thread_id id = started.Wait();
	owner->RunMainLoop();
	// The thread uses locals of this function by reference, so it must have ended before they go
	// out of scope.
	looper.join();
	return id;
}

void BApplication::Quit()
{
	// On the loop's own thread a flag is enough: RunLoop() tests it once the current message is
	// handled. Otherwise a quit message is posted. Unlike BLooper::Quit(), this neither deletes
	// the object nor waits for the loop to end.
	if (fData->running && fData->thread == find_thread(NULL)) {
		fData->terminating = true;
		return;
	}
	vorlane::PostToLooper(BMessenger(this), std::make_unique<BMessage>(vorlane::kQuitLooper), false);
}

bool BApplication::QuitRequested()
{
	for (const BMessenger& window : vorlane::LooperRegistry::Default().WindowMessengers()) {
		// The list holds messengers, not pointers, so a window that closes meanwhile is skipped.
		// The lock then keeps the window in place while it is asked.
		if (!IsRunning(window) || !window.LockTarget())
			continue;
		BLooper* looper = NULL;
		window.Target(&looper);
		// The first refusal ends the round; windows that agreed before it have already been told
		// to quit.
		if (!looper->QuitRequested()) {
			looper->Unlock();
			return false;
		}
		looper->Quit();
	}
	return true;
}

// Asks no window for consent, as the application's loop has already ended.
void BApplication::QuitAllWindows()
{
	for (const BMessenger& window : vorlane::LooperRegistry::Default().WindowMessengers()) {
		if (!IsRunning(window) || !window.LockTarget())
			continue;
		BLooper* looper = NULL;
		window.Target(&looper);
		looper->Quit();
	}
}

void BApplication::ReadyToRun()
{
}

void BApplication::ArgvReceived(int32, char**)
{
}

void BApplication::RefsReceived(BMessage*)
{
}

void BApplication::AboutRequested()
{
}

void BApplication::DispatchMessage(BMessage* message, BHandler* handler)
{
	if (handler != this) {
		BLooper::DispatchMessage(message, handler);
		return;
	}
	switch (message->what) {
		case B_READY_TO_RUN:
			ReadyToRun();
			break;
		case B_ARGV_RECEIVED: {
			type_code type = 0;
			int32 count = 0;
			if (message->GetInfo("argv", &type, &count) != B_OK || type != B_STRING_TYPE)
				count = 0;
			int32 argc = count;
			// The stated count holds only from 0 to the number of strings. With three strings, 2
			// is kept, while 5, -1 or no "argc" gives 3.
			if (message->FindInt32("argc", &argc) != B_OK || argc > count || argc < 0)
				argc = count;
			std::vector<std::string> strings;
			for (int32 i = 0; i < argc; i++) {
				const char* argument = message->FindString("argv", i);
				strings.emplace_back(argument != NULL ? argument : "");
			}
			std::vector<char*> argv;
			// Pointers are taken once all strings are in place, since a growing vector moves its
			// strings. They stay valid only until ArgvReceived() returns.
			for (std::string& argument : strings)
				argv.push_back(argument.data());
			// The closing NULL is not counted in argc.
			argv.push_back(NULL);
			ArgvReceived(argc, argv.data());
			break;
		}
		case B_REFS_RECEIVED:
			RefsReceived(message);
			break;
		case B_ABOUT_REQUESTED:
			AboutRequested();
			break;
		default:
			BLooper::DispatchMessage(message, handler);
			break;
	}
}

void BApplication::MessageReceived(BMessage* message)
{
	BLooper::MessageReceived(message);
}
