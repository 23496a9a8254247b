// vorlane-gen writes, byte for byte, what the designer's Save writes for the same
// form file: the form file, the base class and the skeleton, for every fixture
// form, with no hooks and with an add-on whose hooks report what they are given.
// vorlane-gen runs from an installed layout whose add-on folder holds the dial
// add-on and the hooks or not; the designer's side runs here, with the add-ons
// loaded as the host loads them.
#include <Catalogue.h>
#include <FormCommands.h>
#include <FormSave.h>
#include <Globals.h>
#include <InfoTree.h>
#include <MoveWindow.h>

#include "codegen/CodegenTestSupport.h"

#include <Box.h>
#include <Button.h>
#include <CheckBox.h>
#include <Entry.h>
#include <StringView.h>
#include <TextControl.h>
#include <image.h>

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using codegentest::ReadWhole;
using codegentest::TempDirectory;

namespace {

const std::vector<std::string> kSuffixes = {".frm", "Base.h", "Base.cpp", ".h", ".cpp"};


// Saves a design window holding what fill adds as the form name in folder, as
// the designer does.
template<typename Fill>
void
WriteForm(const std::string& folder, const char* name, Fill fill, CInfoNode* info = NULL)
{
	MoveWindow* window = new MoveWindow(BRect(80, 60, 480, 360));
	window->SetTitle(name);
	fill(window);
	window->setWindowName(name);
	window->setPath(folder.c_str());
	if (info != NULL)
		CInfoManager::SetInfo(window, info);
	std::string path;
	std::string reason;
	EXPECT_EQ(SaveForm(window, &path, &reason, kNoSkeleton), B_OK) << reason;
	window->Quit();
}


// The designer's File > Open of form, then Save into folder.
void
SaveFromDesigner(const std::string& form, const std::string& folder, const std::string& log)
{
	setenv("REPORTING_HOOKS_LOG", log.c_str(), 1);
	entry_ref ref;
	ASSERT_EQ(get_ref_for_path(form.c_str(), &ref), B_OK);
	MoveWindow* window = NULL;
	ASSERT_EQ(OpenFormWindow(&ref, &window), B_OK);
	window->setPath(folder.c_str());
	// Save works on the current design window.
	movewindow = window;
	std::string path;
	std::string reason;
	EXPECT_EQ(SaveForm(window, &path, &reason), B_OK) << reason;
	movewindow = NULL;
	window->Quit();
}


// The fixtures: the system's own dialogs, the forms the tools' tests read (one
// of them needs the dial add-on, loaded already), a form with hints, and one of
// nested boxes, a view without a name and views of every resizing kind.
std::vector<std::string>
FixtureForms(const std::string& folder)
{
	std::vector<std::string> forms;
	for (const char* dialog : {"WindowFlags", "ViewFlags", "ViewResize"}) {
		fs::copy_file(fs::path(VORLANE_SOURCE_DIR) / "forms" / (std::string(dialog) + ".frm"),
			fs::path(folder) / (std::string(dialog) + ".frm"));
		forms.push_back(dialog);
	}
	// Saved by an earlier designer, they are taken as today's designer saves them.
	for (const char* fixture : {"Login", "Empty", "Volume"}) {
		SaveFromDesigner(codegentest::FixtureFormPath(std::string(fixture) + ".frm"), folder,
			folder + "/" + fixture + ".log");
		forms.push_back(fixture);
	}

	CInfoNode* tree = new CInfoNode(NULL, "FORM");
	CInfoNode* hints = new CInfoNode(tree, "HINTS");
	(new CInfoNode(hints, "bOK"))->SetValue("TEXT", "Signs in");
	(new CInfoNode(hints, "cbRemember"))->SetValue("TEXT", "Keeps the name");
	WriteForm(folder, "login", [](BWindow* window) {
		window->AddChild(new BButton(BRect(10, 10, 80, 34), "bOK", "OK", NULL));
		window->AddChild(new BCheckBox(BRect(10, 40, 120, 60), "cbRemember", "Remember",
			NULL));
	}, tree);
	forms.push_back("login");

	WriteForm(folder, "nested", [](BWindow* window) {
		BBox* outer = new BBox(BRect(5, 5, 300, 200), "outer", B_FOLLOW_ALL_SIDES);
		outer->AddChild(new BTextControl(BRect(10, 20, 200, 40), "name", "Name", "", NULL));
		BBox* inner = new BBox(BRect(10, 50, 280, 180), "inner", B_FOLLOW_LEFT_RIGHT);
		inner->AddChild(new BStringView(BRect(5, 15, 100, 30), "label", "Label",
			B_FOLLOW_BOTTOM | B_FOLLOW_H_CENTER));
		outer->AddChild(inner);
		window->AddChild(outer);
		BView* plain = new BView(BRect(310, 5, 390, 90), NULL, B_FOLLOW_NONE,
			B_WILL_DRAW | B_PULSE_NEEDED);
		plain->AddChild(new BButton(BRect(2, 2, 70, 26), "deep", "Deep", NULL));
		window->AddChild(plain);
	});
	forms.push_back("nested");
	return forms;
}


// vorlane-gen installed under a prefix of its own, with the catalogue and the
// add-on folder the designer has there.
class InstalledGenerator {
public:
	explicit InstalledGenerator(const char* addOn)
	{
		const fs::path prefix = fPrefix.Path();
		fs::create_directories(prefix / "bin");
		fs::create_directories(prefix / VORLANE_INSTALL_ADDON_DIR);
		fs::create_directories(prefix / VORLANE_INSTALL_DATA_DIR);
		fs::copy_file(VORLANE_GEN, prefix / "bin/vorlane-gen");
		fs::copy(fs::path(VORLANE_SOURCE_DIR) / "components",
			prefix / VORLANE_INSTALL_DATA_DIR / "components", fs::copy_options::recursive);
		fs::copy_file(VORLANE_DIAL_ADDON, prefix / VORLANE_INSTALL_ADDON_DIR / "dial.so");
		if (addOn != NULL)
			fs::copy_file(addOn, prefix / VORLANE_INSTALL_ADDON_DIR / "reporting-hooks.so");
	}

