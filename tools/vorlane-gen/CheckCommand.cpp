/*
 * Checks a form in steps: the file is read, the classes of its objects are found, and the design
 * window is built and shown. A failure in either of the first two ends the check with status 1,
 * before a window exists or anything is printed on standard output.
 */
#include "CheckCommand.h"

#include "Failure.h"
#include "FormInput.h"

#include "FormClasses.h"
#include "InfoTree.h"
#include "MoveWindow.h"

#include <Messenger.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

std::string
Counted(int count, const char* thing)
{
	// Only 1 is singular: 0 gives "0 views", 1 gives "1 view".
	return std::to_string(count) + " " + thing + (count == 1 ? "" : "s");
}


// Shows the form's design window as the designer does and waits until it has
// drawn.
void
ShowDesignWindow(const std::string& path, const BMessage& archive,
	std::unique_ptr<CInfoNode> info)
{
	MoveWindow* window = MakeDesignWindow(path, archive, std::move(info));
	window->Show();
	// Answered after the drawing that Show asked for.
	BMessage reply;
	BMessenger(window).SendMessage('chek', &reply);
	// Quit needs the window locked by its caller, and deletes it.
	window->Lock();
	window->Quit();
}

}


int
CheckFormFile(const std::string& path)
{
	BMessage archive;
	std::unique_ptr<CInfoNode> info;
	if (!ReadCompleteForm(path, &archive, &info))
		return 1;
	const FormClasses classes = FindFormClasses(archive);
	if (!classes.problem.empty())
		return Fail(path + ": " + classes.problem);
	ShowDesignWindow(path, archive, std::move(info));

	std::string addOns = "no add-on classes";
	if (!classes.addOnClasses.empty()) {
		addOns = "add-on classes";
		// The first name follows a space, later ones a comma: "add-on classes A, B".
		const char* separator = " ";
		for (const std::string& className : classes.addOnClasses) {
			addOns += separator + className;
			separator = ", ";
		}
	}
	printf("%s: %s, %s, %s\n", path.c_str(), Counted(classes.views, "view").c_str(),
		Counted(classes.namedMembers, "named member").c_str(), addOns.c_str());
	return 0;
}
