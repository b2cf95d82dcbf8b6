#!/usr/bin/env bash
# Speed and memory of wuf and vek beside their peers, measured side by side in one run:
#   -F over the .c files of kernel/, mm/ and fs/ext4 of Linux, then over every .c file of kernel/,
#      mm/ and fs/, beside `ctags -f /dev/null -L list` (and `cflow` on the first set);
#   -P over the .c files of binutils/binutils beside the summed time of `gcc -E` per file with the
#      same defines and include folders.
# Each command runs RUNS times (default 3), alternating with its peers; the best time and the
# peak memory of that run count. Time is processor time (user + system, children included), which
# a machine shared with other work disturbs far less than wall time; the wall time is shown too. The last lines print the ratios and whether each target holds:
#   wuf/ctags <= 1.2 (first set), <= 1.3 (second set); wuf peak memory <= 2x the input bytes;
#   vek/ctags <= 0.6; wuf -P and vek -P <= 0.5x gcc -E; the first set three times over (under
#   three names of the tree) costs at most 3.3 times the time and memory of the first set, which
#   runs again beside it for that ratio.
# Usage: bench/speed/run.sh    (WUF=..., VEK=... name other binaries; RUNS=n)
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
wuf="$(readlink -f "${WUF:-$root/build/wuf}")"
vek="$(readlink -f "${VEK:-$root/build/vek}")"
runs="${RUNS:-3}"
corpus="$root/../shared/tools/corpus"
[ -x "$corpus" ] || corpus=/work/shared/tools/corpus
for b in "$wuf" "$vek"; do
    [ -x "$b" ] || { echo "binary not found: $b (run make, or set WUF=/VEK=)" >&2; exit 1; }
done
if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null; then
    ctags --version 2>/dev/null | grep -q Universal || apt-get install -y -qq universal-ctags >/dev/null
    command -v cflow >/dev/null || apt-get install -y -qq cflow >/dev/null
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fails=0

