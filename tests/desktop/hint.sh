#!/bin/bash
# A hint set through the inspector on the real display, with the add-ons the
# designer loads from the build tree: a button placed, the inspector's "Hint"
# row opened from the keyboard, a text typed, then Ctrl+S and a name. The form
# file keeps the hint and the class file gives the button its tip.
#
#   hint.sh BUILD_DIR
set -u
. "$(dirname "$0")/desktop.sh"
desktop_begin hint "$1"
desktop_designer "$DESKTOP_BUILD/host/vorlane"

desktop_window TOOLBAR '^Vorlane$'
desktop_activate "$TOOLBAR"
desktop_key ctrl+n
desktop_window FORM '^Form$'
desktop_window INSPECTOR '^Inspector$'
desktop_wait_active "$FORM"

# The first palette button, Button.ini, then the middle of the 221 x 181 form.
desktop_click "$TOOLBAR" 53 59
desktop_click "$FORM" 110 90

# The inspector lists the button; its last rows are "Hint", then the frame's
# four and "Message". Its first click only activates it, so it is activated
# first; a click on the first row gives the list the keyboard.
desktop_activate "$INSPECTOR"
desktop_wait_active "$INSPECTOR"
desktop_click "$INSPECTOR" 60 6
desktop_key End Up Up Up Up Up Return
desktop_type "Signs you in"
desktop_key Return
desktop_screenshot inspector

desktop_activate "$TOOLBAR"
desktop_key ctrl+s
desktop_window PANEL '^Save File$'
desktop_activate "$PANEL"
desktop_wait_active "$PANEL"
desktop_type "Tips.frm"
desktop_key Return
desktop_wait_file "$HOME/Tips.cpp" "no Tips.cpp was written in $HOME"
desktop_screenshot saved
desktop_quit_designer

grep -qxF '<BButton1 TEXT="Signs you in"/>' "$HOME/Tips.frm" \
	|| desktop_fail "Tips.frm does not keep the hint: $(sed -n '/FORM INFO/,$p' "$HOME/Tips.frm")"
grep -qxF '#include "ToolTip.h"' "$HOME/TipsBase.cpp" || desktop_fail "TipsBase.cpp does not include ToolTip.h"
grep -A1 -xF '	BButton1 = (BButton*)FindView("BButton1");' "$HOME/TipsBase.cpp" \
	| grep -qxF '	Wisp::ToolTip().SetTip(BButton1,"Signs you in");' \
	|| desktop_fail "TipsBase.cpp does not give BButton1 its tip after its FindView line"
echo "PASS: the hint typed into the inspector is in Tips.frm and TipsBase.cpp"
