// The form under design: a live window whose child views are the views the user
// placed. It is the document (the form's name and directory, and the archive a
// save writes) and the editing surface (the selection, its eight handles, and the
// input that selects, places, drags, nudges and deletes views).
#ifndef _VORLANE_MOVE_WINDOW_H
#define _VORLANE_MOVE_WINDOW_H

#include "FormHistory.h"

#include <Window.h>

#include <atomic>
#include <set>
#include <string>
#include <vector>

class BView;
class Component;
class Handle;

// What others tell a design window.
enum {
	// A save wrote the form's files; "step" (int64) names the state it saved
	// (CurrentStep under the window's lock when the save archived it).
	kFormSavedNotice = 'fsvd',
	// A save of the form was asked for and did not happen: it failed, or its
	// save panel was cancelled.
	kFormNotSavedNotice = 'fsno',
	// The application is to quit: a window with unsaved changes asks what to do
	// with them, and then asks the toolbar to go on quitting.
	kCloseForQuitRequest = 'fcqt'
};

class MoveWindow : public BWindow {
public:
	// An empty form titled "Form".
	MoveWindow(BRect frame);
	// A form rebuilt from a form archive, with all its views, and its information
	// tree as read with it (adopted; a fresh one when NULL).
	MoveWindow(BMessage* archive, CInfoNode* info = NULL);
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
	// Closes at once when the form has no unsaved changes. Otherwise asks "Save
	// changes to <file>?": "Don't Save" closes, "Cancel" keeps the window, "Save"
	// has the toolbar save it and closes once that has succeeded. Returns false
	// while it asks.
	virtual bool QuitRequested();
	// Re-announces the selection when the window becomes active.
	virtual void WindowActivated(bool active);
	// Makes the inspector first when there is none.
	virtual void Show();

	// Starts the form's history with its tree (adopted; a fresh one when NULL),
	// so that as made the form is its saved state.
	void Init(CInfoNode* info = NULL);
	void AttachHandles();
	void DetatchHandles();

	// Selects a view of the form, the window itself, or nothing (NULL); the
	// window becomes movewindow in every case. A selection of several views
	// becomes this one.
	void SetTarget(BArchivable* target);
	// The first-selected: what the inspector shows and the handles surround.
	BArchivable* Target() const;

	// Several views at once. They are siblings: the target, the first-selected,
	// and the others in the order they were added. Each of the others shows
	// outlined handles. Drags, nudges and Delete act on them all.
	//
	// Adds the view to the selection, or takes it out when it is in it; a view
	// of another parent than the selection's is selected alone. When the
	// first-selected goes, the next one takes its place; the last one leaves the
	// window selected.
	void ToggleSelected(BView* view);
	// Selects the views, siblings, the first of them first; none selects the window.
	void SelectViews(const std::vector<BView*>& views);
	// The selected views, the first-selected first; none when the window or
	// nothing is selected.
	std::vector<BView*> SelectedViews() const;
	// Index 0 to 7, unchecked.
	Handle* getHandle(int index) const;

	// The form name, at most 127 characters, and its directory, at most 1023,
	// without a trailing '/'. Both are empty until the form is named or loaded.
	char* getWindowName();
	char* getPath();
	// Takes FormNameOf(name).
	void setWindowName(const char* name);
	// One trailing '/' is dropped; longer paths are cut.
	void setPath(const char* path);

	// The form's window flags. B_QUIT_ON_WINDOW_CLOSE stays out of the design
	// window's own flags, so that closing the form never quits the designer; the
	// form archive, and with it the saved form and its classes, carry it.
	uint32 FormFlags() const;
	void SetFormFlags(uint32 flags);

	// Replaces the selected view by one built from an edited archive of it, as
	// the last child of the same parent, and selects it, first of the others
	// of a selection of several. When the archive makes no view, nothing is
	// added and the selection is none.
	void ReCreateTarget(BMessage* archive);
	// The same for any view of the window. The rebuilt view is selected when
	// the old one or a view inside it was; otherwise the selection stays.
	void ReCreateView(BView* view, BMessage* archive);
	// Deletes the selected views with their children, after telling the
	// component listeners about each, and selects their parent (or the window).
	void DeleteTarget();

