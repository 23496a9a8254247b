// The design window as a document: its form name and directory, the form
// archive, and the deletion and rebuilding of the selected view.
#include "DesignWindowFixture.h"

#include <ComponentListener.h>
#include <Globals.h>
#include <InfoTree.h>

#include <AppDefs.h>
#include <ListItem.h>
#include <ListView.h>
#include <Message.h>
#include <Messenger.h>

#include "VirtualInput.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// Checks what the design window's document methods leave behind: the stored name and path, the
// archive, the selection and the handles around it. Deletions are seen through a listener that
// appends to sDeletions, and freed list items through a static count in CountedItem. Both are
// shared by the tests, so sDeletions is cleared before an action whose announcements are counted.
// Most tests work on the fixture's unshown window from their own thread; the closing test shows
// real windows, sends them messages and waits, because the global movewindow follows their
// activation.
struct Deletion {
	std::string name;
	bool attached;
};

std::vector<Deletion> sDeletions;

// Listeners live as long as the process, as the add-ons' do.
class DeletionRecorder : public ComponentListener {
public:
	void Renamed(BArchivable*, char*, char*) override {}
	void Added(BArchivable*) override {}

	void Deleted(BArchivable* object) override
	{
		BView* view = dynamic_cast<BView*>(object);
		// On failure this returns from the listener only, which keeps the null pointer from being
		// used below; the test itself goes on.
		ASSERT_NE(view, nullptr);
		// Whether the view still has a window is noted during the call, because it shows that the
		// announcement comes before the removal.
		sDeletions.push_back({view->Name(), view->Window() != NULL});
	}
};

// Constructing the recorder registers it, and the pointer is not read again. It also hears the
// deletions of tests that do not look at them.
[[maybe_unused]] DeletionRecorder* const sRecorder = new DeletionRecorder;

struct TextCase {
	std::string input;
	std::string stored;
};

// Whether any message of the archive tree names a view after the handles.
bool HoldsAHandle(const BMessage& archive)
{
	const char* name = NULL;
	if (archive.FindString("_name", &name) == B_OK && strncmp(name, "_handle", 7) == 0)
		return true;
	BMessage child;
	// Children are stored as messages under one field name, so the index runs until FindMessage
	// fails, and each child is searched in the same way.
	for (int32 index = 0; archive.FindMessage("_views", index, &child) == B_OK; index++) {
		if (HoldsAHandle(child))
			return true;
	}
	return false;
}

// Counts the items alive, so that a test can see them go.
class CountedItem : public BStringItem {
public:
	explicit CountedItem(const char* text) : BStringItem(text) { sAlive++; }
	~CountedItem() override { sAlive--; }

	static int sAlive;
};

int CountedItem::sAlive = 0;

const char* LabelOf(const BMessage& archive)
{
	// The text belongs to the message, so the pointer is good only while the archive lives
	// unchanged. Without a label the result stays NULL.
	const char* label = NULL;
	archive.FindString("_label", &label);
	return label;
}

}


TEST_F(DesignWindowTest, FormNamesLoseBlanksAndExtensionsAndStayInTheirBuffer)
{
	// The name ends at its first dot, so "a.b.c" becomes "a" and ".frm" becomes empty; blanks and
	// tabs turn into underscores. At most 127 characters are kept, which with the terminator makes
	// 128.
	const std::vector<TextCase> cases = {
		{"My Form.frm", "My_Form"},
		{"a.b.c", "a"},
		{"", ""},
		{".frm", ""},
		{"tab\tbed", "tab_bed"},
		{std::string(300, 'x'), std::string(127, 'x')},
		{std::string(200, 'y') + ".frm", std::string(127, 'y')},
	};
	for (const TextCase& test : cases) {
		window->setWindowName(test.input.c_str());
		EXPECT_EQ(window->getWindowName(), test.stored) << test.input;
	}
	window->setWindowName(NULL);
	EXPECT_STREQ(window->getWindowName(), "");
}


