/*
 * Shows one directory as a list with two buttons, plus a name field in a save panel, and reports
 * the user's choice or cancellation to the target. The controls, the replace question and the
 * watch timer all post messages to the window, so MessageReceived() directs the work in the
 * window's own thread. Choices pass through _Open() or _Save() to _Send(), cancellations through
 * _Cancel(). fPath is the directory on show and Refresh() rebuilds the list from it, deleting the
 * old items, so no FileItem pointer may be used after a refresh. Other threads must hold the
 * window's lock.
 */
#include "tracker/FilePanelWindow.h"

#include <Alert.h>
#include <AppDefs.h>
#include <Button.h>
#include <Directory.h>
#include <Entry.h>
#include <Invoker.h>
#include <ListView.h>
#include <Message.h>
#include <Node.h>
#include <NodeInfo.h>
#include <Path.h>
#include <Screen.h>
#include <ScrollBar.h>
#include <ScrollView.h>
#include <StringView.h>
#include <TextControl.h>
#include <TextView.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <strings.h>

namespace vorlane {

namespace {

enum : uint32 {
	// These codes only travel from the window's own controls, alert and timer back to
	// MessageReceived(); the target gets the caller's code or the platform's.
	kDefaultMessage = '_fpD',
	kCancelMessage = '_fpC',
	kInvokeMessage = '_fpI',
	kSelectMessage = '_fpS',
	kReplaceMessage = '_fpR',
	kWatchMessage = '_fpW'
};

// How often a shown panel looks whether its directory changed.
constexpr bigtime_t kWatchInterval = 250000;
// The index of "Replace" in the question before replacing a file, after "Cancel".
constexpr int32 kReplaceButton = 1;

constexpr float kWidth = 460;
constexpr float kHeight = 320;
constexpr float kMargin = 10;
constexpr float kButtonWidth = 80;
constexpr float kButtonHeight = 24;
constexpr float kIconSize = 14;

}

// A row of the list: the parent directory, a directory or a file, with its icon.
class FileItem : public BStringItem {
public:
	// The order counts: ListsBefore() compares these values, which puts the parent first, then
	// directories, then files.
	enum Kind { kParent, kDirectory, kFile };

	FileItem(const char* name, const entry_ref& ref, Kind kind, bool symlink)
		:
		BStringItem(name),
		fRef(ref),
		fKind(kind),
		fSymlink(symlink)
	{
	}

	const char* Name() const { return Text(); }
	const entry_ref& Ref() const { return fRef; }
	Kind ItemKind() const { return fKind; }
	bool IsSymlink() const { return fSymlink; }
	bool IsDirectoryLike() const { return fKind != kFile; }

	virtual void Update(BView* owner, const BFont* font)
	{
		BStringItem::Update(owner, font);
		// Makes room for the icon and the gaps around it, which the base class does not know
		// about.
		SetWidth(Width() + kIconSize + 6);
		font_height height;
		font->GetHeight(&height);
		const float line = ceilf(height.ascent + height.descent + height.leading);
		// The taller of icon and text decides: with ascent 10, descent 3 and no leading, the line
		// is 13 and both sides come to 17.
		SetHeight(std::max(kIconSize + 3, line + 4));
		// Centres the text in the row: with the numbers above, (17 + 10 - 3) / 2 puts the baseline
		// 12 below the top.
		fBaseline = ceilf((Height() + height.ascent - height.descent) / 2);
	}

