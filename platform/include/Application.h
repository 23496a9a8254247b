// The application object: the looper of the main thread, which every window asks for
// permission to quit through.
#ifndef _APPLICATION_H
#define _APPLICATION_H

#include <AppDefs.h>
#include <Looper.h>
#include <Messenger.h>

#include <string>

class BApplication : public BLooper {
public:
	// One application object may exist at a time. A signature that is not an
	// "application/..." type makes InitCheck B_BAD_VALUE.
	BApplication(const char* signature);
	BApplication(const char* signature, status_t* error);
	virtual ~BApplication();

	status_t InitCheck() const;
	const char* Signature() const;

	// Handles messages until the application quits, B_READY_TO_RUN first of all. Runs
	// on the calling thread, unless a display backend owns the main thread: then the
	// messages are handled on a thread of their own while the backend runs here. When
	// it returns, every window has been quit.
	virtual thread_id Run();
	// From the application's thread, ends Run after the current message; from another
	// thread, asks it to end. The object is not deleted.
	virtual void Quit();
	// Asks each window in turn, under its lock; quits those that agree and returns
	// true only when all of them did.
	virtual bool QuitRequested();

	virtual void ReadyToRun();
	// B_ARGV_RECEIVED: "argc" (int32) and "argv" (strings).
	virtual void ArgvReceived(int32 argc, char** argv);
	virtual void RefsReceived(BMessage* message);
	virtual void AboutRequested();

	virtual void DispatchMessage(BMessage* message, BHandler* handler);
	virtual void MessageReceived(BMessage* message);

private:
	void Init(const char* signature, status_t* error);
	void QuitAllWindows();

	std::string fSignature;
	status_t fInitStatus;
};

// The application object, or NULL when there is none.
extern BApplication* be_app;
// A messenger to be_app; invalid when there is no application object.
extern BMessenger be_app_messenger;

#endif
