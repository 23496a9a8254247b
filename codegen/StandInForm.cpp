#include "StandInForm.h"

#include "ClassGenerator.h"
#include "InfoTree.h"
#include "MoveWindow.h"

#include <Message.h>
#include <View.h>

#include <cstring>

namespace {

// The stand-in of the archived view and of the views below it, made outside any
// window so that the window takes each top-level view with its subtree at once.
BView*
StandInOf(const ArchivedView& archived)
{
	BView* view = new BView(archived.frame,
		archived.name.empty() ? NULL : archived.name.c_str(), archived.resizingMode,
		archived.flags);
	// Archives nest at most as deep as messages may.
	for (const ArchivedView& child : archived.children)
		view->AddChild(StandInOf(child));
	return view;
}


// The archive's own fields, its views left out.
BMessage
WindowFields(const BMessage& archive)
{
	BMessage fields(archive.what);
	const char* name;
	type_code type;
	int32 count;
	for (int32 index = 0; archive.GetInfo(B_ANY_TYPE, index, &name, &type, &count) == B_OK;
			index++) {
		bool fixedSize = false;
		if (strcmp(name, "_views") == 0 || archive.GetInfo(name, &type, &fixedSize) != B_OK)
			continue;
		for (int32 item = 0; item < count; item++) {
			const void* data;
			ssize_t size;
			if (archive.FindData(name, type, item, &data, &size) == B_OK)
				fields.AddData(name, type, data, size, fixedSize);
		}
	}
	return fields;
}

}


MoveWindow*
MakeStandInForm(const BMessage& archive, const std::vector<ArchivedView>& views,
	const char* name, const char* directory, CInfoNode* info)
{
	BMessage fields = WindowFields(archive);
	MoveWindow* window = new MoveWindow(&fields);
	for (const ArchivedView& view : views)
		window->AddChild(StandInOf(view));
	// Last, as in a design window opened from a form.
	window->AttachHandles();
	window->setWindowName(name);
	window->setPath(directory);
	if (info != NULL)
		CInfoManager::SetInfo(window, info);
	return window;
}
