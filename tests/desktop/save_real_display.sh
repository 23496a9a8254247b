#!/bin/bash
# A form made on the real display through the installed designer: File > New
# (Ctrl+N), a palette button, a click into the form, Ctrl+S, a name typed into
# the save panel and Enter. Then the written files are checked, and vorlane-gen
# opens the form again and writes the same classes.
#
#   save_real_display.sh CMAKE BUILD_DIR
set -u
. "$(dirname "$0")/desktop.sh"
CMAKE=$1
desktop_begin save_real_display "$2"

PREFIX=$DESKTOP_WORK/prefix
"$CMAKE" --install "$DESKTOP_BUILD" --prefix "$PREFIX" > "$DESKTOP_WORK/install.log" 2>&1 \
	|| { cat "$DESKTOP_WORK/install.log" >&2; desktop_fail "cmake --install into $PREFIX"; }
[ -x "$PREFIX/bin/vorlane-gen" ] || desktop_fail "no installed bin/vorlane-gen"
desktop_designer "$PREFIX/bin/vorlane"

desktop_window TOOLBAR '^Vorlane$'
desktop_activate "$TOOLBAR"
desktop_key ctrl+n
desktop_window FORM '^Form$'

# The first palette button, Button.ini, at (2,2)-(32,32) of the first tab's box,
# below the tabs of the palette at (36,20); then the middle of the 221 x 181 form.
desktop_click "$TOOLBAR" 53 59
desktop_click "$FORM" 110 90

desktop_activate "$TOOLBAR"
desktop_key ctrl+s
desktop_window PANEL '^Save File$'
desktop_activate "$PANEL"
desktop_type "Login.frm"
desktop_key Return
# Login.cpp is the save's last file; the panel starts in the home folder.
desktop_wait_file "$HOME/Login.cpp" "no Login.cpp was written in $HOME"
desktop_quit_designer

for file in Login.frm LoginBase.h LoginBase.cpp Login.h Login.cpp; do
	[ -s "$HOME/$file" ] || desktop_fail "$HOME/$file was not written"
done
grep -q "^char LoginFrm\[\] = {$" "$HOME/Login.frm" || desktop_fail "Login.frm holds no array LoginFrm"
grep -q "^#include <Button.h>$" "$HOME/LoginBase.h" || desktop_fail "LoginBase.h does not include <Button.h>"
grep -q "^	BButton\* BButton1;$" "$HOME/LoginBase.h" || desktop_fail "LoginBase.h has no member BButton1"
grep -q '^	BButton1 = (BButton\*)FindView("BButton1");$' "$HOME/LoginBase.cpp" \
	|| desktop_fail "LoginBase.cpp does not bind BButton1"

# The form gives the same classes again, and, asked for, the same form file.
mkdir -p "$DESKTOP_WORK/again"
"$PREFIX/bin/vorlane-gen" "$HOME/Login.frm" --out "$DESKTOP_WORK/again" > "$DESKTOP_WORK/gen.log" 2>&1 \
	|| { cat "$DESKTOP_WORK/gen.log" >&2; desktop_fail "vorlane-gen on the saved form"; }
[ ! -e "$DESKTOP_WORK/again/Login.frm" ] || desktop_fail "vorlane-gen wrote Login.frm unasked"
"$PREFIX/bin/vorlane-gen" --write-form "$HOME/Login.frm" --out "$DESKTOP_WORK/again" \
	> "$DESKTOP_WORK/gen.log" 2>&1 \
	|| { cat "$DESKTOP_WORK/gen.log" >&2; desktop_fail "vorlane-gen --write-form"; }
for file in Login.frm LoginBase.h LoginBase.cpp Login.h Login.cpp; do
	cmp -s "$HOME/$file" "$DESKTOP_WORK/again/$file" || desktop_fail "vorlane-gen wrote another $file"
done
echo "PASS: the installed designer saved Login and vorlane-gen read it back"
