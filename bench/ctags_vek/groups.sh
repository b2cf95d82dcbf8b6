#!/usr/bin/env bash
# Holds each corpus' type groups against the model of groups.py (every typedef split into one
# typedef per declarator, the first declaration of a name wins), with the files read in their
# order and in reverse order: prints the names whose group differs from the model's and the
# pairs of basic types that share a definition.
# Usage: bench/ctags_vek/groups.sh [corpus...]   (default: zlib lua bzip2 xcrypt binutils linux
# gdb; VEK=... names another binary; SHOW=n prints up to n examples, default 5; KEEP=1 keeps
# the outputs)
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
vek="$(readlink -f "${VEK:-$root/build/vek}")"
corpus="$root/../shared/tools/corpus"
[ -x "$corpus" ] || corpus=/work/shared/tools/corpus
[ -x "$vek" ] || { echo "binary not found: $vek (run make, or set VEK=)" >&2; exit 1; }
corpora=("$@")
[ ${#corpora[@]} -gt 0 ] || corpora=(zlib lua bzip2 xcrypt binutils linux gdb)

work="$(mktemp -d)"
if [ -z "${KEEP:-}" ]; then trap 'rm -rf "$work"' EXIT; else echo "outputs kept in $work"; fi

run_list() {  # folder, file list, options...
    local dir="$1" list="$2"
    shift 2
    mkdir -p "$dir"
    mapfile -t files < "$list"
    (cd "$dir" && "$vek" "$@" -a -f "${files[@]}" </dev/null > vek.out 2> vek.err) ||
        { tail -n 5 "$dir/vek.err" >&2; exit 1; }
}

for name in "${corpora[@]}"; do
    top="$("$corpus" "$name" | tail -n 1)"
    out="$work/$name"
    mkdir -p "$out"
    case "$name" in
        linux) find "$top/kernel" "$top/mm" "$top/include" -type f \( -name '*.c' -o -name '*.h' \) ;;
        gdb) find "$top/gdb" -maxdepth 1 -type f \( -name '*.c' -o -name '*.h' \) ;;
        *) find "$top" -type f \( -name '*.c' -o -name '*.h' \) ;;
    esac | LC_ALL=C sort > "$out/forward.lst"
    tac "$out/forward.lst" > "$out/reverse.lst"
    opts=(-F)
    lang=()
    if [ "$name" = gdb ]; then opts=(-F -C++ -b); lang=(c++); fi
    for order in forward reverse; do
        echo "== $name, files in $order order ($(wc -l < "$out/$order.lst") files)"
        /usr/bin/python3 "$here/groups.py" model "$out/$order.lst" "$out/model-$order" "${lang[@]}"
        run_list "$out/source-$order" "$out/$order.lst" "${opts[@]}"
        run_list "$out/model-$order/run" "$out/model-$order/files.lst" "${opts[@]}"
        /usr/bin/python3 "$here/groups.py" compare "$out/source-$order/VEK.LST" \
            "$out/model-$order/run/VEK.LST" "${SHOW:-5}"
    done
done
