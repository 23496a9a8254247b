/*
 * Lets the handles to a view share one pointer cell, made with the first handle, so that clearing
 * the cell empties them together.
 */
#include "interface/ViewHandle.h"

#include "interface/ViewData.h"

namespace vorlane {

ViewHandle::ViewHandle(BView* view)
{
	if (view == nullptr)
		return;
	std::shared_ptr<BView*>& shared = ViewAccess::Of(view).handles;
	if (shared == nullptr)
		shared = std::make_shared<BView*>(view);
	fView = shared;
}

void ViewHandle::EmptyAll(BView* view)
{
	std::shared_ptr<BView*>& shared = ViewAccess::Of(view).handles;
	if (shared == nullptr)
		return;
	*shared = nullptr;
	shared.reset();
}

}
