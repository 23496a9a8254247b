// make-peer-forms COUNT FOLDER: one form of COUNT widgets in two formats, for
// timing vorlane-gen against uic on the same work. FOLDER receives
// Widgets<COUNT>.frm, as the designer saves it, and Widgets<COUNT>.ui, Qt's form
// of the same window: the same widgets with the same names, frames and texts.
//
// Rows as real forms hold them: a box holding a check box and a text field, and a
// button beside each box.
#include <FormSave.h>
#include <MoveWindow.h>

#include <Box.h>
#include <Button.h>
#include <CheckBox.h>
#include <Message.h>
#include <TextControl.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

constexpr float kRowHeight = 40;
constexpr int kRowsPerColumn = 500;

struct Widget {
	const char* qtClass;
	std::string name;
	BRect frame;
	const char* text;
	// Widgets inside this one.
	int children;
};


// The widgets of the form, parents before their children.
std::vector<Widget>
FormWidgets(long count)
{
	std::vector<Widget> widgets;
	for (long made = 0, row = 0; made < count; row++) {
		const float top = (row % kRowsPerColumn) * kRowHeight;
		const std::string number = std::to_string(row);
		const long inBox = std::min(2L, count - made - 1);
		widgets.push_back({"QGroupBox", "box" + number, BRect(10, top, 300, top + 36), "Row",
			static_cast<int>(inBox)});
		made++;
		if (made < count) {
			widgets.push_back({"QCheckBox", "check" + number, BRect(4, 4, 90, 20), "Check", 0});
			made++;
		}
		if (made < count) {
			widgets.push_back({"QLineEdit", "field" + number, BRect(100, 4, 280, 24), "Name",
				0});
			made++;
		}
		if (made < count) {
			widgets.push_back({"QPushButton", "button" + number,
				BRect(310, top, 380, top + 24), "OK", 0});
			made++;
		}
	}
	return widgets;
}


BView*
MakeView(const Widget& widget)
{
	const std::string qtClass = widget.qtClass;
	if (qtClass == "QGroupBox") {
		BBox* box = new BBox(widget.frame, widget.name.c_str());
		box->SetLabel(widget.text);
		return box;
	}
	if (qtClass == "QCheckBox")
		return new BCheckBox(widget.frame, widget.name.c_str(), widget.text, NULL);
	if (qtClass == "QLineEdit")
		return new BTextControl(widget.frame, widget.name.c_str(), widget.text, "", NULL);
	return new BButton(widget.frame, widget.name.c_str(), widget.text, NULL);
}


bool
WriteForm(const std::vector<Widget>& widgets, const std::string& name,
	const std::string& folder)
{
	// The window's own fields as the designer archives them; the views are
	// archived one top-level view at a time, never in a window.
	MoveWindow* window = new MoveWindow(BRect(100, 100, 900, 700));
	window->setWindowName(name.c_str());
	FormContent form;
	form.name = name;
	form.directory = folder;
	const status_t archived = ArchiveForm(window, NULL, &form);
	window->Quit();
	if (archived != B_OK)
		return false;
	for (size_t index = 0; index < widgets.size(); index++) {
		BView* view = MakeView(widgets[index]);
		for (int child = 0; child < widgets[index].children; child++)
			view->AddChild(MakeView(widgets[++index]));
		BMessage archive;
		const status_t status = view->Archive(&archive, true);
		delete view;
		if (status != B_OK || form.archive.AddMessage("_views", &archive) != B_OK)
			return false;
	}
	std::string path;
	std::string reason;
	if (SaveFormFiles(NULL, form, kSaveFormFile, &path, &reason) != B_OK) {
		fprintf(stderr, "make-peer-forms: %s: %s\n", path.c_str(), reason.c_str());
		return false;
	}
	return true;
}


void
WriteRect(std::ofstream& file, const std::string& indent, BRect frame)
{
	file << indent << "<property name=\"geometry\">\n"
		<< indent << " <rect>\n"
		<< indent << "  <x>" << frame.left << "</x>\n"
		<< indent << "  <y>" << frame.top << "</y>\n"
		<< indent << "  <width>" << frame.Width() << "</width>\n"
		<< indent << "  <height>" << frame.Height() << "</height>\n"
		<< indent << " </rect>\n"
		<< indent << "</property>\n";
}


void
WriteWidget(std::ofstream& file, const std::string& indent, const Widget& widget)
{
	file << indent << "<widget class=\"" << widget.qtClass << "\" name=\"" << widget.name
		<< "\">\n";
	WriteRect(file, indent + " ", widget.frame);
	const char* property = std::string(widget.qtClass) == "QGroupBox" ? "title" : "text";
	file << indent << " <property name=\"" << property << "\">\n"
		<< indent << "  <string>" << widget.text << "</string>\n"
		<< indent << " </property>\n";
}


bool
WriteUi(const std::vector<Widget>& widgets, const std::string& name, const std::string& folder)
{
	std::ofstream file(folder + "/" + name + ".ui");
	file << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
		<< "<ui version=\"4.0\">\n"
		<< " <class>" << name << "</class>\n"
		<< " <widget class=\"QWidget\" name=\"" << name << "\">\n";
	WriteRect(file, "  ", BRect(0, 0, 800, 600));
	file << "  <property name=\"windowTitle\">\n"
		<< "   <string>Form</string>\n"
		<< "  </property>\n";
	for (size_t index = 0; index < widgets.size(); index++) {
		WriteWidget(file, "  ", widgets[index]);
		for (int child = 0; child < widgets[index].children; child++) {
			WriteWidget(file, "   ", widgets[++index]);
			file << "   </widget>\n";
		}
		file << "  </widget>\n";
	}
	file << " </widget>\n"
		<< " <resources/>\n"
		<< " <connections/>\n"
		<< "</ui>\n";
	file.close();
	return !file.fail();
}

}


// Never a window on the desktop, whatever the environment says: the library
// reads this as it loads.
extern "C" const char* const vorlane_display = "headless";

int
main(int argc, char** argv)
{
	const long count = argc == 3 ? strtol(argv[1], NULL, 10) : 0;
	if (count <= 0) {
		fprintf(stderr, "usage: make-peer-forms COUNT FOLDER\n");
		return 2;
	}
	const std::string name = "Widgets" + std::to_string(count);
	const std::vector<Widget> widgets = FormWidgets(count);
	if (!WriteForm(widgets, name, argv[2]) || !WriteUi(widgets, name, argv[2])) {
		fprintf(stderr, "make-peer-forms: cannot write the forms into %s\n", argv[2]);
		return 1;
	}
	return 0;
}
