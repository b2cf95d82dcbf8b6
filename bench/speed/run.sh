#!/usr/bin/env bash
# Speed and memory of wuf and vek beside Universal Ctags, beside cscope and beside a baseline
# build of both, measured in pairs on one pinned processor:
#   the .c files of kernel/, mm/ and fs/ext4 of Linux (set1), then every .c file of kernel/, mm/
#   and fs/ (set2): each round runs ctags (`ctags -f /dev/null -L list`), cscope building its
#   cross-reference (`cscope -b -k -u -f out -i list`), wuf, wuf writing its list file (the options
#   without -N, warnings to a file), the baseline wuf, vek and the baseline vek one after the
#   other, so that each command meets its peers in the same state of the machine; PAIRS rounds
#   (default 11, at least 9);
#   the lexical scanner alone (bench/scan/scan_bench.cpp, built against the libraries beside each
#   binary) over the first set, read from a stream and from memory: its bytes per second, and
#   beside them the rate of reading the files alone (mode read), the part that is no scanner's;
#   the first set three times over (under three names of the tree), beside the first set, for the
#   growth ratio; -P over the .c files of binutils/binutils beside the summed time of `gcc -E` per
#   file with the same defines and include folders (RUNS rounds, default 3; PP=0 leaves these two
#   parts out).
# Every figure is the median over the rounds: wall, user and system time, minor page faults and
# peak memory (from /usr/bin/time). A ratio "paired" is the median of the per-round ratios of two
# commands that ran side by side. The last lines print whether each target holds:
#   wuf/cscope wall <= 0.85, wuf/ctags <= 0.75, wuf writing its list file/ctags <= 0.9 and
#   vek/ctags <= 0.45 on set1, the same within 10 % on set2; peak memory <= 1.5x the input bytes
#   for wuf and <= 0.5x for vek; wuf -P and vek -P <= 0.5x gcc -E; the tripled set costs at most
#   3.3 times the time and memory of the first set.
# Usage: bench/speed/run.sh   (WUF=, VEK= name the binaries, BASE_WUF=, BASE_VEK= the baseline
#   ones (default: the build of a469063 in ../a469063 beside this worktree; none found, the
#   baseline columns are left out); OPTS= the tools' options, default -F -N; CPU= the processor to
#   pin to, default the last one; PAIRS=n, RUNS=n, PP=0|1)
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
wuf="$(readlink -f "${WUF:-$root/build/wuf}")"
vek="$(readlink -f "${VEK:-$root/build/vek}")"
base_wuf="${BASE_WUF:-$root/../a469063/build/wuf}"
base_vek="${BASE_VEK:-$root/../a469063/build/vek}"
pairs="${PAIRS:-11}"
runs="${RUNS:-3}"
pp="${PP:-1}"
read -r -a opts <<< "${OPTS:--F -N}"
# The same options with the list file written.
list_opts=()
for o in "${opts[@]}"; do [ "$o" = -N ] || list_opts+=("$o"); done
corpus="$root/../shared/tools/corpus"
[ -x "$corpus" ] || corpus=/work/shared/tools/corpus
for b in "$wuf" "$vek"; do
    [ -x "$b" ] || { echo "binary not found: $b (run make, or set WUF=/VEK=)" >&2; exit 1; }
done
have_base=1
for b in "$base_wuf" "$base_vek"; do
    [ -x "$b" ] || { echo "baseline not found: $b (set BASE_WUF=/BASE_VEK=); no baseline columns" >&2; have_base=0; }
done
if [ "$have_base" = 1 ]; then base_wuf="$(readlink -f "$base_wuf")"; base_vek="$(readlink -f "$base_vek")"; fi
[ "$pairs" -ge 9 ] || echo "note: PAIRS=$pairs, fewer than the 9 pairs the figures are meant to rest on" >&2
if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null; then
    ctags --version 2>/dev/null | grep -q Universal || apt-get install -y -qq universal-ctags >/dev/null
    command -v cscope >/dev/null || apt-get install -y -qq cscope >/dev/null
fi
command -v cscope >/dev/null || { echo "cscope not found (apt-get install cscope)" >&2; exit 1; }

# One processor for every command, so that runs do not wander between caches.
pin=()
if command -v taskset >/dev/null; then
    cpu="${CPU:-$(( $(nproc) - 1 ))}"
    pin=(taskset -c "$cpu")
    echo "pinned to processor $cpu"
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fails=0

# once LABEL CMD...: runs the command once in its own folder and appends its figures (wall,
# user, system, minor faults, peak KiB) to the label's record.
declare -A REC
once() {
    local label="$1"; shift
    local dir="$work/run-$label"
    mkdir -p "$dir"
    (cd "$dir" && "${pin[@]}" /usr/bin/time -f "%e %U %S %R %M" -o "$dir/time" "$@" </dev/null >/dev/null 2>"$dir/err") || true
    REC[$label]+="$(tail -n 1 "$dir/time")"$'\n'
}

