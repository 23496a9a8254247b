#!/bin/sh
# Installs the build into a temporary prefix, then builds and runs a program outside
# the tree against it with pkg-config, as the README tells users to.
set -eu
build_dir=$1
source_dir=$2
compiler=$3
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build_dir" --prefix "$prefix" >/dev/null
export PKG_CONFIG_PATH="$prefix/lib/pkgconfig"
"$compiler" -std=c++20 -Wall -Wextra -Werror -o "$prefix/outside" \
	"$source_dir/tests/install/outside_program.cpp" $(pkg-config --cflags --libs vorlane)
output=$("$prefix/outside")
[ "$output" = "hello from outside" ] || { echo "unexpected output: $output"; exit 1; }
test -f "$prefix/lib/cmake/Vorlane/VorlaneConfig.cmake"
echo "installed layout builds and runs an outside program"
