#!/usr/bin/env bash
# Times VEK (-F -N) on a forward chain of word-only #define lines ("#define M0 M1",
# "#define M1 M2", ...) closed by a structure, at 8,000, 16,000 and 32,000 lines: every line
# joins a name to a growing group of synonyms, so the time shows whether the type table stays
# linear in the group's size. WUF on the longest chain is the peer figure.
# Usage: bench/define_chain/run.sh [vek-binary...]   (default: build/vek; several binaries, such
# as an earlier build, are timed one after the other on the same inputs)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
bins=("$@")
[ ${#bins[@]} -gt 0 ] || bins=("$root/build/vek")
for i in "${!bins[@]}"; do bins[i]=$(readlink -f "${bins[i]}"); done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

sizes=(8000 16000 32000)
for n in "${sizes[@]}"; do
    awk -v n="$n" 'BEGIN { for (i = 0; i < n; i++) printf "#define M%d M%d\n", i, i + 1;
                           print "struct last { int z; };" }' > "chain$n.c"
done

for bin in "${bins[@]}"; do
    for n in "${sizes[@]}"; do
        /usr/bin/time -f "$bin, $n-line chain: %e s, peak %M KiB" "$bin" -F -N "chain$n.c" \
            > /dev/null 2> err.txt < /dev/null || true
        tail -n 1 err.txt
    done
done
wuf=$(dirname "${bins[0]}")/wuf
if [ -x "$wuf" ]; then
    /usr/bin/time -f "$wuf, ${sizes[-1]}-line chain: %e s, peak %M KiB" "$wuf" -F -N "chain${sizes[-1]}.c" \
        > /dev/null 2> err.txt < /dev/null || true
    tail -n 1 err.txt
fi
