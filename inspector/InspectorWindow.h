// The inspector: the one window that lists the properties of the selection of a
// design window (a view of the form, or the window itself), one row per item of
// every field of the target's shallow archive as the property enumerators leave
// it, and lets the user edit them in place. Each row is drawn and edited by the
// editor the registry finds for it.
#ifndef _VORLANE_INSPECTOR_WINDOW_H
#define _VORLANE_INSPECTOR_WINDOW_H

#include <Window.h>

#include <memory>
#include <vector>

class BArchivable;
class BListView;
class BScrollBar;
class CPropertyEditView;
class PropertyItem;

// The list's selection and invocation messages.
enum {
	kPropertySelected = 'SLCT',
	kPropertyInvoked = 'INVK'
};

class InspectorWindow : public BWindow {
public:
	// Builds and shows the window, and makes it the global inspector.
	InspectorWindow(BRect frame);
	// Clears the global inspector and applies a pending edit.
	virtual ~InspectorWindow();

	// The list's messages; anything else is offered to the inspector's plug-ins.
	virtual void MessageReceived(BMessage* message);
	// While an editor is current, Enter ends its edit and Escape cancels it.
	virtual void DispatchMessage(BMessage* message, BHandler* handler);

	// SetTarget and RefreshProperties may be called from any thread. A caller
	// that holds the inspector's lock (its own thread does) gets the work done
	// at once; any other has it posted to the inspector's thread, and requests
	// that pile up before it gets to them are done once. SetTarget is called
	// with the target's window locked: a view of a design window, the window
	// itself, or NULL for none. The same target again changes nothing.
	void SetTarget(BArchivable* target);
	// The current target; read it in the inspector's thread or under its lock.
	BArchivable* Target() const;
	// Rebuilds every row from the target. A pending in-place edit is applied
	// first, since its property goes with the rows.
	void RefreshProperties();

	// The width of the name column, 100 at first; setting it does not redraw.
	void SetNameWidth(int width);
	int GetNameWidth() const;

	// Ends the current editor's edit (Done), even when it is editor itself,
	// then makes editor the current one. Editors are not owned.
	void SetCurrentEditor(CPropertyEditView* editor);
	CPropertyEditView* GetCurrentEditor() const;

	void DoPropertySelected();
	void DoPropertyInvoked();

private:
	// False when the calling thread holds the inspector's lock and is to do the
	// work itself. Otherwise the request, a new target when retarget and else a
	// refresh, is left for the inspector's thread, or dropped when this
	// inspector is gone.
	bool Defer(bool retarget, BArchivable* newTarget, BWindow* window);
	// The requests of other threads, in the inspector's thread.
	void TakeRequests();
	// True when the target changed and the rows were rebuilt.
	bool ApplyTarget(BArchivable* newTarget, BWindow* window);
	void Rebuild();
	void RemoveRows();
	void EndPendingEdit();

	BArchivable* target;
	// The window whose lock guards the target.
	BWindow* targetWindow;
	std::unique_ptr<BMessage> archive;
	int nameWidth;
	CPropertyEditView* currentEditor;
	BListView* list;
	BScrollBar* scrollBar;
	// The rows, which the list shows but does not own.
	std::vector<std::unique_ptr<PropertyItem>> rows;
};

#endif
