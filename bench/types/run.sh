#!/usr/bin/env bash
# Builds and runs the type-table benchmark against the libraries of a build folder.
# Usage: bench/types/run.sh [build-dir] [names]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$here/../..
build=$(cd "${1:-$root/build}" && pwd)
names=${2:-1000000}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
g++ -std=c++20 -O2 -I "$root/src" "$here/type_table_bench.cpp" -o "$out/bench" \
    -Wl,--start-group "$build"/libvw_vek.a "$build"/libvw_report.a \
    "$build"/libvw_input.a "$build"/libvw_common.a "$build"/libvw_platform.a -Wl,--end-group
/usr/bin/time -f "peak memory: %M KiB" "$out/bench" "$names"
