// The toolbar window. Lock rule between the toolbar and the design windows:
//
// A placement resets the palette from a design window's thread while that window
// is locked, and a save locks the design window from the toolbar's thread while
// the toolbar is locked. So the toolbar's lock is never waited for without a
// bound from a design window: ClearCurrentComponent tries it for a short time
// and, when the toolbar is busy, posts the reset to the toolbar's own thread. The
// current component reads as none at once either way, so a second click into a
// form never places the component again. Save and Save As, in turn, try the
// design window's lock for kFormLockTimeout and, when the form is busy (a drag
// holds it), post their request to the toolbar again, which goes on meanwhile.
// Everything else the toolbar asks of a design window, it posts there through
// DesignWindows, which never reaches a window that has closed.
#include "ToolbarWindow.h"

#include "About.h"
#include "Catalogue.h"
#include "Component.h"
#include "DesignWindows.h"
#include "FormCommands.h"
#include "GlyphButton.h"
#include "Globals.h"
#include "InspectorWindow.h"
#include "MoveWindow.h"
#include "ToolTip.h"
#include "VorlaneOpenToolsAPI.h"

#include <AppDefs.h>
#include <Application.h>
#include <Bitmap.h>
#include <Box.h>
#include <Button.h>
#include <Control.h>
#include <Entry.h>
#include <FilePanel.h>
#include <InterfaceDefs.h>
#include <Menu.h>
#include <MenuBar.h>
#include <MenuItem.h>
#include <Path.h>
#include <TabView.h>
#include <TranslationUtils.h>
#include <View.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

const char kTitle[] = "Vorlane";

// Posted to the toolbar by a design window that could not take the toolbar's lock
// at once.
const uint32 kResetPaletteCommand = 'rspl';
// How long a design window waits for the toolbar's lock before posting the reset.
const bigtime_t kPaletteLockTimeout = 50000;

const char kComponentField[] = "Component";

const uint32 kFollowLeftTop = B_FOLLOW_LEFT | B_FOLLOW_TOP;

// The Arrange menu. Alignment is to the first-selected view; distribution keeps
// the outermost two where they are.
const struct ArrangeItem {
	const char* label;
	uint32 command;
} kArrangeItems[] = {
	{"Align Left", kAlignLeftCommand},
	{"Align Right", kAlignRightCommand},
	{"Align Top", kAlignTopCommand},
	{"Align Bottom", kAlignBottomCommand},
	{"Align Horizontal Centre", kAlignHorizontalCentreCommand},
	{"Align Vertical Centre", kAlignVerticalCentreCommand},
	{NULL, 0},
	{"Same Width", kSameWidthCommand},
	{"Same Height", kSameHeightCommand},
	{NULL, 0},
	{"Distribute Horizontally", kDistributeHorizontallyCommand},
	{"Distribute Vertically", kDistributeVerticallyCommand},
	{NULL, 0},
	{"Bring to Front", kBringToFrontCommand},
	{"Send to Back", kSendToBackCommand},
};

// The modifiers a shortcut is told apart by, as the window's shortcuts are.
const uint32 kShortcutModifiers = B_SHIFT_KEY | B_CONTROL_KEY | B_OPTION_KEY | B_COMMAND_KEY;


// The button of window that a control's "source" pointer names, or null. The
// pointer is compared, never followed: it may name anything.
BButton*
ButtonOf(BWindow* window, const void* source)
{
	std::vector<BView*> pending;
	for (int32 index = 0; index < window->CountChildren(); index++)
		pending.push_back(window->ChildAt(index));
	while (!pending.empty()) {
		BView* view = pending.back();
		pending.pop_back();
		// Controls name themselves as the source.
		BControl* control = dynamic_cast<BControl*>(view);
		if (control != nullptr && static_cast<const void*>(control) == source)
			return dynamic_cast<BButton*>(control);
		for (int32 index = 0; index < view->CountChildren(); index++)
			pending.push_back(view->ChildAt(index));
	}
	return nullptr;
}