	virtual void DrawItem(BView* owner, BRect frame, bool complete)
	{
		const rgb_color background = owner->ViewColor();
		rgb_color fill = background;
		if (IsSelected())
			fill = tint_color(background, B_HIGHLIGHT_BACKGROUND_TINT);
		// An unselected row is filled only on a complete redraw, which wipes off the highlight of
		// an earlier selection.
		if (IsSelected() || complete) {
			owner->SetHighColor(fill);
			owner->FillRect(frame);
		}
		const float iconTop = frame.top + floorf((frame.Height() - kIconSize) / 2);
		const BRect icon(frame.left + 4, iconTop, frame.left + 4 + kIconSize, iconTop + kIconSize);
		if (IsDirectoryLike())
			DrawFolder(owner, icon);
		else
			DrawDocument(owner, icon);
		// Text edges are blended with the low color, so it has to match the fill behind them.
		owner->SetLowColor(fill);
		owner->SetHighColor(ui_color(B_DOCUMENT_TEXT_COLOR));
		owner->DrawString(Text(), BPoint(icon.right + 6, frame.top + fBaseline));
	}

private:
	void DrawFolder(BView* owner, BRect icon)
	{
		const BRect body(icon.left, icon.top + 3, icon.right, icon.bottom - 1);
		owner->SetHighColor(make_color(255, 214, 82));
		owner->FillRect(body);
		owner->FillRect(BRect(icon.left, icon.top + 1, icon.left + 5, icon.top + 3));
		owner->SetHighColor(make_color(120, 90, 0));
		owner->StrokeRect(body);
		owner->StrokeLine(BPoint(icon.left, icon.top + 1), BPoint(icon.left + 5, icon.top + 1));
		// With a single point the line starts at the pen, where the line before ended, and so
		// slopes down to the folder's body.
		owner->StrokeLine(BPoint(icon.left + 6, icon.top + 2));
		if (fKind == kParent) {
			// An arrow up: the way out of this directory.
			const float middle = floorf((body.left + body.right) / 2);
			owner->FillTriangle(BPoint(middle, body.top + 2), BPoint(middle - 3, body.top + 5),
				BPoint(middle + 3, body.top + 5));
			owner->FillRect(BRect(middle - 1, body.top + 5, middle + 1, body.bottom - 2));
		}
	}

	void DrawDocument(BView* owner, BRect icon)
	{
		const BRect page(icon.left + 2, icon.top, icon.right - 2, icon.bottom);
		const float fold = 4;
		const BPoint outline[5] = {page.LeftTop(), BPoint(page.right - fold, page.top),
			BPoint(page.right, page.top + fold), page.RightBottom(), page.LeftBottom()};
		owner->SetHighColor(make_color(255, 255, 255));
		owner->FillPolygon(outline, 5);
		owner->SetHighColor(make_color(96, 96, 96));
		owner->StrokePolygon(outline, 5);
		owner->StrokeLine(BPoint(page.right - fold, page.top),
			BPoint(page.right - fold, page.top + fold));
		owner->StrokeLine(BPoint(page.right, page.top + fold));
	}

