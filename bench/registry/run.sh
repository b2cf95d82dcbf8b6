#!/usr/bin/env bash
# Registry and per-file driver at scale: N small sources in N/100 folders, read by vek with
# subdirectory recursion. Prints the time and peak memory; the
# time must grow linearly with N (run with N=10000 and N=40000 to compare).
set -euo pipefail
N=${N:-20000}
VEK=${VEK:-$(cd "$(dirname "$0")/../.." && pwd)/build/vek}
WORK=$(mktemp -d /tmp/vwbench-reg-XXXXXX)
trap 'rm -rf "$WORK"' EXIT
for ((d = 0; d < N / 100; d++)); do
    mkdir -p "$WORK/src/d$d"
    for ((f = 0; f < 100; f++)); do
        printf 'struct s%d_%d { int a; };\n' "$d" "$f" > "$WORK/src/d$d/f$f.c"
    done
done
cd "$WORK"
echo "files: $N"
/usr/bin/time -f "elapsed %e s, peak memory %M KiB" "$VEK" -N '+src/*.c' >/dev/null 2>"$WORK/err" || true
tail -1 "$WORK/err"
grep -c '^processing' "$WORK/err" | sed 's/^/processed: /'
