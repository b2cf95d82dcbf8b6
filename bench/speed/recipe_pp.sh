#!/usr/bin/env bash
# What the x86-64 recipe gives -P on binutils/ (the stand-in headers of binutils_pp.sh), with each
# preprocessor, in two builds: the sources that could not be preprocessed, the functions defined
# and referenced (the list file's summary), the caller-callee pairs of the calltree, and the
# pairs that one build has and the other not.
# Usage: bench/speed/recipe_pp.sh   (WUF= names the new binary, default build/wuf; BASE_WUF= the
# older one, default ../base/build/wuf; KEEP=1 keeps the outputs)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
wuf="$(readlink -f "${WUF:-$root/build/wuf}")"
base_wuf="$(readlink -f "${BASE_WUF:-$root/../base/build/wuf}")"
corpus="$root/../shared/tools/corpus"
[ -x "$corpus" ] || corpus=/work/shared/tools/corpus
recipe="$root/recipes/x86_64-linux-gnu.cmd"
work="$(mktemp -d)"
if [ -z "${KEEP:-}" ]; then trap 'rm -rf "$work"' EXIT; else echo "outputs kept in $work"; fi
. "$here/binutils_pp.sh"
binutils_pp "$("$corpus" binutils | tail -n 1)" "$work"
for pp in gnu alt; do
    opts=(-P); [ $pp = alt ] && opts+=(-NOGNUCPP)
    for side in old new; do
        bin="$wuf"; [ $side = old ] && bin="$base_wuf"
        mkdir -p "$work/$pp/$side"
        (cd "$work/$pp/$side" && "$bin" -F "${opts[@]}" "=$recipe" "${pp_incs[@]}" "-I*" "@$work/pp.lst" \
            </dev/null > screen.txt 2>&1) || true
    done
    echo "binutils -P with the recipe, ${opts[*]}:"
    BENCH="$here/.." python3 - "$work/$pp/old" "$work/$pp/new" <<'PY'
import os, re, sys
sys.path.insert(0, os.path.join(os.environ["BENCH"], "wuf"))
from pairs import wuf_pairs
def side(d):
    screen = open(os.path.join(d, "screen.txt"), "rb").read()
    failed = screen.count(b"error while preprocessing")
    lst = os.path.join(d, "WUF.LST")
    text = open(lst, "rb").read()
    counts = [int(re.search(rb"%s\s*:\s*(\d+)" % k, text).group(1)) for k in (rb"NUMBER OF FUNCTION DEFINITIONS", rb"TOTAL NUMBER OF FUNCTIONS REFERENCED")]
    return failed, wuf_pairs(lst), counts
(of, op, oc), (nf, np, nc) = side(sys.argv[1]), side(sys.argv[2])
print(f"  sources not preprocessed: {of} -> {nf}")
print(f"  functions defined: {oc[0]} -> {nc[0]}, referenced: {oc[1]} -> {nc[1]}")
print(f"  caller-callee pairs: {len(op)} -> {len(np)} (gained {len(np - op)}, lost {len(op - np)})")
for tag, s in (("gained", sorted(np - op)[:8]), ("lost", sorted(op - np)[:8])):
    if s: print(f"    {tag}: " + ", ".join(a.decode() + "->" + b.decode() for a, b in s))
PY
done
