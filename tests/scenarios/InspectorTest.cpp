// The inspector driven as a user drives it: selecting in the form lists the
// selection's properties, a double click opens a row's field, typing and Enter
// rebuild the view with the new value, and the name and title rows do what
// their editors say.
#include "scenarios/InspectorScenario.h"

#include <ComponentListener.h>
#include <Globals.h>

#include <ScrollBar.h>
#include <StringView.h>

#include <mutex>

using namespace inspectorscenario;

namespace {

struct Rename {
	std::string oldName;
	std::string newName;
	bool viewStillNamedOld;
};

// Renames reach the listeners in the inspector's thread.
class RenameRecorder : public ComponentListener {
public:
	void Renamed(BArchivable* object, char* oldName, char* newName) override
	{
		BView* view = dynamic_cast<BView*>(object);
		std::lock_guard<std::mutex> guard(fMutex);
		fRenames.push_back({oldName, newName, view != NULL && strcmp(view->Name(), oldName) == 0});
	}
	void Added(BArchivable*) override {}
	void Deleted(BArchivable*) override {}

	std::vector<Rename> Take()
	{
		std::lock_guard<std::mutex> guard(fMutex);
		std::vector<Rename> renames;
		renames.swap(fRenames);
		return renames;
	}

private:
	std::mutex fMutex;
	std::vector<Rename> fRenames;
};

// Listeners live as long as the process, as the add-ons' do.
RenameRecorder* const sRenames = new RenameRecorder;

}


TEST_F(InspectorTest, SelectingAViewListsOneRowPerArchivedItemInArchiveOrder)
{
	PlaceFromPalette("Button.ini", BPoint(100, 60));
	Settle();
	BView* button = Named("BButton1");
	ASSERT_NE(button, nullptr);
	EXPECT_EQ(Inspected(), button);
	BMessage archive;
	{
		BAutolock lock(form);
		button->Archive(&archive, false);
	}
	EXPECT_EQ(RowNames(), ArchivedItems(archive));
	const std::vector<Row> rows = Rows();
	ASSERT_FALSE(rows.empty());
	EXPECT_EQ(rows[0].value, "BButton");
	EXPECT_EQ(ValueOf("_name"), "BButton1");
	EXPECT_EQ(ValueOf("_label"), "Button");
	// Three colours: three rows of one name, in item order.
	EXPECT_EQ(RowIndex("_color", 1), RowIndex("_color") + 1);
	EXPECT_EQ(RowIndex("_color", 2), RowIndex("_color") + 2);

	// Selecting it again rebuilds nothing.
	std::vector<BListItem*> items;
	{
		BAutolock lock(inspector);
		for (int32 index = 0; index < List()->CountItems(); index++)
			items.push_back(List()->ItemAt(index));
	}
	ClickAt(CentreOnScreen(button));
	Settle();
	{
		BAutolock lock(inspector);
		for (int32 index = 0; index < List()->CountItems(); index++)
			EXPECT_EQ(List()->ItemAt(index), items[index]) << index;
	}

	// The window itself: its own fields, and no "_resize_mode" of a view.
	ClickAt(OnScreen(BPoint(200, 160)));
	Settle();
	EXPECT_EQ(Inspected(), form);
	EXPECT_EQ(ValueOf("_title"), "Form");
	EXPECT_EQ(RowIndex("_resize_mode"), -1);
	EXPECT_EQ(ValueOf("class"), "Untitled");
}


