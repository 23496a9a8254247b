// A user's hands on a dialog: a button pressed, the ways of closing it without
// OK, and whether it has gone.
#ifndef VORLANE_TESTS_SUPPORT_DIALOG_INPUT_H
#define VORLANE_TESTS_SUPPORT_DIALOG_INPUT_H

#include <Autolock.h>
#include <Button.h>
#include <Messenger.h>
#include <Window.h>

#include "VirtualInput.h"
#include "support/Eventually.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace testsupport {

// A click in the middle of the button, and the windows idle after it.
inline void
PressButton(BButton* button)
{
	BPoint where;
	{
		BAutolock lock(button->Window());
		const BRect bounds = button->Bounds();
		where = button->ConvertToScreen(BPoint(floorf((bounds.left + bounds.right) / 2),
			floorf((bounds.top + bounds.bottom) / 2)));
	}
	vorlane::testing::Click(where.x, where.y);
	ASSERT_TRUE(vorlane::testing::WaitIdle());
}


// Whether the window named quits once everything sent has been handled. A
// window that has left its loop answers no round trip but is still being
// deleted for a moment: its end is waited for.
inline bool
Gone(const BMessenger& window)
{
	EXPECT_TRUE(vorlane::testing::WaitIdle());
	return Eventually([&window] { return !window.IsValid(); });
}


// A click in the middle of the window's close box, which asks it to quit.
inline void
ClickCloseBox(BWindow* window)
{
	const BRect box = vorlane::testing::CloseBox(window);
	ASSERT_TRUE(box.IsValid());
	vorlane::testing::Click(floorf((box.left + box.right) / 2), floorf((box.top + box.bottom) / 2));
	ASSERT_TRUE(vorlane::testing::WaitIdle());
}


struct Dismissal {
	const char* name;
	std::function<void(BWindow*)> dismiss;
};


// Closing a dialog without OK: its Cancel button, Escape, and its close box.
inline std::vector<Dismissal>
Dismissals(const std::function<BButton*(BWindow*)>& cancelOf)
{
	return {
		{"Cancel", [cancelOf](BWindow* dialog) { PressButton(cancelOf(dialog)); }},
		{"Escape", [](BWindow*) {
			ASSERT_TRUE(vorlane::testing::Key("Escape"));
			ASSERT_TRUE(vorlane::testing::WaitIdle());
		}},
		{"close box", [](BWindow* dialog) { ClickCloseBox(dialog); }},
	};
}

}

#endif
