// The colour picker and its form: opened on a colour, OK writes the colour of
// its controls through the editor as typed text would be written; Cancel,
// Escape and the close box write nothing, and neither does OK once the object
// it was opened for has gone.
#include "forms/DialogTables.h"

#include <CViewTintwork.h>
#include <ColorPicker.h>
#include <ColorPickerBase.h>

#include <CProperty.h>

#include <Autolock.h>
#include <Button.h>
#include <ColorControl.h>
#include <Message.h>
#include <Messenger.h>
#include <Slider.h>
#include <View.h>
#include <Window.h>
#include <VirtualInput.h>

#include "support/DialogInput.h"
#include "support/RunningApplication.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

namespace input = vorlane::testing;
using testsupport::PressButton;

// The tests show a small form with one view, open a picker on a row belonging to that view and
// drive it with virtual pointer and key input. A recording editor stands in for the one that would
// change the form, so what OK passes on can be read back as plain values. The picker runs on its
// own thread: its controls are read under its lock, and the recorded edits sit behind a mutex.
// Each of these tests goes through Open, a dismissal, Closed and then Edits. The first test
// instead builds the base class alone and never shows it.
extern BMessage ColorPickerArch;
extern status_t ColorPickerStatus;

namespace {

const char kPickerTitle[] = "Color Picker";


// What OK hands the editor, instead of rebuilding a form's view.
class RecordingTintwork : public CViewTintwork {
public:
	// Name and text are copied into strings, so a record outlives the property and the buffer it
	// came from. The handler stays a bare pointer that the tests compare and never follow.
	void Edited(CProperty* property, const char* text) override
	{
		std::lock_guard<std::mutex> guard(mutex);
		edits.push_back({property->Name(), property->Index(), property->Handler(), text});
	}

	struct Edit {
		std::string name;
		int32 index;
		BArchivable* handler;
		std::string text;
	};

	// Returns a copy made under the mutex, so a test can go through it while the picker's thread
	// is still free to add edits.
	std::vector<Edit> Edits()
	{
		std::lock_guard<std::mutex> guard(mutex);
		return edits;
	}

private:
	std::mutex mutex;
	std::vector<Edit> edits;
};


class ColorPickerTest : public testing::Test {
protected:
	void SetUp() override
	{
		form = new BWindow(BRect(40, 40, 239, 179), "Form", B_TITLED_WINDOW, 0);
		view = new BView(BRect(5, 5, 60, 60), "view", B_FOLLOW_NONE, B_WILL_DRAW);
		form->AddChild(view);
		form->Show();
		ASSERT_TRUE(input::WaitIdle());
	}

	// Runs after a failed assertion too, when a picker may still be open. Quit needs the window
	// locked and deletes it, so a successful Lock is followed by no Unlock.
	void TearDown() override
	{
		input::ResetInput();
		if (BWindow* left = input::FindWindow(kPickerTitle); left != nullptr && left->Lock())
			left->Quit();
		if (form->Lock())
			form->Quit();
		input::WaitIdle();
	}

	// The picker on the view colour of a row archive holding value, as the
	// inspector opens it; the row and its archive go right after.
	ColorPicker* Open(uint32 value)
	{
		BMessage archive;
		// Two zeros come first so that the value lands at index 2, the index the row below names.
		// A picker that read the first "_color" would open on 0 instead.
		archive.AddInt32("_color", 0);
		archive.AddInt32("_color", 0);
		archive.AddInt32("_color", static_cast<int32>(value));
		std::string name = "_color";
		CProperty row(form, view, name.data(), 2, B_INT32_TYPE);
		ColorPicker* picker = new ColorPicker();
		picker->Execute(&row, &archive, &editor);
		// Both names have six characters, so this overwrites the buffer the row was given. A
		// picker that had kept the pointer would later report "xxxxxx" to the editor.
		name.assign("xxxxxx");
		// These are EXPECT checks because the ASSERT forms return without a value, which a
		// function returning a pointer cannot do.
		EXPECT_TRUE(input::WaitIdle());
		EXPECT_EQ(input::FindWindow(kPickerTitle), picker);
		// Taken while the picker lives. Once the window has deleted itself the messenger can still
		// be asked about it, while the pointer is stale.
		opened = BMessenger(picker);
		return picker;
	}

