#!/usr/bin/env bash
# The HTML page set over real code: vek -HTML and wuf -HTML over the .c and .h files of binutils'
# binutils/ folder, each beside the list-file run on the same files (the pages should take at most
# twice its time; best of RUNS=5 runs each), then the link check of every page of both runs.
#
# Usage: bench/pages/run.sh        (VEK=... WUF=... choose the binaries; default build/)
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
vek="${VEK:-$root/build/vek}"
wuf="${WUF:-$root/build/wuf}"
for b in "$vek" "$wuf"; do
    [ -x "$b" ] || { echo "binary not found: $b (set VEK=... WUF=...)" >&2; exit 1; }
done
tree="$("${CORPUS:-/work/shared/tools/corpus}" binutils | tail -n 1)"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
find "$tree/binutils" -maxdepth 1 \( -name '*.c' -o -name '*.h' \) | sort > "$work/files.lst"
echo "files: $(wc -l < "$work/files.lst")"

seconds() {  # folder, command... : the best wall time of RUNS runs there, and its peak memory
    local dir="$1"; shift
    mkdir -p "$dir"
    local best="" kb="" i t m
    for i in $(seq "${RUNS:-5}"); do
        ( cd "$dir" && /usr/bin/time -f "%e %M" "$@" > /dev/null 2> time.err < /dev/null || true )
        read -r t m <<< "$(tail -n 1 "$dir/time.err")"
        if [ -z "$best" ] || awk -v a="$t" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$t; kb=$m; fi
    done
    echo "$best $kb"
}

status=0
for prog in vek wuf; do
    bin="$vek"; [ "$prog" = wuf ] && bin="$wuf"
    read -r list_s list_kb <<< "$(seconds "$work/$prog-list" "$bin" "@$work/files.lst")"
    read -r html_s html_kb <<< "$(seconds "$work/$prog-html" "$bin" -HTML "@$work/files.lst")"
    ratio=$(awk -v a="$html_s" -v b="$list_s" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')
    echo "$prog: list file ${list_s} s (peak ${list_kb} KiB), with -HTML ${html_s} s (peak ${html_kb} KiB), ratio $ratio"
    awk -v r="$ratio" 'BEGIN { exit !(r <= 2.0) }' || { echo "$prog: -HTML takes more than twice the list-file time"; status=1; }
    echo "$prog pages: $(ls "$work/$prog-html"/*.htm | wc -l) files, $(du -sh "$work/$prog-html" | cut -f1)"
    python3 "$root/tests/pages/check_links.py" "$work/$prog-html" | tail -n 5 || status=1
done
exit $status
