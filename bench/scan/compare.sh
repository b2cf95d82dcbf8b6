#!/usr/bin/env bash
# Differential check of the lexical scanner: builds scan_dump against a reference tree and a
# candidate tree and compares, for every option set below, the tokens, classes, word offsets,
# counters and messages of both builds over generated texts and real sources, read from memory,
# from a stream and from a pipe. Exits 1 when anything differs.
# Usage: bench/scan/compare.sh [REF_TREE] [CAND_TREE]   (defaults: ../base beside this tree, as
# for same_lists.sh, and this tree)
# Environment: TEXTS (3000 generated texts), SEED (1), JOBS (8), CORPUS=0 (generated texts only),
# ONLY=REGEX (option sets by name), MODES (memory,stream,pipe), SHOW (20 differing files shown
# per option set), WORK=DIR (kept; else a temporary folder).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
ref=$(cd "${1:-$root/../base}" && pwd)
cand=$(cd "${2:-$root}" && pwd)
texts=${TEXTS:-3000}
seed=${SEED:-1}
jobs=${JOBS:-8}
show=${SHOW:-20}
only=${ONLY:-.}
corpus_tool=$root/../shared/tools/corpus
[ -x "$corpus_tool" ] || corpus_tool=/work/shared/tools/corpus

# name | scan_dump options
option_sets=(
    "c|"
    "c-slash|-//"
    "cpp|-C++"
    "cpp-warn|-C++ -tabwarn -charwarn"
    "c-cppwarn|-CPPWARN"
    "cpp-noreplace|-C++ -NOREPLACE"
    "charset|-C++ -J @\$"
    "ignoflow|-C++ -ignoflow"
    "lenient|-C++ -lenient"
    "c-all|-// -tabwarn -charwarn -CPPWARN -ignoflow -lenient"
)
modes=${MODES:-memory,stream,pipe}
nmodes=$(tr ',' '\n' <<< "$modes" | grep -c .)

if [ -n "${WORK:-}" ]; then
    work=$WORK
    mkdir -p "$work"
else
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
fi
start_time=$SECONDS

# The scanner's libraries of a tree (configured when its build folder is missing), and
# scan_dump linked against them.
build_dump() {  # tree output
    local tree=$1 out=$2 b=$1/build
    if [ ! -d "$b" ]; then
        cmake -S "$tree" -B "$b" -DCMAKE_BUILD_TYPE=Release > "$work/cmake.log" 2>&1 ||
            { cat "$work/cmake.log" >&2; exit 2; }
    fi
    cmake --build "$b" -j8 --target vw_vek vw_report vw_input vw_common vw_platform > "$work/build.log" 2>&1 ||
        { tail -n 40 "$work/build.log" >&2; echo "compare.sh: building $tree failed" >&2; exit 2; }
    g++ -std=c++20 -O2 -I"$tree/src" "$here/scan_dump.cpp" -o "$out" \
        -Wl,--start-group "$b"/libvw_vek.a "$b"/libvw_report.a "$b"/libvw_input.a \
        "$b"/libvw_common.a "$b"/libvw_platform.a -Wl,--end-group
}
echo "building scan_dump: reference $ref, candidate $cand"
build_dump "$ref" "$work/dump_ref"
build_dump "$cand" "$work/dump_cand"

# Inputs: generated texts (the keyword list of the reference), then the real trees.
rm -rf "$work/texts"
seq 0 $((jobs - 1)) | xargs -P"$jobs" -I{} /usr/bin/python3 "$here/gen_texts.py" "$work/texts" "$texts" \
    --seed "$seed" --keywords "$ref/src/input/scan_keywords.cpp" --part "{}/$jobs"
find "$work/texts" -type f | sort > "$work/files.lst"
if [ "${CORPUS:-1}" != 0 ]; then
    linux=$("$corpus_tool" linux | tail -n 1)
    gdb=$("$corpus_tool" gdb | tail -n 1)
    zlib=$("$corpus_tool" zlib | tail -n 1)
    {
        find "$linux/kernel" "$linux/mm" -type f -name '*.[ch]'
        find "$gdb/gdb" -type f \( -name '*.c' -o -name '*.cc' -o -name '*.h' \)
        find "$zlib" -type f -name '*.[ch]'
    } | sort >> "$work/files.lst"
fi
nfiles=$(wc -l < "$work/files.lst")
nbytes=$(xargs -a "$work/files.lst" -d '\n' cat | wc -c)
selected=0
for entry in "${option_sets[@]}"; do [[ ${entry%%|*} =~ $only ]] && selected=$((selected + 1)); done
echo "inputs: $nfiles files ($texts generated), $nbytes bytes; modes $modes; $selected option sets"

# One digest line per file and mode: name, mode, tokens, dump bytes, hash of the dump.
digests() {  # dump options... (the option words of one set)
    local dump=$1; shift
    xargs -a "$work/files.lst" -d '\n' -P"$jobs" -n 25 "$dump" "$@" -digest -modes "$modes" |
        sort -t $'\t' -k1,1 -k2,2
}