# median LABEL FIELD: the median of one figure (1 wall, 2 user, 3 system, 4 faults, 5 peak KiB).
median() {
    printf '%s' "${REC[$1]}" | awk -v f="$2" 'NF {print $f}' | sort -g |
        awk '{v[NR] = $1} END {if (NR == 0) print 0; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2}'
}

# paired A B FIELD: the median of the per-round ratios A/B of one figure.
paired() {
    paste <(printf '%s' "${REC[$1]}" | awk -v f="$3" 'NF {print $f}') \
          <(printf '%s' "${REC[$2]}" | awk -v f="$3" 'NF {print $f}') |
        awk '$2 > 0 {print $1 / $2}' | sort -g |
        awk '{v[NR] = $1} END {if (NR == 0) print 0; else if (NR % 2) printf "%.4f\n", v[(NR + 1) / 2]; else printf "%.4f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2}'
}

show() {
    printf '  %-16s %8s %8s %8s %9s %10s\n' "" "wall s" "user s" "sys s" "faults" "peak KiB"
    for l in "$@"; do
        [ -n "${REC[$l]:-}" ] || continue
        printf '  %-16s %8.2f %8.2f %8.2f %9.0f %10.0f\n' "$l" "$(median "$l" 1)" "$(median "$l" 2)" \
            "$(median "$l" 3)" "$(median "$l" 4)" "$(median "$l" 5)"
    done
}

# show_pair A B: the paired ratios of A against B.
show_pair() {
    [ -n "${REC[$2]:-}" ] || return 0
    printf '  %-30s wall %6.3f  user %6.3f  sys %6.3f  faults %6.3f  peak %6.3f\n' "$1 / $2, paired" \
        "$(paired "$1" "$2" 1)" "$(paired "$1" "$2" 2)" "$(paired "$1" "$2" 3)" "$(paired "$1" "$2" 4)" \
        "$(paired "$1" "$2" 5)"
}

# check TEXT VALUE LIMIT: prints the figure against its target.
check() {
    local verdict=met
    if [ "$(echo "$2 > $3" | bc)" = 1 ]; then verdict=MISSED; fails=$((fails + 1)); fi
    printf '  %-44s %7.3f  (target <= %s) %s\n' "$1" "$2" "$3" "$verdict"
}

ratio() { echo "scale=4; $1 / $2" | bc; }

linux="$("$corpus" linux | tail -n 1)"
find "$linux/kernel" "$linux/mm" "$linux/fs/ext4" -name '*.c' | sort > "$work/set1.lst"
find "$linux/kernel" "$linux/mm" "$linux/fs" -name '*.c' | sort > "$work/set2.lst"

declare -A B
for set in set1 set2; do
    list="$work/$set.lst"
    B[$set]=$(xargs cat < "$list" | wc -c)
    echo "$set: $(wc -l < "$list") files, ${B[$set]} bytes, $pairs rounds, options ${opts[*]}"
    for _ in $(seq "$pairs"); do
        once "ctags-$set" ctags -f /dev/null -L "$list"
        once "cscope-$set" cscope -b -k -u -f cscope.out -i "$list"
        once "wuf-$set" "$wuf" "${opts[@]}" "@$list"
        once "wuf-list-$set" "$wuf" "${list_opts[@]}" "@$list"
        if [ "$have_base" = 1 ]; then once "base-wuf-$set" "$base_wuf" "${opts[@]}" "@$list"; fi
        once "vek-$set" "$vek" "${opts[@]}" "@$list"
        if [ "$have_base" = 1 ]; then once "base-vek-$set" "$base_vek" "${opts[@]}" "@$list"; fi
    done
    show "ctags-$set" "cscope-$set" "wuf-$set" "wuf-list-$set" "base-wuf-$set" "vek-$set" "base-vek-$set"
    show_pair "wuf-$set" "ctags-$set"
    show_pair "wuf-$set" "cscope-$set"
    show_pair "wuf-list-$set" "ctags-$set"
    show_pair "wuf-$set" "base-wuf-$set"
    show_pair "vek-$set" "ctags-$set"
    show_pair "vek-$set" "base-vek-$set"
done

