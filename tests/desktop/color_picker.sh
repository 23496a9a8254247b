#!/bin/bash
# The colour picker on the real display, opened from the inspector: a box's view
# colour picked as green and confirmed with OK redraws the box in green, and the
# form saved then holds that colour.
#
#   color_picker.sh BUILD_DIR
set -u
. "$(dirname "$0")/desktop.sh"
desktop_begin color_picker "$1"
desktop_designer "$DESKTOP_BUILD/host/vorlane"

desktop_window TOOLBAR '^Vorlane$'
desktop_activate "$TOOLBAR"
desktop_key ctrl+n
desktop_window FORM '^Form$'

# The palette's Views tab, then its second button (Box.ini), then a click into
# the form places a 150 x 100 box centred there, about (36,40)-(184,140).
desktop_activate "$TOOLBAR"
desktop_click "$TOOLBAR" 184 30
desktop_click "$TOOLBAR" 85 59
desktop_activate "$FORM"
desktop_click "$FORM" 110 90

# The inspector lists the box's rows, 14 pixels each: the third "_color" row,
# the view colour, is row 11 (from 0; the Girder add-on, which the designer
# loads, shows the frame as rows of its own after the box's fields).
desktop_window INSPECTOR '^Inspector$'
desktop_activate "$INSPECTOR"
desktop_hover "$INSPECTOR" 30 160
xdotool click --repeat 2 --delay 80 1 || desktop_fail "cannot double-click the colour row"
# A click into the picker waits until it has settled and is active.
desktop_window PICKER '^Color Picker$'
desktop_wait_active "$PICKER"

# The colour control's cells, 6 pixels each from (6,6): the grey ramp's first
# cell gives black, the green ramp's last full green.
desktop_click "$PICKER" 9 9
desktop_click "$PICKER" 195 33
desktop_screenshot picker
desktop_click "$PICKER" 241 130
desktop_window_gone '^Color Picker$' || desktop_fail "OK left the colour picker open"

# The box's inside, below its label, is green now.
sleep 0.5
desktop_screenshot recoloured
desktop_geometry AREA "$FORM"
read -r left top rest <<< "$AREA"
desktop_colours INSIDE recoloured $((left + 110)) $((top + 120)) 1 1
[ "$INSIDE" = "0,255,0" ] || desktop_fail "the box shows $INSIDE, not the green picked"

desktop_activate "$TOOLBAR"
desktop_key ctrl+s
desktop_window PANEL '^Save File$'
desktop_activate "$PANEL"
desktop_type "Tinted.frm"
desktop_key Return
desktop_wait_file "$HOME/TintedBase.cpp" "the form was not saved as $HOME/Tinted.frm"
"$DESKTOP_BUILD/tools/vorlane-gen/vorlane-gen" --dump "$HOME/Tinted.frm" \
	| grep -q '_color\[2\] int32 0x00FF00FF' \
	|| desktop_fail "the saved box's view colour is not 0x00FF00FF"
echo "PASS: the colour picker recoloured the box green, on the screen and in the form file"