# once LABEL CMD...: runs the command once in its own folder; keeps the best time of the label
# in T[label] and the peak memory of that run in M[label].
declare -A T M B W
once() {
    local label="$1"; shift
    local dir="$work/run-$label" s kb wall
    mkdir -p "$dir"
    (cd "$dir" && /usr/bin/time -f "%U %S %M %e" -o "$dir/time" "$@" </dev/null >/dev/null 2>"$dir/err") || true
    read -r u sy kb wall < <(tail -n 1 "$dir/time")
    s=$(echo "$u + $sy" | bc)
    if [ -z "${T[$label]:-}" ] || [ "$(echo "$s < ${T[$label]}" | bc)" = 1 ]; then
        T[$label]=$s; M[$label]=$kb; W[$label]=$wall
    fi
}
show()
{
    for l in "$@"; do
        printf '  %-14s %8.2f s cpu  %8.2f s wall  %9s KiB\n' "$l" "${T[$l]}" "${W[$l]}" "${M[$l]}"
    done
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

for set in set1 set2; do
    list="$work/$set.lst"
    B[$set]=$(xargs cat < "$list" | wc -c)
    echo "$set: $(wc -l < "$list") files, ${B[$set]} bytes"
    # The tools alternate within each repetition so that the machine's load is shared alike.
    for _ in $(seq "$runs"); do
        once "ctags-$set" ctags -f /dev/null -L "$list"
        once "wuf-$set" "$wuf" -F "@$list"
        once "vek-$set" "$vek" -F "@$list"
    done
    # cflow takes many times longer than the others: once, on the first set only.
    if [ "$set" = set1 ]; then once "cflow-$set" cflow -o /dev/null $(cat "$list"); fi
    show "ctags-$set" "wuf-$set" "vek-$set"
    if [ "$set" = set1 ]; then show "cflow-$set"; fi
done

# The first set three times over, under three names of the tree: the same text, three times the
# input (every global function is then defined three times).
mkdir -p "$work/tri"
for copy in a b c; do
    ln -sfn "$linux" "$work/tri/$copy"
    sed "s|^$linux|$work/tri/$copy|" "$work/set1.lst"
done > "$work/set3.lst"
B[set3]=$((3 * ${B[set1]}))
echo "set3: the first set three times, $(wc -l < "$work/set3.lst") files, ${B[set3]} bytes"
# The first set runs again beside it, so that both sides of the growth ratio meet the machine
# in the same state (its load changes between the phases of the bench).
for _ in $(seq "$runs"); do
    once wuf-set3 "$wuf" -F "@$work/set3.lst"
    once wuf-set1b "$wuf" -F "@$work/set1.lst"
    once vek-set3 "$vek" -F "@$work/set3.lst"
    once vek-set1b "$vek" -F "@$work/set1.lst"
done
show wuf-set3 wuf-set1b vek-set3 vek-set1b

# binutils/ with the preprocessing recipe; config.h, bfdver.h and bfd.h are made by the
# package's build, so stand-ins are written here.
bu="$("$corpus" binutils | tail -n 1)"
gen="$work/gen"; mkdir -p "$gen"
grep '^#undef' "$bu/binutils/config.in" | sed -n 's/^#undef \(HAVE_\(STRING\|STDLIB\|UNISTD\|FCNTL\|SYS_STAT\|SYS_TYPES\|INTTYPES\|STDINT\|LIMITS\|LOCALE\|SYS_FILE\|SYS_PARAM\|DECL_[A-Z_]*\)_H\?\)$/#define \1 1/p' > "$gen/config.h"
printf '#define PACKAGE "binutils"\n#define VERSION "2.40"\n#define TARGET "x86_64-pc-linux-gnu"\n#define DEFAULT_BFD_ARCH bfd_i386_arch\n' >> "$gen/config.h"
printf '#define BFD_VERSION 240000000\n#define BFD_VERSION_STRING "(GNU Binutils) 2.40"\n#define REPORT_BUGS_TO ""\n' > "$gen/bfdver.h"
sed -e 's/@wordsize@/64/' -e 's/@bfd_default_target_size@/64/' -e 's/@bfd_file_ptr@/int64_t/' \
    -e 's/@bfd_ufile_ptr@/uint64_t/' -e 's/@supports_plugins@/1/' "$bu/bfd/bfd-in2.h" > "$gen/bfd.h"
ls "$bu"/binutils/*.c > "$work/pp.lst"
defs=(-D__STDC__=1 -D__x86_64__)
incs=("-I$gen" "-I$bu/binutils" "-I$bu/bfd" "-I$bu/include")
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

echo "ratios:"
check "wuf/ctags, set1" "$(ratio "${T[wuf-set1]}" "${T[ctags-set1]}")" 1.2
check "wuf peak memory / input bytes, set1" "$(ratio "${M[wuf-set1]} * 1024" "${B[set1]}")" 2
check "wuf/ctags, set2" "$(ratio "${T[wuf-set2]}" "${T[ctags-set2]}")" 1.3
check "wuf peak memory / input bytes, set2" "$(ratio "${M[wuf-set2]} * 1024" "${B[set2]}")" 2
check "vek/ctags, set1" "$(ratio "${T[vek-set1]}" "${T[ctags-set1]}")" 0.6
check "vek/ctags, set2" "$(ratio "${T[vek-set2]}" "${T[ctags-set2]}")" 0.6
for p in wuf vek; do
    if [ "${PP_OK[$p]}" = 1 ]; then
        check "$p -P / gcc -E" "$(ratio "${T[$p-P]}" "${T[gcc-E]}")" 0.5
    else
        printf '  %-44s stopped before the last file: MISSED\n' "$p -P / gcc -E"
        fails=$((fails + 1))
    fi
done
echo "  growth: set3 is set1 three times"
for p in wuf vek; do
    check "$p time set3/set1" "$(ratio "${T[$p-set3]}" "${T[$p-set1b]}")" 3.3
    check "$p peak memory set3/set1" "$(ratio "${M[$p-set3]}" "${M[$p-set1b]}")" 3.3
done
grow="$(ratio "${B[set2]}" "${B[set1]}")"
printf '  other text: set2 has %s times the bytes of set1; time set2/set1: wuf %s, vek %s, ctags %s\n' \
    "$grow" "$(ratio "${T[wuf-set2]}" "${T[wuf-set1]}")" "$(ratio "${T[vek-set2]}" "${T[vek-set1]}")" \
    "$(ratio "${T[ctags-set2]}" "${T[ctags-set1]}")"
printf '  cflow beside wuf, set1: cflow takes %s times the time of wuf\n' \
    "$(ratio "${T[cflow-set1]}" "${T[wuf-set1]}")"
[ "$fails" = 0 ] && echo "all targets met" || echo "$fails targets missed"
