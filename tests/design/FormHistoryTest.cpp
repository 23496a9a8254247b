// The states of a form: steps back and forth, the saved state, the step limit,
// moves of the window as one step, and a form that could not be taken whole.
#include <FormHistory.h>

#include <gtest/gtest.h>

#include <string>

namespace {

FormHistory::Snapshot
Form(const std::string& archive, const std::string& info = "")
{
	FormHistory::Snapshot snapshot;
	snapshot.archive = archive;
	snapshot.infoText = info;
	return snapshot;
}


FormHistory::Snapshot
Selecting(const std::string& archive, int32 index)
{
	FormHistory::Snapshot snapshot = Form(archive);
	snapshot.selection.kind = FormHistory::Selection::kView;
	snapshot.selection.path = {index};
	return snapshot;
}

}


TEST(FormHistory, UndoAndRedoWalkTheStatesAndKnowTheSavedOne)
{
	FormHistory history;
	history.Reset(Form("opened"));
	EXPECT_FALSE(history.IsUnsaved());
	EXPECT_FALSE(history.CanUndo());
	EXPECT_EQ(history.Undo(), nullptr);

	EXPECT_TRUE(history.Record(Form("placed"), false));
	EXPECT_TRUE(history.Record(Form("placed", "<FORM>\n<HINTS/>\n</FORM>\n"), false));
	EXPECT_TRUE(history.IsUnsaved());
	ASSERT_TRUE(history.CanUndo());
	EXPECT_EQ(history.Undo()->infoText, "");
	EXPECT_EQ(history.Undo()->archive, "opened");
	// Back where it was opened: nothing to save.
	EXPECT_FALSE(history.IsUnsaved());
	EXPECT_FALSE(history.CanUndo());
	EXPECT_TRUE(history.CanRedo());

	EXPECT_EQ(history.Redo()->archive, "placed");
	EXPECT_TRUE(history.IsUnsaved());
	history.MarkSaved(history.CurrentStep());
	EXPECT_FALSE(history.IsUnsaved());
	// A save does not shorten the history.
	EXPECT_EQ(history.Undo()->archive, "opened");
	EXPECT_TRUE(history.IsUnsaved());
	EXPECT_EQ(history.Redo()->archive, "placed");
	EXPECT_FALSE(history.IsUnsaved());

	// A change after undo drops the states ahead, the saved one among them.
	history.Undo();
	EXPECT_TRUE(history.Record(Form("other"), false));
	EXPECT_FALSE(history.CanRedo());
	EXPECT_TRUE(history.IsUnsaved());
	EXPECT_EQ(history.CountStates(), 2u);
}


TEST(FormHistory, TheSameFormIsNoStepButKeepsItsSelection)
{
	FormHistory history;
	history.Reset(Form("opened"));
	EXPECT_TRUE(history.Record(Selecting("placed", 0), false));
	EXPECT_FALSE(history.Record(Selecting("placed", 3), false));
	EXPECT_EQ(history.CountStates(), 2u);
	EXPECT_EQ(history.Current().selection.path, std::vector<int32>{3});

	FormHistory::Selection window;
	window.kind = FormHistory::Selection::kWindow;
	history.KeepSelection(window);
	history.Undo();
	EXPECT_EQ(history.Redo()->selection.kind, FormHistory::Selection::kWindow);
}


TEST(FormHistory, KeepsTheLastStepsOnly)
{
	FormHistory history;
	history.Reset(Form("opened"));
	for (int step = 1; step <= 250; step++)
		history.Record(Form(std::to_string(step)), false);
	EXPECT_EQ(history.CountStates(), FormHistory::kStepLimit + 1u);
	int undone = 0;
	while (history.Undo() != nullptr)
		undone++;
	EXPECT_EQ(undone, FormHistory::kStepLimit);
	EXPECT_EQ(history.Current().archive, "50");
	// The opened state is gone: nothing here is what the file holds.
	EXPECT_TRUE(history.IsUnsaved());

	FormHistory small(2);
	small.Reset(Form("0"));
	for (const char* state : {"1", "2", "3"})
		small.Record(Form(state), false);
	EXPECT_EQ(small.CountStates(), 3u);
	EXPECT_GT(small.MemoryUse(), 0u);
}


TEST(FormHistory, MovesOfTheWindowAreOneStep)
{
	FormHistory history;
	history.Reset(Form("at 0"));
	history.Record(Form("at 1"), true);
	history.Record(Form("at 2"), true);
	history.Record(Form("at 3"), true);
	EXPECT_EQ(history.CountStates(), 2u);
	EXPECT_EQ(history.Current().archive, "at 3");

	// A save in between, or another change, ends the step.
	const int64 saved = history.CurrentStep();
	history.MarkSaved(saved);
	history.Record(Form("at 4"), true);
	EXPECT_EQ(history.CountStates(), 3u);
	EXPECT_NE(history.CurrentStep(), saved);
	history.Record(Form("at 4, placed"), false);
	history.Record(Form("at 5, placed"), true);
	EXPECT_EQ(history.CountStates(), 5u);

	// Replaced, a state gets a new number: a save of the old one saved not this.
	const int64 before = history.CurrentStep();
	history.Record(Form("at 6, placed"), true);
	EXPECT_NE(history.CurrentStep(), before);
	history.MarkSaved(before);
	EXPECT_TRUE(history.IsUnsaved());
}


TEST(FormHistory, AFormThatCouldNotBeTakenWholeCannotGoBack)
{
	FormHistory history;
	history.Reset(Form("opened"));
	history.Record(Form("placed"), false);
	history.Abandon();
	EXPECT_FALSE(history.CanUndo());
	EXPECT_FALSE(history.CanRedo());
	EXPECT_EQ(history.Undo(), nullptr);
	EXPECT_TRUE(history.IsUnsaved());
	history.MarkSaved(history.CurrentStep());
	EXPECT_TRUE(history.IsUnsaved());

	// The next whole snapshot starts afresh, still to be saved.
	EXPECT_TRUE(history.Record(Form("placed"), false));
	EXPECT_FALSE(history.CanUndo());
	EXPECT_TRUE(history.IsUnsaved());
	history.Record(Form("moved"), false);
	EXPECT_EQ(history.Undo()->archive, "placed");
}
