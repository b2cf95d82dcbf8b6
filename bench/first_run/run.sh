#!/usr/bin/env bash
# The README's two first-run forms over each corpus, run in its top folder: the headers given as
# sources (+*.c +*.h, no include followed) against a bare -I (+*.c, the system compiler's
# folders searched). Prints for each program the wall time, the message lines, and what the list
# file counts (functions or types referenced, and wuf's calls), so that what a bare -I adds and
# costs can be read off.
# Usage: bench/first_run/run.sh [corpus...]   (VEK, WUF name the binaries, default build/)
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
vek="$(readlink -f "${VEK:-$root/build/vek}")"
wuf="$(readlink -f "${WUF:-$root/build/wuf}")"
corpus="$root/../shared/tools/corpus"
[ -x "$corpus" ] || corpus=/work/shared/tools/corpus
corpora=("$@")
[ ${#corpora[@]} -gt 0 ] || corpora=(zlib bzip2 lua xcrypt)
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

for name in "${corpora[@]}"; do
    top="$("$corpus" "$name" | tail -n 1)"
    for form in sources bare-I; do
        if [ "$form" = sources ]; then args=(-F -W3 "+*.c" "+*.h"); else args=(-F -W3 -I "+*.c"); fi
        line="$name $form:"
        for prog in wuf vek; do
            bin="$wuf"; [ $prog = vek ] && bin="$vek"
            list="$work/$prog.lst"
            start=$(date +%s.%N)
            (cd "$top" && "$bin" "${args[@]}" "-o$list" </dev/null >"$work/msg" 2>/dev/null)
            secs=$(echo "$(date +%s.%N) - $start" | bc | xargs printf '%.2f')
            msgs=$(grep -c -e 'warning' -e 'error' "$work/msg")
            refs=$(grep -a 'REFERENCED' "$list" | grep -o ': *[0-9]*' | tr -dc '0-9')
            if [ $prog = wuf ]; then
                calls=$(grep -a -o '[0-9]* CONNECTIONS' "$list" | cut -d' ' -f1)
                line="$line wuf $secs s, $msgs messages, $refs functions, $calls calls;"
            else
                line="$line vek $secs s, $msgs messages, $refs types"
            fi
        done
        echo "$line"
    done
done
