// The open and save panels driven by keys and clicks, in a directory of the
// test's own, sending their messages to a looper of the test.
#include <Alert.h>
#include <Application.h>
#include <Autolock.h>
#include <Button.h>
#include <Entry.h>
#include <FilePanel.h>
#include <FindDirectory.h>
#include <ListView.h>
#include <Path.h>
#include <StringView.h>
#include <TextControl.h>
#include <TextView.h>
#include <Window.h>

#include "platform/lists/ListTestSupport.h"
#include "platform/storage/TempDirectory.h"
#include "support/Eventually.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using liststest::RecordingLooper;
using testsupport::Eventually;
namespace input = vorlane::testing;

namespace {

// A ref without a usable path gives an empty string, so a comparison with a real path fails
// without a null pointer being read.
std::string PathOf(const entry_ref& ref)
{
	BPath path(&ref);
	return path.InitCheck() == B_OK ? path.Path() : "";
}

// Leaves out the files whose names end in ".skip".
class SkipFilter : public BRefFilter {
public:
	// True keeps an entry. The length is tested first because length - 5 would wrap round for a
	// shorter name.
	bool Filter(const entry_ref* ref, BNode*, struct stat*, const char*) override
	{
		const size_t length = strlen(ref->name);
		return length < 5 || strcmp(ref->name + length - 5, ".skip") != 0;
	}
};

}

// Gives each test a small directory, a looper that records what the panel sends and, through
// MakePanel, the panel itself. Input is handled in the window's thread, so a test waits for idle
// before it looks at the outcome. The helpers that read views take the window's lock, and give it
// back before any click is sent.
class FilePanelTest : public testing::Test {
protected:
	void SetUp() override
	{
		fDirectory.MakeDirectory("sub");
		fDirectory.MakeFile("sub/inner.txt", "inner");
		// Made out of alphabetical order, so that a sorted list cannot come from the order of
		// creation. The file c.skip is there for the filter to leave out.
		fDirectory.MakeFile("b.txt", "b");
		fDirectory.MakeFile("a.txt", "a");
		fDirectory.MakeFile("c.skip", "c");
		fLooper = new RecordingLooper();
		fLooper->Run();
		fMessenger = BMessenger(fLooper);
		ASSERT_EQ(B_OK, get_ref_for_path(fDirectory.Path().c_str(), &fStart));
	}

	void TearDown() override
	{
		// The panel goes first, as it was given pointers to the messenger and the filter and sends
		// to the looper that is ended below.
		fPanel.reset();
		input::ResetInput();
		// Quit needs the looper locked and deletes it, so there is no Unlock or delete to follow.
		if (fLooper->Lock())
			fLooper->Quit();
		input::WaitIdle();
	}

	void MakePanel(file_panel_mode mode, uint32 flavors = 0, bool multiple = false)
	{
		// The panel is handed addresses of fixture members, which must outlive it. The null
		// message leaves the standard codes in use, and the last two arguments make the panel
		// modal and let it hide when done.
		fPanel = std::make_unique<BFilePanel>(mode, &fMessenger, &fStart, flavors, multiple,
			nullptr, &fFilter, true, true);
	}

	// To be called with the window locked, as the window's thread may change the list.
	BListView* List()
	{
		return static_cast<BListView*>(fPanel->Window()->FindView("_list_"));
	}

	// The names the list shows, in order.
	std::vector<std::string> Names()
	{
		BAutolock lock(fPanel->Window());
		std::vector<std::string> names;
		BListView* list = List();
		for (int32 i = 0; i < list->CountItems(); i++)
			names.push_back(static_cast<BStringItem*>(list->ItemAt(i))->Text());
		return names;
	}

	// RowOnScreen has given the lock back when it returns, so the window is free to handle the
	// click.
	void DoubleClickRow(int32 index)
	{
		const BPoint row = RowOnScreen(index);
		input::DoubleClick(row.x, row.y);
		ASSERT_TRUE(input::WaitIdle());
	}

	// Picks a point 30 from the row's left edge at half its height. The result is rounded down to
	// a whole y: a row from 20 to 35 gives 27. Row 0 is "..", so the entries of the directory
	// begin at 1.
	BPoint RowOnScreen(int32 index)
	{
		BAutolock lock(fPanel->Window());
		const BRect frame = List()->ItemFrame(index);
		return List()->ConvertToScreen(BPoint(frame.left + 30,
			floorf((frame.top + frame.bottom) / 2)));
	}

	// A point inside one of an alert's buttons, on the screen.
	static BPoint OnButton(BAlert* alert, int32 index)
	{
		BAutolock lock(alert);
		return alert->ButtonAt(index)->ConvertToScreen(BPoint(10, 8));
	}

