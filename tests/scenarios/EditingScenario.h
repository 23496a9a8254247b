// The designer for the tests of editing comfort: what the inspector's and the
// saving tests have, plus the form as bytes, the toolbar's title, and the
// question before closing.
#ifndef VORLANE_TESTS_SCENARIOS_EDITING_SCENARIO_H
#define VORLANE_TESTS_SCENARIOS_EDITING_SCENARIO_H

#include "scenarios/InspectorScenario.h"
#include "support/Eventually.h"

#include <InfoTree.h>

#include <Alert.h>
#include <Button.h>
#include <TextView.h>

#include <string>

namespace editingscenario {

namespace input = vorlane::testing;

class EditingTest : public inspectorscenario::InspectorTest {
protected:
	// The form archive flattened, and the information tree as text: what undo
	// must give back byte for byte.
	std::string FormBytes(MoveWindow* window = NULL)
	{
		MoveWindow* of = window != NULL ? window : form;
		BAutolock lock(of);
		BMessage archive;
		EXPECT_EQ(of->Archive(&archive, true), B_OK);
		std::string bytes(static_cast<size_t>(archive.FlattenedSize()), '\0');
		EXPECT_EQ(archive.Flatten(bytes.data(), static_cast<ssize_t>(bytes.size())), B_OK);
		if (CInfoNode* info = CInfoManager::FindInfo(of))
			info->SaveToString(&bytes);
		return bytes;
	}

	// Two forms as FormBytes gives them, told apart briefly where they differ.
	static testing::AssertionResult SameForm(const std::string& shown, const std::string& expected)
	{
		if (shown == expected)
			return testing::AssertionSuccess();
		size_t at = 0;
		while (at < shown.size() && at < expected.size() && shown[at] == expected[at])
			at++;
		return testing::AssertionFailure() << shown.size() << " bytes where " << expected.size()
			<< " were expected, differing from byte " << at;
	}

	// File > New: a second form, which the test closes itself.
	MoveWindow* NewForm()
	{
		MoveWindow* previous = movewindow;
		movewindow = NULL;
		EXPECT_EQ(toolbar.load()->PostMessage(kNewCommand), B_OK);
		EXPECT_TRUE(scenario::RoundTrip(toolbar));
		MoveWindow* made = movewindow;
		EXPECT_NE(made, nullptr);
		EXPECT_NE(made, previous);
		EXPECT_TRUE(input::WaitIdle());
		return made;
	}

	std::string ToolbarTitle()
	{
		EXPECT_TRUE(input::WaitIdle());
		BAutolock lock(toolbar);
		return toolbar.load()->Title();
	}

	// Presses the keys in the form, made the active window first as a click on
	// its tab would, without selecting anything.
	void FormKey(const char* key, MoveWindow* window = NULL)
	{
		MoveWindow* into = window != NULL ? window : form;
		if (!into->IsActive()) {
			BAutolock lock(into);
			into->Activate();
		}
		ASSERT_TRUE(testsupport::Eventually([into] { return into->IsActive(); }));
		ASSERT_TRUE(input::WaitIdle());
		Key(key);
	}

	// A click on the window's close box.
	void ClickCloseBox(BWindow* window)
	{
		const BRect box = input::CloseBox(window);
		ASSERT_TRUE(box.IsValid());
		ClickAt(BPoint((box.left + box.right) / 2, (box.top + box.bottom) / 2));
	}

	// The question before closing, once it is the active window, or null.
	BAlert* Question()
	{
		BAlert* alert = NULL;
		testsupport::Eventually([&] {
			alert = dynamic_cast<BAlert*>(input::FindWindow("Save Changes"));
			return alert != NULL && alert->IsActive();
		});
		return alert;
	}

	std::string QuestionText(BAlert* alert)
	{
		BAutolock lock(alert);
		return alert->TextView()->Text();
	}

	// Clicks the question's button with that label, and waits for it to go.
	void Answer(BAlert* alert, const char* label)
	{
		const BMessenger question(alert);
		BPoint button;
		{
			BAutolock lock(alert);
			BButton* found = NULL;
			for (int32 index = 0; alert->ButtonAt(index) != NULL; index++) {
				if (strcmp(alert->ButtonAt(index)->Label(), label) == 0)
					found = alert->ButtonAt(index);
			}
			ASSERT_NE(found, nullptr) << "a button " << label;
			button = CentreOnScreen(found);
		}
		ClickAt(button);
		ASSERT_TRUE(testsupport::Eventually([&] { return !question.IsValid(); }));
		ASSERT_TRUE(input::WaitIdle());
	}

	// A click on the form's close box, and the answer to the question it asks.
	// Windows that may close are watched through messengers made while they are
	// open: a closed window's pointer is not to be touched.
	void CloseAndAnswer(const char* label)
	{
		ClickCloseBox(form);
		BAlert* question = Question();
		ASSERT_NE(question, nullptr);
		Answer(question, label);
	}

	// Whether the test's form, watched through window, closes; the fixture then
	// has none left to close.
	bool FormClosed(const BMessenger& window)
	{
		if (!testsupport::Eventually([&] { return !window.IsValid(); }))
			return false;
		form = nullptr;
		return input::WaitIdle();
	}

	// The save panel's Cancel, once the panel is the active window.
	void CancelSavePanel()
	{
		BWindow* panel = NULL;
		ASSERT_TRUE(testsupport::Eventually([&] {
			panel = input::FindWindow("Save File");
			return panel != NULL && panel->IsActive();
		}));
		BPoint cancel;
		{
			BAutolock lock(panel);
			cancel = CentreOnScreen(panel->FindView("_cancel_"));
		}
		ClickAt(cancel);
	}

};

}

#endif
