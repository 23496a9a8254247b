// An add-on whose code generation hooks write, at every point, what they are
// given: the window and its information tree, each named view with its frame,
// resizing mode and flags, and, for AfterSave, a line in the file that
// REPORTING_HOOKS_LOG names. The designer and vorlane-gen must hand them the same;
// vorlane-gen builds none of the form's views, so the views' places in a tree are
// not part of it.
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
		" design window %d, current %d, form \"%s\"", window->Title(), frame.left,
		frame.top, frame.right, frame.bottom, (int)window->Look(), (int)window->Feel(),
		(unsigned)window->Flags(), dynamic_cast<MoveWindow*>(window) != NULL,
		window == movewindow,
		dynamic_cast<MoveWindow*>(window) != NULL
			? static_cast<MoveWindow*>(window)->getWindowName() : "");
	std::string tree;
	if (CInfoNode* info = CInfoManager::FindInfo(window))
		info->SaveToString(&tree);
	return text + std::string(", tree ") + (tree.empty() ? "none\n" : "\n" + tree);
}


std::string
ViewText(BWindow* window, BArchivable* item)
{
	BView* view = dynamic_cast<BView*>(item);
	if (view == NULL)
		return "not a view";
	const BRect frame = view->Frame();
	char text[512];
	snprintf(text, sizeof(text), "view %s, window %s, (%g,%g)-(%g,%g), mode %#x, flags %#x",
		view->Name(), view->Window() == window ? "the saved one" : "another", frame.left,
		frame.top, frame.right, frame.bottom, (unsigned)view->ResizingMode(),
		(unsigned)view->Flags());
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