	std::string NameField()
	{
		BAutolock lock(fPanel->Window());
		return static_cast<BTextControl*>(fPanel->Window()->FindView("_name_"))->Text();
	}

	std::string Shown()
	{
		BAutolock lock(fPanel->Window());
		entry_ref ref;
		if (fPanel->GetPanelDirectory(&ref) != B_OK)
			return "";
		return PathOf(ref);
	}

	TempDirectory fDirectory;
	entry_ref fStart;
	SkipFilter fFilter;
	RecordingLooper* fLooper = nullptr;
	BMessenger fMessenger;
	// Declared last and so destroyed first, before the filter and the messenger it was given.
	std::unique_ptr<BFilePanel> fPanel;
};

TEST_F(FilePanelTest, ListsDirectoriesFirstThenFilesByNameBehindTheParent)
{
	MakePanel(B_OPEN_PANEL);
	fPanel->Show();
	ASSERT_TRUE(input::WaitIdle());
	EXPECT_TRUE(fPanel->IsShowing());
	// By name alone "sub" would come last; it stands before the files because it is a directory.
	// The filter has dropped c.skip.
	EXPECT_EQ((std::vector<std::string>{"..", "sub", "a.txt", "b.txt"}), Names());
	EXPECT_EQ(fDirectory.Path(), Shown());
	{
		BAutolock lock(fPanel->Window());
		EXPECT_STREQ("Open File", fPanel->Window()->Title());
		EXPECT_EQ(B_MODAL_APP_WINDOW_FEEL, fPanel->Window()->Feel());
		auto* path = static_cast<BStringView*>(fPanel->Window()->FindView("_path_"));
		ASSERT_NE(nullptr, path);
		EXPECT_EQ(fDirectory.Path(), path->Text());
	}
}

TEST_F(FilePanelTest, KeysEnterADirectoryAndOpenAFile)
{
	MakePanel(B_OPEN_PANEL);
	fPanel->Show();
	ASSERT_TRUE(input::WaitIdle());
	// "..", then "sub": Enter goes into it.
	input::Key("Down");
	input::Key("Down");
	input::Key("Enter");
	ASSERT_TRUE(input::WaitIdle());
	EXPECT_EQ(fDirectory / "sub", Shown());
	// Entering a directory stays inside the panel: the target must not hear of it.
	EXPECT_EQ(0u, fLooper->log.Count(B_REFS_RECEIVED));
	EXPECT_EQ((std::vector<std::string>{"..", "inner.txt"}), Names());

	// The new list starts without a selection, so it again takes two steps to get past ".." to the
	// first entry.
	input::Key("Down");
	input::Key("Down");
	input::Key("Enter");
	// The message reaches the looper in its own thread, so the test waits for it before reading
	// the log.
	ASSERT_TRUE(fLooper->log.WaitFor(B_REFS_RECEIVED));
	std::vector<BMessage> sent = fLooper->log.Messages(B_REFS_RECEIVED);
	ASSERT_EQ(1u, sent.size());
	entry_ref ref;
	ASSERT_EQ(B_OK, sent[0].FindRef("refs", &ref));
	EXPECT_EQ(fDirectory / "sub/inner.txt", PathOf(ref));
	EXPECT_FALSE(sent[0].HasRef("refs", 1));
	ASSERT_TRUE(input::WaitIdle());
	EXPECT_FALSE(fPanel->IsShowing());
}

