#!/usr/bin/env bash
# Holds wuf's function definitions against Universal Ctags on real C: for zlib (all .c and .h),
# Lua (src/*.c with -I src), bzip2 (all .c and .h) and Linux (kernel/, mm/ and include/), the
# ctags function definitions that `wuf -F` misses or lists under another name, how its calltree
# shows them (not at all, under another name, at another place), and the counts of wuf's
# prototype and implicit-declaration warnings. For zlib, Lua and bzip2 also the recall and
# precision of the calltree's caller-callee pairs against gcc's call graph (gcc -fcallgraph-info
# -fno-builtin over their .c files), for zlib once more for `wuf -F -I<zlib> <zlib>/*.c`. Each
# corpus is read a second time with its file list reversed, and the functions whose calltree
# place or table name differs between the two orders are counted (order_diff.py; the list is
# left in <corpus>/order-diffs.txt).
# Usage: bench/ctags_wuf/run.sh [path to wuf] [corpus names...]; default corpora: zlib lua bzip2
# linux (linux-kernel: kernel/ alone). The lists of misses are left in a temporary folder whose name is printed; BEFORE=folder
# names such a folder of an earlier run: a definition missed now (or listed at a #define) that
# was found at its place then is lost, and so is
# a call pair that gcc confirmed then and not now.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
wuf="${1:-$here/../../build/wuf}"
shift || true
corpora=("$@")
[ ${#corpora[@]} -gt 0 ] || corpora=(zlib lua bzip2 linux)
corpus_tool="$here/../../../shared/tools/corpus"
[ -x "$corpus_tool" ] || corpus_tool=/work/shared/tools/corpus
wuf="$(cd "$(dirname "$wuf")" && pwd)/$(basename "$wuf")"
command -v ctags >/dev/null || apt-get install -y universal-ctags >/dev/null
limit="${WUF_TIMEOUT:-600}"
out="$(mktemp -d /tmp/ctagswuf.XXXXXX)"
echo "misses in $out/<corpus>/misses.txt"
# lost_pairs NOW REL: the call pairs gcc confirmed in the run of BEFORE (its file REL) that this
# run's file NOW no longer has.
lost_pairs() {
    [ -n "${BEFORE:-}" ] && [ -f "$BEFORE/$2" ] || return 0
    local lost
    lost="$(LC_ALL=C comm -23 <(grep '^both: ' "$BEFORE/$2" | LC_ALL=C sort) \
                              <(grep '^both: ' "$1" | LC_ALL=C sort))"
    echo "    pairs gcc confirmed before and not now: $(printf '%s' "$lost" | grep -c . || true)"
    [ -z "$lost" ] || printf '%s\n' "$lost" | head -n 10 | sed 's/^/      /'
}
for name in "${corpora[@]}"; do
    src="$("$corpus_tool" "${name%%-*}" | tail -n 1)"
    dir="$out/$name"
    mkdir -p "$dir"
    opts=()
    case "$name" in
        zlib) find "$src" -maxdepth 1 -name '*.[ch]' | sort > "$dir/files.lst" ;;
        lua) find "$src/src" -maxdepth 1 -name '*.c' | sort > "$dir/files.lst"; opts=(-I"$src/src") ;;
        linux) find "$src/kernel" "$src/mm" "$src/include" -name '*.[ch]' | sort > "$dir/files.lst" ;;
        linux-kernel) find "$src/kernel" -name '*.[ch]' | sort > "$dir/files.lst" ;;
        *) find "$src" -name '*.[ch]' | sort > "$dir/files.lst" ;;
    esac
    ctags --output-format=json --fields=+n --kinds-c=f -L "$dir/files.lst" -o "$dir/ctags.json"
    start=$(date +%s.%N)
    status=0
    (cd "$dir" && timeout "$limit" "$wuf" -F -C -e "${opts[@]}" "@$dir/files.lst" \
        </dev/null >stdout.txt 2>stderr.txt) || status=$?
    secs=$(echo "$(date +%s.%N) - $start" | bc)
    printf '%s: %s files, wuf %.1f s, exit %s%s\n' "$name" "$(wc -l < "$dir/files.lst")" "$secs" \
        "$status" "$([ "$status" = 124 ] && echo ' (timed out)' || true)"
    [ -f "$dir/WUF.LST" ] || { echo "  no WUF.LST"; continue; }
    # The same files in reversed order: a function's name and place do not depend on the order.
    mkdir -p "$dir/reversed"
    tac "$dir/files.lst" > "$dir/reversed/files.lst"
    (cd "$dir/reversed" && timeout "$limit" "$wuf" -F -C "${opts[@]}" "@$dir/reversed/files.lst" \
        </dev/null >stdout.txt 2>stderr.txt) || true
    if [ -f "$dir/reversed/WUF.LST" ]; then
        python3 "$here/order_diff.py" "$dir/WUF.LST" "$dir/reversed/WUF.LST" "$dir/files.lst" \
            "$dir/order-diffs.txt"
        grep -v '(#define link)' "$dir/order-diffs.txt" | head -n 5 | sed 's/^/    /' || true
    else
        echo "  no WUF.LST for the reversed order"
    fi
    python3 "$here/compare.py" "$dir/ctags.json" "$dir/WUF.LST" "$dir/stdout.txt" "$dir/misses.txt"
    if [ -n "${BEFORE:-}" ] && [ -f "$BEFORE/$name/misses.txt" ]; then
        # A definition listed only at the #define of its name was not found at its place then.
        at_place() { sed 's/ (listed at its #define)$//' "$1" | LC_ALL=C sort -u; }
        lost="$(LC_ALL=C comm -13 <(at_place "$BEFORE/$name/misses.txt") <(at_place "$dir/misses.txt"))"
        echo "  found before and missed now: $(printf '%s' "$lost" | grep -c . || true)"
        [ -z "$lost" ] || printf '%s\n' "$lost" | head -n 10 | sed 's/^/    /'
    fi
    case "$name" in
        zlib) gcc_src="$src"; gcc_inc="$src" ;;
        lua) gcc_src="$src/src"; gcc_inc="$src/src" ;;
        bzip2) gcc_src="$src"; gcc_inc="$src" ;;
        *) gcc_src="" ;;
    esac
    if [ -n "$gcc_src" ]; then
        # gcc's exact call graph of the same .c files, without built-in functions (so that
        # memcpy and the like stay calls); a file gcc cannot compile here is left out.
        mkdir -p "$dir/gcc" "$dir/with-I"
        find "$gcc_src" -maxdepth 1 -name '*.c' | sort > "$dir/c-files.lst"
        while read -r c; do
            gcc -c -w -O0 -fcallgraph-info -fno-builtin -I"$gcc_inc" "$c" \
                -o "$dir/gcc/$(basename "$c" .c).o" 2>/dev/null || echo "  gcc cannot compile $c"
        done < "$dir/c-files.lst"
        echo "  against gcc, the run above:"
        PAIRS_OUT="$dir/pairs.txt" python3 "$here/gcc_pairs.py" "$dir/WUF.LST" "$dir"/gcc/*.ci
        lost_pairs "$dir/pairs.txt" "$name/pairs.txt"
        if [ "$name" = zlib ]; then
            (cd "$dir/with-I" && timeout "$limit" "$wuf" -F -I"$src" "@$dir/c-files.lst" \
                </dev/null >stdout.txt 2>stderr.txt) || true
            echo "  against gcc, wuf -F -I<zlib> <zlib>/*.c:"
            PAIRS_OUT="$dir/with-I/pairs.txt" python3 "$here/gcc_pairs.py" "$dir/with-I/WUF.LST" \
                "$dir"/gcc/*.ci
            lost_pairs "$dir/with-I/pairs.txt" "$name/with-I/pairs.txt"
        fi
    fi
done
