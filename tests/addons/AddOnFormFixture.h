// A design window that is never shown, worked on from the test's thread as an
// add-on meets it: the inspector's archive copy of a view as the enumerators
// leave it, the add-on's property editor, the name editor's renames, the
// design surface's placements and deletions, and saves.
#ifndef VORLANE_TESTS_ADDONS_ADD_ON_FORM_FIXTURE_H
#define VORLANE_TESTS_ADDONS_ADD_ON_FORM_FIXTURE_H

#include "codegen/CodegenTestSupport.h"
#include "design/DesignWindowFixture.h"

#include <CProperty.h>
#include <ComponentListener.h>
#include <FormCommands.h>
#include <NamePropertyEditor.h>
#include <PropertyEditor.h>
#include <PropertyEnumerator.h>

#include <Message.h>

#include <string>

class AddOnFormTest : public DesignWindowTest {
protected:
	void SetUp() override
	{
		DesignWindowTest::SetUp();
		codegentest::MakeTestCatalogue();
		window->setWindowName("Form");
		window->setPath(directory.Path().c_str());
	}

	// The rows the inspector lists for the target.
	static BMessage Inspected(BArchivable* target)
	{
		BMessage archive;
		target->Archive(&archive, false);
		PropertyEnumerator::Scan(target, &archive);
		return archive;
	}

	// The string the inspector shows in the target's row of that field, or
	// "(no row)".
	static std::string Row(BArchivable* target, const char* field)
	{
		const BMessage archive = Inspected(target);
		const char* value = NULL;
		return archive.FindString(field, &value) == B_OK ? value : "(no row)";
	}

	// Commits text in the target's row of that string field, as the in-place
	// field does, up to the rebuild, which leaves the view as it was.
	void Edit(BView* target, const char* field, const char* text)
	{
		CPropertyEditor* editor = CPropertyEditor::Find(target, field, B_STRING_TYPE);
		ASSERT_NE(editor, nullptr);
		CProperty property(window, target, field, 0, B_STRING_TYPE);
		BMessage archive;
		target->Archive(&archive, true);
		editor->SetAsString(&archive, &property, text);
	}

	// As the name editor renames: the listeners hear of it, then the view is
	// rebuilt with its new name. The rebuilt view.
	BView* Rename(BView* view, const char* name)
	{
		BMessage archive;
		view->Archive(&archive, true);
		CProperty property(window, view, "_name", 0, B_STRING_TYPE);
		NamePropertyEditor().SetAsString(&archive, &property, name);
		window->ReCreateView(view, &archive);
		return window->FindView(name);
	}

	// As a placement from the palette ends.
	void Place(BView* view, BView* parent = NULL)
	{
		if (parent != NULL)
			parent->AddChild(view);
		else
			window->AddChild(view);
		ComponentListener::InformAdded(view);
	}

	// As the Delete key deletes the selection.
	void Delete(BView* view)
	{
		window->SetTarget(view);
		window->DeleteTarget();
	}

	// File > Save; the written file of that suffix ("Base.cpp").
	void Save()
	{
		std::string path;
		std::string reason;
		ASSERT_EQ(SaveForm(window, &path, &reason), B_OK) << reason;
	}

	std::string Saved(const char* suffix) const
	{
		return codegentest::ReadWhole(directory.File(std::string("Form") + suffix));
	}

	// The FORM INFO block of the saved form file, without its comment marks.
	std::string InfoBlock() const
	{
		const std::string form = Saved(".frm");
		const std::string start = "/* FORM INFO\n";
		const size_t begin = form.find(start);
		if (begin == std::string::npos)
			return "(no block)";
		const size_t text = begin + start.size();
		return form.substr(text, form.rfind("*/\n") - text);
	}

	codegentest::TempDirectory directory;
};

#endif