// The item of the menu or its submenus whose shortcut is the key with those
// modifiers, or null.
BMenuItem*
ItemWithShortcut(BMenu* menu, uint32 key, uint32 modifiers)
{
	std::vector<BMenu*> pending{menu};
	while (!pending.empty()) {
		BMenu* searched = pending.back();
		pending.pop_back();
		for (int32 index = 0; index < searched->CountItems(); index++) {
			BMenuItem* item = searched->ItemAt(index);
			uint32 itemModifiers = 0;
			const char shortcut = item->Shortcut(&itemModifiers);
			if (shortcut != 0 && static_cast<uint32>(tolower(static_cast<uint8>(shortcut))) == key
				&& ((itemModifiers | B_COMMAND_KEY) & kShortcutModifiers) == modifiers)
				return item;
			if (item->Submenu() != nullptr)
				pending.push_back(item->Submenu());
		}
	}
	return nullptr;
}

}


bool
IsArrangeCommand(uint32 command)
{
	for (const ArrangeItem& item : kArrangeItems) {
		if (item.label != NULL && item.command == command)
			return true;
	}
	return false;
}


ToolbarWindow::ToolbarWindow(BRect frame)
	:
	BWindow(frame, kTitle, B_TITLED_WINDOW, B_WILL_ACCEPT_FIRST_CLICK, B_CURRENT_WORKSPACE),
	menuBar(nullptr),
	undoItem(nullptr),
	redoItem(nullptr),
	palette(nullptr),
	noComponentButton(nullptr),
	currentComponent(nullptr),
	pressedButton(nullptr)
{
	BuildMenus();
	BuildPalette();
	BuildNoComponentButton();
	BuildFilePanels();

	ClearCurrentComponent();
}


ToolbarWindow::~ToolbarWindow()
{
	// Design windows read the toolbar on every click; never let them reach a
	// closed one.
	ClearIfCurrent(toolbar, this);
}


void
ToolbarWindow::BuildMenus()
{
	BRect barFrame = Bounds();
	barFrame.bottom = 18;
	menuBar = new BMenuBar(barFrame, "MenuBar", B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP,
		B_ITEMS_IN_ROW, true);
	AddChild(menuBar);

	BMenu* fileMenu = new BMenu("File");
	fileMenu->AddItem(new BMenuItem("New", new BMessage(kNewCommand), 'N', B_COMMAND_KEY));
	fileMenu->AddSeparatorItem();
	fileMenu->AddItem(new BMenuItem("Open", new BMessage(kOpenCommand), 'O', B_COMMAND_KEY));
	fileMenu->AddItem(new BMenuItem("Save", new BMessage(kSaveCommand), 'S', B_COMMAND_KEY));
	fileMenu->AddItem(
		new BMenuItem("Save As", new BMessage(kSaveAsCommand), 'A', B_COMMAND_KEY));
	fileMenu->AddSeparatorItem();
	fileMenu->AddItem(new BMenuItem("Preview", new BMessage(kPreviewCommand), 'P', B_COMMAND_KEY));
	fileMenu->AddSeparatorItem();
	fileMenu->AddItem(new BMenuItem("Quit", new BMessage(kQuitCommand), 'Q', B_COMMAND_KEY));
	menuBar->AddItem(fileMenu);

	// Plug-ins append their items to the Edit menu through the menu bar. Undo and
	// Redo are enabled while the current form can go back or forward.
	BMenu* editMenu = new BMenu("Edit");
	undoItem = new BMenuItem("Undo", new BMessage(kUndoCommand), 'Z', B_COMMAND_KEY);
	redoItem = new BMenuItem("Redo", new BMessage(kRedoCommand), 'Z',
		B_COMMAND_KEY | B_SHIFT_KEY);
	undoItem->SetEnabled(false);
	redoItem->SetEnabled(false);
	editMenu->AddItem(undoItem);
	editMenu->AddItem(redoItem);
	editMenu->AddSeparatorItem();
	editMenu->AddItem(new BMenuItem("Cut", new BMessage(kCutCommand), 'X', B_COMMAND_KEY));
	editMenu->AddItem(new BMenuItem("Copy", new BMessage(kCopyCommand), 'C', B_COMMAND_KEY));
	editMenu->AddItem(new BMenuItem("Paste", new BMessage(kPasteCommand), 'V', B_COMMAND_KEY));
	editMenu->AddItem(
		new BMenuItem("Duplicate", new BMessage(kDuplicateCommand), 'D', B_COMMAND_KEY));
	menuBar->AddItem(editMenu);

	BMenu* arrangeMenu = new BMenu("Arrange");
	for (const ArrangeItem& item : kArrangeItems) {
		if (item.label == NULL)
			arrangeMenu->AddSeparatorItem();
		else
			arrangeMenu->AddItem(new BMenuItem(item.label, new BMessage(item.command)));
	}
	menuBar->AddItem(arrangeMenu);

	BMenu* helpMenu = new BMenu("Help");
	helpMenu->AddItem(new BMenuItem("About", new BMessage(kAboutCommand)));
	menuBar->AddItem(helpMenu);
}


