#!/bin/bash
# The first click into an inactive window does what it would do in an active
# one, as the designer's windows accept first clicks: a palette button presses,
# a click into the form places the component, the File menu opens.
#
#   first_clicks.sh BUILD_DIR
set -u
. "$(dirname "$0")/desktop.sh"
desktop_begin first_clicks "$1"
desktop_designer "$DESKTOP_BUILD/host/vorlane"

desktop_window TOOLBAR '^Vorlane$'
desktop_activate "$TOOLBAR"
# Alt serves as the Command key as well as Ctrl.
desktop_key alt+n
desktop_window FORM '^Form$'

# The palette's first button (Button.ini) at (2,2)-(32,32) of the first tab's
# box, below the tabs of the palette at (36,20); the second (CheckBox.ini) next
# to it. The form's content is 221 x 181.
desktop_activate "$FORM"
desktop_click "$TOOLBAR" 53 59
desktop_activate "$FORM"
desktop_click "$FORM" 60 50

desktop_activate "$TOOLBAR"
desktop_click "$TOOLBAR" 85 59
desktop_click "$FORM" 150 130
desktop_screenshot placed

desktop_activate "$TOOLBAR"
desktop_key ctrl+s
desktop_window PANEL '^Save File$'
desktop_activate "$PANEL"
desktop_type "Clicks.frm"
desktop_key Return
desktop_wait_file "$HOME/Clicks.cpp" "the form was not saved as $HOME/Clicks.frm"
grep -q "BButton\* BButton1;" "$HOME/ClicksBase.h" \
	|| desktop_fail "the first click into the inactive toolbar did not press the palette button"
grep -q "BCheckBox\* BCheckBox1;" "$HOME/ClicksBase.h" \
	|| desktop_fail "the first click into the inactive form placed nothing"

# "File" in the toolbar's menu bar; "New", the menu's first item.
desktop_activate "$FORM"
desktop_click "$TOOLBAR" 20 9
desktop_until desktop_window_shown '^File$' \
	|| desktop_fail "the first click into the inactive toolbar did not open the File menu"
desktop_window MENU '^File$'
desktop_screenshot file-menu
desktop_click "$MENU" 20 9
desktop_until eval '[ "$(desktop_windows "^Form$" | wc -l)" -eq 2 ]' \
	|| desktop_fail "File > New in the opened menu made no second form"
echo "PASS: first clicks pressed a palette button, placed a check box and opened the File menu"
