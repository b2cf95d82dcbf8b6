#!/usr/bin/env bash
# Plain reading with include scanning (-I) on three trees, in paired runs (medians of the wall-time
# ratios of pairs run one after the other):
#   Linux kernel/*.c with include/, arch/x86/include/, their uapi/ and generated/ folders;
#   lighttpd 1.4 src/*.c with -Isrc -Iinclude (Debian's source package, fetched here);
#   binutils binutils/*.c with -Iinclude -Ibfd -Ibinutils.
# Each tree: wuf -I against cscope -I (which reads each header once) and against wuf over the
# sources and each header that the -I run read given once as a source, without -I; on Linux the
# same pair for vek. It prints each run's median time and peak memory, the text scanned with -I
# (the "processed" line) and the ratios.
# Usage: bench/include_reads/run.sh [bin folder] [tree...]   (PAIRS=n pairs per ratio, default 3;
#   trees: linux lighttpd binutils; WORK= the folder of the outputs, default /tmp/increads)
set -u
here="$(cd "$(dirname "$0")" && pwd)"
bin="$(readlink -f "${1:-$here/../../build}")"
shift $(( $# > 0 ? 1 : 0 ))
trees=("$@")
[ ${#trees[@]} -gt 0 ] || trees=(linux lighttpd binutils)
pairs=${PAIRS:-3}
work=${WORK:-/tmp/increads}
corpus="$here/../../../shared/tools/corpus"
[ -x "$corpus" ] || corpus=/work/shared/tools/corpus
mkdir -p "$work"
# cscope -k reads no system include folder: an empty INCLUDE keeps the tools from them too.
export INCLUDE=
command -v cscope >/dev/null || { apt-get install -y -q cscope >/dev/null 2>&1 || { echo "cscope is not installed" >&2; exit 1; }; }

# lighttpd's upstream tarball from Debian's source package, through a deb-src entry made from the
# machine's own apt sources and removed again (as the corpus tool fetches its packages).
lighttpd_tree() {
    local root=${CORPUS_DIR:-${TMPDIR:-/tmp}/corpus} dest dl list=/etc/apt/sources.list.d/increads-src.sources
    dest="$root/lighttpd"; dl="$root/dl-lighttpd"
    [ -d "$dest" ] && { echo "$dest"; return 0; }
    mkdir -p "$dl"
    if ! ls "$dl"/*.orig.tar.* >/dev/null 2>&1; then
        sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources > "$list" 2>/dev/null
        apt-get update -q >/dev/null 2>&1 || true
        (cd "$dl" && apt-get source -q --download-only lighttpd >/dev/null 2>&1)
        rm -f "$list"; apt-get update -q >/dev/null 2>&1 || true
    fi
    local tb; tb=$(ls "$dl"/*.orig.tar.* 2>/dev/null | head -1)
    [ -n "$tb" ] || return 1
    mkdir -p "$dest.part" && tar -xf "$tb" -C "$dest.part" --strip-components=1 && mv "$dest.part" "$dest"
    echo "$dest"
}

# timed LABEL DIR CMD...: one run in DIR; leaves "seconds kilobytes" in $work/LABEL.time and the
# error output in $work/LABEL.err.
timed() {
    local label=$1 dir=$2; shift 2
    rm -f "$work/$label.lst"  # an existing list file would be asked about, and not written
    (cd "$dir" && /usr/bin/time -f "%e %M" -o "$work/$label.time" "$@" </dev/null >/dev/null 2>"$work/$label.err")
}

# pair A_LABEL B_LABEL: the median of the ratios A/B over the pairs run (times in $work/*.times).
median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

for tree in "${trees[@]}"; do
    incs=(); srcs=(); dir=
    case $tree in
        linux)
            dir=$("$corpus" linux | tail -n 1)
            for d in include arch/x86/include include/uapi arch/x86/include/uapi include/generated \
                     arch/x86/include/generated include/generated/uapi arch/x86/include/generated/uapi; do
                [ -d "$dir/$d" ] && incs+=("-I$dir/$d")
            done
            srcs=("$dir"/kernel/*.c) ;;
        lighttpd)
            if ! dir=$(lighttpd_tree); then echo "lighttpd: the source package cannot be fetched here; skipped"; continue; fi
            incs=(-Isrc -Iinclude); srcs=($(cd "$dir" && echo src/*.c)) ;;
        binutils)
            dir=$("$corpus" binutils | tail -n 1)
            incs=(-Iinclude -Ibfd -Ibinutils); srcs=($(cd "$dir" && echo binutils/*.c)) ;;
        *) echo "unknown tree: $tree" >&2; continue ;;
    esac
    tools=(wuf); [ "$tree" = linux ] && tools=(wuf vek)
    echo "$tree: ${#srcs[@]} sources, ${incs[*]}"
    for tool in "${tools[@]}"; do
        # The headers the -I run reads, each once, behind the sources.
        timed "$tree-$tool-I" "$dir" "$bin/$tool" -F -W0 -I "${incs[@]}" "${srcs[@]}" -o"$work/$tree-$tool-I.lst"
        sed -n 's/^\(include file \)*processing \(.*\) \[include level [0-9]*\]$/\2/p' "$work/$tree-$tool-I.err" | awk '!seen[$0]++' > "$work/$tree-headers.txt"
        printf '  headers read with -I: %s (%s bytes)\n' "$(wc -l < "$work/$tree-headers.txt")" \
            "$(tr '\n' '\0' < "$work/$tree-headers.txt" | (cd "$dir" && xargs -0 cat) | wc -c)"
        grep -h 'processed (' "$work/$tree-$tool-I.err" | head -1 | sed 's/^/  -I run: /'
        for r in $(seq "$pairs"); do
            timed "$tree-$tool-I" "$dir" "$bin/$tool" -F -W0 -I "${incs[@]}" "${srcs[@]}" -o"$work/$tree-$tool-I.lst"
            timed "$tree-$tool-once" "$dir" "$bin/$tool" -F -W0 "${srcs[@]}" "@$work/$tree-headers.txt" -o"$work/$tree-$tool-once.lst"
            read -r a am < "$work/$tree-$tool-I.time"; read -r b bm < "$work/$tree-$tool-once.time"
            echo "$a $am" >> "$work/$tree-$tool-I.times.$$"; echo "$b $bm" >> "$work/$tree-$tool-once.times.$$"
            echo "$a $b" | awk '{print $1 / ($2 > 0 ? $2 : 0.01)}' >> "$work/$tree-$tool-once.ratio.$$"
            if [ "$tool" = wuf ]; then
                rm -f "$work/cscope.out"*
                timed "$tree-cscope" "$dir" cscope -b -k -u -f "$work/cscope.out" "${incs[@]}" "${srcs[@]}"
                read -r c cm < "$work/$tree-cscope.time"
                echo "$c $cm" >> "$work/$tree-cscope.times.$$"
                echo "$a $c" | awk '{print $1 / ($2 > 0 ? $2 : 0.01)}' >> "$work/$tree-cscope.ratio.$$"
            fi
        done
        for run in "$tool-I" "$tool-once" $([ "$tool" = wuf ] && echo cscope); do
            f="$work/$tree-$run.times.$$"
            printf '  %-12s %7.2f s %7.1f MB\n' "$run" "$(cut -d' ' -f1 < "$f" | median)" \
                "$(cut -d' ' -f2 < "$f" | median | awk '{print $1 / 1024}')"
            rm -f "$f"
        done
        printf '  %s -I / %s over the sources and each header once: %.2f x\n' "$tool" "$tool" \
            "$(median < "$work/$tree-$tool-once.ratio.$$")"
        [ "$tool" = wuf ] && printf '  wuf -I / cscope -I: %.2f x\n' "$(median < "$work/$tree-cscope.ratio.$$")"
        rm -f "$work/$tree-$tool-once.ratio.$$" "$work/$tree-cscope.ratio.$$"
    done
done