TEST_F(DesignWindowTest, PathsLoseOneTrailingSlashAndStayInTheirBuffer)
{
	// Just one slash goes, so "/boot//" keeps one and "/" becomes empty. At most 1023 characters
	// are kept; in the last case the slash is character 1024, so 1023 remain.
	const std::vector<TextCase> cases = {
		{"/boot/home/", "/boot/home"},
		{"/boot/home", "/boot/home"},
		{"/boot//", "/boot/"},
		{"/", ""},
		{"", ""},
		{std::string(1500, 'p'), std::string(1023, 'p')},
		{std::string(1023, 'q') + "/", std::string(1023, 'q')},
	};
	for (const TextCase& test : cases) {
		window->setPath(test.input.c_str());
		EXPECT_EQ(window->getPath(), test.stored) << test.input;
	}
}


TEST_F(DesignWindowTest, ANewFormIsUnnamedWithoutSelectionAndHasItsInformationRoot)
{
	EXPECT_STREQ(window->Title(), "Form");
	EXPECT_STREQ(window->getWindowName(), "");
	EXPECT_STREQ(window->getPath(), "");
	EXPECT_EQ(window->Target(), nullptr);
	// The window registers its tree under its own address, which is how the tree is found from the
	// window alone.
	CInfoNode* root = CInfoManager::FindInfo(window);
	ASSERT_NE(root, nullptr);
	EXPECT_STREQ(root->Name(), "FORM");
	EXPECT_FALSE(root->HasChildren());
}


TEST_F(DesignWindowTest, TheFormArchiveKeepsTheFormAndLeavesTheHandlesOut)
{
	AddButton(NULL, BRect(10, 10, 84, 33), "BButton1");
	BBox* box = AddBox(BRect(10, 50, 160, 150), "BBox1");
	BButton* nested = AddButton(box, BRect(10, 20, 84, 43), "BButton2");
	// Selecting the nested button moves the handles into the box, so they have to be left out
	// below the top level too.
	window->SetTarget(nested);

	BMessage archive;
	ASSERT_EQ(window->Archive(&archive, true), B_OK);

	const char* className = NULL;
	ASSERT_EQ(archive.FindString("class", 0, &className), B_OK);
	EXPECT_STREQ(className, "Untitled");
	type_code type = 0;
	// GetInfo fails for a field that is not there, which is how absence is checked here and below.
	EXPECT_NE(archive.GetInfo("_name", &type), B_OK);
	int32 flags = 0;
	ASSERT_EQ(archive.FindInt32("_flags", &flags), B_OK);
	EXPECT_EQ(static_cast<uint32>(flags), window->Flags());
	for (const char* removed : {"_wspace", "_prio", "_port_cap"})
		EXPECT_NE(archive.GetInfo(removed, &type), B_OK) << removed;

	int32 views = 0;
	archive.GetInfo("_views", &type, &views);
	// Only the top level is counted: BButton1 and BBox1. BButton2 is inside the message of its
	// box.
	EXPECT_EQ(views, 2);
	EXPECT_FALSE(HoldsAHandle(archive));

	// The handles are back around the selection.
	for (int index = 0; index < MoveWindow::kHandleCount; index++) {
		EXPECT_EQ(window->getHandle(index)->Parent(), box) << index;
		EXPECT_EQ(window->getHandle(index)->Target(), nested) << index;
	}
	// In the coordinates of the box the button starts at (10, 20), and the handle lies two pixels
	// further out each way.
	EXPECT_EQ(window->getHandle(Handle::kTopLeft)->Frame().LeftTop(), BPoint(8, 18));
}


TEST_F(DesignWindowTest, ANamedFormArchivesUnderItsName)
{
	window->setWindowName("Main Form.frm");
	BMessage archive;
	ASSERT_EQ(window->Archive(&archive, false), B_OK);
	const char* className = NULL;
	ASSERT_EQ(archive.FindString("class", 0, &className), B_OK);
	EXPECT_STREQ(className, "Main_Form");
	type_code type = 0;
	// A shallow archive has the form's own fields but none of its views.
	EXPECT_NE(archive.GetInfo("_views", &type), B_OK);
}


TEST_F(DesignWindowTest, AFormRebuiltFromItsArchiveHasItsViewsAndNewHandles)
{
	AddButton(NULL, BRect(10, 10, 84, 33), "BButton1");
	BMessage archive;
	ASSERT_EQ(window->Archive(&archive, true), B_OK);

	MoveWindow* rebuilt = new MoveWindow(&archive);
	EXPECT_NE(rebuilt->FindView("BButton1"), nullptr);
	// The archive has no handles in it, so the constructor makes a fresh set beside the one
	// restored button.
	EXPECT_EQ(rebuilt->CountChildren(), 1 + MoveWindow::kHandleCount);
	EXPECT_STREQ(rebuilt->getHandle(Handle::kLeft)->Name(), "_handle7");
	EXPECT_NE(CInfoManager::FindInfo(rebuilt), nullptr);
	// TearDown quits only the fixture's own window, so this one must be quit here.
	rebuilt->Quit();
}


