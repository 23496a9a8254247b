#!/bin/sh
# Installs the build into a temporary prefix, then builds and runs programs outside
# the tree, the README's example and generated classes against it with pkg-config,
# as the README tells users to.
set -eu
build_dir=$1
source_dir=$2
compiler=$3
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build_dir" --prefix "$prefix" >/dev/null
# The programs and add-ons, of the tree and installed, find their libraries by
# their RUNPATH alone: an empty entry in it would have the loader search the
# folder a program is started in, and an installed file names no build tree.
for file in "$build_dir/host/vorlane" "$build_dir/tools/vorlane-gen/vorlane-gen" \
	"$build_dir/vorlane/sdl-backend.so" "$build_dir"/add-ons/*.so \
	"$prefix/bin/vorlane" "$prefix/bin/vorlane-gen" \
	"$prefix/lib/vorlane/sdl-backend.so" "$prefix"/lib/vorlane/add-ons/*.so; do
	runpath=$(readelf -d "$file" | sed -n 's/.*Library runpath: \[\(.*\)\]$/\1/p')
	case ":$runpath:" in
	*::*) echo "$file: RUNPATH \"$runpath\" has an empty entry"; exit 1 ;;
	esac
	case "$file:$runpath" in
	"$prefix"*"$build_dir"*) echo "$file: RUNPATH \"$runpath\" names the build tree"; exit 1 ;;
	esac
done
export PKG_CONFIG_PATH="$prefix/lib/pkgconfig"
"$compiler" -std=c++20 -Wall -Wextra -Werror -o "$prefix/outside" \
	"$source_dir/tests/install/OutsideProgram.cpp" $(pkg-config --cflags --libs vorlane)
output=$("$prefix/outside")
[ "$output" = "hello from outside" ] || { echo "unexpected output: $output"; exit 1; }
# The README's own example, exactly as it is written there.
sed -n '/^```cpp$/,/^```$/p' "$source_dir/README.md" | sed '1d;$d' >"$prefix/readme.cpp"
grep -q main "$prefix/readme.cpp" || { echo "no program example in the README"; exit 1; }
"$compiler" -std=c++20 -Wall -Wextra -Werror -o "$prefix/readme" "$prefix/readme.cpp" \
	$(pkg-config --cflags --libs vorlane)
"$prefix/readme" | grep -q '"greeting"' || { echo "the README's example printed no greeting"; exit 1; }
# An add-on's property editor, from the installed inspector headers.
"$compiler" -std=c++20 -Wall -Wextra -Werror -o "$prefix/outside_editor" \
	"$source_dir/tests/install/OutsideEditor.cpp" $(pkg-config --cflags --libs vorlane)
output=$("$prefix/outside_editor")
[ "$output" = "0x336699ff" ] || { echo "unexpected output: $output"; exit 1; }
test -f "$prefix/lib/cmake/Vorlane/VorlaneConfig.cmake"

# Views of an add-on's class need the add-on in the program, linked as the README
# says.
test -f "$prefix/include/vorlane/PicturePane.h"
output=$("$prefix/outside" picture)
[ "$output" = "no picture view" ] || { echo "without the add-on: $output"; exit 1; }
addons=$(pkg-config --variable=addondir vorlane)
"$compiler" -std=c++20 -Wall -Wextra -Werror -o "$prefix/outside-pictures" \
	"$source_dir/tests/install/OutsideProgram.cpp" $(pkg-config --cflags --libs vorlane) \
	-Wl,--no-as-needed "$addons/PicturePane.so" -Wl,--as-needed -Wl,-rpath,"$addons"
output=$("$prefix/outside-pictures" picture)
[ "$output" = "picture view built" ] || { echo "with the add-on: $output"; exit 1; }

# What the add-ons generate: the installed vorlane-gen, with the installed add-ons,
# writes the classes of the Login fixture, whose OK button has a hint and a
# message, and the program built from them shows the hint once the pointer rests
# on the button. The virtual input driver's header is the tests' own; its code is
# in the library.
work=$prefix/tips
mkdir -p "$work"
cp "$source_dir/tests/fixtures/forms/Login.frm" "$work/Login.frm"
"$prefix/bin/vorlane-gen" "$work/Login.frm"
grep -qxF '	Wisp::ToolTip().SetTip(bOK,"Signs in with the name and password");' "$work/LoginBase.cpp" \
	|| { echo "LoginBase.cpp gives bOK no tip"; exit 1; }
"$compiler" -std=c++20 -Wall -Wextra -Werror -o "$work/tips" -I"$work" \
	-I"$source_dir/platform/testing" -I"$source_dir/tests" "$source_dir/tests/install/TipProgram.cpp" \
	"$work/LoginBase.cpp" "$work/Login.cpp" $(pkg-config --cflags --libs vorlane)
output=$(VORLANE_DISPLAY=headless timeout 60 "$work/tips")
expected="bOK sends MSG_SIGN_IN
bOK tip: Signs in with the name and password"
[ "$output" = "$expected" ] || { echo "the generated program: $output"; exit 1; }
# The desktop display's module, which the library loads beside itself.
test -f "$prefix/lib/vorlane/sdl-backend.so"
echo "installed layout builds and runs outside programs, the README example, an outside editor, programs with and without an add-on, and the add-ons' generated tip and message"