TEST_F(InspectorTest, EnterOrADoubleClickOpensTheFieldOverTheValueCell)
{
	PlaceFromPalette("Button.ini", BPoint(100, 60));
	Settle();
	const int32 label = RowIndex("_label");
	ASSERT_GT(label, 0);

	// Before any edit, Enter reaches the list and invokes the selected row.
	SelectRow(label);
	Key("Enter");
	ASSERT_TRUE(FieldShown());
	EXPECT_EQ(FieldFrame(), ValueCell(label));
	EXPECT_EQ(FieldText(), "Button");

	// Escape leaves the value as it was.
	input::Type("Cancel");
	Key("Escape");
	EXPECT_FALSE(FieldShown());
	EXPECT_EQ(LabelOf("BButton1"), "Button");

	OpenRow("_name");
	ASSERT_TRUE(FieldShown());
	EXPECT_EQ(FieldFrame(), ValueCell(RowIndex("_name")));
	EXPECT_EQ(FieldText(), "BButton1");
	Key("Escape");

	// The first row, the class name, never opens.
	OpenRow("class");
	EXPECT_FALSE(FieldShown());

	// Since an edit was made, Enter goes to it and no longer opens a row.
	SelectRow(label);
	Key("Enter");
	EXPECT_FALSE(FieldShown());
	EXPECT_EQ(LabelOf("BButton1"), "Button");
}


TEST_F(InspectorTest, TypingAndEnterRebuildTheViewWithTheNewValue)
{
	PlaceFromPalette("Button.ini", BPoint(100, 60));
	Settle();
	EditRow("_label", "Sign in");
	Settle();
	EXPECT_FALSE(FieldShown());
	EXPECT_EQ(LabelOf("BButton1"), "Sign in");
	BView* rebuilt = Named("BButton1");
	EXPECT_EQ(Target(), rebuilt);
	EXPECT_EQ(Inspected(), rebuilt);
	EXPECT_EQ(ValueOf("_label"), "Sign in");

	PlaceFromPalette("StringView.ini", BPoint(100, 120));
	Settle();
	EditRow("_text", "Welcome");
	Settle();
	BStringView* text = dynamic_cast<BStringView*>(Named("BStringView1"));
	ASSERT_NE(text, nullptr);
	BAutolock lock(form);
	EXPECT_STREQ(text->Text(), "Welcome");
	// The rebuilt view comes last among the form's views, before the handles.
	EXPECT_EQ(form->ChildAt(form->CountChildren() - 1 - Handle::kCount), text);
}


TEST_F(InspectorTest, ClickingIntoTheFormAppliesThePendingEdit)
{
	PlaceFromPalette("Button.ini", BPoint(100, 60));
	Settle();
	OpenRow("_label");
	input::Type("Later");
	ASSERT_TRUE(input::WaitIdle());
	EXPECT_EQ(LabelOf("BButton1"), "Button");

	// On the button itself, which stays selected: the inspector going inactive
	// applies the edit.
	ClickAt(CentreOnScreen(Named("BButton1")));
	Settle();
	EXPECT_EQ(LabelOf("BButton1"), "Later");
	EXPECT_FALSE(FieldShown());
	EXPECT_EQ(Target(), Named("BButton1"));
	EXPECT_EQ(Inspected(), Named("BButton1"));

	// On the bare window, which the form selects while the edit is applied.
	OpenRow("_label");
	input::Type("Sooner");
	ASSERT_TRUE(input::WaitIdle());
	ClickAt(OnScreen(BPoint(200, 160)));
	Settle();
	EXPECT_EQ(LabelOf("BButton1"), "Sooner");
	EXPECT_FALSE(FieldShown());
	EXPECT_EQ(Target(), form);
	EXPECT_EQ(Inspected(), form);
}


TEST_F(InspectorTest, EditingASecondRowAppliesTheFirst)
{
	PlaceFromPalette("StringView.ini", BPoint(100, 60));
	Settle();
	OpenRow("_text");
	input::Type("First");
	ASSERT_TRUE(input::WaitIdle());

	OpenRow("_name");
	ASSERT_TRUE(FieldShown());
	EXPECT_EQ(FieldText(), "BStringView1");
	EXPECT_EQ(FieldFrame(), ValueCell(RowIndex("_name")));
	BStringView* text = dynamic_cast<BStringView*>(Named("BStringView1"));
	ASSERT_NE(text, nullptr);
	{
		BAutolock lock(form);
		EXPECT_STREQ(text->Text(), "First");
	}
	Key("Escape");
}