# The scanner alone over the first set, built against the libraries of each build.
scanner() {  # LABEL BUILD-DIR
    local libs=() l
    for l in vek report input common platform; do
        [ -f "$2/libvw_$l.a" ] && libs+=("$2/libvw_$l.a")
    done
    [ ${#libs[@]} = 5 ] || { echo "  $1: no libraries in $2"; return 0; }
    # The headers of the build's own tree, so that the program matches its libraries.
    local src="$(dirname "$2")/src"
    [ -d "$src" ] || src="$root/src"
    g++ -std=c++20 -O2 -I"$src" "$root/bench/scan/scan_bench.cpp" -o "$work/scan-$1" \
        -Wl,--start-group "${libs[@]}" -Wl,--end-group
    local mode
    for mode in stream memory read; do
        local best=0 r
        for _ in $(seq "$runs"); do
            r=$("${pin[@]}" "$work/scan-$1" "$work/set1.lst" "$mode" 2>&1 | awk '/MB\/s/ {for (i = 1; i < NF; ++i) if ($(i + 1) == "MB/s,") print $i}')
            best=$(echo "$r $best" | awk '{print ($1 > $2 ? $1 : $2)}')
        done
        printf '  scanner %-10s %-7s %8.1f MB/s (best of %s)\n' "$1" "$mode" "$best" "$runs"
    done
}
echo "the scanner alone, set1:"
scanner new "$(dirname "$wuf")"
if [ "$have_base" = 1 ]; then scanner baseline "$(dirname "$base_wuf")"; fi

if [ "$pp" = 1 ]; then
    # The first set three times over, under three names of the tree: the same text, three times
    # the input (every global function is then defined three times). The first set runs again
    # beside it, so that both sides of the growth ratio meet the machine in the same state.
    mkdir -p "$work/tri"
    for copy in a b c; do
        ln -sfn "$linux" "$work/tri/$copy"
        sed "s|^$linux|$work/tri/$copy|" "$work/set1.lst"
    done > "$work/set3.lst"
    echo "set3: the first set three times, $(wc -l < "$work/set3.lst") files"
    for _ in $(seq "$runs"); do
        once wuf-set3 "$wuf" "${opts[@]}" "@$work/set3.lst"
        once wuf-set1b "$wuf" "${opts[@]}" "@$work/set1.lst"
        once vek-set3 "$vek" "${opts[@]}" "@$work/set3.lst"
        once vek-set1b "$vek" "${opts[@]}" "@$work/set1.lst"
    done
    show wuf-set3 wuf-set1b vek-set3 vek-set1b

    # binutils/ with the preprocessing recipe.
    . "$here/binutils_pp.sh"
    binutils_pp "$("$corpus" binutils | tail -n 1)" "$work"
    defs=("${pp_defs[@]}")
    incs=("${pp_incs[@]}")
    cat > "$work/gcc-each.sh" <<EOF
#!/usr/bin/env bash
while read -r f; do gcc -E ${defs[*]} ${incs[*]} "\$f" -o /dev/null 2>/dev/null || true; done < "$work/pp.lst"
EOF
    chmod +x "$work/gcc-each.sh"
    echo "binutils/: $(wc -l < "$work/pp.lst") files"
    for _ in $(seq "$runs"); do
        once gcc-E "$work/gcc-each.sh"
        once wuf-P "$wuf" -P -TGNUC281 "${defs[@]}" "${incs[@]}" "-I*" "@$work/pp.lst"
        once vek-P "$vek" -P -TGNUC281 "${defs[@]}" "${incs[@]}" "-I*" "@$work/pp.lst"
    done
    show gcc-E wuf-P vek-P
    declare -A PP_OK
    for p in wuf vek; do
        n=$(grep -c '^processing ' "$work/run-$p-P/err" || true)
        echo "  $p -P: $n files processed, $(grep -c 'error while preprocessing' "$work/run-$p-P/err" || true) failed to preprocess"
        PP_OK[$p]=$([ "$n" = "$(wc -l < "$work/pp.lst")" ] && echo 1 || echo 0)
    done
fi

echo "targets (paired wall ratios; peak memory as the median peak against the input bytes):"
for set in set1 set2; do
    # set2 is held to the first set's targets within 10 %.
    f=1; [ "$set" = set2 ] && f=1.1
    lim() { echo "scale=4; $1 * $f" | bc; }
    check "wuf/cscope -b -k -u, $set" "$(paired "wuf-$set" "cscope-$set" 1)" "$(lim 0.85)"
    check "wuf/ctags, $set" "$(paired "wuf-$set" "ctags-$set" 1)" "$(lim 0.75)"
    check "wuf writing its list file/ctags, $set" "$(paired "wuf-list-$set" "ctags-$set" 1)" "$(lim 0.9)"
    check "vek/ctags, $set" "$(paired "vek-$set" "ctags-$set" 1)" "$(lim 0.45)"
    check "wuf peak memory / input bytes, $set" "$(ratio "$(median "wuf-$set" 5) * 1024" "${B[$set]}")" 1.5
    check "vek peak memory / input bytes, $set" "$(ratio "$(median "vek-$set" 5) * 1024" "${B[$set]}")" 0.5
done
if [ "$pp" = 1 ]; then
    for p in wuf vek; do
        if [ "${PP_OK[$p]}" = 1 ]; then
            check "$p -P / gcc -E" "$(ratio "$(median "$p-P" 1)" "$(median gcc-E 1)")" 0.5
        else
            printf '  %-44s stopped before the last file: MISSED\n' "$p -P / gcc -E"
            fails=$((fails + 1))
        fi
    done
    echo "  growth: set3 is set1 three times"
    for p in wuf vek; do
        check "$p time set3/set1" "$(paired "$p-set3" "$p-set1b" 1)" 3.3
        check "$p peak memory set3/set1" "$(paired "$p-set3" "$p-set1b" 5)" 3.3
    done
fi
[ "$fails" = 0 ] && echo "all targets met" || echo "$fails targets missed"