	// Writes the form's files into folder; the exit status, errors on out.
	int Generate(const std::string& form, const std::string& folder, const std::string& log)
	{
		const std::string command = "REPORTING_HOOKS_LOG='" + log + "' '" + fPrefix.Path()
			+ "/bin/vorlane-gen' --write-form --out '" + folder + "' '" + form + "' 2>'"
			+ folder + ".err'";
		const int status = std::system(command.c_str());
		EXPECT_EQ(ReadWhole(folder + ".err"), "");
		return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
	}

private:
	TempDirectory fPrefix;
};


void
ExpectSameSaves(InstalledGenerator& generator, const std::vector<std::string>& forms,
	const std::string& fixtures, bool hooks)
{
	TempDirectory output;
	for (const std::string& form : forms) {
		SCOPED_TRACE(form);
		const std::string designer = output.File("designer-" + form);
		const std::string generated = output.File("generated-" + form);
		fs::create_directories(designer);
		const std::string path = fixtures + "/" + form + ".frm";
		SaveFromDesigner(path, designer, designer + ".log");
		ASSERT_EQ(generator.Generate(path, generated, generated + ".log"), 0);
		for (const std::string& suffix : kSuffixes) {
			const std::string leaf = form + suffix;
			EXPECT_EQ(ReadWhole(generated + "/" + leaf), ReadWhole(designer + "/" + leaf))
				<< leaf;
		}
		EXPECT_EQ(ReadWhole(generated + ".log"), ReadWhole(designer + ".log"));
		const std::string source = ReadWhole(designer + "/" + form + "Base.cpp");
		EXPECT_EQ(source.find("/* AfterConstructorItem: view ") != std::string::npos,
			hooks && form != "Empty");
		EXPECT_EQ(ReadWhole(designer + ".log").find("/* AfterSave: " + form + ", ")
			!= std::string::npos, hooks);
	}
}

}


TEST(VorlaneGenAgainstDesigner, WritesWhatTheDesignerSavesForEveryForm)
{
	snprintf(app_home, sizeof(app_home), "%s", VORLANE_SOURCE_DIR);
	LoadCatalogue();
	// The Volume form's view is of the dial add-on's class, loaded on both sides.
	ASSERT_GT(load_add_on(VORLANE_DIAL_ADDON), 0) << VORLANE_DIAL_ADDON;
	TempDirectory fixtures;
	const std::vector<std::string> forms = FixtureForms(fixtures.Path());

	InstalledGenerator plain(NULL);
	ExpectSameSaves(plain, forms, fixtures.Path(), false);

	const image_id hooks = load_add_on(REPORTING_HOOKS);
	ASSERT_GT(hooks, 0) << REPORTING_HOOKS;
	InstalledGenerator reporting(REPORTING_HOOKS);
	ExpectSameSaves(reporting, forms, fixtures.Path(), true);
}