void
ToolbarWindow::BuildPalette()
{
	BRect paletteFrame = Bounds();
	paletteFrame.left = 36;
	paletteFrame.top = 20;
	palette = new BTabView(paletteFrame, "Components", B_WIDTH_AS_USUAL, B_FOLLOW_ALL,
		B_FULL_UPDATE_ON_RESIZE | B_WILL_DRAW | B_NAVIGABLE_JUMP | B_FRAME_EVENTS
			| B_NAVIGABLE);
	AddChild(palette);

	for (const CatalogueSection& section : ReadCatalogue()) {
		BRect tabFrame = palette->Bounds();
		tabFrame.bottom -= palette->TabHeight();
		BTab* tab = new BTab();
		BBox* box = new BBox(tabFrame, section.name.c_str(), kFollowLeftTop,
			B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE_JUMP, B_FANCY_BORDER);
		palette->AddTab(box, tab);
		tab->SetLabel(section.name.c_str());

		BRect buttonFrame(2, 2, 32, 32);
		for (const auto& [key, tip] : section.components) {
			AddComponentButton(box, buttonFrame, key.c_str(), tip.c_str());
			// One row, 30 wide with a gap of 2; nothing wraps.
			buttonFrame.OffsetBy(32, 0);
		}
	}
	if (palette->CountTabs() > 0)
		palette->Select(0);
}


void
ToolbarWindow::AddComponentButton(BView* box, BRect frame, const char* key, const char* tip)
{
	// A path that does not fit names no file: the component is an empty one.
	// Components live in the catalogue's list for the rest of the process.
	Component* component = new Component(CatalogueFilePath(key).c_str());

	BMessage* message = new BMessage(kComponentCommand);
	message->AddPointer(kComponentField, component);
	BButton* button;
	if (component->GetImage() != nullptr) {
		button = new GlyphButton(frame, key, component->GetImage(), message, kFollowLeftTop,
			B_WILL_DRAW | B_NAVIGABLE);
	} else {
		button = new BButton(frame, key, key, message, kFollowLeftTop,
			B_WILL_DRAW | B_NAVIGABLE);
	}
	box->AddChild(button);
	Wisp::ToolTip().SetTip(button, tip);
}


void
ToolbarWindow::BuildNoComponentButton()
{
	// The column left of the palette, which holds the button, in the toolbar's
	// grey rather than the window's white.
	BView* column = new BView(BRect(0, 19, 35, Bounds().bottom), "PaletteColumn",
		B_FOLLOW_LEFT | B_FOLLOW_TOP_BOTTOM, B_WILL_DRAW);
	column->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	AddChild(column);

	const float top = static_cast<int32>(18 + palette->TabHeight() + 4);
	// Relative to the current directory, which the host makes app_home.
	arrowGlyph.reset(BTranslationUtils::GetBitmapFile("components/arrow.png"));
	noComponentButton = new GlyphButton(BRect(2, top, 34, top + 30), "NoComponentButton",
		arrowGlyph.get(), new BMessage(kComponentCommand), kFollowLeftTop,
		B_WILL_DRAW | B_NAVIGABLE);
	AddChild(noComponentButton);
}


void
ToolbarWindow::BuildFilePanels()
{
	// The panels send their default messages, B_SAVE_REQUESTED and
	// B_REFS_RECEIVED, to the toolbar.
	savePanel = std::make_unique<BFilePanel>(B_SAVE_PANEL, nullptr, nullptr, 0, false, nullptr,
		nullptr, true, true);
	savePanel->SetTarget(BMessenger(this));
	openPanel = std::make_unique<BFilePanel>(B_OPEN_PANEL, nullptr, nullptr, 0, false, nullptr,
		nullptr, true, true);
	openPanel->SetTarget(BMessenger(this));
}


BMenuBar*
ToolbarWindow::MenuBar() const
{
	return menuBar;
}


