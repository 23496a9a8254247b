# The real desktop of the tests: a virtual X display (Xvfb) with a window
# manager (openbox), the designer on it with the sdl backend, and the user's
# hands (xdotool). Sourced by each test of this folder:
#
#   . "$(dirname "$0")/desktop.sh"
#   desktop_begin NAME BUILD_DIR          # work folder, display, window manager
#   desktop_designer "$DESKTOP_BUILD/host/vorlane" [FORM.frm]...
#   desktop_window TOOLBAR '^Vorlane$'    # TOOLBAR becomes the window's id
#   desktop_click "$TOOLBAR" 53 59
#   desktop_screenshot toolbar            # the whole screen, as a PNG
#
# Functions that find something set the variable named first, so that their
# failure ends the test itself and not a subshell (their own variables are
# named desktop_..., not to hide the caller's). Points are given in a
# window's content area, as the platform counts them. Every failure, a display
# or window manager that does not start included, ends the test with one line
# "FAIL: ..." on standard error and exit status 1: nothing is skipped.
# Screenshots stay in BUILD_DIR/tests/desktop/screenshots/NAME/.

DESKTOP_SCREEN="1024x768x24"
# How long a window, a file or the display may take to appear, in seconds.
DESKTOP_PATIENCE=20

desktop_fail() {
	echo "FAIL: $*" >&2
	exit 1
}

desktop_need() {
	command -v "$1" > /dev/null || desktop_fail "$1 is not installed (tools/install-deps brings $2)"
}

# Runs a command every tenth of a second until it succeeds, for at most
# DESKTOP_PATIENCE seconds; false when it never does.
desktop_until() {
	local tries=$((DESKTOP_PATIENCE * 10))
	until "$@"; do
		tries=$((tries - 1))
		[ "$tries" -gt 0 ] || return 1
		sleep 0.1
	done
}

desktop_alive() {
	kill -0 "$1" 2> /dev/null
}

desktop_gone() {
	! desktop_alive "$1"
}

# True once FILE has something in it, or once the process that should write it
# has ended.
desktop_written_or_gone() {
	[ -s "$1" ] || desktop_gone "$2"
}

# desktop_begin NAME BUILD_DIR: a fresh work folder DESKTOP_WORK with HOME in
# it, then the display (DISPLAY) and its window manager.
desktop_begin() {
	DESKTOP_NAME=$1
	DESKTOP_BUILD=$(cd "$2" 2> /dev/null && pwd) || desktop_fail "no build folder $2"
	local tool
	for tool in Xvfb:xvfb openbox:openbox xdotool:xdotool xwininfo:x11-utils \
		import:imagemagick convert:imagemagick; do
		desktop_need "${tool%%:*}" "${tool#*:}"
	done
	DESKTOP_WORK=$(mktemp -d "${TMPDIR:-/tmp}/vorlane-desktop-$DESKTOP_NAME.XXXXXX")
	DESKTOP_SHOTS=$DESKTOP_BUILD/tests/desktop/screenshots/$DESKTOP_NAME
	rm -rf "$DESKTOP_SHOTS"
	mkdir -p "$DESKTOP_SHOTS" "$DESKTOP_WORK/home"
	export HOME=$DESKTOP_WORK/home
	trap desktop_end EXIT

	# Xvfb picks a free display itself and writes its number once it takes
	# connections.
	Xvfb -displayfd 3 -screen 0 "$DESKTOP_SCREEN" -nolisten tcp \
		3> "$DESKTOP_WORK/display" > "$DESKTOP_WORK/xvfb.log" 2>&1 &
	DESKTOP_XVFB=$!
	desktop_until desktop_written_or_gone "$DESKTOP_WORK/display" "$DESKTOP_XVFB"
	[ -s "$DESKTOP_WORK/display" ] \
		|| desktop_fail "Xvfb could not start: $(tail -n 1 "$DESKTOP_WORK/xvfb.log")"
	export DISPLAY=:$(head -n 1 "$DESKTOP_WORK/display")

	# The system's own openbox settings, as a user has them.
	openbox --sm-disable --startup "sh -c 'echo ready > $DESKTOP_WORK/window-manager'" \
		> "$DESKTOP_WORK/openbox.log" 2>&1 &
	DESKTOP_OPENBOX=$!
	desktop_until desktop_written_or_gone "$DESKTOP_WORK/window-manager" "$DESKTOP_OPENBOX"
	[ -s "$DESKTOP_WORK/window-manager" ] \
		|| desktop_fail "openbox could not start on $DISPLAY: $(tail -n 1 "$DESKTOP_WORK/openbox.log")"
}

# Stops what the test started, the designer first, and removes the work folder.
desktop_end() {
	desktop_quit_designer
	local pid
	for pid in ${DESKTOP_OPENBOX:-} ${DESKTOP_XVFB:-}; do
		kill "$pid" 2> /dev/null
		wait "$pid" 2> /dev/null
	done
	[ -z "${DESKTOP_WORK:-}" ] || rm -rf "$DESKTOP_WORK"
}

# desktop_designer PROGRAM [ARGUMENT]...: starts the designer (the built
# host/vorlane or an installed bin/vorlane) with the sdl backend; what it
# writes goes to DESKTOP_WORK/designer.log.
desktop_designer() {
	[ -x "$1" ] || desktop_fail "no designer at $1"
	VORLANE_DISPLAY=sdl "$@" > "$DESKTOP_WORK/designer.log" 2>&1 &
	DESKTOP_DESIGNER=$!
}

