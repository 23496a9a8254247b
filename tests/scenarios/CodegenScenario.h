// The designer for the tests of saving: what the design surface's harness gives,
// plus the palette's tabs and the answers of the save and open panels.
#ifndef VORLANE_TESTS_SCENARIOS_CODEGEN_SCENARIO_H
#define VORLANE_TESTS_SCENARIOS_CODEGEN_SCENARIO_H

#include "scenarios/DesignerHarness.h"

#include "codegen/CodegenTestSupport.h"

#include <AppDefs.h>
#include <Entry.h>
#include <TabView.h>

#include <string>

namespace codegenscenario {

namespace input = vorlane::testing;

class SaveTest : public scenario::DesignerTest {
protected:
	// Clicks the palette button of a component file ("Box.ini"), first the tab
	// that holds it when another tab is shown.
	void PickComponent(const char* file)
	{
		bool tabShown = true;
		BPoint tab;
		BView* button;
		{
			BAutolock lock(toolbar);
			button = toolbar.load()->FindView(file);
			ASSERT_NE(button, nullptr) << file << " is in the palette";
			BTabView* palette = dynamic_cast<BTabView*>(toolbar.load()->FindView("Components"));
			ASSERT_NE(palette, nullptr);
			for (int32 index = 0; index < palette->CountTabs(); index++) {
				if (palette->ViewForTab(index) != button->Parent() || palette->Selection() == index)
					continue;
				tabShown = false;
				const BRect frame = palette->ConvertToScreen(palette->TabFrame(index));
				tab = BPoint((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2);
			}
		}
		if (!tabShown)
			ClickAt(tab);
		ClickAt(CentreOnScreen(button));
		ASSERT_NE(toolbar.load()->CurrentComponent(), nullptr)
			<< file << " is the current component";
	}

	// A placement of the component with a click at where, in window's coordinates.
	void PlaceFromPalette(const char* file, BPoint where, MoveWindow* window = NULL)
	{
		PickComponent(file);
		MoveWindow* target = window != NULL ? window : form;
		BPoint screen;
		{
			BAutolock lock(target);
			screen = target->ConvertToScreen(where);
		}
		ClickAt(screen);
		ASSERT_EQ(toolbar.load()->CurrentComponent(), nullptr) << "placing " << file
			<< " returned the palette to selection mode";
	}

	// What the save panel sends for a name typed in a folder.
	void AnswerSavePanel(const std::string& folder, const char* name)
	{
		entry_ref directory;
		ASSERT_EQ(get_ref_for_path(folder.c_str(), &directory), B_OK);
		BMessage answer(B_SAVE_REQUESTED);
		answer.AddRef("directory", &directory);
		answer.AddString("name", name);
		// The toolbar saves on its own thread: what the form was sent before,
		// such as the notice of a resize, is handled first, as for a user.
		ASSERT_TRUE(input::WaitIdle());
		ASSERT_EQ(toolbar.load()->PostMessage(&answer), B_OK);
		ASSERT_TRUE(scenario::RoundTrip(toolbar));
		ASSERT_TRUE(input::WaitIdle());
	}

	// What the open panel sends for a file chosen.
	void AnswerOpenPanel(const std::string& path)
	{
		entry_ref ref;
		ASSERT_EQ(get_ref_for_path(path.c_str(), &ref), B_OK);
		BMessage answer(B_REFS_RECEIVED);
		answer.AddRef("refs", &ref);
		ASSERT_EQ(toolbar.load()->PostMessage(&answer), B_OK);
		ASSERT_TRUE(scenario::RoundTrip(toolbar));
		ASSERT_TRUE(input::WaitIdle());
	}

	// File > Save.
	void Save()
	{
		ASSERT_TRUE(input::WaitIdle());
		ASSERT_EQ(toolbar.load()->PostMessage(kSaveCommand), B_OK);
		ASSERT_TRUE(scenario::RoundTrip(toolbar));
		ASSERT_TRUE(input::WaitIdle());
	}

	// The design window that opening showed under this title, made the current
	// one by a click on its bare background, as a user starts working on it.
	// With no form open, it becomes the test's form.
	MoveWindow* OpenedForm(const char* title, BPoint background)
	{
		MoveWindow* opened = dynamic_cast<MoveWindow*>(input::FindWindow(title));
		EXPECT_NE(opened, nullptr) << "a design window titled " << title;
		if (opened == nullptr)
			return nullptr;
		BPoint screen;
		{
			BAutolock lock(opened);
			screen = opened->ConvertToScreen(background);
		}
		ClickAt(screen);
		EXPECT_EQ(movewindow, opened);
		if (form == nullptr)
			form = opened;
		return opened;
	}

	// Closes the test's form; the next form opened becomes the test's form, which
	// the fixture closes.
	void CloseForm()
	{
		BMessage reply;
		BMessenger(form).SendMessage(B_QUIT_REQUESTED, &reply);
		form = nullptr;
		ASSERT_TRUE(input::WaitIdle());
	}

	void Retitle(const char* title)
	{
		BAutolock lock(form);
		form->SetTitle(title);
	}
};

}

#endif
