#!/usr/bin/env bash
# Times both programs on inputs built to be deep or long: #define alias chains (forward and
# reversed), deeply nested structures, a long chain of structure pointers, chains of pointers and
# calls printed at full depth (with the size and longest line of the list file, which grow
# linearly because deep tree margins are folded) and a deep chain of includes. Each line prints
# the wall time and the peak memory of one run.
# Usage: bench/deep/run.sh [build-dir] [alias-chain-lines]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../build}" && pwd)
n=${2:-32000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

awk -v n="$n" 'BEGIN { for (i = 0; i < n; i++) printf "#define M%d M%d\n", i, i + 1;
                       printf "int M%d(void) { return f(); }\n", n }' > alias.c
awk -v n="$n" 'BEGIN { for (i = n - 1; i >= 0; i--) printf "#define M%d M%d\n", i, i + 1;
                       printf "int M%d(void) { return f(); }\n", n }' > alias_reversed.c
awk 'BEGIN { for (i = 0; i < 100000; i++) printf "struct s%d { int a;\n", i;
             for (i = 1; i < 100000; i++) print "} m;"; print "};" }' > nested.c
awk 'BEGIN { for (i = 0; i < 200000; i++) printf "struct t%d { struct t%d *a; };\n", i, i + 1 }' > chain.c
mkdir inc
awk 'BEGIN { for (i = 0; i < 4000; i++) { f = "inc/h" i ".h";
                 printf "#include \"h%d.h\"\nstruct s%d { int a; };\nint f%d(void) { return f%d(); }\n", i + 1, i, i, i + 1 > f; close(f) }
             print "struct last { int z; };" > "inc/h4000.h" }'
printf '#include "h0.h"\n' > inc/m.c

run() {
    local label=$1
    shift
    /usr/bin/time -f "$label: %e s, peak %M KiB" "$@" > /dev/null 2> err.txt || true
    tail -n 1 err.txt
}

for prog in vek wuf; do
    run "$prog, $n-line #define chain" "$build/$prog" -F alias.c
    run "$prog, $n-line #define chain reversed" "$build/$prog" -F alias_reversed.c
done
run "vek, 100000 nested structures" "$build/vek" -F nested.c
run "vek, 200000-link pointer chain (-d2)" "$build/vek" -F -d2 chain.c
for links in 12000 24000; do
    awk -v n="$links" 'BEGIN { for (i = 0; i < n; i++) printf "struct u%06d { struct u%06d *next; };\n", i, i + 1 }' > deep.c
    awk -v n="$links" 'BEGIN { for (i = 0; i < n; i++) printf "void f%06d(void) { f%06d(); }\n", i, i + 1 }' > calls.c
    run "vek, $links-link pointer chain, full depth" "$build/vek" deep.c -n
    echo "  VEK.LST: $(wc -c < VEK.LST) bytes, longest line $(wc -L < VEK.LST)"
    run "wuf, $links-link call chain, full depth" "$build/wuf" calls.c -n
    echo "  WUF.LST: $(wc -c < WUF.LST) bytes, longest line $(wc -L < WUF.LST)"
done
# Every level of the chain keeps its file open.
ulimit -n "$(ulimit -Hn)" 2> /dev/null || true
for prog in vek wuf; do
    (cd inc && run "$prog, 4000 nested includes" "$build/$prog" -F -I. m.c)
done