	// Whether the picker opened last has quit.
	bool Closed() { return testsupport::Gone(opened); }

	BWindow* form = nullptr;
	BView* view = nullptr;
	RecordingTintwork editor;
	BMessenger opened;
};

}


TEST(ColorPickerForm, BaseClassBuildsThePickerWithItsControlsSetUp)
{
	testsupport::RunningApplication<> application("application/x-vnd.KZRT-IDE");
	const dialogtables::DialogTable& dialog = dialogtables::AddOnDialogs()[1];
	dialogtables::ExpectFormArchive(ColorPickerArch, ColorPickerStatus, dialog.form);

	// This thread built the window and holds its lock until Quit deletes it.
	ColorPickerBase* window = new ColorPickerBase();
	dialogtables::ExpectDialog(window, dialog);
	// Listed in the order of the table's views, since the loop pairs them by index. The size check
	// before it keeps that index in range.
	const BView* members[] = {window->alphaSlider, window->colorControl, window->bCancel,
		window->bOK};
	ASSERT_EQ(std::size(members), dialog.views.size());
	for (size_t row = 0; row < dialog.views.size(); row++)
		EXPECT_EQ(members[row], window->FindView(dialog.views[row].name)) << dialog.views[row].name;

	BSlider* alpha = window->alphaSlider;
	// Neither limit is expected to be -1, so a GetLimits that set nothing would fail the checks.
	int32 minimum = -1;
	int32 maximum = -1;
	alpha->GetLimits(&minimum, &maximum);
	EXPECT_EQ(minimum, 0);
	EXPECT_EQ(maximum, 255);
	EXPECT_STREQ(alpha->MinLimitLabel(), "0");
	EXPECT_STREQ(alpha->MaxLimitLabel(), "255");
	EXPECT_EQ(alpha->KeyIncrementValue(), 1);
	EXPECT_EQ(alpha->HashMarkCount(), 4);
	EXPECT_EQ(alpha->Orientation(), B_HORIZONTAL);
	EXPECT_EQ(alpha->Style(), B_BLOCK_THUMB);
	EXPECT_EQ(alpha->BarColor(), make_color(0x50, 0x50, 0x50, 0xFF));
	BMessage archived;
	ASSERT_EQ(alpha->Archive(&archived, false), B_OK);
	// The colour is packed as red, green, blue, alpha: 0x50, 0x50, 0x50 and 0xFF give 0x505050FF.
	EXPECT_EQ(archived.GetInt32("_bcolor", 0), 0x505050FF);

	EXPECT_EQ(window->colorControl->Layout(), B_CELLS_32x8);
	EXPECT_EQ(window->colorControl->CellSize(), 6);
	window->Quit();
}


TEST_F(ColorPickerTest, OKWithoutChangesWritesTheColourItWasOpenedOn)
{
	ColorPicker* picker = Open(0x336699CC);
	ASSERT_NE(picker, nullptr);
	{
		BAutolock lock(picker);
		EXPECT_FALSE(picker->IsHidden());
		EXPECT_EQ(picker->Feel(), B_NORMAL_WINDOW_FEEL) << "not modal";
		EXPECT_EQ(picker->DefaultButton(), picker->bOK);
		// 0x336699CC is split between two controls: the upper three bytes go to the colour
		// control, whose low byte stays 0, and 0xCC goes to the slider as 204.
		EXPECT_EQ(static_cast<uint32>(picker->colorControl->Value()), 0x33669900u);
		const rgb_color shown = picker->colorControl->ValueAsColor();
		EXPECT_EQ(shown.red, 0x33);
		EXPECT_EQ(shown.green, 0x66);
		EXPECT_EQ(shown.blue, 0x99);
		EXPECT_EQ(picker->alphaSlider->Value(), 204);
	}
	EXPECT_TRUE(editor.Edits().empty());
	PressButton(picker->bOK);
	ASSERT_TRUE(Closed());

	// With the picker gone nothing more can be added, so the count is final.
	const std::vector<RecordingTintwork::Edit> edits = editor.Edits();
	ASSERT_EQ(edits.size(), 1u);
	EXPECT_EQ(edits[0].name, "_color");
	EXPECT_EQ(edits[0].index, 2);
	EXPECT_EQ(edits[0].handler, view);
	EXPECT_EQ(edits[0].text, "0x0336699CC");

	// The text stores the value again.
	BMessage archive;
	archive.AddInt32("_color", 0);
	CProperty row(form, view, "_color", 0, B_INT32_TYPE);
	// SetAsString is not overridden by the recording class, so the inherited parsing runs. The
	// extra zero after "0x" leaves the number as it was.
	editor.SetAsString(&archive, &row, edits[0].text.c_str());
	EXPECT_EQ(archive.GetInt32("_color", 0), 0x336699CC);
}


