// Cut, Copy, Paste and Duplicate as a user meets them, with the hint and message
// add-ons loaded: views move and multiply with their labels, hints and message
// names, within a form and from one form to another, under names of their own;
// the clipboard's text shows what was copied, and undo takes back each step.
#include "scenarios/EditingScenario.h"
#include "scenarios/WithAddOns.h"

#include <Box.h>
#include <Clipboard.h>

#include <string>
#include <vector>

using namespace editingscenario;
using codegentest::ReadWhole;
using codegentest::TempDirectory;

namespace {

class ClipboardTest : public WithAddOns<EditingTest> {
protected:
	// Places a button from the palette and gives it a label, a hint and a
	// message name through the inspector.
	void PlaceButton(BPoint where, const char* label, const char* hint, const char* message)
	{
		PlaceFromPalette("Button.ini", where);
		Settle();
		EditRow("_label", label);
		Settle();
		EditRow("Hint", hint);
		Settle();
		EditRow("Message", message);
		Settle();
	}

	void ShiftClick(BView* view)
	{
		const BPoint centre = CentreOnScreen(view);
		ASSERT_TRUE(input::KeyDown("Shift"));
		ClickAt(centre);
		ASSERT_TRUE(input::KeyUp("Shift"));
	}

	std::vector<BView*> Selected(MoveWindow* window = NULL)
	{
		MoveWindow* of = window != NULL ? window : form;
		BAutolock lock(of);
		return of->SelectedViews();
	}

	// What the form's information tree holds for the view in the group's
	// attribute, or "" when nothing.
	std::string InfoOf(const char* view, const char* group, const char* attribute,
		MoveWindow* window = NULL)
	{
		MoveWindow* of = window != NULL ? window : form;
		BAutolock lock(of);
		CInfoNode* root = CInfoManager::FindInfo(of);
		CInfoNode* element = root != NULL && root->Find(group) != NULL
			? root->Find(group)->Find(view) : NULL;
		const char* value = element != NULL ? element->Value(attribute) : NULL;
		return value != NULL ? value : "";
	}

	std::string Hint(const char* view, MoveWindow* window = NULL)
	{
		return InfoOf(view, "HINTS", "TEXT", window);
	}

	std::string MessageName(const char* view, MoveWindow* window = NULL)
	{
		return InfoOf(view, "MESSAGES", "NAME", window);
	}

	std::string Label(const char* view, MoveWindow* window = NULL)
	{
		MoveWindow* of = window != NULL ? window : form;
		BAutolock lock(of);
		BButton* button = dynamic_cast<BButton*>(of->FindView(view));
		return button != NULL ? button->Label() : "(no button)";
	}

	BView* ParentOf(const char* view)
	{
		BAutolock lock(form);
		BView* found = form->FindView(view);
		return found != NULL ? found->Parent() : NULL;
	}

	BRect Frame(const char* view, MoveWindow* window = NULL)
	{
		MoveWindow* of = window != NULL ? window : form;
		BAutolock lock(of);
		BView* found = of->FindView(view);
		return found != NULL ? found->Frame() : BRect();
	}

	static std::string ClipboardText()
	{
		std::string text;
		if (be_clipboard->Lock()) {
			const void* data = NULL;
			ssize_t size = 0;
			if (be_clipboard->Data()->FindData("text/plain", B_MIME_TYPE, &data, &size) == B_OK)
				text.assign(static_cast<const char*>(data), static_cast<size_t>(size));
			be_clipboard->Unlock();
		}
		return text;
	}
};

}


