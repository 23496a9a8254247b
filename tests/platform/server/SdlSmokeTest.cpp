// Runs under a virtual X display with VORLANE_DISPLAY=sdl: an application shows
// a window that draws, which must appear as a native window on the display, and
// a click and a key given to that native window must reach the view.
#include <AppDefs.h>
#include <Application.h>
#include <View.h>
#include <Window.h>

#include "VirtualInput.h"

#include <cairo.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

namespace {

const char* kTitle = "Vorlane SDL smoke";

std::mutex sMutex;
std::condition_variable sChanged;
bool sClicked = false;
bool sTyped = false;
bool sMoved = false;

// The output of a shell command, without its last line break.
std::string Run(const std::string& command)
{
	std::string output;
	FILE* pipe = popen(command.c_str(), "r");
	if (pipe == NULL)
		return output;
	char buffer[256];
	while (fgets(buffer, sizeof(buffer), pipe) != NULL)
		output += buffer;
	pclose(pipe);
	while (!output.empty() && (output.back() == '\n' || output.back() == '\r'))
		output.pop_back();
	return output;
}

void Note(bool& flag)
{
	std::lock_guard<std::mutex> guard(sMutex);
	flag = true;
	sChanged.notify_all();
}

bool WaitFor(const bool& flag, int seconds = 10)
{
	std::unique_lock<std::mutex> guard(sMutex);
	return sChanged.wait_for(guard, std::chrono::seconds(seconds), [&] { return flag; });
}

// Gives the native window an input until the view reports it: the window
// system may still be placing the window when the first one arrives.
bool Deliver(const std::string& command, const bool& flag)
{
	for (int attempt = 0; attempt < 5; attempt++) {
		Run(command);
		if (WaitFor(flag, 2))
			return true;
	}
	return false;
}

class RedView : public BView {
public:
	RedView(BRect frame)
		:
		BView(frame, "red", B_FOLLOW_ALL_SIDES, B_WILL_DRAW)
	{
		SetViewColor(255, 0, 0);
	}

	void MouseDown(BPoint) override { Note(sClicked); }
	void KeyDown(const char* bytes, int32 numBytes) override
	{
		if (numBytes == 1 && bytes[0] == 'a')
			Note(sTyped);
	}
};

class SmokeWindow : public BWindow {
public:
	SmokeWindow()
		:
		BWindow(BRect(100, 100, 259, 219), kTitle, B_TITLED_WINDOW, B_WILL_ACCEPT_FIRST_CLICK)
	{
		RedView* view = new RedView(Bounds());
		AddChild(view);
		view->MakeFocus();
	}

	void FrameMoved(BPoint) override { Note(sMoved); }
};

// The X window that SDL made for the BWindow, found by its title; the window
// system maps it some time after the request, so look again for a while.
std::string FindNativeWindow()
{
	for (int attempt = 0; attempt < 100; attempt++) {
		const std::string id = Run(std::string("xdotool search --onlyvisible --name '^") + kTitle
			+ "$' 2>/dev/null | head -1");
		if (!id.empty())
			return id;
		std::this_thread::sleep_for(std::chrono::milliseconds(100));
	}
	return "";
}

int Fail(const char* what)
{
	fprintf(stderr, "sdl_smoke: %s\n", what);
	return 1;
}

int Check()
{
	if (strcmp(vorlane::testing::DisplayBackend(), "sdl") != 0)
		return Fail("the display backend is not sdl");
	BWindow* window = vorlane::testing::FindWindow(kTitle);
	if (window == NULL)
		return Fail("no window");
	if (!vorlane::testing::WaitIdle())
		return Fail("the window did not settle");

	if (vorlane::testing::SnapshotWindow(window, "sdl_smoke.png") != B_OK)
		return Fail("no snapshot");
	cairo_surface_t* content = cairo_image_surface_create_from_png("sdl_smoke.png");
	uint32 pixel = 0;
	if (cairo_surface_status(content) == CAIRO_STATUS_SUCCESS)
		memcpy(&pixel, cairo_image_surface_get_data(content) + 10 * cairo_image_surface_get_stride(content) + 40, 4);
	cairo_surface_destroy(content);
	if ((pixel & 0xffffff) != 0xff0000)
		return Fail("the window did not draw");

	const std::string native = FindNativeWindow();
	if (native.empty())
		return Fail("no native window on the display");
	if (!Deliver("xdotool mousemove --sync --window " + native + " 20 20 click 1", sClicked))
		return Fail("a native click did not reach the view");
	if (!Deliver("xdotool key --window " + native + " a", sTyped))
		return Fail("a native key did not reach the focus view");
	if (!Deliver("xdotool windowmove --sync " + native + " 300 200", sMoved))
		return Fail("a native move did not reach the window");
	return 0;
}

class SmokeApplication : public BApplication {
public:
	SmokeApplication()
		:
		BApplication("application/x-vnd.vorlane-sdl-smoke")
	{
	}

	void ReadyToRun() override
	{
		(new SmokeWindow())->Show();
		fChecker = std::thread([this] {
			fResult = Check();
			be_app_messenger.SendMessage(B_QUIT_REQUESTED);
		});
	}

	int Finish()
	{
		if (fChecker.joinable())
			fChecker.join();
		return fResult;
	}

private:
	std::thread fChecker;
	std::atomic<int> fResult{1};
};

}

int main()
{
	SmokeApplication application;
	application.Run();
	return application.Finish();
}
