// The editor registry: which editor the inspector finds for a row, with the
// library's editors and one an add-on registered later.
#include <PropertyEditor.h>
#include <ValueEditors.h>

#include <Button.h>
#include <Message.h>
#include <Window.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The one object the add-on's editor answers for, so that it leaves every other
// test alone.
BButton* const sAddOnsView = new BButton(BRect(0, 0, 50, 20), "picked", "Picked", NULL);


}

// As an add-on's editor for "_name", registered after the library's editors; at
// namespace scope, as add-ons define their editors.
class AddOnNameEditor : public CStringEditor {
public:
	bool CanHandle(BArchivable* target, const char* name, type_code type) override
	{
		return target == sAddOnsView && strcmp(name, "_name") == 0 && type == B_STRING_TYPE;
	}
};

namespace {

[[maybe_unused]] CPropertyEditor* const sAddOnEditor = RegisterPropertyEditor(new AddOnNameEditor);


std::string
Found(BArchivable* target, const char* name, type_code type)
{
	CPropertyEditor* editor = CPropertyEditor::Find(target, name, type);
	return editor != NULL ? editor->ClassName() : "(none)";
}

}


TEST(PropertyEditorRegistry, SpecificEditorsComeBeforeTheGenericOnesAndTheCatchAllLast)
{
	BWindow* window = new BWindow(BRect(10, 10, 100, 100), "Form", B_TITLED_WINDOW, 0);
	BButton view(BRect(0, 0, 50, 20), "BButton1", "Button", NULL);
	struct Case {
		BArchivable* target;
		const char* name;
		type_code type;
		const char* editor;
	};
	const Case cases[] = {
		{window, "_title", B_STRING_TYPE, "CWindowTitleEditor"},
		{&view, "_title", B_STRING_TYPE, "CStringEditor"},
		{NULL, "_title", B_STRING_TYPE, "CStringEditor"},
		{&view, "_name", B_STRING_TYPE, "NamePropertyEditor"},
		{window, "_name", B_STRING_TYPE, "NamePropertyEditor"},
		{&view, "_name", B_INT32_TYPE, "CIntEditor"},
		{&view, "_label", B_STRING_TYPE, "CStringEditor"},
		{window, "_flags", B_INT32_TYPE, "CWindowFlagsEditor"},
		{&view, "_flags", B_INT32_TYPE, "CViewFlagsEditor"},
		{NULL, "_flags", B_INT32_TYPE, "CIntEditor"},
		{&view, "_resize_mode", B_INT32_TYPE, "CViewResizeEditor"},
		{window, "_resize_mode", B_INT32_TYPE, "CIntEditor"},
		// The type is not looked at.
		{&view, "_resize_mode", B_STRING_TYPE, "CViewResizeEditor"},
		{&view, "_fname", B_STRING_TYPE, "CViewFontEditor"},
		{window, "_fname", B_STRING_TYPE, "CStringEditor"},
		{&view, "_fflt", B_FLOAT_TYPE, "CFloatEditor"},
		{&view, "_frame", B_RECT_TYPE, "CRectEditor"},
		{&view, "_tiny", B_INT8_TYPE, "CIntEditor"},
		{&view, "_pulse", B_INT64_TYPE, "CIntEditor"},
		{&view, "_disable", B_BOOL_TYPE, "CPropertyEditor"},
		{&view, "_origin", B_POINT_TYPE, "CPropertyEditor"},
		{&view, "_msg", B_MESSAGE_TYPE, "CPropertyEditor"},
		// The add-on's editor is asked first.
		{sAddOnsView, "_name", B_STRING_TYPE, "AddOnNameEditor"},
		{sAddOnsView, "_label", B_STRING_TYPE, "CStringEditor"},
	};
	for (const Case& test : cases)
		EXPECT_EQ(Found(test.target, test.name, test.type), test.editor) << test.name;
	window->Quit();
}