TEST_F(ClipboardTest, CutAndPastedIntoABoxViewsKeepLabelsHintsAndMessagesUnderFreeNames)
{
	PlaceButton(BPoint(60, 30), "Send", "Sends the form", "MSG_SEND");
	PlaceButton(BPoint(60, 70), "Other", "Does more", "MSG_MORE");
	PlaceFromPalette("Box.ini", BPoint(110, 130));
	BView* box = Named("BBox1");
	ASSERT_NE(box, nullptr);
	const BRect sendFrame = Frame("BButton1");
	const BRect otherFrame = Frame("BButton2");
	const std::string placed = FormBytes();

	ClickAt(CentreOnScreen(Named("BButton1")));
	ShiftClick(Named("BButton2"));
	FormKey("Ctrl+X");
	EXPECT_EQ(Named("BButton1"), nullptr);
	EXPECT_EQ(Named("BButton2"), nullptr);
	// The listeners heard of the cut as of a deletion.
	EXPECT_EQ(Hint("BButton1"), "");
	EXPECT_EQ(MessageName("BButton2"), "");
	const std::string cut = FormBytes();
	// The clipboard's text is what a paste into an editor shows: the archives
	// and the information tree.
	const std::string text = ClipboardText();
	EXPECT_NE(text.find("_label string \"Send\""), std::string::npos) << text;
	EXPECT_NE(text.find("<BButton1 TEXT=\"Sends the form\"/>"), std::string::npos) << text;
	EXPECT_NE(text.find("<BButton2 NAME=\"MSG_MORE\"/>"), std::string::npos) << text;

	// A new button takes the first name again; the paste into the box then
	// renames the view that would collide, and only that one.
	PlaceFromPalette("Button.ini", BPoint(180, 30));
	ASSERT_NE(Named("BButton1"), nullptr);
	const std::string replaced = FormBytes();
	ClickAt(CentreOnScreen(box));
	FormKey("Ctrl+V");

	BView* send = Named("BButton3");
	BView* other = Named("BButton2");
	ASSERT_NE(send, nullptr);
	ASSERT_NE(other, nullptr);
	EXPECT_EQ(ParentOf("BButton3"), box);
	EXPECT_EQ(ParentOf("BButton2"), box);
	EXPECT_EQ(Selected(), (std::vector<BView*>{send, other}));
	// In the box's coordinates where they were in the window's: not on their
	// originals, which are gone.
	EXPECT_EQ(Frame("BButton3"), sendFrame);
	EXPECT_EQ(Frame("BButton2"), otherFrame);
	EXPECT_EQ(Label("BButton3"), "Send");
	EXPECT_EQ(Hint("BButton3"), "Sends the form");
	EXPECT_EQ(MessageName("BButton3"), "MSG_SEND");
	EXPECT_EQ(Label("BButton2"), "Other");
	EXPECT_EQ(Hint("BButton2"), "Does more");
	EXPECT_EQ(MessageName("BButton2"), "MSG_MORE");
	// The new button has nothing of the old one's.
	EXPECT_EQ(Hint("BButton1"), "");
	EXPECT_EQ(MessageName("BButton1"), "");

	// Each a step.
	FormKey("Ctrl+Z");
	EXPECT_TRUE(SameForm(FormBytes(), replaced));
	FormKey("Ctrl+Z");
	EXPECT_TRUE(SameForm(FormBytes(), cut));
	FormKey("Ctrl+Z");
	EXPECT_TRUE(SameForm(FormBytes(), placed));
	EXPECT_EQ(Hint("BButton1"), "Sends the form");

	// Redone, what a save writes.
	for (int32 step = 0; step < 3; step++)
		FormKey("Ctrl+Shift+Z");
	TempDirectory directory;
	AnswerSavePanel(directory.Path(), "Pasted.frm");
	const std::string source = ReadWhole(directory.File("PastedBase.cpp"));
	EXPECT_NE(source.find("\tBButton3 = (BButton*)FindView(\"BButton3\");\n"
		"\tWisp::ToolTip().SetTip(BButton3,\"Sends the form\");\n"
		"\tBButton3->SetMessage( new BMessage( MSG_SEND ) );\n"), std::string::npos) << source;
	EXPECT_NE(source.find("\tWisp::ToolTip().SetTip(BButton2,\"Does more\");\n"),
		std::string::npos) << source;
}