TEST_F(DesignWindowTest, DeletingABoxAnnouncesOnlyTheBoxAndSelectsTheWindow)
{
	BBox* box = AddBox(BRect(10, 10, 160, 110), "BBox1");
	AddButton(box, BRect(10, 20, 84, 43), "BButton1");
	AddButton(box, BRect(10, 50, 84, 73), "BButton2");
	window->SetTarget(box);

	sDeletions.clear();
	window->DeleteTarget();

	// The two buttons go with the box but are not announced on their own.
	ASSERT_EQ(sDeletions.size(), 1u);
	EXPECT_EQ(sDeletions[0].name, "BBox1");
	EXPECT_TRUE(sDeletions[0].attached);
	EXPECT_EQ(window->FindView("BBox1"), nullptr);
	EXPECT_EQ(window->FindView("BButton1"), nullptr);
	// A view at the top level has no parent view, so the selection passes to the window.
	EXPECT_EQ(window->Target(), window);
	EXPECT_EQ(window->CountChildren(), MoveWindow::kHandleCount);

	// With the window selected there is nothing to delete.
	sDeletions.clear();
	window->DeleteTarget();
	EXPECT_TRUE(sDeletions.empty());
}


TEST_F(DesignWindowTest, DeletingANestedViewSelectsItsParent)
{
	BBox* box = AddBox(BRect(10, 10, 160, 110), "BBox1");
	AddButton(box, BRect(10, 20, 84, 43), "BButton1");
	window->SetTarget(window->FindView("BButton1"));

	window->DeleteTarget();

	EXPECT_EQ(window->FindView("BButton1"), nullptr);
	EXPECT_EQ(window->Target(), box);
	// The handles have left the inside of the box and now surround it: its corner (10, 10) less 2
	// gives (8, 8).
	EXPECT_EQ(window->getHandle(Handle::kTopLeft)->Frame().LeftTop(), BPoint(8, 8));
}


TEST_F(DesignWindowTest, ARebuiltViewComesLastInItsParentAndIsSelected)
{
	BBox* box = AddBox(BRect(10, 10, 160, 150), "BBox1");
	BButton* first = AddButton(box, BRect(10, 20, 84, 43), "BButton1");
	AddButton(box, BRect(10, 50, 84, 73), "BButton2");
	AddButton(box, BRect(10, 80, 84, 103), "BButton3");
	window->SetTarget(first);

	BMessage edited;
	ASSERT_EQ(first->Archive(&edited, false), B_OK);
	ASSERT_EQ(edited.ReplaceString("_label", "Edited"), B_OK);
	window->ReCreateTarget(&edited);

	// Looked up by name, which the archive carries over, because the old view is replaced and
	// first must not be used any more.
	BButton* rebuilt = dynamic_cast<BButton*>(window->FindView("BButton1"));
	ASSERT_NE(rebuilt, nullptr);
	EXPECT_STREQ(rebuilt->Label(), "Edited");
	EXPECT_EQ(rebuilt->Parent(), box);
	EXPECT_FALSE(rebuilt->IsHidden(box));
	EXPECT_EQ(window->Target(), rebuilt);
	EXPECT_EQ(window->getHandle(Handle::kBottomRight)->Target(), rebuilt);

	BMessage archive;
	ASSERT_EQ(box->Archive(&archive, true), B_OK);
	type_code type = 0;
	int32 count = 0;
	ASSERT_EQ(archive.GetInfo("_views", &type, &count), B_OK);
	// The handles are inside the box at this point as well, yet only the three buttons are in its
	// archive.
	ASSERT_EQ(count, 3);
	BMessage last;
	// Index 2 is the last of three: the rebuilt BButton1 now follows BButton2 and BButton3.
	ASSERT_EQ(archive.FindMessage("_views", 2, &last), B_OK);
	EXPECT_STREQ(LabelOf(last), "Edited");
}