	// Names the entry itself, also for a link, while fKind tells what the link leads to. For the
	// parent row it names the parent directory.
	entry_ref fRef;
	Kind fKind;
	bool fSymlink;
	float fBaseline = 0;
};

namespace {

bool ListsBefore(const FileItem* a, const FileItem* b)
{
	if (a->ItemKind() != b->ItemKind())
		return a->ItemKind() < b->ItemKind();
	// Case is ignored first, so "apple" comes before "Banana". Names that differ only in case are
	// settled by strcmp(), which gives them the same order after each refresh.
	const int folded = strcasecmp(a->Name(), b->Name());
	return folded != 0 ? folded < 0 : strcmp(a->Name(), b->Name()) < 0;
}

BRect PanelFrame()
{
	const BRect screen = BScreen().Frame();
	// Rounded down to whole pixels: on a screen from 0 to 1023 the left edge is (1023 - 460) / 2 =
	// 281.5, so 281.
	const float left = floorf(screen.left + (screen.Width() - kWidth) / 2);
	const float top = floorf(screen.top + (screen.Height() - kHeight) / 2);
	return BRect(left, top, left + kWidth, top + kHeight);
}

}

FilePanelWindow::FilePanelWindow(BFilePanel* panel, FilePanelSettings settings)
	:
	BWindow(PanelFrame(), settings.mode == B_SAVE_PANEL ? "Save File" : "Open File",
		B_TITLED_WINDOW_LOOK, settings.modal ? B_MODAL_APP_WINDOW_FEEL : B_NORMAL_WINDOW_FEEL,
		B_NOT_ZOOMABLE | B_NOT_MINIMIZABLE | B_ASYNCHRONOUS_CONTROLS),
	fPanel(panel),
	fSettings(std::move(settings)),
	fPathView(NULL),
	fList(NULL),
	fName(NULL),
	fDefaultButton(NULL),
	fCancelButton(NULL),
	fNextSelected(0)
{
	SetSizeLimits(300, 32768, 200, 32768);
	// The views must exist before SetDirectory(), which fills the list and the path line.
	_BuildViews();
	if (!SetDirectory(fSettings.directory.c_str()))
		SetDirectory("/");
}

FilePanelWindow::~FilePanelWindow()
{
	// The list view does not delete its items, so they are freed here, while the view still
	// exists; the base class destroys it afterwards.
	_ClearList();
}

void FilePanelWindow::_BuildViews()
{
	const BRect bounds = Bounds();
	BView* background = new BView(bounds, "_background_", B_FOLLOW_ALL, B_WILL_DRAW);
	background->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	AddChild(background);

	fPathView = new BStringView(BRect(kMargin, 6, bounds.right - kMargin, 22), "_path_", "",
		B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP);
	background->AddChild(fPathView);

	const bool save = fSettings.mode == B_SAVE_PANEL;
	const float buttonTop = bounds.bottom - kMargin - kButtonHeight;
	const float listBottom = buttonTop - kMargin - 4;
	// A save panel takes a single selection even when the settings ask for several, since it saves
	// under one name.
	fList = new BListView(BRect(kMargin + 2, 30, bounds.right - kMargin - 2 - B_V_SCROLL_BAR_WIDTH,
		listBottom), "_list_", fSettings.multipleSelection && !save
		? B_MULTIPLE_SELECTION_LIST : B_SINGLE_SELECTION_LIST, B_FOLLOW_ALL);
	fList->SetInvocationMessage(new BMessage(kInvokeMessage));
	fList->SetSelectionMessage(new BMessage(kSelectMessage));
	background->AddChild(new BScrollView("_scroll_", fList, B_FOLLOW_ALL, 0, false, true));

	fDefaultButton = new BButton(BRect(bounds.right - kMargin - kButtonWidth, buttonTop,
		bounds.right - kMargin, buttonTop + kButtonHeight), "_default_", save ? "Save" : "Open",
		new BMessage(kDefaultMessage), B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM);
	fCancelButton = new BButton(BRect(fDefaultButton->Frame().left - kMargin - kButtonWidth,
		buttonTop, fDefaultButton->Frame().left - kMargin, buttonTop + kButtonHeight),
		"_cancel_", "Cancel", new BMessage(kCancelMessage), B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM);
	background->AddChild(fCancelButton);
	background->AddChild(fDefaultButton);
	fDefaultButton->MakeDefault(true);

	// fName stays NULL in an open panel, so other methods test it before touching the name field.
	if (save) {
		fName = new BTextControl(BRect(kMargin, buttonTop + 2,
			fCancelButton->Frame().left - 2 * kMargin, buttonTop + kButtonHeight), "_name_",
			"Name:", "untitled", NULL, B_FOLLOW_LEFT_RIGHT | B_FOLLOW_BOTTOM);
		fName->SetDivider(ceilf(fName->StringWidth("Name:")) + 6);
		background->AddChild(fName);
	}
}

void FilePanelWindow::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case kDefaultMessage:
			_DefaultAction();
			break;
		case kCancelMessage:
			_Cancel();
			break;
		case kInvokeMessage:
			_Invoked();
			break;
		case kReplaceMessage:
			_Replied(message);
			break;
		case kWatchMessage:
			// Changed() empties the event queue, so a change is followed once, and ticks without
			// news cost no rebuild.
			if (fWatch.Changed())
				_Follow();
			break;
		case kSelectMessage: {
			std::vector<FileItem*> selected = _Selected();
			// A file picked in a save panel gives its name to the name field.
			if (fName != NULL && selected.size() == 1 && !selected[0]->IsDirectoryLike())
				fName->SetText(selected[0]->Name());
			fPanel->SelectionChanged();
			break;
		}
		default:
			BWindow::MessageReceived(message);
	}
}

