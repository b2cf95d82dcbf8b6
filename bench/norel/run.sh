#!/usr/bin/env bash
# How large -NOREL makes the list file: a call graph of 18 levels where each function calls both
# functions of the next level (37 functions, 2^18 paths from the top), written by wuf with
# -NOREL, with -NOREL -d5, and without -NOREL. Prints each list file's size and the run's time.
# Usage: bench/norel/run.sh [levels]   (WUF= names the binary, default build/wuf)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
wuf="$(readlink -f "${WUF:-$here/../../build/wuf}")"
levels="${1:-18}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
awk -v n="$levels" 'BEGIN {
    printf "int top(void) { return a1() + b1(); }\n"
    for (i = 1; i < n; i++) {
        printf "int a%d(void) { return a%d() + b%d(); }\n", i, i + 1, i + 1
        printf "int b%d(void) { return a%d() + b%d(); }\n", i, i + 1, i + 1
    }
    printf "int a%d(void) { return 0; }\nint b%d(void) { return 1; }\n", n, n
}' > "$work/paths.c"
cd "$work"
for opts in "-NOREL" "-NOREL -d5" ""; do
    start=$(date +%s.%N)
    "$wuf" -F $opts paths.c </dev/null >/dev/null 2>&1
    secs=$(echo "$(date +%s.%N) - $start" | bc)
    printf 'wuf -F %-11s %12s bytes of WUF.LST, %.1f s\n' "$opts" "$(stat -c %s WUF.LST)" "$secs"
done
