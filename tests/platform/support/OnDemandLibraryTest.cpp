// The drawing, font and picture libraries are opened when a window first draws:
// a process that makes windows and views but never shows them, as vorlane-gen
// does, loads none. An executable of its own, linked to none of them.
#include <Button.h>
#include <Message.h>
#include <View.h>
#include <Window.h>

#include "VirtualInput.h"

#include <gtest/gtest.h>

#include <link.h>

#include <cstring>

namespace {

bool
IsLoaded(const char* library)
{
	struct Search {
		const char* library;
		bool found;
	} search = {library, false};
	dl_iterate_phdr([](dl_phdr_info* info, size_t, void* data) {
		Search* search = static_cast<Search*>(data);
		search->found = search->found || strstr(info->dlpi_name, search->library) != NULL;
		return 0;
	}, &search);
	return search.found;
}

}

TEST(OnDemandLibrary, AWindowOpensTheDrawingLibrariesWhenItFirstDraws)
{
	// Made, filled with views not yet shown and archived, as vorlane-gen's
	// stand-in for a form is: nothing to draw yet.
	BWindow* window = new BWindow(BRect(50, 50, 249, 149), "Drawn late", B_TITLED_WINDOW, 0);
	BButton* button = new BButton(BRect(10, 10, 90, 30), "button", "Press", NULL);
	button->Hide();
	window->AddChild(button);
	BView* panel = new BView(BRect(100, 50, 150, 90), "panel", B_FOLLOW_NONE, 0);
	panel->SetViewColor(255, 0, 0);
	panel->Hide();
	window->AddChild(panel);
	panel->MoveBy(5, 5);
	BMessage archive;
	ASSERT_EQ(B_OK, window->Archive(&archive));
	for (const char* library : {"libcairo", "libfontconfig", "libfreetype", "libpng", "libjpeg"})
		EXPECT_FALSE(IsLoaded(library)) << library << " before anything is drawn";

	button->Show();
	panel->Show();
	window->Show();
	ASSERT_TRUE(vorlane::testing::WaitIdle());
	EXPECT_TRUE(IsLoaded("libcairo"));
	EXPECT_TRUE(IsLoaded("libfontconfig")) << "for the button's label";
	const vorlane::testing::Capture pixels = vorlane::testing::Capture::OfWindow(window);
	const rgb_color red = pixels.At(125, 75);
	EXPECT_EQ(255, red.red);
	EXPECT_EQ(0, red.green);
	EXPECT_EQ(0, red.blue);
	if (window->Lock())
		window->Quit();
}