void FilePanelWindow::DispatchMessage(BMessage* message, BHandler* handler)
{
	// Caught before the focused view gets the key, so that Escape cancels from the name field as
	// well as from the list. Keys with Command down go their usual way.
	if (message->what == B_KEY_DOWN
		&& (message->GetInt32("modifiers", 0) & B_COMMAND_KEY) == 0) {
		int8 byte = 0;
		message->FindInt8("byte", &byte);
		if (byte == B_ESCAPE) {
			_Cancel();
			return;
		}
		// Backspace in the list goes up a directory.
		if (byte == B_BACKSPACE && CurrentFocus() == fList && fList->CountItems() > 0) {
			// The parent row sorts first, so looking at item 0 is enough. In the root there is
			// none, and the key goes on to the list.
			if (FileItem* first = static_cast<FileItem*>(fList->ItemAt(0));
				first->ItemKind() == FileItem::kParent) {
				_Enter(first);
				return;
			}
		}
	}
	// The close box counts as a cancel and only hides the window, which BFilePanel keeps using
	// until its destructor quits it.
	if (message->what == B_QUIT_REQUESTED && handler == this) {
		_Cancel();
		return;
	}
	BWindow::DispatchMessage(message, handler);
}

void FilePanelWindow::ShowPanel()
{
	// Nothing polls the directory while the panel is hidden, so the list may be out of date.
	Refresh();
	if (IsHidden())
		Show();
	else
		Activate();
	// A panel that is shown again while visible keeps its runner instead of starting a second one.
	if (fWatchRunner == nullptr) {
		const BMessage watch(kWatchMessage);
		fWatchRunner = std::make_unique<BMessageRunner>(BMessenger(this), &watch, kWatchInterval);
	}
	if (fName != NULL) {
		fName->MakeFocus(true);
		// With the whole name selected, the first key typed replaces it.
		fName->TextView()->SelectAll();
	} else {
		fList->MakeFocus(true);
	}
}

void FilePanelWindow::HidePanel()
{
	// Keeps WasHidden() from being called for a panel that was not visible.
	if (IsHidden())
		return;
	fWatchRunner.reset();
	Hide();
	fPanel->WasHidden();
}

file_panel_mode FilePanelWindow::Mode() const
{
	return fSettings.mode;
}

BMessenger FilePanelWindow::Target() const
{
	return fSettings.target;
}

void FilePanelWindow::SetTarget(const BMessenger& target)
{
	fSettings.target = target;
}

void FilePanelWindow::SetMessage(const BMessage* message)
{
	// Keeps a copy and frees the one before. NULL brings back the standard codes of _ChoiceCode().
	fSettings.message.reset(message != NULL ? new BMessage(*message) : NULL);
}

BRefFilter* FilePanelWindow::Filter() const
{
	return fSettings.filter;
}

void FilePanelWindow::SetFilter(BRefFilter* filter)
{
	fSettings.filter = filter;
	// The list still holds what the old filter let through.
	Refresh();
}

void FilePanelWindow::SetSaveText(const char* text)
{
	if (fName != NULL)
		fName->SetText(text);
}

void FilePanelWindow::SetButtonLabel(file_panel_button button, const char* label)
{
	(button == B_CANCEL_BUTTON ? fCancelButton : fDefaultButton)->SetLabel(label);
}

void FilePanelWindow::SetHideWhenDone(bool hideWhenDone)
{
	fSettings.hideWhenDone = hideWhenDone;
}

bool FilePanelWindow::HidesWhenDone() const
{
	return fSettings.hideWhenDone;
}