TEST_F(FilePanelTest, ClicksGoUpAndOpenAFile)
{
	MakePanel(B_OPEN_PANEL);
	fPanel->SetPanelDirectory((fDirectory / "sub").c_str());
	fPanel->Show();
	ASSERT_TRUE(input::WaitIdle());
	// Row 0 is "..", which leads from "sub" back to the start directory.
	DoubleClickRow(0);
	EXPECT_EQ(fDirectory.Path(), Shown());
	// Coming up, the directory left is the one selected.
	{
		BAutolock lock(fPanel->Window());
		EXPECT_EQ(1, List()->CurrentSelection());
	}

	// A click selects b.txt, the Open button opens it; this panel stays.
	fPanel->SetHideWhenDone(false);
	// The rows are "..", "sub", "a.txt" and "b.txt", so b.txt is number 3.
	const BPoint row = RowOnScreen(3);
	input::Click(row.x, row.y);
	ASSERT_TRUE(input::WaitIdle());
	entry_ref selected;
	// Starts the walk over the selection again. Each GetNextSelectedRef moves on by one, and
	// B_ENTRY_NOT_FOUND marks the end, here after a single file.
	fPanel->Rewind();
	ASSERT_EQ(B_OK, fPanel->GetNextSelectedRef(&selected));
	EXPECT_STREQ("b.txt", selected.name);
	EXPECT_EQ(B_ENTRY_NOT_FOUND, fPanel->GetNextSelectedRef(&selected));
	BPoint open;
	{
		BAutolock lock(fPanel->Window());
		BView* button = fPanel->Window()->FindView("_default_");
		ASSERT_NE(nullptr, button);
		open = button->ConvertToScreen(BPoint(20, 10));
	}
	input::Click(open.x, open.y);
	ASSERT_TRUE(fLooper->log.WaitFor(B_REFS_RECEIVED));
	entry_ref ref;
	ASSERT_EQ(B_OK, fLooper->log.Messages(B_REFS_RECEIVED)[0].FindRef("refs", &ref));
	EXPECT_EQ(fDirectory / "b.txt", PathOf(ref));
	ASSERT_TRUE(input::WaitIdle());
	// Still showing, because hiding when done was switched off above; the panel of the previous
	// test was gone at this point.
	EXPECT_TRUE(fPanel->IsShowing());
}

TEST_F(FilePanelTest, SaveSendsTheDirectoryAndTheTypedName)
{
	MakePanel(B_SAVE_PANEL);
	fPanel->Show();
	ASSERT_TRUE(input::WaitIdle());
	{
		BAutolock lock(fPanel->Window());
		EXPECT_STREQ("Save File", fPanel->Window()->Title());
	}
	// The name field has the focus, its text selected: typing replaces it.
	input::Type("My Form.frm");
	input::Key("Enter");
	ASSERT_TRUE(fLooper->log.WaitFor(B_SAVE_REQUESTED));
	std::vector<BMessage> sent = fLooper->log.Messages(B_SAVE_REQUESTED);
	ASSERT_EQ(1u, sent.size());
	entry_ref directory;
	// The message names the target in two parts, a ref to the directory and the typed name,
	// because the file itself need not exist yet.
	ASSERT_EQ(B_OK, sent[0].FindRef("directory", &directory));
	EXPECT_EQ(fDirectory.Path(), PathOf(directory));
	EXPECT_STREQ("My Form.frm", sent[0].GetString("name"));
	ASSERT_TRUE(input::WaitIdle());
	EXPECT_FALSE(fPanel->IsShowing());
}

TEST_F(FilePanelTest, EscapeCancelsWithTheOldCode)
{
	MakePanel(B_SAVE_PANEL);
	BMessage own('mine');
	fPanel->SetMessage(&own);
	fPanel->Show();
	ASSERT_TRUE(input::WaitIdle());
	input::Key("Escape");
	// Cancelling is reported as B_CANCEL even though the panel has a message of its own; the code
	// of that message travels in "old_what".
	ASSERT_TRUE(fLooper->log.WaitFor(B_CANCEL));
	EXPECT_EQ(int32('mine'), fLooper->log.Messages(B_CANCEL)[0].GetInt32("old_what", 0));
	ASSERT_TRUE(input::WaitIdle());
	EXPECT_FALSE(fPanel->IsShowing());

	// The panel's own message carries the save fields.
	fPanel->SetSaveText("named");
	// The cancel has hidden the panel, so it is shown again. Its own message must still be in
	// force the second time.
	fPanel->Show();
	ASSERT_TRUE(input::WaitIdle());
	input::Key("Enter");
	ASSERT_TRUE(fLooper->log.WaitFor('mine'));
	EXPECT_STREQ("named", fLooper->log.Messages('mine')[0].GetString("name"));
	EXPECT_TRUE(fLooper->log.Messages('mine')[0].HasRef("directory"));
	// The code 'mine' takes the place of the standard one; the target must not get both.
	EXPECT_EQ(0u, fLooper->log.Count(B_SAVE_REQUESTED));
}

TEST_F(FilePanelTest, StartsInTheHomeDirectoryWithoutAStart)
{
	// Only the mode is given, so the target and the directory come from the defaults checked
	// below. The panel is never shown.
	BFilePanel panel(B_OPEN_PANEL);
	entry_ref ref;
	ASSERT_EQ(B_OK, panel.GetPanelDirectory(&ref));
	BPath home;
	ASSERT_EQ(B_OK, find_directory(B_USER_DIRECTORY, &home));
	EXPECT_STREQ(home.Path(), BPath(&ref).Path());
	// Without a target of its own the panel reports to the application.
	EXPECT_EQ(be_app_messenger, panel.Messenger());
	// A directory that is not there leaves the panel where it was.
	panel.SetPanelDirectory((fDirectory / "missing").c_str());
	ASSERT_EQ(B_OK, panel.GetPanelDirectory(&ref));
	EXPECT_STREQ(home.Path(), BPath(&ref).Path());
}

