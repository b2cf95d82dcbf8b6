#!/usr/bin/env bash
# How long graphviz takes to lay out wuf's call graph of a corpus: dot (layered) against sfdp
# (force-directed), each stopped after a time limit. Prints the graph's size and each layout's
# wall time, or "over N s".
# Usage: bench/graphs/run.sh [corpus...]   (WUF= names the binary, default build/wuf;
# LIMIT= the seconds each layout may take, default 300)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
wuf="$(readlink -f "${WUF:-$root/build/wuf}")"
limit="${LIMIT:-300}"
corpus="$root/../shared/tools/corpus"
[ -x "$corpus" ] || corpus=/work/shared/tools/corpus
corpora=("$@")
[ ${#corpora[@]} -gt 0 ] || corpora=(zlib lua xcrypt binutils)
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

for name in "${corpora[@]}"; do
    top="$("$corpus" "$name" | tail -n 1)"
    case "$name" in
        binutils) find "$top/bfd" -maxdepth 1 -name '*.c' ;;
        *) find "$top" -name '*.c' ;;
    esac | LC_ALL=C sort > "$work/files.lst"
    (cd "$work" && "$wuf" -F -N -DOTcalls.dot "@files.lst" </dev/null >/dev/null 2>&1)
    nodes=$(grep -c '\[label' "$work/calls.dot" || true)
    edges=$(grep -c -- '->' "$work/calls.dot" || true)
    line="$name: $(wc -l < "$work/files.lst") files, $nodes nodes, $edges edges"
    for layout in sfdp dot; do
        start=$(date +%s.%N)
        if timeout "$limit" "$layout" -Tsvg "$work/calls.dot" -o "$work/calls.svg" 2>/dev/null; then
            line="$line; $layout $(echo "$(date +%s.%N) - $start" | bc | xargs printf '%.1f') s"
        else
            line="$line; $layout over $limit s"
        fi
    done
    echo "$line"
done
