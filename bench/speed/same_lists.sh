#!/usr/bin/env bash
# Do two builds write the same list files? Runs both builds of vek and wuf on every corpus (zlib,
# Lua, bzip2, libxcrypt, binutils, Linux and gdb in C++) with the report options of a day's work,
# and with -P over binutils/ (corpus name binutils-P), and compares the list files and the screen
# output byte for byte, the creation date and the run time aside. A speed change must leave every one of them as it was.
# With -I first, the runs scan includes (-I with the include folders each corpus needs, INCLUDE=
# empty unless set, so no system folder is read) over the corpus' .c files, so that each header
# is read through its #include lines; NAME-Ih takes the headers as sources too (a header that is
# also a source, read before and after it is a source), and the include reports (-M -filetree)
# and the error output are compared as well. A further run of each tool writes the exports
# (pages, RTF, TAGS and CTAGS, graphs, Petal files, database, text tables, limit and reference
# lists), of which every file is compared, their time lines aside.
# Usage: bench/speed/same_lists.sh [-I] [corpus...]   (VEK=, WUF= name the new binaries, default
# build/; BASE_VEK=, BASE_WUF= the older ones, default ../base/build/; KEEP=1 keeps the outputs)
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
vek="$(readlink -f "${VEK:-$root/build/vek}")"
wuf="$(readlink -f "${WUF:-$root/build/wuf}")"
base_vek="$(readlink -f "${BASE_VEK:-$root/../base/build/vek}")"
base_wuf="$(readlink -f "${BASE_WUF:-$root/../base/build/wuf}")"
corpus="$root/../shared/tools/corpus"
[ -x "$corpus" ] || corpus=/work/shared/tools/corpus
for b in "$vek" "$wuf" "$base_vek" "$base_wuf"; do
    [ -x "$b" ] || { echo "binary not found: $b" >&2; exit 1; }
