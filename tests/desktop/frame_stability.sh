#!/bin/bash
# A window's frame is its content area on the screen, whatever the window
# manager draws around it: a new form opens where File > New puts it, and five
# rounds of opening, saving and quitting leave it there and the form file as it
# was; the save panel shows again where it was.
#
#   frame_stability.sh BUILD_DIR
set -u
. "$(dirname "$0")/desktop.sh"
desktop_begin frame_stability "$1"
VORLANE=$DESKTOP_BUILD/host/vorlane
# File > New makes the form (420,140)-(640,320): 221 x 181 pixels.
EXPECTED="420 140 221 181"

# expect_frame WINDOW WHAT: fails unless the window's content area is
# where the form says.
expect_frame() {
	local geometry
	desktop_geometry geometry "$1"
	[ "$geometry" = "$EXPECTED" ] \
		|| desktop_fail "$2: the form's content is at $geometry (left top width height), not $EXPECTED"
}

save_with_toolbar() {
	local toolbar
	desktop_window toolbar '^Vorlane( - .*)?$'
	desktop_activate "$toolbar"
	desktop_key ctrl+s
}

desktop_designer "$VORLANE"
desktop_window TOOLBAR '^Vorlane$'
desktop_activate "$TOOLBAR"
desktop_key ctrl+n
desktop_window FORM '^Form$'
expect_frame "$FORM" "a new form"

save_with_toolbar
desktop_window PANEL '^Save File$'
desktop_geometry PANEL_FRAME "$PANEL"
desktop_activate "$PANEL"
desktop_type "Drift.frm"
desktop_key Return
desktop_wait_file "$HOME/DriftBase.cpp" "the new form was not saved as $HOME/Drift.frm"
cp "$HOME/Drift.frm" "$DESKTOP_WORK/first.frm"

# The save panel, hidden after the save, shows again where it was for Save As.
desktop_window TOOLBAR '^Vorlane( - .*)?$'
desktop_activate "$TOOLBAR"
desktop_key ctrl+a
desktop_window PANEL '^Save File$'
desktop_geometry AGAIN "$PANEL"
[ "$AGAIN" = "$PANEL_FRAME" ] \
	|| desktop_fail "the save panel came back at $AGAIN (left top width height), not $PANEL_FRAME"
desktop_quit_designer

for round in 1 2 3 4 5; do
	rm -f "$HOME/DriftBase.cpp"
	desktop_designer "$VORLANE" "$HOME/Drift.frm"
	desktop_window FORM '^Form$'
	expect_frame "$FORM" "opened for the time $round"
	save_with_toolbar
	desktop_wait_file "$HOME/DriftBase.cpp" "round $round: Ctrl+S did not save the form again"
	cmp -s "$HOME/Drift.frm" "$DESKTOP_WORK/first.frm" \
		|| desktop_fail "round $round: saving the form unchanged wrote another Drift.frm"
	desktop_quit_designer
done
echo "PASS: the form stayed at $EXPECTED through five rounds of opening and saving, the save panel where it was"
