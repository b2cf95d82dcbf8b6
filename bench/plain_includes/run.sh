#!/usr/bin/env bash
# Plain reading (no -P) with include scanning, as the README advises for Linux: each include
# file is read once per source, however often it is included.
#
#   vek -F -W0 -I<linux>/include <linux>/fs/ext4/*.c      and the same with wuf
#   vek -F -W0 -Isrc "${LUASRC[@]}"  (in the Lua tree)           and the same with wuf
#
# For each run it prints the time, the peak memory, the number of files read (the "processing"
# progress lines), the processed/scanned line of the run and the call graph's size; a run still
# going after TIMEOUT seconds (default 120) is stopped and shown as such. Universal Ctags on the
# same files (the sources and the headers that vek read) is timed beside them.
#
# Usage: bench/plain_includes/run.sh [bin folder] [older bin folder] [work folder]
#   The bin folder defaults to build/; an older bin folder (a build of the code before the change)
#   is run the same way for comparison.
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
NEW=$(readlink -f "${1:-$HERE/../../build}")
OLD=${2:+$(readlink -f "$2")}
WORK=${3:-/tmp/plainincbench}
TIMEOUT=${TIMEOUT:-120}
rm -rf "$WORK" && mkdir -p "$WORK"

LINUX=$(/work/shared/tools/corpus linux)
LUA=$(/work/shared/tools/corpus lua)

run() {  # label, binary, folder to run in, arguments...
    local label=$1 bin=$2 dir=$3; shift 3
    local out="$WORK/$label" rc
    mkdir -p "$out"
    (cd "$dir" && /usr/bin/time -f "%e %M" -o "$out/time" timeout "$TIMEOUT" "$bin" "$@" -o"$out/list.lst" \
        < /dev/null 2>&1 >/dev/null | awk -v rest="$out/progress" -v reads="$out/reads" \
        '/processing /{n++; f = $0; sub(/.*processing /, "", f); sub(/ \[include level.*/, "", f); if (!(f in seen)) {seen[f] = 1; print f > (rest ".files")}; next}
          {print > rest} END {print n + 0 > reads}')
    read -r secs kb < <(tail -1 "$out/time")
    rc=$(grep -c 'Command exited with non-zero status 124' "$out/time")
    if [ "$rc" != 0 ]; then
        printf '%-34s stopped after %s s, %6.1f MB, %s files read\n' "$label" "$TIMEOUT" "$(echo "$kb / 1024" | bc -l)" "$(cat "$out/reads")"
        return
    fi
    printf '%-34s %8.2f s %8.1f MB  %s files read\n' "$label" "$secs" "$(echo "$kb / 1024" | bc -l)" "$(cat "$out/reads")"
    grep -h 'processed (' "$out/progress" | sed 's/^/        /' | head -1
    grep -h 'CONNECTIONS' "$out/list.lst" | sed 's/^|  *//; s/  *|$//; s/^/        /'
}

ctags_run() {  # label, file list
    local label=$1 list=$2
    rm -f "$WORK/ctags.json"  # ctags refuses to overwrite what does not look like a tags file
    (/usr/bin/time -f "%e %M" -o "$WORK/ctags.time" \
        ctags --output-format=json --fields=+n+S+i+a --kinds-c=+p -o "$WORK/ctags.json" -L "$list" 2>/dev/null)
    read -r secs kb < <(tail -1 "$WORK/ctags.time")
    printf '%-34s %8.2f s %8.1f MB  %s tags in %s files\n' "$label" "$secs" "$(echo "$kb / 1024" | bc -l)" \
        "$(wc -l < "$WORK/ctags.json")" "$(wc -l < "$list")"
}

EXT4=("$LINUX"/fs/ext4/*.c)
LUASRC=($(cd "$LUA" && echo src/*.c))
for tool in vek wuf; do
    for tree in new old; do
        dir=$NEW; [ "$tree" = old ] && dir=$OLD
        [ -n "$dir" ] || continue
        run "$tool $tree linux fs/ext4 -I include" "$dir/$tool" "$WORK" -F -W0 "-I$LINUX/include" "${EXT4[@]}"
        run "$tool $tree lua -I src" "$dir/$tool" "$LUA" -F -W0 -Isrc "${LUASRC[@]}"
    done
done
# Ctags reads each file it is given once: the sources and the headers that the new vek read.
ctags_run "ctags linux (same files)" "$WORK/vek new linux fs/ext4 -I include/progress.files"
ctags_run "ctags lua (same files)" "$WORK/vek new lua -I src/progress.files"