TEST_F(ClipboardTest, ViewsCopiedInOneFormPasteIntoAnotherAndAgainBesideTheirOriginals)
{
	PlaceButton(BPoint(60, 30), "Send", "Sends the form", "MSG_SEND");
	const BRect frame = Frame("BButton1");
	ClickAt(CentreOnScreen(Named("BButton1")));
	const std::string before = FormBytes();
	FormKey("Ctrl+C");
	// Copying changes nothing.
	EXPECT_TRUE(SameForm(FormBytes(), before));

	// Into the same form, off the original, and off that copy the next time.
	FormKey("Ctrl+V");
	EXPECT_EQ(Frame("BButton2"), frame.OffsetByCopy(10, 10));
	FormKey("Ctrl+V");
	EXPECT_EQ(Frame("BButton3"), frame.OffsetByCopy(20, 20));
	EXPECT_EQ(Hint("BButton3"), "Sends the form");

	MoveWindow* second = NewForm();
	ASSERT_NE(second, nullptr);
	FormKey("Ctrl+V", second);
	// Under its own name, where it was: nothing of the other form is in the way.
	EXPECT_EQ(Label("BButton1", second), "Send");
	EXPECT_EQ(Frame("BButton1", second), frame);
	EXPECT_EQ(Hint("BButton1", second), "Sends the form");
	EXPECT_EQ(MessageName("BButton1", second), "MSG_SEND");
	EXPECT_EQ(Selected(second).size(), 1u);
	second->CloseWithoutSaving();
}


TEST_F(ClipboardTest, DuplicatingTenTimesGivesTenDistinctNamesEachOneStep)
{
	PlaceButton(BPoint(40, 20), "Go", "Goes", "MSG_GO");
	ClickAt(CentreOnScreen(Named("BButton1")));
	const BRect frame = Frame("BButton1");
	std::vector<std::string> forms = {FormBytes()};
	for (int32 copy = 1; copy <= 10; copy++) {
		FormKey("Ctrl+D");
		const std::string name = "BButton" + std::to_string(copy + 1);
		SCOPED_TRACE(name);
		BView* duplicate = Named(name.c_str());
		ASSERT_NE(duplicate, nullptr);
		// Each is a copy of the last, selected, beside it.
		EXPECT_EQ(Selected(), (std::vector<BView*>{duplicate}));
		EXPECT_EQ(Frame(name.c_str()), frame.OffsetByCopy(10 * copy, 10 * copy));
		EXPECT_EQ(Hint(name.c_str()), "Goes");
		EXPECT_EQ(Label(name.c_str()), "Go");
		forms.push_back(FormBytes());
	}
	EXPECT_EQ(Named("BButton12"), nullptr);
	// The clipboard was not used.
	EXPECT_EQ(ClipboardText().find("\"Go\""), std::string::npos);

	for (size_t step = forms.size() - 1; step > 0; step--) {
		FormKey("Ctrl+Z");
		EXPECT_TRUE(SameForm(FormBytes(), forms[step - 1])) << "undoing copy " << step;
	}
}


TEST_F(ClipboardTest, APasteWithNothingCopiedOrNothingSelectedToCopyChangesNothing)
{
	if (be_clipboard->Lock()) {
		be_clipboard->Clear();
		be_clipboard->Unlock();
	}
	const std::string empty = FormBytes();
	FormKey("Ctrl+V");
	FormKey("Ctrl+C");
	FormKey("Ctrl+X");
	FormKey("Ctrl+D");
	EXPECT_TRUE(SameForm(FormBytes(), empty));
	EXPECT_EQ(ToolbarTitle(), "Vorlane - Untitled");
}


TEST_F(ClipboardTest, ADuplicatedBoxBringsTheViewsInsideItRenamedWithTheirHints)
{
	PlaceFromPalette("Box.ini", BPoint(100, 70));
	BView* box = Named("BBox1");
	ASSERT_NE(box, nullptr);
	const BRect frame = FrameOf(box);
	PlaceButton(BPoint((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2),
		"Inside", "In the box", "MSG_IN");
	ASSERT_EQ(ParentOf("BButton1"), box);
	ClickAt(OnScreen(BPoint(frame.left + 3, frame.bottom - 3)));
	ASSERT_EQ(Target(), box);

	FormKey("Ctrl+D");
	BView* copy = Named("BBox2");
	ASSERT_NE(copy, nullptr);
	EXPECT_EQ(ParentOf("BButton2"), copy);
	EXPECT_EQ(Label("BButton2"), "Inside");
	EXPECT_EQ(Hint("BButton2"), "In the box");
	EXPECT_EQ(MessageName("BButton2"), "MSG_IN");
	EXPECT_EQ(Hint("BButton1"), "In the box");
}