// Enters a directory and, if select is given, picks the item of that name. All checks come before
// fPath changes, so on false the panel keeps showing the directory it had.
bool FilePanelWindow::SetDirectory(const char* path, const char* select)
{
	if (path == NULL || path[0] == '\0')
		return false;
	// With true, links are followed, so fPath holds the real directory and going up leads to that
	// one's parent.
	BEntry entry(path, true);
	BPath resolved;
	if (!entry.IsDirectory() || entry.GetPath(&resolved) != B_OK)
		return false;
	BDirectory directory(resolved.Path());
	if (directory.InitCheck() != B_OK)
		return false;
	fPath = resolved.Path();
	// Watching starts before the list is read: an entry that appears in between may be listed
	// already, but at least the next poll reports it.
	fWatch.Watch(fPath.c_str());
	Refresh();
	if (select != NULL) {
		for (int32 i = 0; i < fList->CountItems(); i++) {
			if (strcmp(static_cast<FileItem*>(fList->ItemAt(i))->Name(), select) == 0) {
				fList->Select(i);
				fList->ScrollToSelection();
				break;
			}
		}
	}
	return true;
}

const std::string& FilePanelWindow::Directory() const
{
	return fPath;
}

void FilePanelWindow::Refresh()
{
	// Frees each FileItem, so whatever a caller still needs from one, such as its name, must be
	// copied before.
	_ClearList();
	fPathView->SetText(fPath.c_str());
	std::vector<FileItem*> items;
	BEntry here(fPath.c_str());
	BEntry parent;
	entry_ref ref;
	// The root has no way up and therefore no parent row.
	if (fPath != "/" && here.GetParent(&parent) == B_OK && parent.GetRef(&ref) == B_OK)
		items.push_back(new FileItem("..", ref, FileItem::kParent, false));

	BDirectory directory(fPath.c_str());
	BEntry entry;
	while (directory.GetNextEntry(&entry, false) == B_OK) {
		char name[B_FILE_NAME_LENGTH];
		if (entry.GetName(name) != B_OK || name[0] == '.' || entry.GetRef(&ref) != B_OK)
			continue;
		// A link lists as what it leads to.
		BEntry target(&ref, true);
		struct stat st;
		// A broken link has no target to ask, so its own data is used; that is no directory, and
		// it lists as a file.
		if (target.GetStat(&st) != B_OK && entry.GetStat(&st) != B_OK)
			continue;
		// The filter decides on directories as well as files, but never on the parent row, which
		// was added above.
		if (fSettings.filter != nullptr) {
			BNode node(&ref);
			char type[B_MIME_TYPE_LENGTH] = "";
			BNodeInfo info(&node);
			// A node without a type reaches the filter with an empty string.
			if (info.GetType(type) != B_OK)
				type[0] = '\0';
			if (!fSettings.filter->Filter(&ref, &node, &st, type))
				continue;
		}
		items.push_back(new FileItem(name, ref, S_ISDIR(st.st_mode) ? FileItem::kDirectory
			: FileItem::kFile, entry.IsSymLink()));
	}
	std::sort(items.begin(), items.end(), ListsBefore);
	for (FileItem* item : items)
		fList->AddItem(item);
	// The position counted into the old selection, so NextSelectedRef() starts from the beginning
	// after each refresh.
	fNextSelected = 0;
}

// Rebuilds the list after a change on disk but keeps the selection and the scroll position. Rows
// are matched by name, because their items are new; a selected entry that is gone simply drops
// out.
void FilePanelWindow::_Follow()
{
	// Copies of the names, since Refresh() deletes the items that own them.
	std::vector<std::string> selected;
	for (const FileItem* item : _Selected())
		selected.push_back(item->Name());
	BScrollBar* bar = fList->ScrollBar(B_VERTICAL);
	const float scrolled = bar != NULL ? bar->Value() : 0;

	// The same selection again is no choice of the user's: it must not give the
	// name field a name.
	fList->SetSelectionMessage(NULL);
	Refresh();
	for (int32 i = 0; i < fList->CountItems(); i++) {
		const char* name = static_cast<FileItem*>(fList->ItemAt(i))->Name();
		if (std::find(selected.begin(), selected.end(), name) != selected.end())
			fList->Select(i, true);
	}
	// Set only after the rows are selected again. The list deleted its old message when it was
	// given NULL, so it needs a new one.
	fList->SetSelectionMessage(new BMessage(kSelectMessage));
	// Comes last, since the bar has its full range only once the rows are back.
	if (bar != NULL)
		bar->SetValue(scrolled);
}

