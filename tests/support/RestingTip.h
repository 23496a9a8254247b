// For programs built from generated code: the tip a user sees after resting the
// pointer on a view. The program includes this with the virtual input driver's
// header folder among its include folders.
#ifndef VORLANE_TESTS_SUPPORT_RESTING_TIP_H
#define VORLANE_TESTS_SUPPORT_RESTING_TIP_H

#include <OS.h>
#include <TextView.h>
#include <ToolTip.h>
#include <View.h>
#include <Window.h>

#include "VirtualInput.h"

#include <string>

namespace testsupport {

// Moves the pointer onto the middle of the view, in a shown window, and waits
// there for the tip: its text, or "(no tip)" when none shows within half a minute.
inline std::string
TipAfterResting(BView* view)
{
	BWindow* window = view->Window();
	window->Lock();
	const BRect bounds = view->Bounds();
	const BPoint middle = view->ConvertToScreen(
		BPoint((bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2));
	window->Unlock();
	vorlane::testing::MouseTo(middle);

	BWindow* tip = Wisp::ToolTip().TipWindow();
	// The tip shows once the pointer has rested for 0.75 seconds.
	for (int round = 0; round < 3000; round++) {
		vorlane::testing::WaitIdle();
		std::string text;
		bool shown = false;
		if (tip->Lock()) {
			BTextView* textView = dynamic_cast<BTextView*>(tip->ChildAt(0));
			shown = !tip->IsHidden() && textView != NULL;
			if (shown)
				text = textView->Text();
			tip->Unlock();
		}
		if (shown)
			return text;
		snooze(10000);
	}
	return "(no tip)";
}

}

#endif
