#!/bin/bash
# A form made on a real X display with real input: the installed designer runs
# under Xvfb with the sdl backend; xdotool presses File > New (Ctrl+N), clicks a
# palette button and the design window, presses Ctrl+S, types a name into the
# save panel and Enter. Then the written files are checked, and vorlane-gen opens
# the form again and writes the same classes.
#
#   save_real_display.sh CMAKE BUILD_DIR
#
# Exits 77 (skipped) only when xvfb-run or xdotool is missing.
set -u

CMAKE=$1
BUILD=$2

command -v xvfb-run > /dev/null || { echo "SKIP: xvfb-run is not installed"; exit 77; }
command -v xdotool > /dev/null || { echo "SKIP: xdotool is not installed"; exit 77; }

WORK=$(mktemp -d "${TMPDIR:-/tmp}/vorlane-real-display.XXXXXX")
trap 'rm -rf "$WORK"' EXIT

fail() {
	echo "FAIL: $*" >&2
	exit 1
}

PREFIX=$WORK/prefix
"$CMAKE" --install "$BUILD" --prefix "$PREFIX" > "$WORK/install.log" 2>&1 \
	|| { cat "$WORK/install.log" >&2; fail "cmake --install into $PREFIX"; }
[ -x "$PREFIX/bin/vorlane" ] || fail "no installed bin/vorlane"
[ -x "$PREFIX/bin/vorlane-gen" ] || fail "no installed bin/vorlane-gen"

# The part that needs the display, run by xvfb-run.
cat > "$WORK/session.sh" << 'SESSION'
#!/bin/bash
set -u
PREFIX=$1
WORK=$2
fail() {
	echo "FAIL: $*" >&2
	[ -n "${DESIGNER:-}" ] && kill "$DESIGNER" 2> /dev/null
	exit 1
}
# The first window whose title matches, waiting for it at most 20 seconds.
find_window() {
	timeout 20 xdotool search --sync --onlyvisible --name "$1" 2> /dev/null | head -n 1
}
# Clicks at a point of a window's content area.
click_in() {
	xdotool mousemove --sync --window "$1" "$2" "$3" click 1 || fail "click at $2,$3 in window $1"
	sleep 0.3
}
focus() {
	xdotool windowfocus --sync "$1" 2> /dev/null || fail "focus window $1"
	sleep 0.3
}

mkdir -p "$WORK/home"
export HOME=$WORK/home
export VORLANE_DISPLAY=sdl
"$PREFIX/bin/vorlane" > "$WORK/vorlane.log" 2>&1 &
DESIGNER=$!

TOOLBAR=$(find_window '^Vorlane$')
[ -n "$TOOLBAR" ] || { cat "$WORK/vorlane.log" >&2; fail "the toolbar \"Vorlane\" did not appear"; }

# The no-component button (2,44)-(34,74) makes the toolbar active; Ctrl+N opens a form.
click_in "$TOOLBAR" 18 59
focus "$TOOLBAR"
xdotool key ctrl+n
FORM=$(find_window '^Form$')
[ -n "$FORM" ] || fail "File > New (Ctrl+N) showed no design window \"Form\""

# The first palette button, Button.ini, at (2,2)-(32,32) of the first tab's box,
# which lies below the tabs of the palette at (36,20).
click_in "$TOOLBAR" 53 59
# The centre of the design window, 220 x 180.
click_in "$FORM" 110 90

click_in "$TOOLBAR" 18 59
focus "$TOOLBAR"
xdotool key ctrl+s
PANEL=$(find_window 'Save')
[ -n "$PANEL" ] || fail "Ctrl+S on an unnamed form showed no save panel"
focus "$PANEL"
xdotool type --delay 50 "Login.frm"
xdotool key Return

# Login.cpp is the save's last file.
for attempt in $(seq 1 100); do
	FOUND=$(find "$WORK" -name Login.cpp -not -path "$PREFIX/include/*" 2> /dev/null | head -n 1)
	[ -n "$FOUND" ] && break
	sleep 0.2
done
[ -n "${FOUND:-}" ] || fail "no Login.cpp was written under $WORK"
dirname "$FOUND" > "$WORK/saved-in"
sleep 0.5
kill "$DESIGNER" 2> /dev/null
wait "$DESIGNER" 2> /dev/null
exit 0
SESSION

timeout 240 xvfb-run -a -s "-screen 0 1024x768x24" bash "$WORK/session.sh" "$PREFIX" "$WORK" \
	|| fail "the session on the X display"

SAVED=$(cat "$WORK/saved-in")
for file in Login.frm LoginBase.h LoginBase.cpp Login.h Login.cpp; do
	[ -s "$SAVED/$file" ] || fail "$SAVED/$file was not written"
done
grep -q "^char LoginFrm\[\] = {$" "$SAVED/Login.frm" || fail "Login.frm holds no array LoginFrm"
grep -q "^#include <Button.h>$" "$SAVED/LoginBase.h" || fail "LoginBase.h does not include <Button.h>"
grep -q "^	BButton\* BButton1;$" "$SAVED/LoginBase.h" || fail "LoginBase.h has no member BButton1"
grep -q '^	BButton1 = (BButton\*)FindView("BButton1");$' "$SAVED/LoginBase.cpp" \
	|| fail "LoginBase.cpp does not bind BButton1"

# The form opens again, and gives the same classes and archive.
mkdir -p "$WORK/again"
"$PREFIX/bin/vorlane-gen" "$SAVED/Login.frm" --out "$WORK/again" > "$WORK/gen.log" 2>&1 \
	|| { cat "$WORK/gen.log" >&2; fail "vorlane-gen on the saved form"; }
for file in Login.frm LoginBase.h LoginBase.cpp Login.h Login.cpp; do
	cmp -s "$SAVED/$file" "$WORK/again/$file" || fail "vorlane-gen wrote another $file"
done
echo "PASS: the designer saved Login in $SAVED and vorlane-gen read it back"