void FilePanelWindow::Rewind()
{
	fNextSelected = 0;
}

status_t FilePanelWindow::NextSelectedRef(entry_ref* ref)
{
	if (ref == NULL)
		return B_BAD_VALUE;
	const std::vector<FileItem*> selected = _Selected();
	// With "..", "a" and "b" selected, the first call skips ".." and returns "a", the second
	// returns "b" and the third finds nothing.
	while (fNextSelected < int32(selected.size())) {
		const FileItem* item = selected[fNextSelected++];
		if (item->ItemKind() != FileItem::kParent) {
			*ref = item->Ref();
			return B_OK;
		}
	}
	return B_ENTRY_NOT_FOUND;
}

void FilePanelWindow::_ClearList()
{
	// RemoveItem() hands the item back to the caller, which has to delete it. Going from the end
	// leaves no rows to shift.
	while (fList != NULL && fList->CountItems() > 0)
		delete fList->RemoveItem(fList->CountItems() - 1);
}

void FilePanelWindow::_Enter(const FileItem* item)
{
	if (item->ItemKind() == FileItem::kParent) {
		BPath current(fPath.c_str());
		BPath up;
		// Going up selects the directory just left: from /home/docs the panel shows /home with
		// "docs" picked.
		if (current.GetParent(&up) == B_OK)
			SetDirectory(up.Path(), current.Leaf());
		return;
	}
	// The path is put together before SetDirectory() runs, which matters because its refresh
	// deletes item.
	SetDirectory(BPath(fPath.c_str(), item->Name()).Path());
}

void FilePanelWindow::_DefaultAction()
{
	if (fSettings.mode == B_SAVE_PANEL)
		_Save();
	else
		_Open();
}

void FilePanelWindow::_Invoked()
{
	const std::vector<FileItem*> selected = _Selected();
	if (selected.empty())
		return;
	const FileItem* item = selected.front();
	// A double-click or Enter on a directory goes into it even when directories may be chosen;
	// choosing one is left to the button.
	if (item->IsDirectoryLike()) {
		_Enter(item);
		return;
	}
	if (fSettings.mode == B_OPEN_PANEL) {
		_Open();
		return;
	}
	// Only a save panel gets this far, so fName exists. The file is there already, so _Save() will
	// normally ask before replacing it.
	fName->SetText(item->Name());
	_Save();
}

void FilePanelWindow::_Open()
{
	const std::vector<FileItem*> selected = _Selected();
	if (selected.empty()) {
		// With nothing selected, a panel for directories chooses the one it shows.
		entry_ref ref;
		if ((fSettings.flavors & B_DIRECTORY_NODE) != 0
			&& BEntry(fPath.c_str()).GetRef(&ref) == B_OK) {
			BMessage message = _ChoiceMessage();
			message.AddRef("refs", &ref);
			_Send(&message);
		}
		return;
	}
	// One directory that may not be chosen is entered instead. Among several selected rows, the
	// loop below leaves such rows out.
	if (selected.size() == 1 && selected[0]->IsDirectoryLike() && !_MayChoose(selected[0])) {
		_Enter(selected[0]);
		return;
	}
	BMessage message = _ChoiceMessage();
	int32 count = 0;
	for (const FileItem* item : selected) {
		if (!_MayChoose(item))
			continue;
		message.AddRef("refs", &item->Ref());
		count++;
	}
	// When no selected row may be chosen, nothing is sent and the panel stays open.
	if (count > 0)
		_Send(&message);
}

void FilePanelWindow::_Save()
{
	const std::vector<FileItem*> selected = _Selected();
	// Enter on a directory in the list goes into it rather than saving there.
	if (CurrentFocus() == fList && selected.size() == 1 && selected[0]->IsDirectoryLike()) {
		_Enter(selected[0]);
		return;
	}
	const char* name = fName->Text();
	if (name == NULL || name[0] == '\0')
		return;
	// The link itself is looked at, not its target, so even a broken link counts as a name already
	// taken.
	if (BEntry(BPath(fPath.c_str(), name).Path(), false).Exists()) {
		_AskToReplace(name);
		return;
	}
	_SendSave(name);
}

