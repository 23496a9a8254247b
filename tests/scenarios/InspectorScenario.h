// The designer with its inspector, as a user meets them: the rows the inspector
// shows, a double click that opens a row's field, typing, Enter and Escape, and
// the alerts the inspector shows.
#ifndef VORLANE_TESTS_SCENARIOS_INSPECTOR_SCENARIO_H
#define VORLANE_TESTS_SCENARIOS_INSPECTOR_SCENARIO_H

#include "scenarios/CodegenScenario.h"
#include "support/Eventually.h"

#include <CProperty.h>
#include <InspectorWindow.h>
#include <PropertyEditor.h>
#include <PropertyItem.h>
#include <PropertyTextView.h>

#include <Alert.h>
#include <Button.h>
#include <ListView.h>
#include <TextView.h>

#include <string>
#include <vector>

namespace inspectorscenario {

namespace input = vorlane::testing;

struct Row {
	std::string name;
	std::string value;
};

class InspectorTest : public codegenscenario::SaveTest {
protected:
	// Every test gets a new inspector: once an edit has been made, Enter in the
	// inspector goes to the edit for good.
	void TearDown() override
	{
		SaveTest::TearDown();
		CloseInspector();
	}

	// As its close box does.
	void CloseInspector()
	{
		InspectorWindow* window = inspector;
		if (window == nullptr)
			return;
		// Gone once its messenger is invalid, which the window's own thread makes
		// so after it cleared inspector.
		const BMessenger messenger(window);
		BMessage reply;
		messenger.SendMessage(B_QUIT_REQUESTED, &reply);
		ASSERT_TRUE(testsupport::Eventually([&] { return !messenger.IsValid(); }))
			<< "the inspector closed";
		EXPECT_EQ(inspector, nullptr);
		ASSERT_TRUE(input::WaitIdle());
	}

	// The form's thread tells the inspector of changes: round trips to the form,
	// then to the inspector.
	void Settle()
	{
		ASSERT_TRUE(scenario::RoundTrip(form));
		ASSERT_NE(inspector, nullptr);
		ASSERT_TRUE(scenario::RoundTrip(inspector));
	}

	// What the inspector shows.
	BArchivable* Inspected()
	{
		InspectorWindow* window = inspector;
		BAutolock lock(window);
		return window->Target();
	}

	BListView* List()
	{
		return dynamic_cast<BListView*>(inspector.load()->FindView("Properties"));
	}

	// What the inspector shows, row by row.
	std::vector<Row> Rows()
	{
		std::vector<Row> rows;
		BAutolock lock(inspector);
		BListView* list = List();
		for (int32 index = 0; index < list->CountItems(); index++) {
			PropertyItem* item = dynamic_cast<PropertyItem*>(list->ItemAt(index));
			char text[1024] = "";
			if (item->Editor() != NULL)
				item->Editor()->GetAsString(item->Archive(), item->Property(), text, sizeof(text));
			rows.push_back({item->Property()->Name(), text});
		}
		return rows;
	}

	std::vector<std::string> RowNames()
	{
		std::vector<std::string> names;
		for (const Row& row : Rows())
			names.push_back(row.name);
		return names;
	}

	// The index of the row of a field's item, or -1.
	int32 RowIndex(const char* name, int32 item = 0)
	{
		const std::vector<Row> rows = Rows();
		for (size_t index = 0; index < rows.size(); index++) {
			if (rows[index].name == name && item-- == 0)
				return static_cast<int32>(index);
		}
		return -1;
	}

	std::string ValueOf(const char* name)
	{
		const int32 index = RowIndex(name);
		return index >= 0 ? Rows()[index].value : "(no row " + std::string(name) + ")";
	}

	// A point in the row's name column, on the screen.
	BPoint OnRow(int32 index, float x = 10)
	{
		BAutolock lock(inspector);
		const BRect frame = List()->ItemFrame(index);
		return List()->ConvertToScreen(BPoint(frame.left + x, (frame.top + frame.bottom) / 2));
	}

	// The row's value cell, where its field opens, in the list's coordinates.
	BRect ValueCell(int32 index)
	{
		InspectorWindow* window = inspector;
		BAutolock lock(window);
		BRect cell = List()->ItemFrame(index);
		cell.left += window->GetNameWidth();
		return cell;
	}

