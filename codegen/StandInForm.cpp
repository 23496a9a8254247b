/*
 * Builds a design window from a form archive by copying the archive's top-level fields, all but
 * the views, into a fresh message, constructing the window from that, then giving it its name, its
 * folder and, when there is one, its information tree.
 */
#include "StandInForm.h"

#include "InfoTree.h"
#include "MoveWindow.h"

#include <Message.h>

#include <cstring>

namespace {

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
		// AddData needs to know whether the items are of fixed size, which this second form of
		// GetInfo reports.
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
MakeStandInForm(const BMessage& archive, const char* name, const char* directory,
	CInfoNode* info)
{
	BMessage fields = WindowFields(archive);
	MoveWindow* window = new MoveWindow(&fields);
	window->setWindowName(name);
	window->setPath(directory);
	if (info != NULL)
		CInfoManager::SetInfo(window, info);
	return window;
}
