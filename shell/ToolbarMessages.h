// What the toolbar and the design windows tell each other: the toolbar's commands,
// which it passes on to the current design window where they concern the form
// (Undo, Redo, Edit's and Arrange's), and the notices and requests of design windows. Design windows
// reach the toolbar only through this header and ComponentChoice.h.
#ifndef _VORLANE_TOOLBAR_MESSAGES_H
#define _VORLANE_TOOLBAR_MESSAGES_H

#include <SupportDefs.h>

class BMessage;

// Commands of the toolbar.
enum {
	kNewCommand = 'new_',
	kOpenCommand = 'open',
	kSaveCommand = 'save',
	kSaveAsCommand = 'sava',
	kQuitCommand = 'quit',
	kAboutCommand = 'abwt',
	kUndoCommand = 'undo',
	kRedoCommand = 'redo',
	kPreviewCommand = 'prvw',
	// Edit and Arrange: the current form's selection.
	kCutCommand = 'cut_',
	kCopyCommand = 'copy',
	kPasteCommand = 'past',
	kDuplicateCommand = 'dupl',
	kAlignLeftCommand = 'alnl',
	kAlignRightCommand = 'alnr',
	kAlignTopCommand = 'alnt',
	kAlignBottomCommand = 'alnb',
	kAlignHorizontalCentreCommand = 'alnh',
	kAlignVerticalCentreCommand = 'alnv',
	kSameWidthCommand = 'samw',
	kSameHeightCommand = 'samh',
	kDistributeHorizontallyCommand = 'dsth',
	kDistributeVerticallyCommand = 'dstv',
	kBringToFrontCommand = 'frnt',
	kSendToBackCommand = 'back',
	// From a palette button, with the pointer "Component"; from the no-component
	// button, without it.
	kComponentCommand = 'comp'
};

// What design windows tell the toolbar.
enum {
	// The current form's state for the title and the Edit menu: the pointer
	// "form", the string "file" and the bools "unsaved", "undo" and "redo".
	kFormStateNotice = 'fstt',
	// A key-down with Command that a design window does not use itself, as it
	// came: the toolbar's menus' shortcuts take it as if it were pressed here.
	kDesignShortcut = 'dsct',
	// Save the design window "form" (pointer), as Save does the current one.
	kSaveFormRequest = 'svfm'
};

// Whether the command is one of the Arrange menu's, which act on the current
// form's selection.
bool IsArrangeCommand(uint32 command);

// Posts the message to the toolbar's thread: B_OK, B_NO_INIT while there is no
// toolbar, or the error of posting.
status_t PostToToolbar(BMessage* message);
status_t PostToToolbar(uint32 command);

#endif
