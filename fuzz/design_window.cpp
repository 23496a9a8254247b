// A form archive from outside bytes built into a design window, as opening a form
// does: the window and its views made from the archive (picture views too, from
// the PicturePane add-on the designer loads), shown and drawn, the first view
// selected, and the form archived again as a save would.
#include <Handle.h>
#include <MoveWindow.h>

#include <Message.h>
#include <View.h>
#include <image.h>

#include "FuzzInput.h"
#include "VirtualInput.h"

extern "C" int
LLVMFuzzerInitialize(int*, char***)
{
	return load_add_on(PICTURE_PANE_ADD_ON) >= 0 ? 0 : 1;
}

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	std::vector<char> bytes;
	BMessage archive;
	if (!fuzzinput::UnflattenWithValidChecksum(data, size, &archive, &bytes))
		return 0;
	MoveWindow* window = new MoveWindow(&archive);
	window->Show();
	if (!vorlane::testing::WaitIdle() || !window->Lock())
		__builtin_trap();
	BArchivable* target = window;
	for (int32 i = 0; target == window && window->ChildAt(i) != NULL; i++) {
		BView* child = window->ChildAt(i);
		bool isHandle = false;
		for (int32 handle = 0; handle < MoveWindow::kHandleCount; handle++)
			isHandle = isHandle || child == window->getHandle(handle);
		if (!isHandle)
			target = child;
	}
	window->SetTarget(target);
	BMessage again;
	window->Archive(&again, true);
	std::vector<char> flat(again.FlattenedSize());
	if (again.Flatten(flat.data(), ssize_t(flat.size())) != B_OK)
		__builtin_trap();
	window->Quit();
	return 0;
}
