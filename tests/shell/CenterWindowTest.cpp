// Centring on the 1024 x 768 headless screen: integer widths, truncation toward
// zero, and the size left alone.
#include <CenterWindow.h>

#include <gtest/gtest.h>

#include <Screen.h>
#include <Window.h>

namespace {

struct CenterCase {
	BRect frame;
	BPoint expected;
};

}


TEST(CenterWindow, MovesTheContentAreaToTheMiddle)
{
	ASSERT_EQ(BScreen().Frame(), BRect(0, 0, 1023, 767));
	const CenterCase cases[] = {
		// 200 x 100 pixels: integer width 199 and height 99.
		{BRect(10, 10, 209, 109), BPoint(412, 334)},
		// An odd spare pixel goes to the right and the bottom.
		{BRect(0, 0, 200, 100), BPoint(411, 333)},
		{BRect(500, 400, 500.5f, 400.5f), BPoint(511, 383)},
		// Larger than the screen: (1023 - 1028) / 2 and (767 - 772) / 2 give -2.
		{BRect(0, 0, 1028, 772), BPoint(-2, -2)},
		{BRect(-50, -50, 1979, 768), BPoint(-503, -25)},
	};
	for (const CenterCase& test : cases) {
		SCOPED_TRACE(testing::Message() << test.frame.left << "," << test.frame.top << ","
			<< test.frame.right << "," << test.frame.bottom);
		BWindow* window = new BWindow(test.frame, "centred", B_TITLED_WINDOW, 0);
		CenterWindow(window);
		BRect frame = window->Frame();
		EXPECT_EQ(frame.LeftTop(), test.expected);
		EXPECT_EQ(frame.Width(), test.frame.Width());
		EXPECT_EQ(frame.Height(), test.frame.Height());
		window->Quit();
	}
}
