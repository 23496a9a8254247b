#!/bin/sh
# vorlane-gen beside uic, Qt's generator of classes from forms, on the same
# windows of 1,000, 10,000 and 40,000 widgets (bench/peer/make-peer-forms writes
# each as a .frm and as a .ui). Each command is timed as a whole process, start-up
# included, with /usr/bin/time: batches of runs timed together, as /usr/bin/time
# counts in hundredths of a second, the two tools' batches in turn; the median of
# the batches is shown, per run.
#
#   bench/vorlane-gen-vs-uic.sh [BUILD_DIR]
set -eu
build=${1:-build}
batches=${BATCHES:-5}
generator="$build/tools/vorlane-gen/vorlane-gen"
forms="$build/bench/make-peer-forms"
uic=/usr/lib/qt6/libexec/uic
[ -x "$uic" ] || uic=$(command -v uic || true)
for tool in "$generator" "$forms" "$uic" /usr/bin/time; do
	[ -n "$tool" ] && [ -x "$tool" ] || { echo "vorlane-gen-vs-uic: missing ${tool:-uic}" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Times one batch of runs of the command, adding its seconds per run (wall, then
# user and system) to the file named first.
batch() {
	into=$1
	count=$2
	shift 2
	/usr/bin/time -f "%e %U %S" -o "$work/time" sh -c '
		runs=$1; shift; i=0
		while [ "$i" -lt "$runs" ]; do "$@" >/dev/null 2>&1 || exit 1; i=$((i + 1)); done
	' sh "$count" "$@" || { echo "vorlane-gen-vs-uic: $1 failed" >&2; exit 1; }
	awk -v runs="$count" '{ printf "%.6f %.6f\n", $1 / runs, ($2 + $3) / runs }' \
		"$work/time" >>"$into"
}

# The median batch of a file that batch wrote.
median() {
	sort -n "$1" | awk -v middle=$(((batches + 1) / 2)) 'NR == middle'
}

echo "== vorlane-gen and uic on the same forms (median of $batches batches, per run;" \
	"load average $(cut -d' ' -f1-3 /proc/loadavg))"
printf '%8s %18s %18s %12s %12s\n' widgets "vorlane-gen (ms)" "uic (ms)" "ratio wall" "ratio cpu"
for widgets in 1000 10000 40000; do
	"$forms" "$widgets" "$work"
	mkdir -p "$work/out"
	# About a second of work per batch, whatever the size.
	runs=$((20000 / widgets))
	[ "$runs" -ge 1 ] || runs=1
	# The batches of the two alternate, so that a busy spell of a shared machine
	# slows both instead of one.
	: >"$work/ours"
	: >"$work/theirs"
	round=0
	while [ "$round" -lt "$batches" ]; do
		batch "$work/ours" "$runs" "$generator" --out "$work/out" "$work/Widgets$widgets.frm"
		batch "$work/theirs" "$runs" "$uic" -o "$work/out/Widgets$widgets.h" \
			"$work/Widgets$widgets.ui"
		round=$((round + 1))
	done
	ours=$(median "$work/ours")
	theirs=$(median "$work/theirs")
	echo "$widgets $ours $theirs" >>"$work/results"
	echo "$widgets $ours $theirs" | awk '{
		printf "%8d %11.1f (%4.1f) %11.1f (%4.1f) %12.2f %12.2f\n", $1, $2 * 1000, $3 * 1000,
			$4 * 1000, $5 * 1000, $2 / $4, $3 / $5 }'
	rm -f "$work/Widgets$widgets.frm" "$work/Widgets$widgets.ui"
done
echo "   (in brackets: user and system time)"
awk '{ wall[$1] = $2; theirs[$1] = $4 }
	END { printf "40,000 / 10,000 widgets: vorlane-gen %.2f, uic %.2f (linear: 4)\n",
		wall[40000] / wall[10000], theirs[40000] / theirs[10000] }' "$work/results"