TEST_F(ColorPickerTest, AnAlphaOfNoneGivesALowByteOfZero)
{
	// The high bit is set, so the archive holds a negative int32; the text must still come out as
	// unsigned hex digits. Alpha starts at 255, the far end from where the press lands.
	ColorPicker* picker = Open(0xFF0000FF);
	ASSERT_NE(picker, nullptr);
	// A press at the bar's left end moves the value there.
	BPoint left;
	{
		BAutolock lock(picker);
		const BRect bar = picker->alphaSlider->BarFrame();
		left = picker->alphaSlider->ConvertToScreen(BPoint(bar.left, (bar.top + bar.bottom) / 2));
	}
	input::Click(left.x, left.y);
	ASSERT_TRUE(input::WaitIdle());
	{
		BAutolock lock(picker);
		// Checked before OK, so that a press that missed the bar is not mistaken for a wrong text.
		ASSERT_EQ(picker->alphaSlider->Value(), 0);
	}
	PressButton(picker->bOK);
	ASSERT_TRUE(Closed());
	const std::vector<RecordingTintwork::Edit> edits = editor.Edits();
	ASSERT_EQ(edits.size(), 1u);
	EXPECT_EQ(edits[0].text, "0x0FF000000");
}


TEST_F(ColorPickerTest, CancelEscapeAndTheCloseBoxWriteNothing)
{
	std::vector<testsupport::Dismissal> ways = testsupport::Dismissals([](BWindow* picker) {
		return static_cast<ColorPicker*>(picker)->bCancel;
	});
	// The colour control's red field takes the focus with a click, and Escape
	// still reaches the picker.
	ways.push_back({"Escape in the red field", [](BWindow* picker) {
		BView* field;
		BPoint where;
		{
			BAutolock lock(picker);
			field = picker->FindView("_red")->FindView("_input_");
			const BRect bounds = field->Bounds();
			where = field->ConvertToScreen(BPoint(bounds.right - 4, bounds.top + 4));
		}
		input::Click(where.x, where.y);
		ASSERT_TRUE(input::WaitIdle());
		{
			BAutolock lock(picker);
			// Without the focus in the field, Escape would not pass through the text view and this
			// way would test nothing new.
			ASSERT_TRUE(field->IsFocus());
		}
		ASSERT_TRUE(input::Key("Escape"));
		ASSERT_TRUE(input::WaitIdle());
	}});
	// Each round needs a new picker, as the last one has deleted itself. The editor is shared, so
	// the one check after the loop covers every way.
	for (const testsupport::Dismissal& way : ways) {
		SCOPED_TRACE(way.name);
		ColorPicker* picker = Open(0x336699CC);
		ASSERT_NE(picker, nullptr);
		way.dismiss(picker);
		EXPECT_TRUE(Closed());
	}
	EXPECT_TRUE(editor.Edits().empty());
}


TEST_F(ColorPickerTest, OKAfterTheViewWentOnlyCloses)
{
	ColorPicker* picker = Open(0x336699CC);
	ASSERT_NE(picker, nullptr);
	{
		BAutolock lock(form);
		view->RemoveSelf();
		delete view;
		// The new view has the same name and frame, so a picker that looked its object up by name
		// would wrongly write to it.
		view = new BView(BRect(5, 5, 60, 60), "view", B_FOLLOW_NONE, B_WILL_DRAW);
		form->AddChild(view);
	}
	PressButton(picker->bOK);
	EXPECT_TRUE(Closed());
	EXPECT_TRUE(editor.Edits().empty());
}
