// The designer as a user meets it: the application on a thread of its own, the
// toolbar built from the repository's catalogue, and a new design window for
// each test, worked through the virtual input driver.
#ifndef VORLANE_TESTS_SCENARIOS_DESIGNER_HARNESS_H
#define VORLANE_TESTS_SCENARIOS_DESIGNER_HARNESS_H

#include <Globals.h>
#include <Handle.h>
#include <MoveWindow.h>
#include <ToolbarWindow.h>

#include <Application.h>
#include <Autolock.h>
#include <Button.h>
#include <Control.h>
#include <Message.h>
#include <Messenger.h>
#include <View.h>

#include "VirtualInput.h"
#include "support/DialogInput.h"
#include "support/PrintGeometry.h"
#include "support/RunningApplication.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <unistd.h>

namespace scenario {

namespace input = vorlane::testing;

// A code nobody handles: the window answers it with B_MESSAGE_NOT_UNDERSTOOD once
// it has handled everything sent before. Never sent while a mouse button is held
// over a design window, whose drag loops hold back its messages until release.
const uint32 kRoundTrip = 'rtrp';

inline bool RoundTrip(BLooper* looper)
{
	BMessage reply;
	return BMessenger(looper).SendMessage(kRoundTrip, &reply) == B_OK
		&& reply.what == B_MESSAGE_NOT_UNDERSTOOD;
}


// One application and toolbar for the test suite; a new form for each test.
class DesignerTest : public testing::Test {
protected:
	static void SetUpTestSuite()
	{
		const char* source = getenv("VORLANE_SOURCE_DIR");
		ASSERT_NE(source, nullptr) << "VORLANE_SOURCE_DIR is not set";
		snprintf(app_home, sizeof(app_home), "%s", source);
		// The catalogue's pictures and the arrow glyph are relative to it.
		ASSERT_EQ(chdir(app_home), 0) << app_home;

		sApplication
			= std::make_unique<testsupport::RunningApplication<>>("application/x-vnd.KZRT-IDE");

		ToolbarWindow* window = new ToolbarWindow(BRect(8, 24, 447, 113));
		toolbar = window;
		window->Show();
		ASSERT_TRUE(input::WaitIdle());
	}

	static void TearDownTestSuite()
	{
		input::ResetInput();
		// A suite that could not be set up has no application to end.
		if (sApplication == nullptr)
			return;
		be_app->PostMessage(B_QUIT_REQUESTED);
		sApplication->WaitUntilEnded();
		sApplication.reset();
	}

	// File > New.
	void SetUp() override
	{
		ASSERT_NE(toolbar, nullptr);
		movewindow = NULL;
		toolbar.load()->PostMessage(kNewCommand);
		ASSERT_TRUE(RoundTrip(toolbar));
		form = movewindow;
		ASSERT_NE(form, nullptr);
		ASSERT_TRUE(input::WaitIdle());
	}

	void TearDown() override
	{
		input::ResetInput();
		input::WaitIdle();
		toolbar.load()->ClearCurrentComponent();
		// Whatever the test changed: a form with changes would ask first.
		if (form != nullptr)
			form->CloseWithoutSaving();
		input::WaitIdle();
	}

	// The screen point of a point in the form's window coordinates.
	BPoint OnScreen(BPoint where)
	{
		BAutolock lock(form);
		return form->ConvertToScreen(where);
	}

	BPoint CentreOnScreen(BView* view)
	{
		BAutolock lock(view->Window());
		const BRect frame = view->ConvertToScreen(view->Bounds());
		return BPoint((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2);
	}

	void ClickAt(BPoint screen)
	{
		input::Click(screen.x, screen.y);
		ASSERT_TRUE(input::WaitIdle());
	}

	// A click in the middle of the window's close box.
	void ClickCloseBox(BWindow* window) { testsupport::ClickCloseBox(window); }

	BControl* PaletteButton(const char* key)
	{
		BAutolock lock(toolbar);
		return dynamic_cast<BControl*>(toolbar.load()->FindView(key));
	}

	int32 ValueOf(BControl* control)
	{
		BAutolock lock(control->Window());
		return control->Value();
	}

	// A click on the component's palette button, then one into the form.
	void Place(const char* key, BPoint inForm)
	{
		BControl* button = PaletteButton(key);
		ASSERT_NE(button, nullptr) << key;
		ClickAt(CentreOnScreen(button));
		ASSERT_NE(toolbar.load()->CurrentComponent(), nullptr) << key;
		ClickAt(OnScreen(inForm));
	}

	BArchivable* Target()
	{
		BAutolock lock(form);
		return form->Target();
	}

	BView* TargetView() { return dynamic_cast<BView*>(Target()); }

	BRect FrameOf(BView* view)
	{
		BAutolock lock(form);
		return view->Frame();
	}

	BView* Named(const char* name)
	{
		BAutolock lock(form);
		return form->FindView(name);
	}

	// Adds a view to the form as if it had been placed, and selects it.
	template<typename View>
	View* Add(View* view, BView* parent = NULL)
	{
		BAutolock lock(form);
		if (parent != NULL)
			parent->AddChild(view);
		else
			form->AddChild(view);
		form->SetTarget(view);
		return view;
	}

	BPoint HandleCorner(int index)
	{
		BAutolock lock(form);
		return form->getHandle(index)->Frame().LeftTop();
	}

	// The centre pixel of a handle, which sits on its spot of the selection.
	BPoint HandleCentre(int index)
	{
		return HandleCorner(index) + BPoint(2, 2);
	}

	// Presses at press, moves there in one move to the path's first point, then in
	// steps through the others, waiting at each until the form has polled the
	// pointer there, and lets go. A drag of the selection begins with the first
	// move and a handle's with the press; both follow the pointer from the press.
	void PressAndMove(BPoint press, std::initializer_list<BPoint> path)
	{
		input::MouseTo(press);
		ASSERT_TRUE(input::WaitIdle());
		input::Press();
		ASSERT_TRUE(input::WaitIdle());
		bool first = true;
		for (BPoint point : path) {
			if (first)
				input::MouseTo(point);
			else
				input::MouseSteps(point, 3);
			first = false;
			ASSERT_TRUE(input::WaitIdle());
		}
		input::Release();
		ASSERT_TRUE(input::WaitIdle());
	}

	// The screen point in the middle of a handle.
	BPoint OnHandle(int index)
	{
		BAutolock lock(form);
		Handle* handle = form->getHandle(index);
		return handle->ConvertToScreen(BPoint(2, 2));
	}

	void Key(const char* key)
	{
		ASSERT_TRUE(input::Key(key)) << key;
		ASSERT_TRUE(input::WaitIdle());
	}

	MoveWindow* form = nullptr;

	// The application, on a thread of its own.
	static inline std::unique_ptr<testsupport::RunningApplication<>> sApplication;
};

}

#endif
