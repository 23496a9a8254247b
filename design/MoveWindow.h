// The form under design: a live window whose child views are the views the user
// placed. It is the document (the form's name and directory, and the archive a
// save writes) and the editing surface (the selection, its eight handles, and the
// input that selects, places, drags, nudges and deletes views).
#ifndef _VORLANE_MOVE_WINDOW_H
#define _VORLANE_MOVE_WINDOW_H

#include <Window.h>

#include <string>

class BView;
class Component;
class Handle;

class MoveWindow : public BWindow {
public:
	// An empty form titled "Form".
	MoveWindow(BRect frame);
	// A form rebuilt from a form archive, with all its views.
	MoveWindow(BMessage* archive);
	virtual ~MoveWindow();

	// The form archive: the window and, when deep, its views without the handles;
	// "_name" removed, the first "class" the form name (or "Untitled"), "_flags"
	// always there, "_wspace", "_prio" and "_port_cap" removed. Returns the
	// window's own archive status.
	virtual status_t Archive(BMessage* archive, bool deep = true) const;

	// Offers what the window does not handle to the design windows' plug-ins.
	virtual void MessageReceived(BMessage* message);
	// Design-time input: clicks select and place instead of reaching the form's
	// views, a press and move on the selection drags it, and keys nudge, resize,
	// climb and delete.
	virtual void DispatchMessage(BMessage* message, BHandler* handler);
	// Always closes, without asking to save.
	virtual bool QuitRequested();
	// Re-announces the selection when the window becomes active.
	virtual void WindowActivated(bool active);

	void Init();
	void AttachHandles();
	void DetatchHandles();

	// Selects a view of the form, the window itself, or nothing (NULL); the
	// window becomes movewindow in every case.
	void SetTarget(BArchivable* target);
	BArchivable* Target() const;
	// Index 0 to 7, unchecked.
	Handle* getHandle(int index) const;

	// The form name, at most 127 characters, and its directory, at most 1023,
	// without a trailing '/'. Both are empty until the form is named or loaded.
	char* getWindowName();
	char* getPath();
	// Blanks become '_' and the name ends before its first '.'; longer names are cut.
	void setWindowName(const char* name);
	// One trailing '/' is dropped; longer paths are cut.
	void setPath(const char* path);

	// Replaces the selected view by one built from an edited archive of it, as
	// the last child of the same parent, and selects it. When the archive makes
	// no view, nothing is added and the selection is none.
	void ReCreateTarget(BMessage* archive);
	// The same for any view of the window. The rebuilt view is selected when
	// the old one or a view inside it was; otherwise the selection stays.
	void ReCreateView(BView* view, BMessage* archive);
	// Deletes the selected view with its children, after telling the component
	// listeners about it, and selects its parent (or the window).
	void DeleteTarget();

	// The keyboard commands of DispatchMessage.
	void HandleKeyPressed(BMessage* message);

	// Announces a change that the design surface has made to the form: a view
	// placed, moved, resized, rebuilt or deleted, the window's title changed
	// through the inspector, the selected window moved or resized. Every such
	// change goes through here, with the window locked; the inspector is
	// refreshed. Selecting is no change.
	void FormChanged();

	enum {
		kNameLength = 127,
		kPathLength = 1023,
		kHandleCount = 8
	};

private:
	// The selection as a view of the form, or NULL for the window or nothing.
	BView* TargetView() const;
	bool IsHandle(const BHandler* handler) const;
	// Gives every handle the target view again, or nothing.
	void PlaceHandles();

	// The receiver after climbing past private views (named '_...'), or NULL
	// when a private view has no parent view. With report, each name passed is
	// written to standard output.
	BView* PublicView(BView* view, bool report) const;
	// Moves the selection by the pointer's travel from the press until the
	// buttons are released.
	void DragTarget(BView* view, BView* dragged);
	// Places the component into receiver (the window when NULL), centred on the
	// message's "where", which is in clicked's coordinates (the window's when
	// NULL). Returns the new view, or NULL when none was made.
	BView* PlaceComponent(Component* component, BMessage* message, BView* clicked,
		BView* receiver);
	// The class name followed by the lowest number n from 1 for which the window
	// has no view of that name; one walk over the views, however many are taken.
	std::string FreeName(const char* className) const;

	BArchivable* target;
	Handle* handles[kHandleCount];
	char windowName[kNameLength + 1];
	char path[kPathLength + 1];
	// Where a mouse button last went down in the window, on the screen: a drag
	// of the selection moves it by the pointer's travel from there.
	BPoint pressPoint;
};

#endif
