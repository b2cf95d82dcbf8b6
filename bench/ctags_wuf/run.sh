#!/usr/bin/env bash
# Holds wuf's function definitions against Universal Ctags on real C: for zlib (all .c and .h),
# Lua (src/*.c with -I src) and Linux (kernel/, mm/ and include/), the ctags function definitions
# that `wuf -F` misses or lists under another name, and the counts of wuf's prototype warnings.
# Usage: bench/ctags_wuf/run.sh [path to wuf] [corpus names...]; default corpora: zlib lua linux.
# The lists of misses are left in a temporary folder whose name is printed; BEFORE=folder names
# such a folder of an earlier run: a definition missed now and not then is lost.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
wuf="${1:-$here/../../build/wuf}"
shift || true
corpora=("$@")
[ ${#corpora[@]} -gt 0 ] || corpora=(zlib lua linux)
corpus_tool="$here/../../../shared/tools/corpus"
[ -x "$corpus_tool" ] || corpus_tool=/work/shared/tools/corpus
wuf="$(cd "$(dirname "$wuf")" && pwd)/$(basename "$wuf")"
command -v ctags >/dev/null || apt-get install -y universal-ctags >/dev/null
limit="${WUF_TIMEOUT:-600}"
out="$(mktemp -d /tmp/ctagswuf.XXXXXX)"
echo "misses in $out/<corpus>/misses.txt"
for name in "${corpora[@]}"; do
    src="$("$corpus_tool" "$name" | tail -n 1)"
    dir="$out/$name"
    mkdir -p "$dir"
    opts=()
    case "$name" in
        zlib) find "$src" -maxdepth 1 -name '*.[ch]' | sort > "$dir/files.lst" ;;
        lua) find "$src/src" -maxdepth 1 -name '*.c' | sort > "$dir/files.lst"; opts=(-I"$src/src") ;;
        linux) find "$src/kernel" "$src/mm" "$src/include" -name '*.[ch]' | sort > "$dir/files.lst" ;;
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
    python3 "$here/compare.py" "$dir/ctags.json" "$dir/WUF.LST" "$dir/stdout.txt" "$dir/misses.txt"
    if [ -n "${BEFORE:-}" ] && [ -f "$BEFORE/$name/misses.txt" ]; then
        lost="$(LC_ALL=C comm -13 <(grep -v "listed at its #define" "$BEFORE/$name/misses.txt" | LC_ALL=C sort) \
                                  <(grep -v "listed at its #define" "$dir/misses.txt" | LC_ALL=C sort))"
        echo "  found before and missed now: $(printf '%s' "$lost" | grep -c . || true)"
        [ -z "$lost" ] || printf '%s\n' "$lost" | head -n 10 | sed 's/^/    /'
    fi
done