TEST_F(DesignWindowTest, AnArchiveThatMakesNoViewLeavesNoViewAndNoSelection)
{
	// The first name belongs to no class; the second is a real class whose objects are not views.
	// In both cases the old button is gone, and the selection becomes empty rather than passing to
	// the box.
	for (const char* className : {"NoSuchView", "BHandler"}) {
		BBox* box = AddBox(BRect(10, 10, 160, 150), "BBox1");
		BButton* button = AddButton(box, BRect(10, 20, 84, 43), "BButton1");
		window->SetTarget(button);

		BMessage archive;
		archive.AddString("class", className);
		archive.AddString("_name", "BButton1");
		window->ReCreateTarget(&archive);

		EXPECT_EQ(window->FindView("BButton1"), nullptr) << className;
		EXPECT_EQ(window->Target(), nullptr) << className;
		for (int index = 0; index < MoveWindow::kHandleCount; index++) {
			EXPECT_EQ(window->getHandle(index)->Target(), nullptr) << className;
			EXPECT_EQ(window->getHandle(index)->Frame().LeftTop(), BPoint(-100, -100));
		}
		// Clears the form for the next round, which uses the same names again.
		window->SetTarget(box);
		window->DeleteTarget();
	}
}


TEST_F(DesignWindowTest, SelectingMakesTheWindowCurrent)
{
	// Reset first, so that the check below proves that SetTarget sets the global, even when it
	// selects nothing.
	movewindow = NULL;
	window->SetTarget(NULL);
	EXPECT_EQ(movewindow, window);
}


// Activation arrives from the display in the window's own time: each step waits
// until the windows have handled it.
TEST(DesignWindowClosing, ClosingTheCurrentDesignWindowForgetsIt)
{
	MoveWindow* current = new MoveWindow(BRect(420, 140, 640, 320));
	current->Show();
	ASSERT_TRUE(vorlane::testing::WaitIdle());
	// Once shown, the window runs in its own thread, so this thread needs the lock to work on it.
	ASSERT_TRUE(current->Lock());
	current->SetTarget(current);
	current->Unlock();
	ASSERT_EQ(movewindow, current);

	BMessage reply;
	// With a reply message given, SendMessage blocks until the window has answered.
	ASSERT_EQ(BMessenger(current).SendMessage(B_QUIT_REQUESTED, &reply), B_OK);
	EXPECT_TRUE(reply.GetBool("result", false));
	// Checked without waiting: the window has to give up its place and its tree before it answers.
	// The pointer below serves only as a key, as the window may already be deleted.
	EXPECT_EQ(movewindow, nullptr);
	EXPECT_EQ(CInfoManager::FindInfo(current), nullptr);
	ASSERT_TRUE(vorlane::testing::WaitIdle());

	// Closing another design window leaves the current one alone.
	MoveWindow* other = new MoveWindow(BRect(100, 100, 300, 300));
	other->Show();
	// Each window handles its own activation: let the first finish before the second.
	ASSERT_TRUE(vorlane::testing::WaitIdle());
	MoveWindow* active = new MoveWindow(BRect(420, 140, 640, 320));
	active->Show();
	ASSERT_TRUE(vorlane::testing::WaitIdle());
	// No SetTarget this time: being activated was enough to make the window current.
	ASSERT_EQ(movewindow, active);
	ASSERT_EQ(BMessenger(other).SendMessage(B_QUIT_REQUESTED, &reply), B_OK);
	ASSERT_TRUE(vorlane::testing::WaitIdle());
	EXPECT_EQ(movewindow, active);

	// A window quit without being asked does not stay current either.
	ASSERT_TRUE(active->Lock());
	// Calling Quit() directly skips QuitRequested(), so the global has to be cleared on this path
	// too. Quit() needs the window locked.
	active->Quit();
	EXPECT_EQ(movewindow, nullptr);
}


