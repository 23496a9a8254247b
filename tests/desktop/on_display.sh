#!/bin/bash
# Runs a test program on a display of its own under the window manager, with
# the sdl backend, as the desktop tests run the designer; its exit status is
# the test's.
#
#   on_display.sh NAME BUILD_DIR PROGRAM [ARGUMENT]...
set -u
. "$(dirname "$0")/desktop.sh"
desktop_begin "$1" "$2"
shift 2
VORLANE_DISPLAY=sdl "$@"
exit $?
