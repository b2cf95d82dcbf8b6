#!/usr/bin/env bash
# Graph and model exports on real code: runs wuf and vek over the binutils/ folder of binutils
# (its .c and .h files) once plainly (-N) and once with every export
# (-N -DOT -GML -VCG -daVinci -RATIONAL), prints both CPU times (the least of three runs) and
# their ratio (at most 1.5 is the aim), the sizes of the files, and lets dot and networkx read
# the DOT and GML files (dot needs about a minute for WUF's graph of 2300 nodes).
# Usage: bench/exports/run.sh [build folder]   (default: build, a Release build)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
bin="$(cd "${1:-$here/../../build}" && pwd)"
corpus_tool="$here/../../../shared/tools/corpus"
[ -x "$corpus_tool" ] || corpus_tool=/work/shared/tools/corpus
src="$("$corpus_tool" binutils | tail -n 1)/binutils"
work="$(mktemp -d /tmp/exportbench.XXXXXX)"
trap 'rm -rf "$work"' EXIT
echo "binutils/: $(ls "$src"/*.c "$src"/*.h | wc -l) files"

seconds() {  # folder, program, options... -> the least user+system seconds of three runs
    local dir=$1 prog=$2 best=""; shift 2
    mkdir -p "$dir"
    for _ in 1 2 3; do
        (cd "$dir" && /usr/bin/time -f '%U %S' -o time.txt "$bin/$prog" "$@" "$src/*.c" "$src/*.h" \
            </dev/null >stdout.txt 2>stderr.txt) || true
        local t; t=$(awk '{print $1 + $2}' "$dir/time.txt")
        if [ -z "$best" ] || [ "$(echo "$t < $best" | bc)" = 1 ]; then best=$t; fi
    done
    echo "$best"
}

for prog in wuf vek; do
    up=$(echo "$prog" | tr a-z A-Z)
    plain=$(seconds "$work/$prog-plain" "$prog" -N)
    all=$(seconds "$work/$prog-all" "$prog" -N -DOT -GML -VCG -daVinci -RATIONAL)
    printf '%s: plain %s s, with every export %s s, ratio %s\n' "$prog" "$plain" "$all" \
        "$(echo "scale=2; $all / ($plain + 0.001)" | bc)"
    (cd "$work/$prog-all" && ls -l --block-size=K ./*.DOT ./*.GML ./*.VCG ./*.daVinci ./*.PTL | awk '{print "  " $5, $9}')
    if command -v dot >/dev/null; then
        /usr/bin/time -f "  dot -Tsvg $up.DOT: %e s" dot -Tsvg "$work/$prog-all/$up.DOT" -o /dev/null || echo "  dot fails"
    fi
    /usr/bin/python3 - "$work/$prog-all/$up.GML" <<'PY' || echo "  networkx fails"
import sys
try:
    import networkx as nx
except ImportError:
    print('  networkx not installed'); sys.exit(0)
g = nx.read_gml(sys.argv[1], label='id')
print('  networkx reads %d nodes, %d edges' % (g.number_of_nodes(), g.number_of_edges()))
PY
done