TEST_F(DesignWindowTest, ListItemsGoWithTheirViewAndTheForm)
{
	// A BListView does not delete its items when it is deleted, so the design window has to free
	// them. Three lists with two items each make the 6 counted below.
	auto addList = [this](BView* parent, const char* name) {
		BListView* list = new BListView(BRect(10, 10, 90, 90), name);
		list->AddItem(new CountedItem("one"));
		list->AddItem(new CountedItem("two"));
		parent->AddChild(list);
		return list;
	};
	BBox* box = AddBox(BRect(10, 10, 160, 150), "BBox1");
	addList(box, "BListView1");
	BListView* edited = addList(box, "BListView2");
	addList(box, "BListView3");
	ASSERT_EQ(CountedItem::sAlive, 6);

	window->SetTarget(window->FindView("BListView1"));
	window->DeleteTarget();
	EXPECT_EQ(CountedItem::sAlive, 4);

	window->SetTarget(edited);
	BMessage archive;
	ASSERT_EQ(edited->Archive(&archive, false), B_OK);
	window->ReCreateTarget(&archive);
	// The two items of the old list are freed, 4 - 2 = 2. The archive was taken shallow, so the
	// rebuilt list brings none of its own.
	EXPECT_EQ(CountedItem::sAlive, 2);

	// The window takes the items of the lists it still has with it.
	window->Quit();
	// TearDown will quit whatever window points to, so a new one has to take the place of the one
	// just quit.
	window = new MoveWindow(BRect(0, 0, 10, 10));
	EXPECT_EQ(CountedItem::sAlive, 0);
}


// Undo takes the form back whole, in the same window: a nested view deleted comes
// back inside its box, selected, and the information tree as it was.
TEST_F(DesignWindowTest, UndoPutsBackANestedViewWithItsSelectionAndTheTree)
{
	BBox* box = AddBox(BRect(10, 10, 200, 150), "BBox1");
	AddButton(box, BRect(5, 5, 60, 30), "BButton1");
	BButton* second = AddButton(box, BRect(5, 40, 60, 65), "BButton2");
	new CInfoNode(CInfoManager::FindInfo(window), "HINTS");
	// Makes the form as it stands, with HINTS in the tree, the state that undo leads back to.
	window->ForgetHistory();
	CInfoNode* root = CInfoManager::FindInfo(window);

	// Selected as a click selects it.
	BMessage click(B_MOUSE_DOWN);
	click.AddPoint("screen_where", BPoint(0, 0));
	// Handed straight to DispatchMessage with the button as its target, so no running window or
	// real pointer is needed.
	window->DispatchMessage(&click, second);
	ASSERT_EQ(window->Target(), second);
	window->DeleteTarget();
	root->DeleteChildren();
	window->FormChanged();
	ASSERT_EQ(window->FindView("BButton2"), nullptr);
	EXPECT_TRUE(window->HasUnsavedChanges());

	// The view and the tree were changed one after the other, so the test steps back twice to
	// reach the starting state.
	window->Undo();
	window->Undo();
	BView* restored = window->FindView("BButton2");
	ASSERT_NE(restored, nullptr);
	EXPECT_STREQ(restored->Parent()->Name(), "BBox1");
	// In its place, after the first button; the handles come after both.
	EXPECT_EQ(restored->Parent()->ChildAt(1), restored);
	EXPECT_EQ(window->Target(), restored);
	EXPECT_EQ(window->getHandle(Handle::kBottomRight)->Parent(), restored->Parent());
	// The same root, with what it held.
	EXPECT_EQ(CInfoManager::FindInfo(window), root);
	EXPECT_NE(root->Find("HINTS"), nullptr);
	EXPECT_FALSE(window->HasUnsavedChanges());
}


namespace {

// A view whose archive always fails, as a broken add-on's might.
class Unarchivable : public BView {
public:
	Unarchivable() : BView(BRect(0, 0, 20, 20), "Broken1", B_FOLLOW_NONE, B_WILL_DRAW) {}

	status_t Archive(BMessage* archive, bool deep) const override
	{
		// Fills the message as usual before reporting the error, so only the status tells the
		// caller that the archive cannot be used.
		BView::Archive(archive, deep);
		return B_ERROR;
	}
};

}


// A form that cannot be taken whole has no state to go back to: it is unsaved,
// and undo leaves it as it is.
TEST_F(DesignWindowTest, AChangeThatCannotBeArchivedIsUnsavedAndNotUndone)
{
	AddButton(NULL, BRect(5, 5, 60, 30), "BButton1");
	// Records a whole state with the button but without the broken view. An undo that went back to
	// it would remove Broken1, which the checks below would notice.
	window->FormChanged();
	window->AddChild(new Unarchivable);
	window->FormChanged();
	EXPECT_TRUE(window->HasUnsavedChanges());
	window->Undo();
	EXPECT_NE(window->FindView("Broken1"), nullptr);
	EXPECT_NE(window->FindView("BButton1"), nullptr);
}