# The first differing line of one file and mode, with three lines of context from each build.
show_difference() {  # what file mode options...
    local what=$1 file=$2 mode=$3; shift 3
    "$work/dump_ref" "$@" -modes "$mode" "$file" > "$work/ref.dump" 2>&1 || echo "    (reference exit $?)"
    "$work/dump_cand" "$@" -modes "$mode" "$file" > "$work/cand.dump" 2>&1 || echo "    (candidate exit $?)"
    local line
    line=$(cmp "$work/ref.dump" "$work/cand.dump" 2>/dev/null | sed -n 's/.* line \([0-9]*\).*/\1/p' || true)
    if [ -z "$line" ]; then  # one dump is a prefix of the other
        line=$(( $(wc -l < "$work/ref.dump") < $(wc -l < "$work/cand.dump") ? $(wc -l < "$work/ref.dump") + 1
                 : $(wc -l < "$work/cand.dump") + 1 ))
    fi
    local from=$(( line > 3 ? line - 3 : 1 )) to=$(( line + 3 ))
    echo "  $what: $file ($mode), first difference at dump line $line"
    echo "    reference:"
    sed -n "${from},${to}p" "$work/ref.dump" | awk -v f="$from" -v l="$line" \
        '{ printf "    %s%7d  %s\n", (f + NR - 1 == l ? ">" : " "), f + NR - 1, $0 }'
    echo "    candidate:"
    sed -n "${from},${to}p" "$work/cand.dump" | awk -v f="$from" -v l="$line" \
        '{ printf "    %s%7d  %s\n", (f + NR - 1 == l ? ">" : " "), f + NR - 1, $0 }'
}

total_cmp=0 total_tokens=0 total_diff=0 sets_run=0
for entry in "${option_sets[@]}"; do
    name=${entry%%|*}
    read -ra opts <<< "${entry#*|}"
    [[ $name =~ $only ]] || continue
    sets_run=$((sets_run + 1))
    t0=$SECONDS
    # A build that fails on some file leaves its rows out: they count as differences.
    digests "$work/dump_ref" "${opts[@]}" > "$work/$name.ref" || echo "  $name: the reference failed" >&2
    digests "$work/dump_cand" "${opts[@]}" > "$work/$name.cand" || echo "  $name: the candidate failed" >&2
    # Rows of either side that the other lacks or holds otherwise; a missing row is a crash.
    awk -F'\t' 'NR == FNR { ref[$1 "\t" $2] = $3 "\t" $4 "\t" $5; next }
                { k = $1 "\t" $2; if (!(k in ref)) print k "\tonly in candidate"
                  else if (ref[k] != $3 "\t" $4 "\t" $5) print k "\tdiffers"; seen[k] = 1 }
                END { for (k in ref) if (!(k in seen)) print k "\tmissing in candidate" }' \
        "$work/$name.ref" "$work/$name.cand" | sort > "$work/$name.diff"
    expected=$((nfiles * nmodes))
    got=$(wc -l < "$work/$name.ref")
    [ "$got" -eq "$expected" ] || echo "  $name: the reference printed $got of $expected digests" >&2
    tokens=$(awk -F'\t' '{ t += $3 } END { printf "%d", t }' "$work/$name.ref")
    # Rows that neither build printed count as well.
    ndiff=$(( $(wc -l < "$work/$name.diff") + expected - got - $(grep -c $'\tonly in candidate$' "$work/$name.diff" || true) ))
    # For information: the two reads of a regular file agree within the candidate, probes off
    # (the in-memory reader alone passes blank lines).
    xargs -a "$work/files.lst" -d '\n' -P"$jobs" -n 25 "$work/dump_cand" "${opts[@]}" -digest -noprobe \
        -modes memory,stream | awk -F'\t' '{ v = $3 "\t" $4 "\t" $5; if ($1 in h) { if (h[$1] != v) d++ } else h[$1] = v }
                                           END { printf "%d", d }' > "$work/$name.ms" || true
    printf '%-14s %7d file-modes %11d tokens %5d differ  (memory and stream differ in %d files, information)  %ds\n' \
        "$name" "$got" "$tokens" "$ndiff" "$(cat "$work/$name.ms")" $((SECONDS - t0))
    if [ "$ndiff" -gt 0 ]; then
        head -n "$show" "$work/$name.diff" | while IFS=$'\t' read -r file mode what; do
            show_difference "$what" "$file" "$mode" "${opts[@]}"
        done
        [ "$ndiff" -le "$show" ] || echo "  ... and $((ndiff - show)) more (option set $name)"
    fi
    total_cmp=$((total_cmp + got))
    total_tokens=$((total_tokens + tokens))
    total_diff=$((total_diff + ndiff))
done

echo "summary: $sets_run option sets, $nfiles files, $total_cmp file-modes compared, $total_tokens tokens," \
     "$total_diff differences, $((SECONDS - start_time)) s"
[ "$total_diff" -eq 0 ]
