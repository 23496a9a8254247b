#!/bin/sh
# An install from the user's side: installs the build into a temporary prefix, finds
# the desktop integration in place and working (the launcher entry validates, *.frm
# files get the type text/vorlane-form with the designer as their application, the
# icon is in the hicolor theme), opens forms through the entry's command line,
# builds and runs the example project against the installed library, then
# uninstalls and finds the prefix empty, and nothing outside it touched.
#
#   desktop_test.sh BUILD_DIR SOURCE_DIR PROBE_MODULE
set -u
build_dir=$1
source_dir=$2
probe=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/vorlane-desktop.XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
mkdir "$prefix"

fail() {
	echo "FAIL: $*" >&2
	exit 1
}

cmake --install "$build_dir" --prefix "$prefix" > "$work/install.log" 2>&1 \
	|| { cat "$work/install.log" >&2; fail "cmake --install into $prefix"; }

entry=$prefix/share/applications/vorlane.desktop
[ -f "$entry" ] || fail "no $entry"
[ -f "$prefix/share/mime/packages/vorlane.xml" ] || fail "no MIME package"
for size in 16 32 48 128 256; do
	[ -f "$prefix/share/icons/hicolor/${size}x$size/apps/vorlane.png" ] \
		|| fail "no ${size}x$size icon"
done
validation=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $validation"
[ -z "$validation" ] || fail "desktop-file-validate says: $validation"

# What a desktop sees through the installed databases alone.
mkdir "$work/home"
cp "$source_dir/tests/fixtures/forms/Login.frm" "$work/Login.frm"
cp "$source_dir/tests/fixtures/forms/Empty.frm" "$work/My Empty.frm"
desktop() {
	env PATH="$prefix/bin:$PATH" XDG_DATA_DIRS="$prefix/share" XDG_DATA_HOME="$work/home" \
		XDG_CONFIG_HOME="$work/home" XDG_CONFIG_DIRS="$work/home" "$@"
}
type=$(desktop gio info -a standard::content-type "$work/Login.frm") || fail "gio info"
echo "$type" | grep -q "standard::content-type: text/vorlane-form$" \
	|| fail "Login.frm is not text/vorlane-form: $type"
application=$(desktop gio mime text/vorlane-form) || fail "gio mime"
echo "$application" | grep -q "^Default application for .*: vorlane.desktop$" \
	|| fail "the designer is not the forms' application: $application"

# The entry's command line with two forms and one that is missing: each form opens
# in a design window, as the probe module in the add-on folder reports.
command=$(sed -n 's/^Exec=//p' "$entry")
[ "$command" = "vorlane %F" ] || fail "unexpected Exec line: $command"
cp "$probe" "$prefix/lib/vorlane/add-ons/probe.so" || fail "no probe module $probe"
VORLANE_DISPLAY=headless VORLANE_PROBE_TITLES="Sign in|Form" timeout 60 \
	env PATH="$prefix/bin:$PATH" vorlane "$work/Login.frm" "$work/missing.frm" \
	"$work/My Empty.frm" > "$work/out" 2> "$work/err" || { cat "$work/err" >&2; fail "vorlane"; }
rm "$prefix/lib/vorlane/add-ons/probe.so"
expected="vorlane: $work/missing.frm cannot be read: No such file or directory
shown: Sign in
shown: Form"
[ "$(cat "$work/err")" = "$expected" ] || { cat "$work/err" >&2; fail "the forms were not opened"; }

# The example project, built with CMake against the installed package.
cmake -S "$source_dir/examples/hello" -B "$work/hello" -DCMAKE_PREFIX_PATH="$prefix" \
	-DCMAKE_CXX_FLAGS="-Wall -Wextra -Werror" > "$work/hello.log" 2>&1 \
	&& cmake --build "$work/hello" >> "$work/hello.log" 2>&1 \
	|| { cat "$work/hello.log" >&2; fail "the example does not build"; }
greeting=$(VORLANE_DISPLAY=headless timeout 60 "$work/hello/hello" --greet World) \
	|| fail "the example does not run"
[ "$greeting" = "Hello, World!" ] || fail "the example says: $greeting"

# A record that names a place outside the prefix does not take the uninstall there.
touch "$work/outside"
echo "file ../outside" >> "$prefix/share/vorlane/installed-files"
make -s -C "$source_dir" uninstall BUILD_DIR="$build_dir" PREFIX="$prefix" > "$work/uninstall.log" \
	2>&1 || { cat "$work/uninstall.log" >&2; fail "make uninstall"; }
left=$(find "$prefix" -mindepth 1)
[ -z "$left" ] || fail "uninstall left behind: $left"
[ -f "$work/outside" ] || fail "uninstall removed a file outside the prefix"
echo "installed, opened forms through the desktop entry, built the example, uninstalled"
