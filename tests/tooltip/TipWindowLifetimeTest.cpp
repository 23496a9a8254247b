// The tip window ends with its application; a later application in the same
// process shows its tips in a new one.
#include <ToolTip.h>

#include <gtest/gtest.h>

#include <Application.h>
#include <VirtualInput.h>
#include <Window.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

class ReadyApplication : public BApplication {
public:
	ReadyApplication() : BApplication("application/x-vnd.vorlane-tip-lifetime") {}

	void ReadyToRun() override
	{
		std::lock_guard<std::mutex> guard(fMutex);
		fReady = true;
		fChanged.notify_all();
	}

	void WaitUntilReady()
	{
		std::unique_lock<std::mutex> guard(fMutex);
		fChanged.wait(guard, [this] { return fReady; });
	}

private:
	std::mutex fMutex;
	std::condition_variable fChanged;
	bool fReady = false;
};


bool
TipShown()
{
	BWindow* tip = Wisp::ToolTip().TipWindow();
	if (!tip->Lock())
		return false;
	const bool shown = !tip->IsHidden();
	tip->Unlock();
	return shown;
}


// An application built and run on a thread of its own, as the designer runs it.
void
ShowTipInAnApplication()
{
	ReadyApplication* application = nullptr;
	std::mutex mutex;
	std::condition_variable created;
	std::thread runner([&] {
		{
			std::lock_guard<std::mutex> guard(mutex);
			application = new ReadyApplication;
			created.notify_all();
		}
		application->Run();
		delete application;
	});
	{
		std::unique_lock<std::mutex> guard(mutex);
		created.wait(guard, [&] { return application != nullptr; });
	}
	application->WaitUntilReady();

	Wisp::ToolTip().ShowTip(BPoint(100, 100), "A tip");
	EXPECT_TRUE(vorlane::testing::WaitIdle());
	EXPECT_TRUE(TipShown());
	application->PostMessage(B_QUIT_REQUESTED);
	runner.join();
}

}


TEST(TipWindow, ASecondApplicationGetsANewTipWindow)
{
	ShowTipInAnApplication();
	ShowTipInAnApplication();
}