	// A command of the Arrange menu on the selected views, one step of the
	// history: aligning their edges or centres, or giving them the size of the
	// first-selected; spreading them with equal gaps between the outermost two
	// (three views at least); or moving them to the end or the start of their
	// parent's children, which is the order of the archive and of the generated
	// members, in the order they have.
	void Arrange(uint32 command);

	// The Edit menu's clipboard commands, each one step of the history when it
	// changes the form. Copied views are their deep archives with what the
	// form's information tree holds for them and the views inside them (hints,
	// message names), in be_clipboard, so that another form can paste them;
	// the clipboard's text is their readable dump. A paste goes into the
	// first-selected view when it is a box or a plain view, beside it
	// otherwise, or into the window; it keeps the names that are free and
	// gives the others the placement's name (class name and lowest free
	// number), offsets the views by 10, 10 while they would land on a view of
	// their kind with their frame, tells the component listeners of each view
	// and then gives it its copied information, and selects the pasted views.
	void CopySelection();
	// Copies, then deletes as Delete does.
	void CutSelection();
	void Paste();
	// A paste of a copy of the selection beside it, the clipboard left alone.
	void DuplicateSelection();

	// The keyboard commands of DispatchMessage. Command with a key other than an
	// arrow is the toolbar's: it goes there, for its menus' shortcuts.
	void HandleKeyPressed(BMessage* message);

	// One step back or forward in the form's history: the form, its information
	// tree and the selection as they were, in this same window.
	void Undo();
	void Redo();
	// Makes the form as it is now its only state, the saved one: for a form just
	// read from its file, once its information tree is in place.
	void ForgetHistory();
	// The state of the form now, for kFormSavedNotice; read under the lock.
	int64 CurrentStep() const;
	// Whether the form differs from what it was when it was opened or saved
	// last; any thread may ask.
	bool HasUnsavedChanges() const;
	// The form's file name ("Login.frm"), or "Untitled" before it has a name.
	std::string FileName() const;
	// Closes the window whatever its changes: at once from another thread, after
	// the current message from its own.
	void CloseWithoutSaving();
	// The form's history, for measuring it; read under the lock.
	const FormHistory& History() const;

	// Announces a change that the design surface has made to the form: a view
	// placed, moved, resized, rebuilt or deleted, the window's title changed
	// through the inspector, a dialog's or an add-on's change of a view or of the
	// information tree. Every such change goes through here, with the window
	// locked: it becomes a step of the form's history and the inspector is
	// refreshed. Selecting is no change. The window's own moves and resizes are
	// steps too, without coming here.
	void FormChanged();

	enum {
		kNameLength = 127,
		kPathLength = 1023,
		kHandleCount = 8
	};

private:
	// The answer to the question before closing, with "which" (int32).
	enum {
		kCloseAnswer = 'fcan'
	};

	// The form archive of the window as its views are: the handles stay where
	// they are, which they may since names beginning with '_' are never archived.
	status_t FormArchive(BMessage* archive, bool deep) const;
	// The selection as a view of the form, or NULL for the window or nothing.
	BView* TargetView() const;
	bool IsHandle(const BHandler* handler) const;
	bool IsSelected(const BHandler* handler) const;
	// The selection becomes first and the others, and is announced.
	void SetSelection(BArchivable* first, std::vector<BView*> rest);
	// Gives every handle the target view again, or nothing, and the others
	// their outlined handles.
	void PlaceHandles();
	void PlaceOutlines();
	// Deletes the outlined handles, which PlaceHandles makes again. Called by
	// AttachHandles, which comes before views that handles may be inside of are
	// deleted.
	void DropOutlines();
	// Adds the view as the last child of parent (the window when NULL), shown.
	void AddShown(BView* view, BView* parent);
	// Takes the view out of the form and deletes it with its children and the
	// items of their lists, which nothing else owns.
	static void DeleteView(BView* view);