TEST_F(InspectorTest, TheTitleRowRetitlesTheWindowAtOnce)
{
	PlaceFromPalette("Button.ini", BPoint(100, 60));
	BView* button = Named("BButton1");
	ClickAt(OnScreen(BPoint(200, 160)));
	Settle();
	ASSERT_EQ(Inspected(), form);

	EditRow("_title", "Sign in");
	Settle();
	{
		BAutolock lock(form);
		EXPECT_STREQ(form->Title(), "Sign in");
	}
	EXPECT_EQ(ValueOf("_title"), "Sign in");
	// Nothing was rebuilt.
	EXPECT_EQ(Named("BButton1"), button);
	EXPECT_EQ(Inspected(), form);

	// A window row that only the generic editors handle changes nothing.
	const std::string look = ValueOf("_wlook");
	EditRow("_wlook", "7");
	Settle();
	EXPECT_EQ(ValueOf("_wlook"), look);
	BAutolock lock(form);
	EXPECT_EQ(form->Look(), B_TITLED_WINDOW_LOOK);
}


TEST_F(InspectorTest, EachRefusedNameShowsItsAlertAndKeepsTheOldName)
{
	PlaceFromPalette("Button.ini", BPoint(100, 60));
	PlaceFromPalette("Button.ini", BPoint(100, 120));
	ClickAt(CentreOnScreen(Named("BButton1")));
	Settle();
	sRenames->Take();

	struct Case {
		const char* name;
		const char* alert;
	};
	const Case cases[] = {
		{"_okButton", "Component names beginning with '_' are reserved for BeOS"},
		{"", "Component names must not be empty"},
		{"ok button", "Component names must not have spaces in them"},
		{"1st", "Component names must be valid C++ identifiers"},
		{"ok-button", "Component names must be valid C++ identifiers"},
		{"class", "Component names must be valid C++ identifiers"},
		{"BButton2", "Another component with that name already exits"},
	};
	for (const Case& test : cases) {
		EXPECT_EQ(EditRowIntoAlert("_name", test.name, "Bad Component Name"), test.alert)
			<< "'" << test.name << "'";
		Settle();
		EXPECT_NE(Named("BButton1"), nullptr) << test.name;
		EXPECT_EQ(ValueOf("_name"), "BButton1") << test.name;
	}
	EXPECT_TRUE(sRenames->Take().empty());
}


TEST_F(InspectorTest, ARenameTellsTheListenersTheOldAndTheNewName)
{
	PlaceFromPalette("Button.ini", BPoint(100, 60));
	Settle();
	sRenames->Take();
	EditRow("_name", "okButton");
	Settle();
	EXPECT_EQ(Named("BButton1"), nullptr);
	ASSERT_NE(Named("okButton"), nullptr);
	EXPECT_EQ(Inspected(), Named("okButton"));
	const std::vector<Rename> renames = sRenames->Take();
	ASSERT_EQ(renames.size(), 1u);
	EXPECT_EQ(renames[0].oldName, "BButton1");
	EXPECT_EQ(renames[0].newName, "okButton");
	EXPECT_TRUE(renames[0].viewStillNamedOld);

	// Its own name again passes every rule and is still announced.
	EditRow("_name", "okButton");
	Settle();
	const std::vector<Rename> again = sRenames->Take();
	ASSERT_EQ(again.size(), 1u);
	EXPECT_EQ(again[0].oldName, "okButton");
	EXPECT_EQ(again[0].newName, "okButton");
}


