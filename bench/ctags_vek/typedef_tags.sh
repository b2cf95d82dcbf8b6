#!/usr/bin/env bash
# How many of the typedefs that Universal Ctags names get a tag from `vek -TAGS` at the same file
# and line, for this build and an older one, on the C corpora (and gdb in C++ mode); also the
# number of lines of each TAGS file and the tags of the older file that the newer one lost.
# Usage: bench/ctags_vek/typedef_tags.sh [corpus...]   (default: zlib lua bzip2 xcrypt binutils
# gdb; VEK= and BASE_VEK= name the binaries, default build/vek and ../base/build/vek)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
vek="$(readlink -f "${VEK:-$root/build/vek}")"
base_vek="$(readlink -f "${BASE_VEK:-$root/../base/build/vek}")"
corpus="$root/../shared/tools/corpus"
[ -x "$corpus" ] || corpus=/work/shared/tools/corpus
command -v ctags >/dev/null || { echo "missing ctags (apt-get install universal-ctags)"; exit 2; }
corpora=("$@")
[ ${#corpora[@]} -gt 0 ] || corpora=(zlib lua bzip2 xcrypt binutils gdb)
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
printf '%-10s %9s %12s %12s %10s %10s %6s\n' corpus typedefs "found before" "found now" "tags before" "tags now" lost
for name in "${corpora[@]}"; do
    top="$("$corpus" "$name" | tail -n 1)"
    cpp=()
    case "$name" in
        gdb) cpp=(-C++); find "$top/gdb" -maxdepth 1 -type f \( -name '*.c' -o -name '*.h' \) ;;
        binutils) find "$top/binutils" "$top/bfd" "$top/include" -type f \( -name '*.c' -o -name '*.h' \) ;;
        linux) find "$top/kernel" "$top/mm" "$top/include" -type f \( -name '*.c' -o -name '*.h' \) ;;
        *) find "$top" -type f \( -name '*.c' -o -name '*.h' \) ;;
    esac | LC_ALL=C sort > "$work/files.lst"
    lang=(--languages=C --langmap=C:.c.h --kinds-C=t)
    [ "$name" = gdb ] && lang=(--languages=C++ --langmap=C++:.c.h --kinds-C++=t)
    # name, file and line of each typedef: the line is the "line:" field ctags adds.
    ctags "${lang[@]}" --fields=n -f - -L "$work/files.lst" 2>/dev/null |
        awk -F'\t' '{ for (i = 4; i <= NF; i++) if ($i ~ /^line:/) print $1 "\t" $2 "\t" substr($i, 6) }' |
        LC_ALL=C sort -u > "$work/ctags.txt"
    for side in old new; do
        bin=$vek; [ $side = old ] && bin=$base_vek
        (cd "$work" && "$bin" -N "${cpp[@]}" -TAGS"$side.tags" "@files.lst" >/dev/null 2>&1) || true
        LC_ALL=C sort -u "$work/$side.tags" > "$work/$side.sorted"
    done
    found() { LC_ALL=C comm -12 "$work/ctags.txt" "$work/$1.sorted" | wc -l; }
    lost=$(LC_ALL=C comm -23 "$work/old.sorted" "$work/new.sorted" | wc -l)
    printf '%-10s %9s %12s %12s %10s %10s %6s\n' "$name" "$(wc -l < "$work/ctags.txt")" "$(found old)" \
        "$(found new)" "$(wc -l < "$work/old.sorted")" "$(wc -l < "$work/new.sorted")" "$lost"
    if [ -n "${SHOW:-}" ]; then
        echo "  lost:"; LC_ALL=C comm -23 "$work/old.sorted" "$work/new.sorted" | head -n "$SHOW" | sed 's/^/    /'
        echo "  typedefs still without a tag:"; LC_ALL=C comm -23 "$work/ctags.txt" "$work/new.sorted" | head -n "$SHOW" | sed 's/^/    /'
    fi
done