void
ToolbarWindow::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case kNewCommand:
			DoNew();
			break;
		case kOpenCommand:
			DoOpen();
			break;
		case B_REFS_RECEIVED:
			HandleOpenRequested(message);
			break;
		case B_SAVE_REQUESTED:
		{
			const status_t status = HandleSaveRequested(message);
			if (status == B_OK)
				DoSave();
			else if (status != B_TIMED_OUT) {
				BMessage notSaved(kFormNotSavedNotice);
				DesignWindows::Post(movewindow, &notSaved);
			}
			break;
		}
		case B_CANCEL:
			if (message->GetInt32("old_what", 0) == B_SAVE_REQUESTED) {
				BMessage notSaved(kFormNotSavedNotice);
				DesignWindows::Post(movewindow, &notSaved);
			}
			break;
		case kSaveCommand:
			DoSave();
			break;
		case kSaveFormRequest:
		{
			void* form = nullptr;
			if (message->FindPointer("form", &form) == B_OK)
				SaveFormOf(static_cast<MoveWindow*>(form));
			break;
		}
		case kSaveAsCommand:
			DoSaveAs();
			break;
		case kUndoCommand:
		case kRedoCommand:
		case kCutCommand:
		case kCopyCommand:
		case kPasteCommand:
		case kDuplicateCommand:
		{
			BMessage command(message->what);
			DesignWindows::Post(movewindow, &command);
			break;
		}
		case kPreviewCommand:
			DoPreview();
			break;
		case kFormStateNotice:
			ShowFormState(message);
			break;
		case kDesignShortcut:
			InvokeShortcut(message);
			break;
		case kAboutCommand:
			DoAbout();
			break;
		case kComponentCommand:
			DoComponent(message);
			break;
		case kQuitCommand:
			// Only asks the application; the toolbar stays until it acts.
			QuitRequested();
			break;
		case kResetPaletteCommand:
			// A palette click since the reset was asked for wins.
			if (currentComponent.load() == nullptr)
				ShowSelectionMode();
			break;
		default:
			if (IsArrangeCommand(message->what)) {
				BMessage command(message->what);
				DesignWindows::Post(movewindow, &command);
			} else if (PluginHolder::Handle(kToolbarWindowKind, message))
				BWindow::MessageReceived(message);
			break;
	}
}


bool
ToolbarWindow::QuitRequested()
{
	// One form at a time: its answer asks for the quit again, or ends it.
	BMessage ask(kCloseForQuitRequest);
	if (DesignWindows::PostToFirstUnsaved(&ask))
		return false;
	if (be_app != nullptr)
		be_app->PostMessage(B_QUIT_REQUESTED);
	return true;
}


void
ToolbarWindow::ShowFormState(BMessage* notice)
{
	void* form = nullptr;
	notice->FindPointer("form", &form);
	MoveWindow* current = movewindow;
	std::string title = kTitle;
	bool canUndo = false;
	bool canRedo = false;
	if (current != nullptr) {
		// Another window's word, or an old one.
		if (form != current)
			return;
		title = title + " - " + notice->GetString("file", "");
		if (notice->GetBool("unsaved", false))
			title += " *";
		canUndo = notice->GetBool("undo", false);
		canRedo = notice->GetBool("redo", false);
	}
	if (title != Title())
		SetTitle(title.c_str());
	undoItem->SetEnabled(canUndo);
	redoItem->SetEnabled(canRedo);
}


void
ToolbarWindow::InvokeShortcut(BMessage* keyDown)
{
	const int32 character = keyDown->GetInt32("raw_char", 0);
	const uint32 key = character >= 0 && character < 0x80
		? static_cast<uint32>(tolower(character)) : static_cast<uint32>(character);
	const uint32 modifiers
		= static_cast<uint32>(keyDown->GetInt32("modifiers", 0)) & kShortcutModifiers;
	BMenuItem* item = ItemWithShortcut(menuBar, key, modifiers);
	if (item != nullptr && item->IsEnabled())
		item->Invoke();
}


void
ToolbarWindow::DoNew()
{
	MoveWindow* window = new MoveWindow(BRect(420, 140, 640, 320));
	movewindow = window;
	window->Show();
}


void
ToolbarWindow::DoOpen()
{
	openPanel->Show();
}


void
ToolbarWindow::DoSaveAs()
{
	savePanel->Show();
}


void
ToolbarWindow::DoSave()
{
	SaveFormOf(movewindow);
}


