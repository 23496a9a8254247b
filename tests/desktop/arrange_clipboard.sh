#!/bin/bash
# Several views on a real display: two buttons placed, the first clicked and the
# second Shift+clicked, so that the first shows its handles in full and the
# second in outline; Arrange > Align Left from the toolbar's menu bar; Ctrl+C and
# Ctrl+V in the form. The desktop's clipboard holds the copied views as text,
# and the saved form holds the aligned buttons and the pasted pair beside them.
#
#   arrange_clipboard.sh BUILD_DIR
set -u
. "$(dirname "$0")/desktop.sh"
desktop_begin arrange_clipboard "$1"
desktop_need xclip xclip
desktop_designer "$DESKTOP_BUILD/host/vorlane"

desktop_window TOOLBAR '^Vorlane$'
desktop_activate "$TOOLBAR"
desktop_key ctrl+n
desktop_window FORM '^Form$'
desktop_wait_active "$FORM"

# Two of the palette's first button (Button.ini, 75 x 24), centred on the clicks
# rounded down to whole pixels.
desktop_click "$TOOLBAR" 53 59
desktop_click "$FORM" 60 40
desktop_click "$TOOLBAR" 53 59
desktop_click "$FORM" 150 110

desktop_click "$FORM" 60 40
xdotool keydown shift || desktop_fail "cannot hold Shift"
desktop_click "$FORM" 150 110
xdotool keyup shift || desktop_fail "cannot let go of Shift"
desktop_screenshot two-selected

# "Arrange", the menu bar's third title; "Align Left", its first item.
desktop_click "$TOOLBAR" 102 9
desktop_window MENU '^Arrange$'
desktop_click "$MENU" 30 9
desktop_screenshot aligned

desktop_activate "$FORM"
desktop_key ctrl+c ctrl+v
desktop_screenshot pasted
desktop_until eval 'xclip -o -selection clipboard 2> /dev/null | grep -q "class string \"BButton\""' \
	|| desktop_fail "the desktop's clipboard does not hold the copied buttons: $(xclip -o -selection clipboard 2>&1 | head -n 5)"
xclip -o -selection clipboard > "$DESKTOP_SHOTS/clipboard.txt"

desktop_activate "$TOOLBAR"
desktop_key ctrl+s
desktop_window PANEL '^Save File$'
desktop_activate "$PANEL"
desktop_wait_active "$PANEL"
desktop_type "Arranged.frm"
desktop_key Return
desktop_wait_file "$HOME/ArrangedBase.h" "the form was not saved as $HOME/Arranged.frm"
desktop_quit_designer

# Each button's name and frame, from the form's readable dump.
"$DESKTOP_BUILD/tools/vorlane-gen/vorlane-gen" --dump "$HOME/Arranged.frm" > "$DESKTOP_WORK/dump" \
	|| desktop_fail "vorlane-gen cannot read Arranged.frm"
frames=$(awk '/^\t_name string/ { name = $NF }
	/^\t_frame rect/ { sub(/.*BRect/, ""); print name, $0 }' "$DESKTOP_WORK/dump")
expected='"BButton1" (23, 28, 97, 51)
"BButton2" (23, 98, 97, 121)
"BButton3" (33, 38, 107, 61)
"BButton4" (33, 108, 107, 131)'
[ "$frames" = "$expected" ] || desktop_fail "the saved buttons are
$frames
and not
$expected"
echo "PASS: Shift+click selected two buttons, Align Left lined them up, Ctrl+C put them on the desktop's clipboard and Ctrl+V pasted them beside themselves"
