// The tip window ends with its application; a later application in the same
// process shows its tips in a new one.
#include <ToolTip.h>

#include <gtest/gtest.h>

#include <Application.h>
#include <VirtualInput.h>
#include <Window.h>

#include "support/RunningApplication.h"

namespace {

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
	testsupport::RunningApplication<> application("application/x-vnd.vorlane-tip-lifetime");

	Wisp::ToolTip().ShowTip(BPoint(100, 100), "A tip");
	EXPECT_TRUE(vorlane::testing::WaitIdle());
	EXPECT_TRUE(TipShown());
	application.Get()->PostMessage(B_QUIT_REQUESTED);
	application.WaitUntilEnded();
}

}


TEST(TipWindow, ASecondApplicationGetsANewTipWindow)
{
	ShowTipInAnApplication();
	ShowTipInAnApplication();
}
