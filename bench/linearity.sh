#!/bin/sh
# The growth of each benchmark with the size of its form, from the JSON files that
# the benchmarks wrote (--benchmark_out_format=json; of repeated runs, their
# medians): the time at 40,000 views over
# the time at 10,000 (4 when linear), and at 40,000 over 100 (1 when the cost does
# not grow with the form).
set -eu
echo "== growth with the size of the form (real time)"
printf '%-34s %16s %14s\n' benchmark "40,000 / 10,000" "40,000 / 100"
awk '
	/"name":/ {
		name = $0
		sub(/^[^:]*: *"/, "", name)
		sub(/".*$/, "", name)
	}
	/"real_time":/ {
		value = $0
		sub(/^[^:]*: */, "", value)
		sub(/,.*$/, "", value)
		# Of repeated runs, the median.
		if (name ~ /_(mean|stddev|cv)$/)
			next
		n = split(name, part, "/")
		sub(/_median$/, "", part[2])
		if (n < 2 || part[2] !~ /^[0-9]+$/)
			next
		family = part[1]
		if (!(family in seen)) {
			seen[family] = 1
			order[++count] = family
		}
		time[family, part[2]] = value + 0
	}
	END {
		for (i = 1; i <= count; i++) {
			family = order[i]
			if (!((family, 40000) in time))
				continue
			tenThousand = (family, 10000) in time \
				? sprintf("%.2f", time[family, 40000] / time[family, 10000]) : "-"
			hundred = (family, 100) in time \
				? sprintf("%.2f", time[family, 40000] / time[family, 100]) : "-"
			printf "%-34s %16s %14s\n", family, tenThousand, hundred
		}
	}' "$@"
