#!/usr/bin/env bash
# The metric-limit files, the -z and -y lists and the TAGS files of both programs over the .c
# files of kernel/, mm/ and fs/ of a Linux tree:
#   wuf -z -y -TAGS <every WUF limit>   beside   wuf
#   vek -z -y -TAGS <every VEK limit>   beside   vek
# (CPU seconds, the best of RUNS runs each, and their ratio), then each TAGS file read back:
# every line must name an existing file and a line within it, and vim must jump to a dozen of
# its tags, landing on their lines.
#
# Usage: bench/limits/run.sh    (VEK=... WUF=... for other binaries, RUNS=n, default 3)
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
vek="${VEK:-$root/build/vek}"
wuf="${WUF:-$root/build/wuf}"
runs="${RUNS:-3}"
for b in "$vek" "$wuf"; do [ -x "$b" ] || { echo "binary not found: $b (set VEK=... / WUF=...)" >&2; exit 1; }; done
tree="$("${CORPUS:-/work/shared/tools/corpus}" linux | tail -n 1)"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
find "$tree/kernel" "$tree/mm" "$tree/fs" -name '*.c' | sort > "$work/files.lst"
echo "files: $(wc -l < "$work/files.lst")"
cd "$work"

best() {  # binary, label, options... : the smallest user+system time of $runs runs
    local bin="$1" label="$2"; shift 2
    local min="" peak=""
    for _ in $(seq "$runs"); do
        /usr/bin/time -f "%U %S %M" "$bin" "$@" "@$work/files.lst" > /dev/null 2> "$work/time.err" < /dev/null || true
        read -r u s m < <(tail -n 1 "$work/time.err")
        t=$(echo "$u + $s" | bc)
        if [ -z "$min" ] || [ "$(echo "$t < $min" | bc)" = 1 ]; then min=$t; peak=$m; fi
    done
    echo "$label: $min s CPU, peak $peak KiB" >&2
    echo "$min"
}

wuf_limits=(-lbpfile20000 -llpfile500 -lopfile400 -lfpfile30 -lcpfile10 -llpfunc60 -lcpfunc20 -lbpfunc5)
vek_limits=(-lbpfile20000 -llpfile500 -lopfile400 -ltpfile10 -lcpfile10 -leptype20)

plain=$(best "$wuf" "wuf")
lists=$(best "$wuf" "wuf -z -y -TAGS ${wuf_limits[*]}" -z -y -TAGSwuf.tags "${wuf_limits[@]}")
echo "wuf ratio: $(echo "scale=2; $lists / $plain" | bc) (at most 1.50)"
echo "wuf: list file $(wc -c < WUF.LST) bytes, limit file $(wc -l < WUFLIMIT.LST) lines, tags $(wc -l < wuf.tags) lines"

plain=$(best "$vek" "vek")
lists=$(best "$vek" "vek -z -y -TAGS ${vek_limits[*]}" -z -y -TAGSvek.tags "${vek_limits[@]}")
echo "vek ratio: $(echo "scale=2; $lists / $plain" | bc) (at most 1.50)"
echo "vek: list file $(wc -c < VEK.LST) bytes, limit file $(wc -l < VEKLIMIT.LST) lines, tags $(wc -l < vek.tags) lines"

/usr/bin/python3 - <<'PY'
import os, random, subprocess

for tags_name in ('wuf.tags', 'vek.tags'):
    lines_in = {}
    bad = 0
    tags = []
    for raw in open(tags_name, 'rb'):
        name, path, line = raw.rstrip(b'\n').split(b'\t')
        tags.append((name, path, int(line)))
        if path not in lines_in:
            lines_in[path] = open(path, 'rb').read().count(b'\n') + 1 if os.path.isfile(path) else None
        n = lines_in[path]
        if n is None or not 1 <= int(line) <= n:
            bad += 1
            if bad <= 5: print('bad line:', raw[:200])
    in_order = all(tags[i][0] <= tags[i + 1][0] for i in range(len(tags) - 1))
    print('%s: %d lines, %d files, %d without an existing file and line; byte order: %s'
          % (tags_name, len(tags), len(lines_in), bad, in_order))

    # A dozen tags whose name is given once: vim lands on their file and line.
    count = {}
    for n, p, l in tags: count[n] = count.get(n, 0) + 1
    unique = sorted(t for t in tags if count[t[0]] == 1)
    random.seed(11)
    picked = random.sample(unique, 12)
    ok = 0
    for n, p, l in picked:
        if os.path.exists('jump.txt'): os.remove('jump.txt')
        subprocess.run(['vim', '-es', '-N', '-n', '-u', 'NONE', '-i', 'NONE', '-c', 'set tags=' + tags_name,
                        '-c', 'silent! tag ' + n.decode(),
                        '-c', 'call writefile([expand("%:p") . ":" . line(".")], "jump.txt")', '-c', 'qa!'],
                       stdin=subprocess.DEVNULL, capture_output=True)
        got = open('jump.txt').read().strip() if os.path.exists('jump.txt') else ''
        want = '%s:%d' % (p.decode(), l)
        ok += got == want
        if got != want: print('vim: %s at %s, tag says %s' % (n.decode(), got, want))
    print('%s: vim lands on the line of %d of %d tags' % (tags_name, ok, len(picked)))
PY
