// How a window remembers a view (its focus, the view under the pointer, the
// view a press captured, the default button, ...): the handle reads as empty
// once the view has left its window or has been deleted, so nothing has to be
// cleared by hand when views go.
#ifndef VORLANE_INTERFACE_VIEW_HANDLE_H
#define VORLANE_INTERFACE_VIEW_HANDLE_H

#include <memory>

class BView;

namespace vorlane {

// Made, read and copied where the view's window is locked, as the view is used.
class ViewHandle {
public:
	ViewHandle() = default;
	// Empty for NULL.
	explicit ViewHandle(BView* view);

	BView* Get() const { return fView != nullptr ? *fView : nullptr; }

	// Empties every handle to the view made so far; the view does this when it
	// leaves its window and when it is deleted.
	static void EmptyAll(BView* view);

private:
	// What every handle to the view made since it joined its window reads.
	std::shared_ptr<BView*> fView;
};

}

#endif