# Asks the designer to quit, as closing the toolbar does, and waits for it.
desktop_quit_designer() {
	[ -n "${DESKTOP_DESIGNER:-}" ] || return 0
	kill -TERM "$DESKTOP_DESIGNER" 2> /dev/null
	desktop_until desktop_gone "$DESKTOP_DESIGNER" || kill -KILL "$DESKTOP_DESIGNER" 2> /dev/null
	wait "$DESKTOP_DESIGNER" 2> /dev/null
	DESKTOP_DESIGNER=
}

# The ids of the designer's visible windows whose titles match, oldest first.
desktop_windows() {
	xdotool search --all --onlyvisible --pid "${DESKTOP_DESIGNER:-0}" --name "$1" 2> /dev/null
}

desktop_window_shown() {
	[ -n "$(desktop_windows "$1")" ]
}

# desktop_window VAR PATTERN: VAR becomes the designer's newest visible window
# whose title matches, waiting for one; the test fails when none appears.
desktop_window() {
	desktop_until desktop_window_shown "$2" || {
		cat "$DESKTOP_WORK/designer.log" >&2
		desktop_fail "no window titled $2 appeared"
	}
	printf -v "$1" '%s' "$(desktop_windows "$2" | tail -n 1)"
	# The backend moves a new window back by the decoration the window manager
	# added; a click computed before that lands beside its spot.
	desktop_until desktop_settled "${!1}" || desktop_fail "window ${!1} kept moving"
}

# True when a window's place and size stay the same for a moment.
desktop_settled() {
	local before after
	desktop_geometry before "$1"
	sleep 0.2
	desktop_geometry after "$1"
	[ "$before" = "$after" ]
}

# True when the window manager has given WINDOW the focus.
desktop_is_active() {
	[ "$(xdotool getactivewindow 2> /dev/null)" = "$1" ]
}

# Waits until WINDOW has the focus, as a dialog that is shown and active has.
desktop_wait_active() {
	desktop_until desktop_is_active "$1" || desktop_fail "window $1 never became active"
}

# Waits until no visible window's title matches; false when one stays.
desktop_window_gone() {
	desktop_until eval "! desktop_window_shown '$1'"
}

# desktop_geometry VAR WINDOW: VAR becomes "LEFT TOP WIDTH HEIGHT", the
# window's content area on the screen whatever the window manager draws
# around it.
desktop_geometry() {
	local desktop_measured
	desktop_measured=$(xwininfo -id "$2" 2> /dev/null | awk '
		/Absolute upper-left X:/ { left = $NF }
		/Absolute upper-left Y:/ { top = $NF }
		/Width:/ { width = $NF }
		/Height:/ { height = $NF }
		END { if (height != "") print left, top, width, height }')
	[ -n "$desktop_measured" ] || desktop_fail "window $2 is not there to measure"
	printf -v "$1" '%s' "$desktop_measured"
}

# True when the pointer is over WINDOW and no other window covers it there.
# xdotool names the window manager's frame, which holds WINDOW.
desktop_pointer_over() {
	local under
	under=$(xdotool getmouselocation --shell 2> /dev/null | sed -n 's/^WINDOW=//p')
	[ -n "$under" ] || return 1
	[ "$under" = "$1" ] \
		|| xwininfo -tree -id "$under" 2> /dev/null | grep -q "^ *$(printf '0x%x' "$1") "
}

# Moves the pointer to a point of a window, without a click, and waits until
# the window is in front there: a user points at what is seen.
desktop_hover() {
	local geometry left top rest
	desktop_geometry geometry "$1"
	read -r left top rest <<< "$geometry"
	xdotool mousemove --sync $((left + $2)) $((top + $3)) \
		|| desktop_fail "cannot move the pointer to $2,$3 in window $1"
	desktop_until desktop_pointer_over "$1" \
		|| desktop_fail "window $1 is covered at $2,$3 by another window"
}

# A click of the primary button at a point of a window, active or not.
desktop_click() {
	desktop_hover "$1" "$2" "$3"
	xdotool click 1 || desktop_fail "cannot click at $2,$3 in window $1"
	sleep 0.3
}

# Makes a window the active one through the window manager, as the keyboard
# of a user would, without a click into it.
desktop_activate() {
	xdotool windowactivate --sync "$1" > /dev/null 2>&1 || desktop_fail "cannot activate window $1"
	sleep 0.3
}

# Keys for the active window: desktop_key ctrl+s Return.
desktop_key() {
	xdotool key --delay 50 "$@" || desktop_fail "cannot press $*"
	sleep 0.3
}

desktop_type() {
	xdotool type --delay 50 "$1" || desktop_fail "cannot type $1"
	sleep 0.3
}

# desktop_wait_file FILE MESSAGE: waits for the file; fails with the message.
desktop_wait_file() {
	desktop_until test -e "$1" || desktop_fail "$2"
}

# desktop_screenshot NAME: the whole screen into DESKTOP_SHOTS/NAME.png.
desktop_screenshot() {
	import -window root "$DESKTOP_SHOTS/$1.png" 2> "$DESKTOP_WORK/import.log" \
		|| desktop_fail "cannot take a screenshot: $(tail -n 1 "$DESKTOP_WORK/import.log")"
}

# desktop_colours VAR NAME LEFT TOP WIDTH HEIGHT: VAR becomes the colours of a
# rectangle of screenshot NAME, each "R,G,B" from 0 to 255, one per line, row
# by row.
desktop_colours() {
	local desktop_read
	desktop_read=$(convert "$DESKTOP_SHOTS/$2.png" -crop "$5x$6+$3+$4" +repage -depth 8 txt:- \
		| awk -F'[()]' 'NR > 1 { split($2, c, ","); print int(c[1]) "," int(c[2]) "," int(c[3]) }') \
		|| desktop_fail "cannot read screenshot $2"
	printf -v "$1" '%s' "$desktop_read"
}
