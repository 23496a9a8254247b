#!/bin/bash
# Save As onto a form that is there already asks "<name> already exists. Do you
# want to replace it?": Cancel keeps the save panel with the name and the files
# as they were, Replace saves. A click into the panel meanwhile brings the
# question back in front.
#
#   replace_question.sh BUILD_DIR
set -u
. "$(dirname "$0")/desktop.sh"
desktop_begin replace_question "$1"
desktop_designer "$DESKTOP_BUILD/host/vorlane"

save_as_login() {
	desktop_window PANEL '^Save File$'
	desktop_activate "$PANEL"
	desktop_type "Login.frm"
	desktop_key Return
}

desktop_window TOOLBAR '^Vorlane$'
desktop_activate "$TOOLBAR"
desktop_key ctrl+n
desktop_window FORM '^Form$'
desktop_activate "$TOOLBAR"
desktop_key ctrl+s
save_as_login
desktop_wait_file "$HOME/Login.cpp" "the form was not saved as $HOME/Login.frm"
# A save that replaces the classes writes LoginBase.h afresh, without this line.
echo "// not replaced" >> "$HOME/LoginBase.h"

# Save As (Command+A), the same name again.
desktop_activate "$TOOLBAR"
desktop_key ctrl+a
save_as_login
desktop_until desktop_window_shown '^Replace$' \
	|| desktop_fail "Save As onto Login.frm replaced it without asking"
desktop_window QUESTION '^Replace$'
desktop_wait_active "$QUESTION"
desktop_screenshot replace-question

# The buttons sit in the question's bottom right corner: Replace, and Cancel
# left of it.
desktop_geometry AREA "$QUESTION"
read -r left top width height <<< "$AREA"
# A click into the panel beside the question, which the question blocks, brings
# the question back in front of it.
desktop_click "$PANEL" 30 150
desktop_wait_active "$QUESTION"
desktop_click "$QUESTION" $((width - 132)) $((height - 22))
desktop_window_gone '^Replace$' || desktop_fail "Cancel left the question open"
desktop_window_shown '^Save File$' || desktop_fail "Cancel closed the save panel"
grep -q "// not replaced" "$HOME/LoginBase.h" || desktop_fail "Cancel replaced the classes"

# The panel kept the name: Enter asks again, and Replace saves.
desktop_activate "$PANEL"
desktop_key Return
desktop_window QUESTION '^Replace$'
desktop_wait_active "$QUESTION"
desktop_click "$QUESTION" $((width - 47)) $((height - 22))
replaced() {
	! grep -q "// not replaced" "$HOME/LoginBase.h"
}
desktop_until replaced || desktop_fail "Replace did not save the form over Login.frm"
desktop_window_gone '^Save File$' || desktop_fail "the save panel stayed after Replace"
echo "PASS: Save As asked before replacing Login.frm; Cancel kept the panel, Replace saved"
