#!/usr/bin/env bash
# Speed of the lexical scanner over a large real tree: the .c and .h files of the Linux kernel
# corpus, read as plain sources (stream) and as preprocessed text (memory), beside Universal
# Ctags over the same files, and the reading of the files alone (the part of the memory run that
# is no scanner's). Prints bytes per second and peak memory of each run.
# The sources are read with // comments on (option -//), as a user would for such a tree.
# Usage: bench/scan/run.sh [build-dir] [source-folder]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build-bench}
src=${2:-$(/work/shared/tools/corpus linux 2>/dev/null || "$root/../shared/tools/corpus" linux)}

# Release libraries of the project (configured here when the folder has none yet).
if [ ! -f "$build/libvw_input.a" ]; then
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release > /dev/null
fi
cmake --build "$build" -j"$(nproc)" --target vw_vek vw_report vw_input vw_common vw_platform > /dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
g++ -std=c++20 -O2 -I"$root/src" "$here/scan_bench.cpp" -o "$work/scan_bench" \
    -Wl,--start-group "$build"/libvw_vek.a "$build"/libvw_report.a \
    "$build"/libvw_input.a "$build"/libvw_common.a "$build"/libvw_platform.a -Wl,--end-group

(cd "$src" && find . -name '*.[ch]' | sort | sed "s|^\./|$src/|") > "$work/files.lst"
bytes=$(xargs -a "$work/files.lst" -d '\n' cat | wc -c)
echo "input: $(wc -l < "$work/files.lst") files, $bytes bytes under $src"
cat $(head -n 2000 "$work/files.lst") > /dev/null  # warm the page cache

measure() {  # label command...
    local label=$1; shift
    /usr/bin/time -v -o "$work/time" "$@" > /dev/null 2> "$work/out" || true
    grep '^scanner' "$work/out" || true
    local wall rss
    wall=$(awk -F': ' '/Elapsed \(wall clock\)/ {print $2}' "$work/time")
    rss=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$work/time")
    secs=$(echo "$wall" | awk -F: '{ if (NF == 3) print $1 * 3600 + $2 * 60 + $3; else print $1 * 60 + $2 }')
    awk -v l="$label" -v s="$secs" -v b="$bytes" -v r="$rss" \
        'BEGIN { printf "%-22s %7.2f s  %8.1f MB/s  %8d KiB peak\n", l, s, (s > 0 ? b / s / 1e6 : 0), r }'
}

measure "scanner, stream" "$work/scan_bench" "$work/files.lst"
measure "scanner, memory" "$work/scan_bench" "$work/files.lst" memory
measure "reading alone" "$work/scan_bench" "$work/files.lst" read
measure "ctags (C, C++)" ctags --languages=C,C++ --langmap=C:.c.h -L "$work/files.lst" -f /dev/null
