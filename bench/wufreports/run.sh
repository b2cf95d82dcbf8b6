#!/usr/bin/env bash
# WUF's reports over the .c files of kernel/, mm/ and fs/ of a Linux tree: the run with
#   wuf -c -C -Z -n -e -CTAGS
# beside the plain run (CPU seconds, the best of RUNS runs each, and their ratio), then the
# tags file read back: every line must name an existing file holding a line that its pattern
# matches, vim must jump to the definition line of a dozen functions and readtags must find
# them, and every row of the -e files must have the header's column count.
#
# Usage: bench/wufreports/run.sh    (WUF=... for another binary, RUNS=n, default 3)
#   COUNT=1 also counts the instructions of both runs under callgrind (a measure that a loaded
#   machine does not disturb; some minutes).
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
wuf="${WUF:-$root/build/wuf}"
runs="${RUNS:-3}"
[ -x "$wuf" ] || { echo "wuf binary not found at $wuf (set WUF=...)" >&2; exit 1; }
tree="$("${CORPUS:-/work/shared/tools/corpus}" linux | tail -n 1)"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
find "$tree/kernel" "$tree/mm" "$tree/fs" -name '*.c' | sort > "$work/files.lst"
echo "files: $(wc -l < "$work/files.lst")"
cd "$work"

best() {  # label, options... : the smallest user+system time of $runs runs
    local label="$1"; shift
    local min=""
    for _ in $(seq "$runs"); do
        /usr/bin/time -f "%U %S %M" "$wuf" "$@" "@$work/files.lst" > /dev/null 2> "$work/time.err" || true
        read -r u s m < <(tail -n 1 "$work/time.err")
        t=$(echo "$u + $s" | bc)
        if [ -z "$min" ] || [ "$(echo "$t < $min" | bc)" = 1 ]; then min=$t; peak=$m; fi
    done
    echo "$label: $min s CPU, peak $peak KiB" >&2
    echo "$min"
}

plain=$(best "wuf" )
reports=$(best "wuf -c -C -Z -n -e -CTAGS" -c -C -Z -n -e -CTAGS)
echo "ratio: $(echo "scale=2; $reports / $plain" | bc) (at most 1.50)"
echo "list file: $(wc -c < WUF.LST) bytes, tags: $(wc -l < TAGS) lines"
if [ "${COUNT:-0}" = 1 ] && command -v valgrind >/dev/null; then
    count() {
        valgrind --tool=callgrind --callgrind-out-file="$work/cg.out" "$wuf" "$@" "@$work/files.lst" \
            > /dev/null 2> "$work/cg.err" || true
        sed -n 's/^summary: //p' "$work/cg.out"
    }
    i_plain=$(count)
    i_reports=$(count -c -C -Z -n -e -CTAGS)
    echo "instructions: $i_plain plain, $i_reports with the reports, ratio $(echo "scale=2; $i_reports / $i_plain" | bc)"
fi

/usr/bin/python3 - <<'PY'
import csv, os, random, subprocess

# Every tag names an existing file with a line that the pattern matches.
lines_of = {}
bad = 0
tags = []
for raw in open('TAGS', 'rb'):
    name, path, pat = raw.rstrip(b'\n').split(b'\t', 2)
    tags.append((name, path))
    body = pat[1:-1]
    start = body.startswith(b'^')
    if start: body = body[1:]
    end = body.endswith(b'$') and not body.endswith(b'\\$')
    if end: body = body[:-1]
    text, i = bytearray(), 0
    while i < len(body):
        if body[i:i + 1] == b'\\' and i + 1 < len(body): i += 1
        text += body[i:i + 1]; i += 1
    text = bytes(text)
    if path not in lines_of:
        lines_of[path] = open(path, 'rb').read().replace(b'\r\n', b'\n').split(b'\n') if os.path.isfile(path) else None
    lines = lines_of[path]
    ok = lines is not None and any(
        (l == text) if start and end else l.startswith(text) if start else l.endswith(text) if end else text in l
        for l in lines)
    if not ok:
        bad += 1
        if bad <= 5: print('no match:', raw[:200])
print('tags: %d lines, %d files, %d without a matching line' % (len(tags), len(lines_of), bad))

# A dozen functions with one definition each: vim lands on the definition line, readtags finds it.
defs = {}
with open('WUFITEMS.TXT', newline='') as f:
    for row in csv.DictReader(f, delimiter='\t'):
        defs.setdefault(row['FUNCTION'], []).append(row)
names = {}
for n, p in tags: names[n] = names.get(n, 0) + 1
unique = sorted(n.decode() for n, c in names.items() if c == 1 and len(defs.get(n.decode(), [])) == 1)
random.seed(7)
picked = random.sample(unique, 12)
vim_ok = rt_ok = 0
for n in picked:
    want = int(defs[n][0]['LINE'])
    out = subprocess.run(['vim', '-es', '-N', '-n', '-u', 'NONE', '-i', 'NONE', '-c', 'set tags=TAGS',
                          '-c', 'silent! tag ' + n, '-c', 'call writefile([line(".")], "jump.txt")', '-c', 'qa!'],
                         stdin=subprocess.DEVNULL, capture_output=True)
    got = int(open('jump.txt').read().strip() or 0)
    vim_ok += got == want
    if got != want: print('vim: %s at line %d, defined at %d' % (n, got, want))
    rt = subprocess.run(['readtags', '-t', 'TAGS', n], capture_output=True, text=True).stdout
    rt_ok += rt.startswith(n + '\t')
print('vim: %d of %d on their definition line; readtags: %d of %d found' % (vim_ok, len(picked), rt_ok, len(picked)))

# Every row of the -e files has the header's column count.
for name in ('WUFITEMS.TXT', 'WUFFILES.TXT', 'WUFDIRS.TXT'):
    with open(name, newline='') as f:
        rows = list(csv.reader(f, delimiter='\t'))
    bad = sum(len(r) != len(rows[0]) for r in rows)
    print('%s: %d rows, %d with another column count' % (name, len(rows) - 1, bad))
PY
