#!/usr/bin/env bash
# Expansion of source arguments at scale: a generated tree of many small sources reached once
# through "+*.c" (the recursive directory search) and once through an "@" list file naming every
# file. Prints the time and peak memory of each run beside `find` walking the same tree.
# Usage: bench/options/run.sh [build-dir] [directories] [files-per-directory]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build}
dirs=${2:-200}
per_dir=${3:-100}
vek=$(cd "$build" && pwd)/vek
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cd "$work"
for ((d = 0; d < dirs; d++)); do
    sub=tree/d$((d % 20))/s$d
    mkdir -p "$sub"
    for ((f = 0; f < per_dir; f++)); do printf 'struct s%d { int a; };\n' "$f" > "$sub/f$f.c"; done
done
find tree -name '*.c' | sort > all.lst
echo "files: $(wc -l < all.lst)"

measure() {
    local label=$1; shift
    /usr/bin/time -f "$label: %e s, %M KiB peak" "$@" > /dev/null 2> time.err || true
    tail -n 1 time.err
}
measure "find tree" find tree -name '*.c'
(cd tree && measure "vek -N +*.c" "$vek" -N '+*.c')
measure "vek -N @all.lst" "$vek" -N @all.lst
