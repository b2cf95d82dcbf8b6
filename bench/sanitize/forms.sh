#!/usr/bin/env bash
# Both tools under AddressSanitizer and UndefinedBehaviorSanitizer over the hostile forms of
# forms.py (line markers and includes naming a device or a FIFO, splices inside tokens, #line
# numbers past a file's lines), read plainly (with -CTAGS for wuf, which reads back the files a
# marker names), with -I and through both preprocessors, C and C++. Prints one line per run: its
# exit code, its time and the first sanitizer report, if any. A run that hangs (TIMEOUT, 60 s),
# ends in a signal or reports is a fault to mend; exits 1 then.
# Usage: bench/sanitize/forms.sh [COUNT] [SEED]   (BUILD= names the sanitizer build, default
# build-asan/, made by `make test-asan`)
set -uo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="$(readlink -f "${BUILD:-$root/build-asan}")"
limit="${TIMEOUT:-60}"
for b in "$build/vek" "$build/wuf"; do [ -x "$b" ] || { echo "binary not found: $b" >&2; exit 1; }; done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:exitcode=99
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:exitcode=98
python3 "$here/forms.py" "$work/src" "${1:-40}" "${2:-1}"
faults=0
for lang in c cpp; do
    (cd "$work/src" && ls form*."$lang") > "$work/$lang.lst"
    flags=(); [ $lang = cpp ] && flags=(-C++)
    for opts in "" "-I" "-P" "-P -NOGNUCPP"; do
        for tool in vek wuf; do
            extra=(); [ $tool = wuf ] && [ -z "$opts" ] && extra=(-CTAGS)
            start=$(date +%s)
            # shellcheck disable=SC2086
            (cd "$work/src" && timeout "$limit" "$build/$tool" -F -N "${flags[@]}" $opts "${extra[@]}" "@$work/$lang.lst" \
                </dev/null >"$work/out.txt" 2>"$work/err.txt"); rc=$?
            report="$(grep -m1 -E 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$work/err.txt" "$work/out.txt" | head -n 1)"
            [ $rc = 124 ] && report="no end within $limit s"
            echo "$lang ${opts:-plain} $tool: exit $rc, $(( $(date +%s) - start )) s${report:+, $report}"
            if [ $rc -ge 98 ] || [ -n "$report" ]; then faults=$((faults + 1)); fi
        done
    done
done
[ $faults = 0 ] && echo "no fault" || { echo "$faults runs with a fault"; exit 1; }
