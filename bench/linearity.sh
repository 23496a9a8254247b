#!/bin/sh
# The growth of each benchmark with the size of its form, from the CSV files that
# the benchmarks wrote (--benchmark_out_format=csv): the time at 40,000 views over
# the time at 10,000 (4 when linear), and at 40,000 over 100 (1 when the cost does
# not grow with the form).
set -eu
echo "== growth with the size of the form (real time)"
printf '%-34s %16s %14s\n' benchmark "40,000 / 10,000" "40,000 / 100"
awk -F, '
	/^"/ {
		gsub(/"/, "", $1)
		n = split($1, part, "/")
		if (n < 2 || part[2] !~ /^[0-9]+$/)
			next
		name = part[1]
		if (!(name in seen)) {
			seen[name] = 1
			order[++count] = name
		}
		time[name, part[2]] = $3
	}
	END {
		for (i = 1; i <= count; i++) {
			name = order[i]
			if (!((name, 40000) in time))
				continue
			tenThousand = (name, 10000) in time ? sprintf("%.2f", time[name, 40000] / time[name, 10000]) : "-"
			hundred = (name, 100) in time ? sprintf("%.2f", time[name, 40000] / time[name, 100]) : "-"
			printf "%-34s %16s %14s\n", name, tenThousand, hundred
		}
	}' "$@"
