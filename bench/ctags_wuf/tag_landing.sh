#!/usr/bin/env bash
# Where vim lands on the tags of `wuf -F -CTAGS` over each corpus (files as in run.sh), held
# against Universal Ctags' function and macro lines (tag_landing.py); with VIM_SAMPLE=N vim itself
# jumps to N tags of each corpus, to check the lines worked out.
# Usage: bench/ctags_wuf/tag_landing.sh [path to wuf] [corpus names...]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
wuf="${1:-$here/../../build/wuf}"
shift || true
corpora=("$@")
[ ${#corpora[@]} -gt 0 ] || corpora=(zlib lua bzip2)
corpus_tool="$here/../../../shared/tools/corpus"
[ -x "$corpus_tool" ] || corpus_tool=/work/shared/tools/corpus
wuf="$(cd "$(dirname "$wuf")" && pwd)/$(basename "$wuf")"
out="$(mktemp -d /tmp/taglanding.XXXXXX)"
echo "tags and misses in $out/<corpus>/"
for name in "${corpora[@]}"; do
    src="$("$corpus_tool" "${name%%-*}" | tail -n 1)"
    dir="$out/$name"
    mkdir -p "$dir"
    opts=()
    case "$name" in
        zlib) find "$src" -maxdepth 1 -name '*.[ch]' | sort > "$dir/files.lst" ;;
        lua) find "$src/src" -maxdepth 1 -name '*.c' | sort > "$dir/files.lst"; opts=(-I"$src/src") ;;
        linux) find "$src/kernel" "$src/mm" "$src/include" -name '*.[ch]' | sort > "$dir/files.lst" ;;
        *) find "$src" -name '*.[ch]' | sort > "$dir/files.lst" ;;
    esac
    (cd "$dir" && "$wuf" -F -N -CTAGS "${opts[@]}" "@$dir/files.lst" </dev/null >/dev/null 2>&1) || true
    [ -f "$dir/TAGS" ] || { echo "$name: no TAGS"; continue; }
    # ctags reads the included headers of Lua too, so that a tag in one of them has its lines.
    { cat "$dir/files.lst"; if [ "$name" = lua ]; then find "$src/src" -maxdepth 1 -name '*.h'; fi; } |
        sort -u > "$dir/ref.lst"
    ctags --output-format=json --fields=+n --kinds-c=fd -L "$dir/ref.lst" -o "$dir/ref.json"
    echo "$name:"
    python3 "$here/tag_landing.py" "$dir/TAGS" "$dir/ref.json" "$dir/misses.txt" "${VIM_SAMPLE:-0}"
done
