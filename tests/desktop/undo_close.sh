#!/bin/bash
# Undo, redo and the question before closing, on a real display: a view placed,
# Ctrl+Z and Ctrl+Shift+Z in the form with the toolbar's title following; closing
# the changed form asks "Save changes to Untitled?", Escape keeps the form, and
# Save names it in the save panel, saves it and closes it.
#
#   undo_close.sh BUILD_DIR
set -u
. "$(dirname "$0")/desktop.sh"
desktop_begin undo_close "$1"
desktop_designer "$DESKTOP_BUILD/host/vorlane"

titled() {
	[ "$(xdotool getwindowname "$TOOLBAR" 2> /dev/null)" = "$1" ]
}

# expect_title TITLE WHEN: the toolbar's title, once the designer has caught up.
expect_title() {
	desktop_until titled "$1" \
		|| desktop_fail "$2: the toolbar is titled '$(xdotool getwindowname "$TOOLBAR")', not '$1'"
}

desktop_window TOOLBAR '^Vorlane$'
desktop_activate "$TOOLBAR"
desktop_key ctrl+n
desktop_window FORM '^Form$'
desktop_wait_active "$FORM"
expect_title "Vorlane - Untitled" "a new form"

# The palette's first button (Button.ini), then a click into the form.
desktop_click "$TOOLBAR" 53 59
desktop_click "$FORM" 110 90
expect_title "Vorlane - Untitled *" "a view placed"

desktop_activate "$FORM"
desktop_key ctrl+z
expect_title "Vorlane - Untitled" "Ctrl+Z in the form"
desktop_screenshot undone
desktop_key ctrl+shift+z
expect_title "Vorlane - Untitled *" "Ctrl+Shift+Z in the form"
desktop_screenshot redone

# The window manager's close (openbox: Alt+F4) asks; Escape is Cancel.
desktop_key alt+F4
desktop_window QUESTION '^Save Changes$'
desktop_wait_active "$QUESTION"
desktop_screenshot question
desktop_key Escape
desktop_window_gone '^Save Changes$' || desktop_fail "Escape left the question open"
desktop_window_shown '^Form$' || desktop_fail "Cancel closed the form"
expect_title "Vorlane - Untitled *" "the question cancelled"

# Save, the question's right-most button, asks for a name first.
desktop_activate "$FORM"
desktop_key alt+F4
desktop_window QUESTION '^Save Changes$'
desktop_wait_active "$QUESTION"
desktop_geometry AREA "$QUESTION"
read -r left top width height <<< "$AREA"
desktop_click "$QUESTION" $((width - 47)) $((height - 22))
desktop_window PANEL '^Save File$'
desktop_wait_active "$PANEL"
desktop_type "Undone.frm"
desktop_key Return
desktop_wait_file "$HOME/UndoneBase.h" "Save in the question did not save the form as $HOME/Undone.frm"
grep -q "BButton\* BButton1;" "$HOME/UndoneBase.h" \
	|| desktop_fail "the form saved lacks the button that Ctrl+Shift+Z brought back"
desktop_window_gone '^Form$' || desktop_fail "the form stayed open after it was saved"
expect_title "Vorlane" "the form closed"
echo "PASS: Ctrl+Z and Ctrl+Shift+Z undid and redid the placement; closing asked, Escape kept the form, Save saved it and closed it"