TEST_F(InspectorTest, ClosingTheInspectorClearsItAndTheNextSelectionMakesANewOne)
{
	PlaceFromPalette("Button.ini", BPoint(100, 60));
	Settle();
	CloseInspector();
	EXPECT_EQ(inspector, nullptr);

	ClickAt(OnScreen(BPoint(200, 160)));
	InspectorWindow* made = inspector;
	ASSERT_NE(made, nullptr);
	Settle();
	{
		BAutolock lock(made);
		EXPECT_EQ(made->Frame(), BRect(8, 140, 400, 500));
	}
	EXPECT_EQ(Inspected(), form);
	EXPECT_EQ(ValueOf("_title"), "Form");
}


// Each nudge selects the button again, which makes a new inspector when there is
// none: closing the inspector while nudges still reach the form has the form's
// thread read and make it while the inspector's thread clears it. Each round
// gives the threads another chance to meet.
TEST_F(InspectorTest, ClosingTheInspectorWhileTheFormIsNudgedLeavesItToTheNextSelection)
{
	PlaceFromPalette("Button.ini", BPoint(100, 60));
	Settle();
	BView* button = Named("BButton1");
	for (int round = 0; round < 40; round++) {
		ClickAt(CentreOnScreen(button));
		InspectorWindow* window = inspector;
		const BMessenger closing(window);
		for (int nudge = 0; nudge < 10; nudge++)
			ASSERT_TRUE(input::Key("Ctrl+Right"));
		closing.SendMessage(B_QUIT_REQUESTED);
		for (int nudge = 0; nudge < 10; nudge++)
			ASSERT_TRUE(input::Key("Ctrl+Left"));
		ASSERT_TRUE(testsupport::Eventually([&] { return !closing.IsValid(); }))
			<< "the inspector closed";
		ClickAt(OnScreen(BPoint(200, 160)));
		ClickAt(CentreOnScreen(button));
		Settle();
	}
	EXPECT_EQ(Inspected(), button);
	EXPECT_EQ(ValueOf("_frame"), FrameText(FrameOf(button)));
}


TEST_F(InspectorTest, ChangesOnTheDesignSurfaceShowInTheRows)
{
	PlaceFromPalette("Button.ini", BPoint(100, 60));
	Settle();
	BView* button = Named("BButton1");
	const BRect placed = FrameOf(button);
	ASSERT_EQ(ValueOf("_frame"), FrameText(placed));

	// A drag shows the new frame once the button is released.
	const BPoint press = CentreOnScreen(button);
	PressAndMove(press, {press + BPoint(1, 1), press + BPoint(10, 10), press + BPoint(20, 10)});
	Settle();
	EXPECT_EQ(FrameOf(button), placed.OffsetByCopy(20, 10));
	EXPECT_EQ(ValueOf("_frame"), FrameText(FrameOf(button)));

	// A handle, a nudge and a keyboard resize.
	const BPoint handle = OnHandle(Handle::kBottomRight);
	PressAndMove(handle, {handle + BPoint(3, 0), handle + BPoint(6, 0)});
	Settle();
	BRect expected = placed.OffsetByCopy(20, 10);
	expected.right += 6;
	EXPECT_EQ(FrameOf(button), expected);
	EXPECT_EQ(ValueOf("_frame"), FrameText(expected));
	Key("Ctrl+Right");
	Settle();
	expected.OffsetBy(1, 0);
	EXPECT_EQ(ValueOf("_frame"), FrameText(expected));
	Key("Ctrl+Shift+Down");
	Settle();
	expected.bottom += 1;
	EXPECT_EQ(FrameOf(button), expected);
	EXPECT_EQ(ValueOf("_frame"), FrameText(expected));

	// Moving the selected window.
	ClickAt(OnScreen(BPoint(200, 160)));
	{
		BAutolock lock(form);
		form->MoveTo(430, 150);
	}
	Settle();
	EXPECT_EQ(ValueOf("_frame"), "(430,150)-(650,330)");

	// Deleting the selection shows its parent.
	ClickAt(CentreOnScreen(button));
	Key("Delete");
	Settle();
	EXPECT_EQ(Inspected(), form);
	EXPECT_EQ(ValueOf("_title"), "Form");

	// Save As names the form, which is the window's class.
	codegentest::TempDirectory directory;
	AnswerSavePanel(directory.Path(), "Login.frm");
	Settle();
	EXPECT_EQ(ValueOf("class"), "Login");
}


