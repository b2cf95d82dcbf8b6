#!/usr/bin/env bash
# Caller-callee pairs that WUF's calltree finds beside those of cflow -x on the same C files, with
# the time of both runs. Usage: pairs.sh [binutils|linux] (binutils: its binutils/ folder; linux:
# the kernel/, mm/ and fs/ folders). WUF's pairs are read from its list file: every function's
# callees are printed once, below its first appearance. cflow -x names only the place of each
# reference, so its caller is the function whose definition in that file comes last at or before
# the reference's line.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
wuf="$(realpath "${WUF:-$root/build/wuf}")"
if [ ! -x "$wuf" ]; then
    echo "wuf binary not found at $wuf (set WUF=...)" >&2
    exit 1
fi
command -v cflow >/dev/null || apt-get install -y cflow >/dev/null
which="${1:-binutils}"
tree="$("$root/../shared/tools/corpus" "$which" | tail -n 1)"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
case "$which" in
    linux) find "$tree/kernel" "$tree/mm" "$tree/fs" -name '*.c' | sort > "$work/files.lst" ;;
    *) find "$tree/binutils" -maxdepth 1 -name '*.c' | sort > "$work/files.lst" ;;
esac
echo "files: $(wc -l < "$work/files.lst"), lines: $(cat $(cat "$work/files.lst") | wc -l)"

cd "$work"
/usr/bin/time -f "wuf: %e s, peak %M KiB" "$wuf" -F "@$work/files.lst" > /dev/null 2> wuf.err || true
tail -n 1 wuf.err
/usr/bin/time -f "cflow: %e s, peak %M KiB" -o cflow.time cflow -x $(cat files.lst) > cflow.x 2> cflow.err || true
cat cflow.time

/usr/bin/python3 "$here/pairs.py" WUF.LST cflow.x
