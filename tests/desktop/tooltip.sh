#!/bin/bash
# A palette button's tooltip on the real display: after the pointer rests on the
# button the tip shows below it, drawn whole inside a one-pixel black border.
#
#   tooltip.sh BUILD_DIR
set -u
. "$(dirname "$0")/desktop.sh"
desktop_begin tooltip "$1"
desktop_designer "$DESKTOP_BUILD/host/vorlane"

desktop_window TOOLBAR '^Vorlane$'
# The palette's first button, Button.ini; its tip has descenders.
desktop_hover "$TOOLBAR" 52 59
desktop_hover "$TOOLBAR" 53 59
# The tip window has no title.
desktop_window TIP '^$'
desktop_geometry TIP_AREA "$TIP"
read -r left top width height <<< "$TIP_AREA"
desktop_geometry TOOLBAR_AREA "$TOOLBAR"
read -r toolbar_left toolbar_top rest <<< "$TOOLBAR_AREA"
# The content 20 below the pointer, its border one pixel outside it.
[ "$left" -eq $((toolbar_left + 53 - 1)) ] && [ "$top" -eq $((toolbar_top + 59 + 20 - 1)) ] \
	|| desktop_fail "the tip is at $left,$top, not with its content 20 below the pointer"
desktop_screenshot tooltip

# The border: every pixel of the outermost ring is black.
desktop_colours TOP_ROW tooltip "$left" "$top" "$width" 1
desktop_colours BOTTOM_ROW tooltip "$left" $((top + height - 1)) "$width" 1
desktop_colours LEFT_COLUMN tooltip "$left" "$top" 1 "$height"
desktop_colours RIGHT_COLUMN tooltip $((left + width - 1)) "$top" 1 "$height"
for edge in "$TOP_ROW" "$BOTTOM_ROW" "$LEFT_COLUMN" "$RIGHT_COLUMN"; do
	[ -z "$(grep -v '^0,0,0$' <<< "$edge")" ] || desktop_fail "the tip has no whole black border"
done
# Inside it, text: dark pixels on a light ground.
desktop_colours INSIDE tooltip $((left + 1)) $((top + 1)) $((width - 2)) $((height - 2))
dark=$(awk -F, '$1 < 100 { n++ } END { print n + 0 }' <<< "$INSIDE")
light=$(awk -F, '$1 > 200 { n++ } END { print n + 0 }' <<< "$INSIDE")
[ "$dark" -gt 50 ] && [ "$light" -gt "$dark" ] || desktop_fail "the tip shows no text"
echo "PASS: the tip shows its text below the pointer inside a black border"
