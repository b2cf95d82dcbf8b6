#!/usr/bin/env bash
# Both tools under AddressSanitizer and UndefinedBehaviorSanitizer over the corpora, three ways:
# read plainly, with include scanning (a bare -I for the headers beside each source, and the
# corpus' include folders) and preprocessed with the recipe of recipes/; C++ for gdb, and
# binutils-P with both preprocessors (the recipe of bench/speed/binutils_pp.sh). Prints one line
# per run: its exit code and the first sanitizer report, if any. A run that ends in a signal or
# a report is a fault to mend.
# Usage: bench/sanitize/run.sh [corpus...]   (BUILD= names the sanitizer build, default
# build-asan/, made by `make test-asan`)
set -uo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="$(readlink -f "${BUILD:-$root/build-asan}")"
corpus="$root/../shared/tools/corpus"
[ -x "$corpus" ] || corpus=/work/shared/tools/corpus
for b in "$build/vek" "$build/wuf"; do [ -x "$b" ] || { echo "binary not found: $b" >&2; exit 1; }; done
corpora=("$@")
[ ${#corpora[@]} -gt 0 ] || corpora=(zlib lua bzip2 xcrypt binutils binutils-P linux gdb)
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:exitcode=99
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:exitcode=98
faults=0

# check LABEL TOOL OPTIONS...: one run of TOOL over the corpus' list, reported in one line.
check() {
    local label="$1" tool="$2"; shift 2
    local at="$work/run" start rc report
    rm -rf "$at"; mkdir -p "$at"
    start=$(date +%s)
    (cd "$at" && "$build/$tool" "$@" "@$list" </dev/null >out.txt 2>err.txt); rc=$?
    report="$(grep -m1 -E 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$at/err.txt" "$at/out.txt" 2>/dev/null | head -n 1)"
    echo "$label $tool: $(wc -l < "$list") files, exit $rc, $(( $(date +%s) - start )) s${report:+, $report}"
    if [ $rc -ne 0 ] || [ -n "$report" ]; then faults=$((faults + 1)); fi
    rm -rf "$at"
}

recipe="$root/recipes/x86_64-linux-gnu.cmd"
for name in "${corpora[@]}"; do
    top="$("$corpus" "${name%-P}" | tail -n 1)"
    list="$work/$name.lst"
    lang=()
    if [ "$name" = binutils-P ]; then
        . "$here/../speed/binutils_pp.sh"
        binutils_pp "$top" "$work"
        cp "$work/pp.lst" "$list"
        for pre in "" -NOGNUCPP; do
            for tool in vek wuf; do
                check "$name ${pre:-default}" $tool -F -N -P $pre -TGNUC281 "${pp_defs[@]}" "${pp_incs[@]}" "-I*"
            done
        done
        continue
    fi
    case "$name" in
        linux) find "$top/kernel" "$top/mm" "$top/fs" "$top/include" "$top/arch/x86" -type f \( -name '*.c' -o -name '*.h' \) ;;
        gdb) lang=(-C++); find "$top/gdb" -maxdepth 1 -type f \( -name '*.c' -o -name '*.h' \) ;;
        binutils) find "$top/binutils" "$top/bfd" "$top/include" -type f \( -name '*.c' -o -name '*.h' \) ;;
        *) find "$top" -type f \( -name '*.c' -o -name '*.h' \) ;;
    esac | LC_ALL=C sort > "$list"
    incs=(-I "-I*")
    for d in "$top/include" "$top/arch/x86/include" "$top/gdb" "$top/gdbsupport" "$top/bfd" "$top/lib"; do
        [ -d "$d" ] && incs+=("-I$d")
    done
    for tool in vek wuf; do
        check "$name plain" $tool -F -N "${lang[@]}"
        check "$name includes" $tool -F -N "${lang[@]}" "${incs[@]}"
        # Preprocessed with the recipe; a source the preprocessor refuses is reported and passed.
        check "$name -P" $tool -F -N "${lang[@]}" -P "=$recipe" "${incs[@]:1}"
    done
done
echo "runs with a fault: $faults"
[ $faults = 0 ]