TEST_F(FilePanelTest, SavingOverAFileAsksFirst)
{
	MakePanel(B_SAVE_PANEL);
	fPanel->Show();
	ASSERT_TRUE(input::WaitIdle());
	// SetUp has made a.txt, so Enter must bring up the question instead of saving.
	input::Type("a.txt");
	input::Key("Enter");
	ASSERT_TRUE(input::WaitIdle());
	// Null if there is no such window or if it is not an alert; the assertion after it stops the
	// test in both cases.
	BAlert* question = dynamic_cast<BAlert*>(input::FindWindow("Replace"));
	ASSERT_NE(nullptr, question) << "no question before replacing a.txt";
	{
		BAutolock lock(question);
		EXPECT_FALSE(question->IsHidden());
		EXPECT_STREQ("a.txt already exists. Do you want to replace it?",
			question->TextView()->Text());
		// Checked before its label is read, since a missing second button would be a null pointer.
		ASSERT_NE(nullptr, question->ButtonAt(1));
		EXPECT_STREQ("Cancel", question->ButtonAt(0)->Label());
		EXPECT_STREQ("Replace", question->ButtonAt(1)->Label());
	}

	// Cancel: nothing is saved, and the panel stays with the name.
	const BPoint cancel = OnButton(question, 0);
	// OnButton has released the alert by now, so it can take the click.
	input::Click(cancel.x, cancel.y);
	ASSERT_TRUE(input::WaitIdle());
	EXPECT_EQ(nullptr, input::FindWindow("Replace"));
	EXPECT_EQ(0u, fLooper->log.Count(B_SAVE_REQUESTED));
	EXPECT_TRUE(fPanel->IsShowing());
	EXPECT_EQ("a.txt", NameField());

	// Asked again, Replace saves under the name.
	input::Key("Enter");
	ASSERT_TRUE(input::WaitIdle());
	// The first alert is gone, so the old pointer must not be used again; this finds the new one.
	question = dynamic_cast<BAlert*>(input::FindWindow("Replace"));
	ASSERT_NE(nullptr, question);
	const BPoint replace = OnButton(question, 1);
	input::Click(replace.x, replace.y);
	ASSERT_TRUE(fLooper->log.WaitFor(B_SAVE_REQUESTED));
	EXPECT_STREQ("a.txt", fLooper->log.Messages(B_SAVE_REQUESTED)[0].GetString("name"));
	ASSERT_TRUE(input::WaitIdle());
	EXPECT_FALSE(fPanel->IsShowing());
}

TEST_F(FilePanelTest, TheListFollowsItsDirectory)
{
	MakePanel(B_SAVE_PANEL);
	fPanel->Show();
	ASSERT_TRUE(input::WaitIdle());
	// a.txt chosen in the list, then a name of the user's own.
	const BPoint row = RowOnScreen(2);
	input::Click(row.x, row.y);
	ASSERT_TRUE(input::WaitIdle());
	// The field now differs from the selected row, so a refresh that took the name from the
	// selection would be noticed at the end.
	fPanel->SetSaveText("mine");

	fDirectory.MakeFile("new.txt", "new");
	fDirectory.MakeDirectory("more");
	const std::vector<std::string> grown{"..", "more", "sub", "a.txt", "b.txt", "new.txt"};
	// The change comes from the disk and not from input, so the names are checked repeatedly
	// instead of once straight after the write.
	EXPECT_TRUE(Eventually([&] { return Names() == grown; }));
	// remove() deletes a file or an empty directory, so it serves for both.
	ASSERT_EQ(0, remove((fDirectory / "b.txt").c_str()));
	ASSERT_EQ(0, remove((fDirectory / "more").c_str()));
	const std::vector<std::string> shrunk{"..", "sub", "a.txt", "new.txt"};
	EXPECT_TRUE(Eventually([&] { return Names() == shrunk; }));

	ASSERT_TRUE(input::WaitIdle());
	entry_ref selected;
	fPanel->Rewind();
	// The row of a.txt went from 2 to 3 when "more" appeared and back to 2 when it was removed.
	// The selection has to follow the entry, not the row number.
	ASSERT_EQ(B_OK, fPanel->GetNextSelectedRef(&selected));
	EXPECT_STREQ("a.txt", selected.name);
	EXPECT_EQ("mine", NameField());
}
