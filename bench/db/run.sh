#!/usr/bin/env bash
# Database round trip over binutils/: each program scans the sources, writes its database (-G)
# and reads it back alone (-g); prints the three times and how many lines of the list file read
# back differ from the one of the sources (apart from the creation date). VEK's files table keeps
# no preprocessor line counts, so its FILE INFORMATION lines differ in those columns.
# Usage: bench/db/run.sh [build folder]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
bin="$(cd "${1:-$here/../../build}" && pwd)"
corpus_tool="$here/../../../shared/tools/corpus"
[ -x "$corpus_tool" ] || corpus_tool=/work/shared/tools/corpus
src="$("$corpus_tool" binutils | tail -n 1)/binutils"
out="$(mktemp -d /tmp/dbbench.XXXXXX)"
echo "work folder $out"
secs() { sed -n 's/^\s*Elapsed (wall clock) time.*: //p' "$1"; }
for prog in vek wuf; do
    list="$(echo "$prog" | tr a-z A-Z).LST"
    mkdir -p "$out/$prog" && cd "$out/$prog"
    /usr/bin/time -v "$bin/$prog" -F "$src/*.c" </dev/null >scan.out 2>scan.time || true
    grep -v "creation date" "$list" > scan.lst
    /usr/bin/time -v "$bin/$prog" -F -G "$src/*.c" </dev/null >write.out 2>write.time || true
    rm -f "$list"
    /usr/bin/time -v "$bin/$prog" -F -g </dev/null >read.out 2>read.time || true
    differ=$(grep -v "creation date" "$list" | diff scan.lst - | grep -c '^>' || true)
    printf '%s: scan %s  scan+write %s  read %s  lines read back that differ: %s\n' \
        "$prog" "$(secs scan.time)" "$(secs write.time)" "$(secs read.time)" "$differ"
done