void
ToolbarWindow::SaveFormOf(MoveWindow* window)
{
	std::string path;
	std::string reason;
	switch (SaveForm(window, &path, &reason)) {
		case B_OK:
			break;
		case B_TIMED_OUT:
		{
			// The form is busy (a drag holds it): try again after the toolbar's
			// other messages.
			BMessage again(kSaveFormRequest);
			again.AddPointer("form", window);
			PostMessage(&again);
			break;
		}
		case B_NO_INIT:
			// The save panel's answer names the current design window.
			movewindow = window;
			DoSaveAs();
			break;
		default:
			// Without memory for the archive, or without a form, it stops silently.
			if (!path.empty())
				ShowSaveFailure(path, reason);
			break;
	}
}


status_t
ToolbarWindow::LoadForm(entry_ref* ref, std::string* problem)
{
	std::string why;
	MoveWindow* window;
	status_t status = OpenFormWindow(ref, &window, &why);
	if (status != B_OK) {
		ShowOpenFailure(why);
		if (problem != NULL)
			*problem = why;
		return status;
	}
	window->Show();
	return B_OK;
}

void
ToolbarWindow::DoAbout()
{
	// The box runs on its own thread and deletes itself when closed.
	About* about = new About();
	about->Execute();
}


void
ToolbarWindow::DoComponent(BMessage* message)
{
	if (message->IsSourceRemote())
		return;
	void* source;
	if (message->FindPointer("source", &source) != B_OK || source == nullptr)
		return;
	// Any invoker may send 'comp' (a plug-in's menu item): the source is taken
	// only once it is known to be a button of this window.
	BButton* sender = ButtonOf(this, source);
	if (sender == nullptr)
		return;

	if (pressedButton != nullptr)
		pressedButton->SetValue(0);
	sender->SetValue(1);
	pressedButton = sender;

	void* component;
	if (message->FindPointer(kComponentField, &component) != B_OK)
		component = nullptr;
	currentComponent.store(static_cast<Component*>(component));
}


Component*
ToolbarWindow::CurrentComponent() const
{
	return currentComponent.load();
}


void
ToolbarWindow::ClearCurrentComponent()
{
	currentComponent.store(nullptr);
	if (LockWithTimeout(kPaletteLockTimeout) == B_OK) {
		// Again under the lock: a palette click that came in between is undone
		// together with its pressed button.
		currentComponent.store(nullptr);
		ShowSelectionMode();
		Unlock();
	} else
		PostMessage(kResetPaletteCommand);
}


void
ToolbarWindow::ShowSelectionMode()
{
	if (pressedButton != nullptr)
		pressedButton->SetValue(0);
	pressedButton = noComponentButton;
	noComponentButton->SetValue(1);
}


status_t
ToolbarWindow::HandleSaveRequested(BMessage* message)
{
	MoveWindow* window = movewindow;
	if (window == nullptr)
		return -1;

	entry_ref directory;
	status_t status = message->FindRef("directory", &directory);
	if (status != B_OK)
		return status;
	const char* name;
	status = message->FindString("name", &name);
	if (status != B_OK)
		return status;
	BEntry entry;
	status = entry.SetTo(&directory, false);
	if (status != B_OK)
		return status;
	BPath path;
	status = entry.GetPath(&path);
	if (status != B_OK)
		return status;

	// A form that has closed is never touched.
	status = DesignWindows::Lock(window, kFormLockTimeout);
	if (status == B_TIMED_OUT) {
		PostMessage(message);
		return B_TIMED_OUT;
	}
	if (status != B_OK)
		return -1;
	window->setPath(path.Path());
	window->setWindowName(name);
	window->Unlock();
	// The form name is the window's class in its archive.
	if (InspectorWindow* current = inspector)
		current->RefreshProperties();
	return B_OK;
}


status_t
ToolbarWindow::HandleOpenRequested(BMessage* message)
{
	entry_ref ref;
	status_t status = message->FindRef("refs", &ref);
	if (status != B_OK)
		return status;
	return LoadForm(&ref);
}


ComponentChoice*
Palette()
{
	return toolbar;
}


status_t
PostToToolbar(BMessage* message)
{
	ToolbarWindow* bar = toolbar;
	if (bar == nullptr)
		return B_NO_INIT;
	return bar->PostMessage(message);
}


status_t
PostToToolbar(uint32 command)
{
	BMessage message(command);
	return PostToToolbar(&message);
}