	// The receiver after climbing past private views (named '_...'), or NULL
	// when a private view has no parent view. With report, each name passed is
	// written to standard output.
	BView* PublicView(BView* view, bool report) const;
	// Hands a key-down with Command to the toolbar, for its menus' shortcuts.
	void ForwardShortcut(BMessage* message);
	// Moves the selection by the pointer's travel from the press until the
	// buttons are released.
	void DragTarget(BView* view, BView* dragged);
	// Draws a band from the press on the bare window to the pointer until the
	// buttons are released, and selects the window's views it touches.
	void SelectWithBand();
	// The mouse-down and mouse-up part of DispatchMessage; false when the
	// message goes no further.
	bool HandleClick(BMessage* message, BHandler** handler);
	// Places the component into receiver (the window when NULL), centred on the
	// message's "where", which is in clicked's coordinates (the window's when
	// NULL). Returns the new view, or NULL when none was made.
	BView* PlaceComponent(Component* component, BMessage* message, BView* clicked,
		BView* receiver);
	// The class name followed by the lowest number n from 1 for which the window
	// has no view of that name, nor reserved holds it; one walk over the views,
	// however many are taken.
	std::string FreeName(const char* className,
		const std::set<std::string>& reserved = {}) const;

	// The selected views as the clipboard carries them (see CopySelection).
	BMessage CopiedSelection() const;
	// Pastes copied views into parent (the window when NULL).
	void PasteInto(const BMessage& copied, BView* parent);
	// The names of the archive's views, nested ones included, that no view of
	// the window has.
	void ReserveFreeNames(const BMessage& archive, std::set<std::string>* free) const;
	// Names the archive's views, nested ones included: a name still in free
	// stays and leaves it, the others get the placement's name, which reserved
	// then holds (it holds the free names from the start); renamed pairs each
	// old name with the one it gets.
	void NameFreely(BMessage* archive, std::set<std::string>* free,
		std::set<std::string>* reserved,
		std::vector<std::pair<std::string, std::string>>* renamed) const;
	// The views in the order they have among their parent's children.
	static std::vector<BView*> InChildOrder(std::vector<BView*> views);

	// A step of the history for the form as it is now (see FormHistory::Record).
	void RecordStep(bool frameOnly);
	// False when the form could not be archived whole.
	bool TakeSnapshot(FormHistory::Snapshot* snapshot);
	// The form as the snapshot holds it, in this window: its fields, its views,
	// its information tree and its selection.
	void Restore(const FormHistory::Snapshot& snapshot);
	void RestoreWindowFields(const BMessage& archive);
	FormHistory::Selection SelectionNow() const;
	BArchivable* Selected(const FormHistory::Selection& selection);
	// A view's place in the form as the history keeps it, and the view at one.
	std::vector<int32> PathOf(BView* view) const;
	BView* ViewAt(const std::vector<int32>& path) const;
	// The selection has changed while the form has not.
	void KeepSelection();
	// Tells the toolbar the form's file name, whether it has unsaved changes and
	// whether it can undo and redo.
	void AnnounceState();
	// After a change of the history.
	void HistoryChanged();

	// The question before closing, and its answer.
	void AskToSave(bool quitting);
	void Answered(int32 choice);
	void Saved(int64 step);
	// What closing does besides: the information tree goes, the inspector and
	// the toolbar forget the window.
	void LetGo();
	// Asks the toolbar to quit again, once this window's question is settled.
	void GoOnQuitting();

	BArchivable* target;
	std::vector<BView*> others;
	Handle* handles[kHandleCount];
	// The others' handles, kHandleCount a view, in their order; views of the
	// window once attached, deleted here when they are no longer needed.
	std::vector<Handle*> outlines;
	char windowName[kNameLength + 1];
	char path[kPathLength + 1];
	// Where a mouse button last went down in the window, on the screen: a drag
	// of the selection moves it by the pointer's travel from there.
	BPoint pressPoint;
	// From a press on the bare window until the first move: that move starts a
	// band.
	bool bandPossible;
	// The release after a press that changed the selection otherwise (Shift, a
	// band, a drag of several views) leaves it as it is.
	bool keepOnRelease;

	FormHistory history;
	// The history's word, for other threads.
	std::atomic<bool> unsaved;
	// While the question before closing is shown, and whether the application
	// quits after it.
	bool asking;
	bool askingForQuit;
	// After "Save": the window closes once the save has succeeded.
	bool closingAfterSave;
	bool quittingAfterSave;
	// The form's B_QUIT_ON_WINDOW_CLOSE.
	bool quitsOnClose;
};

// The form name that a file's name (or any text) gives: up to its first '.', with
// blanks and tabs made '_', cut after MoveWindow::kNameLength characters.
std::string FormNameOf(const char* text);

#endif
