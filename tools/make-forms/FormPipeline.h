// The pipeline that makes the system's own dialog forms with the system itself:
// each dialog is described through the platform API, laid into a design window,
// and saved by the designer's own save, so its form file and base class are
// exactly what a developer who drew it in the designer would get.
//
// Add-ons are never loaded here: their code generation hooks would write their
// own lines into the sources. A view whose class lives in an add-on is described
// by a ForeignView instead.
#ifndef VORLANE_TOOLS_FORM_PIPELINE_H
#define VORLANE_TOOLS_FORM_PIPELINE_H

#include <Message.h>
#include <Rect.h>
#include <View.h>
#include <Window.h>

#include <string>

// One dialog form: where its sources go, its window, and its views.
struct FormDescription {
	// The form name, from which the file, array, message and class names come.
	const char* name;
	// The folder of its sources under the source tree: "forms" for the
	// library's dialogs, "addons/<name>/forms" for an add-on's.
	const char* folder;
	const char* title;
	BRect frame;
	window_look look;
	window_feel feel;
	uint32 flags;
	// Adds the views to the window, in member order; an error, with *reason in
	// words, when what they are made from cannot be had.
	status_t (*addViews)(BWindow* window, std::string* reason);
};

// Writes <name>.frm, <name>Base.h and <name>Base.cpp of the form into
// <root>/<folder>, made when missing, through the designer's save; no skeleton
// subclass. The application must be running; the calling thread builds the
// design window and holds its lock throughout. On an error *path names the file
// and *reason says why.
status_t WriteForm(const FormDescription& form, const std::string& root, std::string* path,
	std::string* reason);

// A view of a class the pipeline does not load. Declare a subclass with the
// class's own name, outside any namespace: the class generator and the catalogue
// go by the C++ class name.
//
//   class PicturePane : public ForeignView {
//   public:
//   	using ForeignView::ForeignView;
//   };
//
// Its archive is the platform's view archive under that class name, followed
// by the class's own fields as given.
class ForeignView : public BView {
public:
	ForeignView(BRect frame, const char* name, uint32 resizingMode, uint32 flags,
		const BMessage& ownFields);

	virtual status_t Archive(BMessage* archive, bool deep = true) const;

private:
	BMessage fOwnFields;
};

#endif
