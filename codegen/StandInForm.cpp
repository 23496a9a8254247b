#include "StandInForm.h"

#include "InfoTree.h"
#include "MoveWindow.h"

#include <Message.h>
#include <View.h>

namespace {

// What a view archive without "_resize_mode" means.
constexpr uint32 kDefaultResizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP;


// The stand-in of the archived view and of the views below it, made outside any
// window so that the window takes each top-level view with its subtree at once.
BView*
StandInOf(const BMessage& archive)
{
	const char* name = NULL;
	archive.FindString("_name", &name);
	BView* view = new BView(archive.GetRect("_frame", BRect(0, 0, 0, 0)), name,
		static_cast<uint32>(archive.GetInt32("_resize_mode", kDefaultResizingMode)),
		static_cast<uint32>(archive.GetInt32("_flags", 0)));
	BMessage child;
	// Archives nest at most as deep as messages may.
	for (int32 index = 0; archive.FindMessage("_views", index, &child) == B_OK; index++)
		view->AddChild(StandInOf(child));
	return view;
}

}


MoveWindow*
MakeStandInForm(const BMessage& archive, const char* name, const char* directory,
	CInfoNode* info)
{
	BMessage fields(archive);
	fields.RemoveName("_views");
	MoveWindow* window = new MoveWindow(&fields);
	BMessage child;
	for (int32 index = 0; archive.FindMessage("_views", index, &child) == B_OK; index++)
		window->AddChild(StandInOf(child));
	// Last, as in a design window opened from a form.
	window->AttachHandles();
	window->setWindowName(name);
	window->setPath(directory);
	if (info != NULL)
		CInfoManager::SetInfo(window, info);
	return window;
}