done
inc_mode=
if [ "${1:-}" = -I ]; then inc_mode=1; shift; export INCLUDE="${INCLUDE-}"; fi
corpora=("$@")
if [ ${#corpora[@]} -eq 0 ]; then
    if [ -n "$inc_mode" ]; then corpora=(zlib lua bzip2 xcrypt binutils linux gdb zlib-Ih lua-Ih bzip2-Ih xcrypt-Ih)
    else corpora=(zlib lua bzip2 xcrypt binutils binutils-P linux gdb); fi
fi

work="$(mktemp -d)"
if [ -z "${KEEP:-}" ]; then trap 'rm -rf "$work"' EXIT; else echo "outputs kept in $work"; fi
differ=0
exports=(-HTML -RTF -TAGS -DOT -GML -VCG -daVinci -RATIONAL -Gdb -e -FILES -y -z -lbpfile2000)

# run DIR BINARY OPTIONS...: one run on the corpus' file list, kept in DIR. Both builds run in
# the same folder, since the names of #line markers are taken relative to it.
run() {
    local dir="$1" at="$work/here"; shift
    rm -rf "$at"; mkdir -p "$at" "$(dirname "$dir")"
    (cd "$at" && "$@" "@$list" </dev/null > screen.txt 2> progress.txt) || echo "exit $?" >> "$at/screen.txt"
    mv "$at" "$dir"
}

# same LABEL NEW OLD: compares the list files and screen outputs of two runs.
same() {
    local f n=0
    local extra=(); [ -n "$inc_mode" ] && extra=("$2"/progress.txt)
    for f in "$2"/*.LST "$2"/screen.txt "${extra[@]}"; do
        local g="$3/$(basename "$f")"
        if ! cmp -s <(sed -e '/File creation date:/d' -e '/[Rr]untime/d' "$f") \
                    <(sed -e '/File creation date:/d' -e '/[Rr]untime/d' "$g" 2>/dev/null); then
            echo "  $1: $(basename "$f") differs"
            diff <(sed '/File creation date:/d' "$g") <(sed '/File creation date:/d' "$f") | head -n 6 | sed 's/^/    /' || true
            n=1
        fi
    done
    [ "$n" = 0 ] && echo "  $1: same ($(cat "$2"/*.LST | wc -c) bytes of list files)"
    differ=$((differ + n))
}

# same_files LABEL NEW OLD: compares every file the two runs wrote.
same_files() {
    local f n=0 bytes=0 drop=(-e '/File creation date:/d' -e '/[Rr]untime/d' -e '/TIME: [0-9]/d')
    if ! diff <(cd "$2" && find . -type f | LC_ALL=C sort) <(cd "$3" && find . -type f | LC_ALL=C sort) >/dev/null; then
        echo "  $1: the files written differ"; n=1
    fi
    while IFS= read -r f; do
        bytes=$((bytes + $(wc -c < "$2/$f")))
        if ! cmp -s <(sed "${drop[@]}" "$2/$f") <(sed "${drop[@]}" "$3/$f" 2>/dev/null); then
            echo "  $1: $f differs"; n=1
        fi
    done < <(cd "$2" && find . -type f | LC_ALL=C sort)
    [ "$n" = 0 ] && echo "  $1: same ($bytes bytes in $(cd "$2" && find . -type f | wc -l) files)"
    differ=$((differ + n))
}

for name in "${corpora[@]}"; do
    base_name="${name%-P}"; base_name="${base_name%-Ih}"
    top="$("$corpus" "$base_name" | tail -n 1)"
    list="$work/$name.lst"
    # The options of the corpus are set here, outside the pipeline below, which runs apart.
    cpp=()
    if [ -n "$inc_mode" ]; then
        cpp=(-I)
        case "$base_name" in
            lua) dirs=(src) ;;
            xcrypt) dirs=(lib .) ;;
            binutils) dirs=(include bfd binutils) ;;
            linux) dirs=(include arch/x86/include include/uapi arch/x86/include/uapi include/generated
                         arch/x86/include/generated) ;;
            gdb) dirs=(gdb gdbsupport include bfd gnulib/import) ;;
            *) dirs=(.) ;;
        esac
        for d in "${dirs[@]}"; do [ -d "$top/$d" ] && cpp+=("-I$top/$d"); done
    fi
    case "$name" in
        binutils-P)
            . "$here/binutils_pp.sh"
            binutils_pp "$top" "$work"
            cpp=(-P -TGNUC281 "${pp_defs[@]}" "${pp_incs[@]}" "-I*") ;;
        gdb) cpp+=(-C++) ;;
    esac
    if [ -n "$inc_mode" ]; then
        case "$name" in
            *-Ih) find "$top" -type f \( -name '*.c' -o -name '*.h' \) ;;
            linux) find "$top/kernel" -maxdepth 1 -type f -name '*.c' ;;
            gdb) find "$top/gdb" -maxdepth 1 -type f -name '*.c' ;;
            binutils) find "$top/binutils" -maxdepth 1 -type f -name '*.c' ;;
            *) find "$top" -type f -name '*.c' ;;
        esac | LC_ALL=C sort > "$list"
    else
    case "$name" in
        binutils-P) cat "$work/pp.lst" ;;
        linux) find "$top/kernel" "$top/mm" "$top/fs" "$top/include" "$top/arch/x86" -type f \( -name '*.c' -o -name '*.h' \) ;;
        gdb) find "$top/gdb" -maxdepth 1 -type f \( -name '*.c' -o -name '*.h' \) ;;
        binutils) find "$top/binutils" "$top/bfd" "$top/include" -type f \( -name '*.c' -o -name '*.h' \) ;;
        *) find "$top" -type f \( -name '*.c' -o -name '*.h' \) ;;
    esac | LC_ALL=C sort > "$list"
    fi
    echo "$name: $(wc -l < "$list") files"
    for side in new old; do
        if [ $side = new ]; then v="$vek"; w="$wuf"; else v="$base_vek"; w="$base_wuf"; fi
        run "$work/$name/$side/vek-tree" "$v" -F "${cpp[@]}" -n -b -c -C -Z
        run "$work/$name/$side/vek-reverse" "$v" -F "${cpp[@]}" -R -a
        run "$work/$name/$side/wuf-tree" "$w" -F "${cpp[@]}" -c -C -Z -V
        run "$work/$name/$side/wuf-reverse" "$w" -F "${cpp[@]}" -R -a
        run "$work/$name/$side/vek-exports" "$v" -F "${cpp[@]}" "${exports[@]}" -leptype5
        run "$work/$name/$side/wuf-exports" "$w" -F "${cpp[@]}" "${exports[@]}" -CTAGSctags -llpfunc50
        if [ -n "$inc_mode" ]; then
            run "$work/$name/$side/vek-includes" "$v" -F "${cpp[@]}" -M -filetree -FILES
            run "$work/$name/$side/wuf-includes" "$w" -F "${cpp[@]}" -M -filetree -FILES -z
        fi
    done
    reports=(vek-tree vek-reverse wuf-tree wuf-reverse)
    [ -n "$inc_mode" ] && reports+=(vek-includes wuf-includes)
    for r in "${reports[@]}"; do
        same "$r" "$work/$name/new/$r" "$work/$name/old/$r"
    done
    for r in vek-exports wuf-exports; do
        same_files "$r" "$work/$name/new/$r" "$work/$name/old/$r"
    done
done
[ "$differ" = 0 ] && echo "every list file is the same" || echo "$differ outputs differ"