	// A click on the row, after one that only activates the inspector when it
	// is not active.
	void SelectRow(int32 index)
	{
		if (!inspector.load()->IsActive())
			ClickAt(OnRow(index));
		ClickAt(OnRow(index, 50));
	}

	// A double click on the row, after a click that only activates the
	// inspector when it is not active. Double clicks alternate between two
	// points, so that two in a row never count as more clicks.
	void OpenRowAt(int32 index)
	{
		if (!inspector.load()->IsActive())
			ClickAt(OnRow(index));
		const BPoint where = OnRow(index, fDoubleClicks++ % 2 == 0 ? 10 : 30);
		input::DoubleClick(where.x, where.y);
		ASSERT_TRUE(input::WaitIdle());
	}

	void OpenRow(const char* name, int32 item = 0)
	{
		const int32 index = RowIndex(name, item);
		ASSERT_GE(index, 0) << "a row " << name;
		OpenRowAt(index);
	}

	CPropertyTextView* Field()
	{
		BAutolock lock(inspector);
		return dynamic_cast<CPropertyTextView*>(List()->FindView("Default_Editor"));
	}

	bool FieldShown()
	{
		CPropertyTextView* field = Field();
		BAutolock lock(inspector);
		return field != nullptr && !field->IsHidden();
	}

	BRect FieldFrame()
	{
		CPropertyTextView* field = Field();
		BAutolock lock(inspector);
		return field != nullptr ? field->Frame() : BRect();
	}

	std::string FieldText()
	{
		CPropertyTextView* field = Field();
		BAutolock lock(inspector);
		return field != nullptr ? field->Text() : "";
	}

	// Opens the row, types the text over the value, which the field shows
	// selected, and presses Enter. An empty text clears the value instead.
	void EditRow(const char* name, const char* text)
	{
		OpenRow(name);
		ASSERT_TRUE(FieldShown()) << "the field of " << name << " opened";
		if (text[0] == '\0')
			Key("Backspace");
		else
			input::Type(text);
		Key("Enter");
	}

	// The same up to Enter, which the inspector's thread answers with an alert
	// titled title that it waits in: the alert's text, after a click on its
	// button has dismissed it.
	std::string EditRowIntoAlert(const char* name, const char* text, const char* title)
	{
		OpenRow(name);
		if (text[0] == '\0')
			Key("Backspace");
		else
			input::Type(text);
		EXPECT_TRUE(input::WaitIdle());
		input::Key("Enter");
		// The inspector's thread waits in the alert and answers no round trip.
		// The alert is there before it is shown; a click reaches it once it is
		// the active window.
		BAlert* alert = NULL;
		if (!testsupport::Eventually([&] {
				alert = dynamic_cast<BAlert*>(input::FindWindow(title));
				return alert != NULL && alert->IsActive();
			}))
			return "(no alert)";
		std::string shown;
		BPoint button;
		{
			BAutolock lock(alert);
			shown = alert->TextView()->Text();
			button = CentreOnScreen(alert->ButtonAt(0));
		}
		input::Click(button.x, button.y);
		EXPECT_TRUE(testsupport::Eventually([&] { return input::FindWindow(title) == NULL; }));
		EXPECT_TRUE(input::WaitIdle());
		return shown;
	}

	// As the inspector shows a frame.
	static std::string FrameText(BRect frame)
	{
		char text[128];
		snprintf(text, sizeof(text), "(%.0f,%.0f)-(%.0f,%.0f)", frame.left, frame.top,
			frame.right, frame.bottom);
		return text;
	}

	std::string LabelOf(const char* viewName)
	{
		BAutolock lock(form);
		BControl* control = dynamic_cast<BControl*>(form->FindView(viewName));
		return control != nullptr ? control->Label() : "(no control " + std::string(viewName) + ")";
	}

	// The rows a target's shallow archive gives, one per item, in field order.
	static std::vector<std::string> ArchivedItems(const BMessage& archive)
	{
		std::vector<std::string> names;
		for (int32 field = 0; field < archive.CountNames(B_ANY_TYPE); field++) {
			const char* name = NULL;
			type_code type = 0;
			int32 count = 0;
			archive.GetInfo(B_ANY_TYPE, field, &name, &type, &count);
			for (int32 item = 0; item < count; item++)
				names.push_back(name);
		}
		return names;
	}

private:
	int fDoubleClicks = 0;
};

}

#endif
