#!/usr/bin/env bash
# The processing summary against wc, and the cost of the statistics reports.
#
# For binutils/ of `corpus binutils` and for kernel/, mm/ and fs/ of `corpus linux` this runs
#   vek -F -N -e +DIR/*.c +DIR/*.h
# and prints the summary line ("N source files with B bytes and L lines processed") beside what
# `wc -c` and `wc -l` give for the files it scanned: the files `find` lists, less those a token
# too long for the scanner stopped (reported as "internal buffer overflow"). Files and bytes
# must be equal. A file's line count is the number of the line its end is on, one more than the
# newlines that `wc -l` counts, so the summary's lines are wc -l plus the number of files, except
# in files whose #line directives set the line number and in files whose scan an unclosed
# literal stopped (listed with the per-file counts of VEKFILES.TXT); any other difference fails.
#
# Then, on the Linux files, the plain run (the tree into the list file) beside the run with
# -Z -c -C -e (caller-member list, call statistics, file tables and the three -e files): the
# second may take at most 1.5 times the first (CPU time, best of five runs each, as the
# machine may be shared).
#
# Usage: bench/stats/run.sh [vek binary] [work folder]; vek defaults to build/vek.
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
VEK=$(readlink -f "${1:-$HERE/../../build/vek}")
WORK=${2:-/tmp/statsbench}
CORPUS=/work/shared/tools/corpus
rm -rf "$WORK" && mkdir -p "$WORK"
fail=0

check_summary() {  # label, folders...
    local label=$1; shift
    local dir="$WORK/$label" args=() d
    mkdir -p "$dir"
    for d in "$@"; do args+=("+$d/*.c" "+$d/*.h"); done
    (cd "$dir" && "$VEK" -F -N -e "${args[@]}" </dev/null >out.txt 2>err.txt)
    echo "$label: vek: $(grep 'source files* with' "$dir/err.txt")"
    # A source whose token overflows the scanner is stopped and not counted (its message names
    # it); every other processed file is a scanned source.
    sed -n 's/^processing //p' "$dir/err.txt" | sort > "$dir/processed.txt"
    sed -n 's/(\([0-9]*\)): error: internal buffer overflow$//p' "$dir/out.txt" | sort -u > "$dir/stopped.txt"
    sed -n 's/([0-9]*): error: .* - file scan stopped$//p' "$dir/out.txt" | sort -u > "$dir/ended.txt"
    comm -23 "$dir/processed.txt" "$dir/stopped.txt" > "$dir/scanned.txt"
    find "$@" -type f \( -name '*.c' -o -name '*.h' \) | sort > "$dir/found.txt"
    python3 - "$dir" "$label" <<'PY' || fail=1
import csv, re, sys
work, label = sys.argv[1], sys.argv[2]
names = lambda f: [l for l in open(f'{work}/{f}').read().split('\n') if l]
scanned, found, stopped = names('scanned.txt'), names('found.txt'), names('stopped.txt')
ended = set(names('ended.txt'))
booked = {r[0]: r for r in csv.reader(open(f'{work}/VEKFILES.TXT', encoding='latin-1'), delimiter='\t')}
summary = open(f'{work}/err.txt').read()
m = re.search(r'(\d+) source files? with (\d+) bytes and (\d+) lines processed', summary)
files, size, lines = (int(x) for x in m.groups())
data = [open(p, 'rb').read() for p in scanned]
wc_c = sum(len(b) for b in data)
wc_l = sum(b.count(b'\n') for b in data)
print(f'{label}: wc:  {len(scanned)} files ({len(found)} found, {len(stopped)} stopped), '
      f'wc -c {wc_c}, wc -l {wc_l} (+ {len(scanned)} files = {wc_l + len(scanned)})')
ok = files == len(scanned) and size == wc_c and len(found) == len(scanned) + len(stopped)
# Per file: the booked line count is the line number the file ends on; #line directives set it.
for p, b in zip(scanned, data):
    got = int(booked[p][1])
    if got != b.count(b'\n') + 1:
        why = ('#line directives' if re.search(rb'^\s*#\s*line\b', b, re.M)
               else 'scan stopped at an unclosed literal' if p in ended else 'other')
        print(f'{label}:   {p}: {got} lines, wc -l {b.count(chr(10).encode())} ({why})')
        ok = ok and why != 'other'
print(f'{label}: ' + ('files, bytes and lines agree with wc' if ok and lines == wc_l + len(scanned)
                      else 'files and bytes agree with wc; lines differ only where #line sets them or a scan stopped' if ok
                      else 'DIFFERENT'))
sys.exit(0 if ok else 1)
PY
}

best_of_five() {  # folder, options... ; prints the smallest CPU time (user + system) in seconds
    local dir=$1; shift
    local best="" t i
    for i in 1 2 3 4 5; do
        rm -f "$dir"/VEK*
        /usr/bin/time -o "$dir/time.txt" -f '%U %S' "$VEK" -F "$@" </dev/null >/dev/null 2>&1
        t=$(awk '{printf "%.2f", $1 + $2}' "$dir/time.txt")
        if [ -z "$best" ] || awk "BEGIN{exit !($t < $best)}"; then best=$t; fi
    done
    echo "$best"
}

BINUTILS=$("$CORPUS" binutils | tail -n 1)
LINUX=$("$CORPUS" linux | tail -n 1)
check_summary binutils "$BINUTILS/binutils"
check_summary linux "$LINUX/kernel" "$LINUX/mm" "$LINUX/fs"

dir="$WORK/timing" && mkdir -p "$dir" && cd "$dir"
args=()
for d in kernel mm fs; do args+=("+$LINUX/$d/*.c" "+$LINUX/$d/*.h"); done
plain=$(best_of_five "$dir" "${args[@]}")
full=$(best_of_five "$dir" -Z -c -C -e "${args[@]}")
ratio=$(awk "BEGIN{printf \"%.2f\", $full / $plain}")
echo "linux: plain run ${plain}s CPU, with -Z -c -C -e ${full}s CPU, ratio $ratio (limit 1.50)"
awk "BEGIN{exit !($ratio <= 1.5)}" || { echo "linux: statistics too slow"; fail=1; }
exit $fail