TEST_F(InspectorTest, TheFieldOpensOverItsRowWhenTheListIsScrolled)
{
	PlaceFromPalette("Button.ini", BPoint(100, 60));
	Settle();
	InspectorWindow* window = inspector;
	{
		BAutolock lock(window);
		window->ResizeTo(392, 120);
	}
	ASSERT_TRUE(input::WaitIdle());
	const int32 last = static_cast<int32>(Rows().size()) - 1;
	{
		BAutolock lock(window);
		BScrollBar* bar = dynamic_cast<BScrollBar*>(window->FindView("Scrollbar"));
		ASSERT_NE(bar, nullptr);
		float low = 0;
		float high = 0;
		bar->GetRange(&low, &high);
		ASSERT_GT(high, 0) << "the rows overflow the list";
		bar->SetValue(high);
	}
	ASSERT_TRUE(input::WaitIdle());
	OpenRowAt(last);
	ASSERT_TRUE(FieldShown());
	EXPECT_EQ(FieldFrame(), ValueCell(last));
	Key("Escape");
}


// Cut to 255 bytes, before a character that would not fit whole.
TEST_F(InspectorTest, ATextLongerThan255BytesIsAppliedCut)
{
	PlaceFromPalette("StringView.ini", BPoint(100, 60));
	Settle();
	std::string accents;
	for (int count = 0; count < 150; count++)
		accents += "\u00e9";
	const struct {
		std::string typed;
		std::string applied;
	} cases[] = {
		{std::string(300, 'w'), std::string(255, 'w')},
		{accents, accents.substr(0, 254)},
	};
	for (const auto& test : cases) {
		OpenRow("_text");
		ASSERT_TRUE(FieldShown());
		{
			CPropertyTextView* field = Field();
			BAutolock lock(inspector);
			field->SetText(test.typed.c_str());
		}
		Key("Enter");
		Settle();
		BStringView* text = dynamic_cast<BStringView*>(Named("BStringView1"));
		ASSERT_NE(text, nullptr);
		BAutolock lock(form);
		EXPECT_EQ(std::string(text->Text()), test.applied);
	}
}


TEST_F(InspectorTest, TheInspectorShowsTheActiveFormsSelectionAndForgetsAClosedForm)
{
	PlaceFromPalette("Button.ini", BPoint(100, 60));
	MoveWindow* first = form;
	BView* button = Named("BButton1");
	toolbar.load()->PostMessage(kNewCommand);
	ASSERT_TRUE(scenario::RoundTrip(toolbar));
	MoveWindow* second = movewindow;
	ASSERT_NE(second, first);
	ASSERT_TRUE(input::WaitIdle());
	PlaceFromPalette("StringView.ini", BPoint(80, 40), second);
	ASSERT_TRUE(scenario::RoundTrip(second));
	ASSERT_TRUE(scenario::RoundTrip(inspector));
	EXPECT_EQ(ValueOf("_name"), "BStringView1");

	// Activating the first form shows its selection again.
	{
		BAutolock lock(first);
		first->Activate();
	}
	Settle();
	EXPECT_EQ(Inspected(), button);
	EXPECT_EQ(ValueOf("_name"), "BButton1");
	OpenRow("_label");
	input::Type("First");
	Key("Enter");
	Settle();
	EXPECT_EQ(LabelOf("BButton1"), "First");

	// Closing a form empties the inspector, its changes left unsaved.
	second->CloseWithoutSaving();
	ASSERT_TRUE(input::WaitIdle());
	ASSERT_TRUE(scenario::RoundTrip(inspector));
	EXPECT_EQ(Inspected(), nullptr);
	EXPECT_TRUE(Rows().empty());
}
