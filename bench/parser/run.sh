#!/usr/bin/env bash
# Speed of VEK's declaration parser over the Linux kernel corpus without preprocessing, by
# quarters of the file list (the rate must stay flat), with the time and peak memory of the run.
# Usage: bench/parser/run.sh [build-dir] [source-folder]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build-bench}
src=${2:-$(/work/shared/tools/corpus linux 2>/dev/null || "$root/../shared/tools/corpus" linux)}

if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release > /dev/null
fi
cmake --build "$build" -j"$(nproc)" --target vw_vek vw_report vw_input vw_common vw_platform > /dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
g++ -std=c++20 -O2 -I"$root/src" "$here/parser_bench.cpp" -o "$work/parser_bench" \
    -Wl,--start-group "$build"/libvw_vek.a "$build"/libvw_report.a \
    "$build"/libvw_input.a "$build"/libvw_common.a "$build"/libvw_platform.a -Wl,--end-group

(cd "$src" && find . -name '*.[ch]' | sort | sed "s|^\./|$src/|") > "$work/files.lst"
# A shuffled order mixes headers and sources evenly over the quarters: a flat rate there shows
# that nothing grows with the size of the table.
shuf --random-source=<(yes) "$work/files.lst" > "$work/shuffled.lst"
echo "input: $(wc -l < "$work/files.lst") files under $src"
echo "-- sorted order"
/usr/bin/time -f "elapsed %e s, peak memory %M KiB" "$work/parser_bench" "$work/files.lst" | grep -v ': error\|: warning'
echo "-- shuffled order"
/usr/bin/time -f "elapsed %e s, peak memory %M KiB" "$work/parser_bench" "$work/shuffled.lst" | grep -v ': error\|: warning'
if command -v ctags > /dev/null; then
    echo "-- ctags (C) over the same files"
    /usr/bin/time -f "elapsed %e s, peak memory %M KiB" ctags --languages=C --langmap=C:.c.h -L "$work/files.lst" -f /dev/null
fi