void FilePanelWindow::_AskToReplace(const char* name)
{
	const std::string question = std::string(name)
		+ " already exists. Do you want to replace it?";
	BAlert* alert = new BAlert("Replace", question.c_str(), "Cancel", "Replace", NULL,
		B_WIDTH_AS_USUAL, B_WARNING_ALERT);
	// Escape presses the first button, "Cancel", so the file is kept.
	alert->SetShortcut(0, B_ESCAPE);
	// With an invoker Go() returns at once and the answer comes later as this message. It carries
	// the name along, since the field may be edited in the meantime.
	BMessage* reply = new BMessage(kReplaceMessage);
	reply->AddString("name", name);
	alert->Go(new BInvoker(reply, this));
}

void FilePanelWindow::_Replied(BMessage* reply)
{
	const char* name = NULL;
	// Button 1 is "Replace"; button 0, or an answer without "which", keeps the file.
	if (reply->GetInt32("which", -1) == kReplaceButton && reply->FindString("name", &name) == B_OK) {
		_SendSave(name);
		return;
	}
	// Not replaced: the panel stays, with the name ready to be changed.
	fName->MakeFocus(true);
	fName->TextView()->SelectAll();
}

void FilePanelWindow::_SendSave(const char* name)
{
	entry_ref directory;
	if (BEntry(fPath.c_str()).GetRef(&directory) != B_OK)
		return;
	// Saving reports the directory and the name apart, since the file may not exist yet. The panel
	// itself writes nothing.
	BMessage message = _ChoiceMessage();
	message.AddRef("directory", &directory);
	message.AddString("name", name);
	_Send(&message);
}

void FilePanelWindow::_Cancel()
{
	BMessage message(B_CANCEL);
	// Tells the target which request was given up: the code that a choice would have carried.
	message.AddInt32("old_what", int32(_ChoiceCode()));
	message.AddPointer("source", fPanel);
	fPanel->SendMessage(&fSettings.target, &message);
	// A cancel hides the panel whatever hideWhenDone says; only a choice can leave it open.
	HidePanel();
}

void FilePanelWindow::_Send(BMessage* message)
{
	fPanel->SendMessage(&fSettings.target, message);
	if (fSettings.hideWhenDone)
		HidePanel();
}

// A link passes by its own flavor or by that of its target: with only B_SYMLINK_NODE set, a link
// to a directory may be chosen but a plain directory may not.
bool FilePanelWindow::_MayChoose(const FileItem* item) const
{
	const uint32 flavors = fSettings.flavors;
	switch (item->ItemKind()) {
		case FileItem::kParent:
			return false;
		case FileItem::kDirectory:
			return (flavors & B_DIRECTORY_NODE) != 0
				|| (item->IsSymlink() && (flavors & B_SYMLINK_NODE) != 0);
		case FileItem::kFile:
			break;
	}
	return (flavors & B_FILE_NODE) != 0 || (item->IsSymlink() && (flavors & B_SYMLINK_NODE) != 0);
}

std::vector<FileItem*> FilePanelWindow::_Selected() const
{
	std::vector<FileItem*> selected;
	// CurrentSelection(i) gives the index of the i-th selected row and a negative number past the
	// last one, which ends the loop.
	for (int32 i = 0; fList->CurrentSelection(i) >= 0; i++)
		selected.push_back(static_cast<FileItem*>(fList->ItemAt(fList->CurrentSelection(i))));
	return selected;
}

BMessage FilePanelWindow::_ChoiceMessage() const
{
	// Returned as a copy, so the refs added for one choice do not pile up in the settings for the
	// next.
	if (fSettings.message != nullptr)
		return *fSettings.message;
	return BMessage(_ChoiceCode());
}

uint32 FilePanelWindow::_ChoiceCode() const
{
	if (fSettings.message != nullptr)
		return fSettings.message->what;
	return fSettings.mode == B_SAVE_PANEL ? uint32(B_SAVE_REQUESTED) : uint32(B_REFS_RECEIVED);
}

}
