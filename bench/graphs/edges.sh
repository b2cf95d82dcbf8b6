#!/usr/bin/env bash
# Whether the graph files hold what the list file counts: for wuf and vek over each corpus (before
# and after), the DOT file's edges and repeated edges (one pair of nodes twice) against the list
# file's "N CONNECTIONS", the GML labels that several nodes share, and whether the README's
# networkx lines (taken from README.md) cut the GML file to the callers (users) of the label that
# most nodes share, or of the first label with an edge into it.
# Usage: bench/graphs/edges.sh [corpus...]   (BASE_VEK, BASE_WUF name the before binaries,
# default ../base/build; VEK, WUF the after ones, default build/)
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
corpus="$root/../shared/tools/corpus"
[ -x "$corpus" ] || corpus=/work/shared/tools/corpus
corpora=("$@")
[ ${#corpora[@]} -gt 0 ] || corpora=(zlib bzip2 lua xcrypt binutils)
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
sed -n '/^## Large projects/,/^## Byte offsets/p' "$root/README.md" | sed -n 's/^      //p' |
    sed -n '/^python3 -c/,/calls.gml/p' | sed 's/ calls.gml .*/ "$1" "$2"/' > "$work/cut.sh"

count() {  # DOT file, list file: edges, repeated pairs, connections
    local e r c
    e=$(grep -c -- '->' "$1" || true)
    r=$(grep -- '->' "$1" | sort | uniq -d | wc -l)
    c=$(grep -a -o 'WITH [0-9]* NODES AND [0-9]* CONNECTIONS' "$2" | awk '{print $5}')
    echo "$e edges ($r repeated) for $c connections"
}

readme_cut() {  # GML file: shared labels, and the README lines over the label most nodes share
    /usr/bin/python3 - "$1" <<'PY'
import collections, re, sys
t = open(sys.argv[1], encoding='latin-1').read()
labels = dict(re.findall(r'^node \[\nid (\d+)\nlabel "([^"\n]*)"', t, re.M))
targets = set(re.findall(r'^target (\d+)$', t, re.M))
c = collections.Counter(labels.values())
shared = [l for l, n in c.items() if n > 1]
pick = max(shared, key=lambda l: c[l]) if shared else next((labels[i] for i in labels if i in targets), '')
print('%d labels of several nodes|%s' % (len(shared), pick))
PY
}

for name in "${corpora[@]}"; do
    top="$("$corpus" "$name" | tail -n 1)"
    case "$name" in
        binutils) find "$top/bfd" "$top/binutils" -maxdepth 1 -name '*.c' ;;
        *) find "$top" -name '*.c' ;;
    esac | LC_ALL=C sort > "$work/files.lst"
    for side in before after; do
        for prog in wuf vek; do
            if [ $side = before ]; then
                bin="${BASE_WUF:-$root/../base/build/wuf}"; [ $prog = vek ] && bin="${BASE_VEK:-$root/../base/build/vek}"
            else
                bin="${WUF:-$root/build/wuf}"; [ $prog = vek ] && bin="${VEK:-$root/build/vek}"
            fi
            rm -f "$work"/g.* "$work"/*.LST
            (cd "$work" && "$bin" -F -DOTg.dot -GMLg.gml "@files.lst" </dev/null >/dev/null 2>&1)
            list="$work/WUF.LST"; [ $prog = vek ] && list="$work/VEK.LST"
            IFS='|' read -r shared pick < <(readme_cut "$work/g.gml")
            if out=$(bash "$work/cut.sh" "$work/g.gml" "$pick" 2>&1 | dot -Tsvg 2>/dev/null | grep -c 'class="node"'); then
                cut="README lines: $out nodes for '$pick'"
            else
                cut="README lines fail: $(bash "$work/cut.sh" "$work/g.gml" "$pick" 2>&1 | tail -n 1)"
            fi
            echo "$name $side $prog: $(count "$work/g.dot" "$list"); $shared; $cut"
        done
    done
done
