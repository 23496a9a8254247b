// File > Preview: the current form as its program shows it, in a window of its
// own with live controls and the hints as tips; closing it changes nothing.
#include "scenarios/EditingScenario.h"
#include "scenarios/WithAddOns.h"

#include <MessageFilter.h>
#include <TextControl.h>
#include <ToolTip.h>

#include <atomic>
#include <string>

using namespace editingscenario;

namespace {

const uint32 kPressed = 'okay';

// Counts the messages of one code that reach a window.
class Seen : public BMessageFilter {
public:
	explicit Seen(uint32 what) : BMessageFilter(what) {}

	filter_result Filter(BMessage*, BHandler**) override
	{
		fCount++;
		return B_DISPATCH_MESSAGE;
	}

	std::atomic<int> fCount{0};
};

}


class PreviewTest : public WithAddOns<EditingTest> {
protected:
	// The preview: the shown window titled like the form that is no design window.
	BWindow* Preview(const char* title)
	{
		BWindow* preview = NULL;
		testsupport::Eventually([&] {
			preview = input::FindWindow(title);
			return preview != NULL && dynamic_cast<MoveWindow*>(preview) == NULL
				&& preview->IsActive();
		});
		EXPECT_TRUE(input::WaitIdle());
		return preview;
	}

	BView* ViewIn(BWindow* window, const char* name)
	{
		BAutolock lock(window);
		return window->FindView(name);
	}
};


TEST_F(PreviewTest, ThePreviewsControlsAreLiveItsHintsAreTipsAndTheFormStaysAsItWas)
{
	PlaceFromPalette("Button.ini", BPoint(60, 30));
	PlaceFromPalette("TextControl.ini", BPoint(110, 100));
	{
		// As a dialog changes a view: the button's message.
		BAutolock lock(form);
		dynamic_cast<BButton*>(form->FindView("BButton1"))->SetMessage(new BMessage(kPressed));
		form->FormChanged();
	}
	ClickAt(CentreOnScreen(Named("BButton1")));
	Settle();
	EditRow("Hint", "Sends the form");
	Settle();
	const std::string before = FormBytes();

	FormKey("Ctrl+P");
	BWindow* preview = Preview("Form");
	ASSERT_NE(preview, nullptr);
	const BMessenger previewWindow(preview);
	BButton* button = dynamic_cast<BButton*>(ViewIn(preview, "BButton1"));
	BTextControl* text = dynamic_cast<BTextControl*>(ViewIn(preview, "BTextControl1"));
	ASSERT_NE(button, nullptr);
	ASSERT_NE(text, nullptr);
	{
		BAutolock lock(preview);
		EXPECT_EQ(preview->Frame(), form->Frame());
		EXPECT_TRUE(Wisp::ToolTip().HasTip(button));
		EXPECT_FALSE(Wisp::ToolTip().HasTip(text));
	}

	// The button presses and sends its message; the text field takes typing.
	Seen* seen = new Seen(kPressed);
	{
		BAutolock lock(preview);
		preview->AddCommonFilter(seen);
	}
	ClickAt(CentreOnScreen(button));
	ASSERT_TRUE(scenario::RoundTrip(preview));
	EXPECT_EQ(seen->fCount.load(), 1);
	BView* input = ViewIn(preview, "_input_");
	ASSERT_NE(input, nullptr);
	ClickAt(CentreOnScreen(input));
	input::Type("hello");
	ASSERT_TRUE(input::WaitIdle());
	{
		BAutolock lock(preview);
		EXPECT_STREQ(text->Text(), "hello");
	}

	ClickCloseBox(preview);
	EXPECT_TRUE(testsupport::Eventually([&] { return !previewWindow.IsValid(); }));
	EXPECT_TRUE(SameForm(FormBytes(), before));
	EXPECT_EQ(ToolbarTitle(), "Vorlane - Untitled *");
	BAutolock lock(form);
	EXPECT_STREQ(dynamic_cast<BTextControl*>(form->FindView("BTextControl1"))->Text(), "");
}


// A form may be a window that cannot be closed, or whose closing quits its
// program: its preview can always be closed and quits nothing.
TEST_F(PreviewTest, APreviewAlwaysClosesAndQuitsNothing)
{
	const BMessenger toolbarWindow(toolbar);
	const BMessenger formWindow(form);
	{
		BAutolock lock(form);
		form->SetFlags(form->Flags() | B_NOT_CLOSABLE | B_QUIT_ON_WINDOW_CLOSE);
		form->SetTitle("Main");
	}
	ASSERT_EQ(toolbar.load()->PostMessage(kPreviewCommand), B_OK);
	BWindow* preview = Preview("Main");
	ASSERT_NE(preview, nullptr);
	const BMessenger previewWindow(preview);
	{
		BAutolock lock(preview);
		EXPECT_EQ(preview->Flags() & (B_NOT_CLOSABLE | B_QUIT_ON_WINDOW_CLOSE), 0u);
		EXPECT_EQ(preview->Feel(), B_NORMAL_WINDOW_FEEL);
	}
	ClickCloseBox(preview);
	EXPECT_TRUE(testsupport::Eventually([&] { return !previewWindow.IsValid(); }));
	ASSERT_TRUE(input::WaitIdle());
	ASSERT_TRUE(toolbarWindow.IsValid());
	ASSERT_TRUE(formWindow.IsValid());
	BAutolock lock(form);
	form->SetFlags(form->Flags() & ~(B_NOT_CLOSABLE | B_QUIT_ON_WINDOW_CLOSE));
}
