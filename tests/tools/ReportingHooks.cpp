// An add-on whose code generation hooks write, at every point, what they are
// given: the window and its information tree, each named view with its place in
// the window, and, for AfterSave, a line in the file that REPORTING_HOOKS_LOG
// names. The designer and vorlane-gen must hand them the same.
#include <CodeGenerationPlugin.h>
#include <Globals.h>
#include <InfoTree.h>
#include <MoveWindow.h>

#include <View.h>
#include <Window.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string
WindowText(BWindow* window)
{
	if (window == NULL)
		return "no window";
	const BRect frame = window->Frame();
	char text[512];
	snprintf(text, sizeof(text), "window \"%s\" (%g,%g)-(%g,%g) look %d feel %d flags %#x,"
		" %d views, design window %d, current %d, form \"%s\"", window->Title(), frame.left,
		frame.top, frame.right, frame.bottom, (int)window->Look(), (int)window->Feel(),
		(unsigned)window->Flags(), (int)window->CountChildren(),
		dynamic_cast<MoveWindow*>(window) != NULL, window == movewindow,
		dynamic_cast<MoveWindow*>(window) != NULL
			? static_cast<MoveWindow*>(window)->getWindowName() : "");
	std::string tree;
	if (CInfoNode* info = CInfoManager::FindInfo(window))
		info->SaveToString(&tree);
	return text + std::string(", tree ") + (tree.empty() ? "none\n" : "\n" + tree);
}


// The children that belong to the form: composite controls make inner views of
// their own (named '_...'), which no form holds.
int
FormChildren(BView* view)
{
	int count = 0;
	for (int32 index = 0; BView* child = view->ChildAt(index); index++)
		count += child->Name() == NULL || child->Name()[0] != '_';
	return count;
}


std::string
ViewText(BWindow* window, BArchivable* item)
{
	BView* view = dynamic_cast<BView*>(item);
	if (view == NULL)
		return "not a view";
	const BRect frame = view->Frame();
	char text[512];
	const char* parent = view->Parent() != NULL ? view->Parent()->Name() : "the window";
	snprintf(text, sizeof(text), "view %s in %s, window %s, (%g,%g)-(%g,%g), mode %#x,"
		" flags %#x, %d children, hidden %d", view->Name(),
		parent != NULL ? parent : "a view without a name",
		view->Window() == window ? "the saved one" : "another", frame.left, frame.top,
		frame.right, frame.bottom, (unsigned)view->ResizingMode(), (unsigned)view->Flags(),
		FormChildren(view), view->IsHidden());
	return text;
}


class ReportingHooks : public CodeGenerationPlugin {
public:
	void AfterHeaderIncludes(BWindow* window, FILE* file) override
	{
		Report(file, "AfterHeaderIncludes", WindowText(window));
	}
	void AfterIncludes(BWindow* window, FILE* file) override
	{
		Report(file, "AfterIncludes", WindowText(window));
	}
	void AfterClassItem(BWindow* window, BArchivable* view, FILE* file) override
	{
		Report(file, "AfterClassItem", ViewText(window, view));
	}
	void BeforeClassItems(BWindow* window, FILE* file) override
	{
		Report(file, "BeforeClassItems", WindowText(window));
	}
	void AfterClassItems(BWindow* window, FILE* file) override
	{
		Report(file, "AfterClassItems", WindowText(window));
	}
	void BeforeConstructorItems(BWindow* window, FILE* file) override
	{
		Report(file, "BeforeConstructorItems", WindowText(window));
	}
	void AfterConstructorItem(BWindow* window, BArchivable* view, FILE* file) override
	{
		Report(file, "AfterConstructorItem", ViewText(window, view));
	}
	void AfterSave(BWindow* window, char* formName) override
	{
		const char* log = getenv("REPORTING_HOOKS_LOG");
		if (log == NULL)
			return;
		if (FILE* file = fopen(log, "a")) {
			Report(file, "AfterSave", std::string(formName) + ", " + WindowText(window));
			fclose(file);
		}
	}
	void BeforeClass(BWindow* window, FILE* file) override
	{
		Report(file, "BeforeClass", WindowText(window));
	}
	void AfterConstructorItems(BWindow* window, FILE* file) override
	{
		Report(file, "AfterConstructorItems", WindowText(window));
	}

private:
	static void Report(FILE* file, const char* hook, const std::string& text)
	{
		fprintf(file, "/* %s: %s */\n", hook, text.c_str());
	}
};

[[maybe_unused]] CodeGenerationPlugin* const sHooks = new ReportingHooks;

}
