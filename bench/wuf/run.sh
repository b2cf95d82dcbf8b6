#!/usr/bin/env bash
# WUF over the .c files of the kernel/, mm/ and fs/ folders of a Linux tree, beside cflow -x on
# the same files: wall time and peak memory of both.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
wuf="${WUF:-$root/build/wuf}"
if [ ! -x "$wuf" ]; then
    echo "wuf binary not found at $wuf (set WUF=...)" >&2
    exit 1
fi
command -v cflow >/dev/null || apt-get install -y cflow >/dev/null
tree="$("$root/../shared/tools/corpus" linux | tail -n 1)"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
find "$tree/kernel" "$tree/mm" "$tree/fs" -name '*.c' | sort > "$work/files.lst"
echo "files: $(wc -l < "$work/files.lst")"

measure() {  # label, command...
    local label="$1"; shift
    /usr/bin/time -f "$label: %e s, peak %M KiB" "$@" > /dev/null 2> "$work/$label.err" || true
    tail -n 1 "$work/$label.err"
}

cd "$work"
measure wuf "$wuf" -N "@$work/files.lst"
measure cflow cflow -x $(cat "$work/files.lst")
