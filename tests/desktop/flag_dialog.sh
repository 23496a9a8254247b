#!/bin/bash
# The View Flags dialog on the real display: a double click on a placed
# button's "_flags" row in the inspector opens it centred on the screen, a box
# switched and OK change the button, which a save writes; opened again, a box
# switched and Escape change nothing.
#
#   flag_dialog.sh BUILD_DIR
set -u
. "$(dirname "$0")/desktop.sh"
desktop_begin flag_dialog "$1"
desktop_designer "$DESKTOP_BUILD/host/vorlane"

# The dialog's content, 174 x 155, centred on the 1024 x 768 screen.
DIALOG_FRAME="425 306 174 155"

# A double click on the "_flags" row, the fourth of a button's rows (class,
# _name, _resize_mode, _flags; 14 pixels each: the Girder add-on, which the
# designer loads, shows the frame as rows of its own after the button's
# fields); then the dialog, once it has settled, is active and is where
# centring puts it.
open_view_flags() {
	local geometry
	desktop_hover "$INSPECTOR" 30 48
	xdotool click --repeat 2 --delay 100 1 || desktop_fail "cannot double click the _flags row"
	desktop_window DIALOG '^View Flags$'
	desktop_wait_active "$DIALOG"
	desktop_geometry geometry "$DIALOG"
	[ "$geometry" = "$DIALOG_FRAME" ] \
		|| desktop_fail "the View Flags dialog is at $geometry, not centred at $DIALOG_FRAME"
}

# The button's flags as the saved form holds them.
saved_flags() {
	"$DESKTOP_BUILD/tools/vorlane-gen/vorlane-gen" --dump "$HOME/Flags.frm" \
		| awk '/_name string "BButton1"/ { found = 1 } found && /_flags int32/ { print $3; exit }'
}

save_form() {
	rm -f "$HOME/FlagsBase.cpp"
	desktop_activate "$TOOLBAR"
	desktop_key ctrl+s
}

desktop_window TOOLBAR '^Vorlane$'
desktop_activate "$TOOLBAR"
desktop_key ctrl+n
desktop_window FORM '^Form$'
# The first palette button, Button.ini; then the middle of the form.
desktop_click "$TOOLBAR" 53 59
desktop_click "$FORM" 110 90
desktop_window INSPECTOR '^Inspector$'
desktop_activate "$INSPECTOR"

open_view_flags
# "Pulse needed" at (6,22)-(88,36), OK at (95,127)-(170,151).
desktop_click "$DIALOG" 40 29
desktop_screenshot view-flags
desktop_click "$DIALOG" 132 139
desktop_window_gone '^View Flags$' || desktop_fail "OK left the View Flags dialog open"

save_form
desktop_window PANEL '^Save File$'
desktop_activate "$PANEL"
desktop_type "Flags.frm"
desktop_key Return
desktop_wait_file "$HOME/FlagsBase.cpp" "the form was not saved as $HOME/Flags.frm"
flags=$(saved_flags)
[ "$flags" = "0x32000000" ] \
	|| desktop_fail "after Pulse needed and OK the button's flags are $flags, not 0x32000000"

desktop_activate "$INSPECTOR"
open_view_flags
desktop_click "$DIALOG" 40 29
desktop_key Escape
desktop_window_gone '^View Flags$' || desktop_fail "Escape left the View Flags dialog open"
save_form
desktop_wait_file "$HOME/FlagsBase.cpp" "Ctrl+S did not save the form again"
flags=$(saved_flags)
[ "$flags" = "0x32000000" ] || desktop_fail "Escape changed the button's flags to $flags"
echo "PASS: the View Flags dialog opened centred, OK changed the button's flags and Escape did not"
