#!/usr/bin/env bash
# Real-code check of the byte-offset program and of the class reports.
#
# 1. For every structure defined in zlib.h (Debian's zlib1g-dev), `vek -O"struct NAME" ...
#    /usr/include/zlib.h` writes VEK_OFFS.C; it is compiled with gcc against zlib.h and run. A
#    file that includes zlib.h and declares one variable of each structure is compiled with
#    gcc -g, and pahole (package dwarves) reads the offset and size of every member and the size
#    of every structure from its debug information. Both sets of figures are compared.
# 2. `vek -C++ -b -oom` over gdb's C++ sources (the ASan build, if there is one) must finish
#    without a crash or sanitizer report; the time, the peak memory and the sizes of the list
#    file and VEKOOM.TXT are printed.
#
# Usage: bench/offsets/run.sh [vek binary] [work folder]
#   VEK defaults to build/vek; ASAN_VEK to build-asan/vek (part 2; falls back to VEK).
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
VEK=$(readlink -f "${1:-$HERE/../../build/vek}")
ASAN_VEK=${ASAN_VEK:-$HERE/../../build-asan/vek}
[ -x "$ASAN_VEK" ] || ASAN_VEK=$VEK
ASAN_VEK=$(readlink -f "$ASAN_VEK")
WORK=${2:-/tmp/offsbench}
ZLIB_H=/usr/include/zlib.h
rm -rf "$WORK" && mkdir -p "$WORK/zlib" "$WORK/gdb"
status=0

for tool in gcc pahole; do
  command -v "$tool" >/dev/null || { echo "missing $tool (apt-get install gcc dwarves)"; exit 2; }
done
[ -f "$ZLIB_H" ] || { echo "missing $ZLIB_H (apt-get install zlib1g-dev)"; exit 2; }

# ---- 1. zlib.h: VEK_OFFS.C beside pahole ----
cd "$WORK/zlib"
mapfile -t tags < <(grep -oE '^(typedef )?struct [A-Za-z_][A-Za-z0-9_]* *\{' "$ZLIB_H" |
                    sed -E 's/^(typedef )?struct ([A-Za-z0-9_]+).*/\2/' | sort -u)
args=()
for t in "${tags[@]}"; do args+=("-Ostruct $t"); done
"$VEK" "${args[@]}" "$ZLIB_H" >vek.out 2>&1 || { echo "vek -O failed"; cat vek.out; exit 1; }
gcc -w -include zlib.h -x c -o offs VEK_OFFS.C || { echo "VEK_OFFS.C does not compile"; exit 1; }
./offs >offs.out

{
  echo '#include <zlib.h>'
  i=0
  for t in "${tags[@]}"; do i=$((i + 1)); echo "struct $t v$i;"; done
} >decl.c
gcc -g -c -o decl.o decl.c
for t in "${tags[@]}"; do pahole -C "$t" decl.o; done >pahole.out

python3 - offs.out pahole.out <<'PY'
import re, sys

def from_program(path):
    layouts, cur = {}, None
    for line in open(path):
        m = re.match(r'^struct (\S+) <S> <', line)
        if m:
            cur = layouts.setdefault(m.group(1), {'members': {}, 'size': None})
            continue
        if cur is None:
            continue
        m = re.match(r'^  (\S+)\s+(\d+)\s+[0-9a-f]{8}\s+(\d+)$', line)
        if m:
            cur['members'][m.group(1)] = (int(m.group(2)), int(m.group(3)))
            continue
        m = re.match(r'^total size\s+(\d+)', line)
        if m:
            cur['size'] = int(m.group(1))
    return layouts

def from_pahole(path):
    layouts, cur = {}, None
    for line in open(path):
        m = re.match(r'^struct (\S+) \{', line)
        if m:
            cur = layouts.setdefault(m.group(1), {'members': {}, 'size': None})
            continue
        if cur is None:
            continue
        m = re.match(r'^\t.*?([A-Za-z_][A-Za-z0-9_]*)(\[[^;]*\])?;\s+/\*\s+(\d+)\s+(\d+)\s+\*/', line)
        if m:
            cur['members'][m.group(1)] = (int(m.group(3)), int(m.group(4)))
            continue
        m = re.search(r'/\* size: (\d+),', line)
        if m:
            cur['size'] = int(m.group(1))
    return layouts

prog, ref = from_program(sys.argv[1]), from_pahole(sys.argv[2])
members = same = 0
bad = []
for name in sorted(ref):
    r, p = ref[name], prog.get(name)
    if p is None:
        bad.append('%s: not in the program output' % name)
        continue
    for m, (off, size) in r['members'].items():
        members += 1
        got = p['members'].get(m)
        if got == (off, size):
            same += 1
        else:
            bad.append('%s.%s: pahole %s, program %s' % (name, m, (off, size), got))
    extra = set(p['members']) - set(r['members'])
    bad.extend('%s.%s: only in the program' % (name, m) for m in sorted(extra))
    if r['size'] != p['size']:
        bad.append('%s: size pahole %s, program %s' % (name, r['size'], p['size']))
print('zlib.h: %d structures, %d members; offset and size equal for %d of %d, structure sizes equal for %d of %d'
      % (len(ref), members, same, members,
         sum(1 for n in ref if n in prog and prog[n]['size'] == ref[n]['size']), len(ref)))
for line in bad:
    print('  ' + line)
sys.exit(1 if bad else 0)
PY
[ $? -eq 0 ] || status=1

# ---- 2. gdb's C++ sources: -b -oom under the sanitizers ----
GDB=$(/work/shared/tools/corpus gdb | tail -1)
cd "$WORK/gdb"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
start=$(date +%s.%N)
/usr/bin/time -f '%M' -o mem.txt "$ASAN_VEK" -C++ -b -oom "+$GDB/gdb/*.c" "+$GDB/gdb/*.h" \
  "+$GDB/gdbsupport/*.cc" "+$GDB/gdbsupport/*.h" >vek.out 2>vek.err
rc=$?
end=$(date +%s.%N)
if [ $rc -ne 0 ] || grep -qE 'ERROR: AddressSanitizer|runtime error:|LeakSanitizer' vek.err; then
  echo "gdb: vek -C++ -b -oom failed (exit $rc)"; grep -m5 -E 'ERROR|runtime error' vek.err
  status=1
else
  printf 'gdb: %s files, vek -C++ -b -oom (%s) %.1f s, peak %s KB; VEK.LST %s bytes, VEKOOM.TXT %s lines (%s classes)\n' \
    "$(grep -c '^processing ' vek.err)" "$(basename "$(dirname "$ASAN_VEK")")" \
    "$(echo "$end - $start" | bc)" "$(cat mem.txt)" "$(stat -c %s VEK.LST)" \
    "$(wc -l < VEKOOM.TXT)" "$(grep -c '^class ' VEKOOM.TXT)"
fi
exit $status
