#!/usr/bin/env bash
# Runs vek over real code bases (a C tree and a C++ tree) and prints the time and peak memory of
# each run. Usage: bench/vek/run.sh [path to vek] [corpus names...]; default corpora: xcrypt
# binutils gdb. The list files are left in a temporary folder whose name is printed.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
vek="${1:-$here/../../build/vek}"
shift || true
corpora=("$@")
[ ${#corpora[@]} -gt 0 ] || corpora=(xcrypt binutils gdb)
corpus_tool="$here/../../../shared/tools/corpus"
[ -x "$corpus_tool" ] || corpus_tool=/work/shared/tools/corpus
vek="$(cd "$(dirname "$vek")" && pwd)/$(basename "$vek")"
out="$(mktemp -d /tmp/vekbench.XXXXXX)"
echo "list files in $out"
for name in "${corpora[@]}"; do
    src="$("$corpus_tool" "$name" | tail -n 1)"
    case "$name" in
        gdb) args=(-C++ "+$src/*.cc" "+$src/*.h") ;;
        *) args=("+$src/*.c" "+$src/*.h") ;;
    esac
    mkdir -p "$out/$name"
    (cd "$out/$name" && /usr/bin/time -v "$vek" -F "${args[@]}" </dev/null >stdout.txt 2>stderr.txt) || true
    files=$(grep -c '^processing ' "$out/$name/stderr.txt" || true)
    secs=$(sed -n 's/^\s*Elapsed (wall clock) time.*: //p' "$out/$name/stderr.txt")
    mem=$(sed -n 's/^\s*Maximum resident set size (kbytes): //p' "$out/$name/stderr.txt")
    status=$(sed -n 's/^\s*Exit status: //p' "$out/$name/stderr.txt")
    lines=$(wc -l <"$out/$name/VEK.LST" 2>/dev/null || echo 0)
    printf '%-9s files %6s  time %9s  peak %8s kB  exit %s  list lines %s\n' \
        "$name" "$files" "$secs" "$mem" "$status" "$lines"
done
