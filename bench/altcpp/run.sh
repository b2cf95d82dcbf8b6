#!/usr/bin/env bash
# The two built-in preprocessors side by side on binutils' binutils/ folder.
#
# Every .c file is preprocessed twice with the options that bench/cpp/run.sh gives the
# GNU-derived preprocessor (stand-in config.h, bfdver.h and bfd.h, the package's and the
# system's include folders, the target macros, -I*, INCLUDE empty):
#   vek -P -K -N ...            (the GNU-derived preprocessor)
#   vek -P -NOGNUCPP -K -N ...  (the alternative one)
# It prints how many files each takes and the time of each pass, then for the first CMP files
# that both take (default 12) whether the token sequences of the two .II files are equal and,
# where not, the first tokens that differ (marker and directive lines and comments dropped;
# tests/cli/altcpp_std_examples/in/tok.py splits the texts).
#
# Usage: bench/altcpp/run.sh [vek binary] [work folder]
#   VEK defaults to build/vek.
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
VEK=$(readlink -f "${1:-$HERE/../../build/vek}")
WORK=${2:-/tmp/altcppbench}
CMP=${CMP:-12}
TOK=$HERE/../../tests/cli/altcpp_std_examples/in/tok.py
rm -rf "$WORK" && mkdir -p "$WORK"

SYS=(-I/usr/include -I/usr/include/x86_64-linux-gnu -I/usr/lib/gcc/x86_64-linux-gnu/12/include)
DEFS=(-D__x86_64__=1 -D__linux__=1 -D__unix__=1 -D__CHAR_BIT__=8 -D__SIZEOF_INT__=4
      -D__SIZEOF_LONG__=8 -D__SIZEOF_POINTER__=8 -D__LP64__=1 -D_LP64=1
      -D__ORDER_LITTLE_ENDIAN__=1234 -D__ORDER_BIG_ENDIAN__=4321
      -D__BYTE_ORDER__=__ORDER_LITTLE_ENDIAN__ -D__STDC_HOSTED__=1)

BU=$(/work/shared/tools/corpus binutils)
GB="$WORK/gen-binutils"; mkdir -p "$GB"
grep '^#undef' "$BU/binutils/config.in" | sed -n 's/^#undef \(HAVE_\(STRING\|STDLIB\|UNISTD\|FCNTL\|SYS_STAT\|SYS_TYPES\|INTTYPES\|STDINT\|LIMITS\|LOCALE\|SYS_FILE\|SYS_PARAM\|DECL_[A-Z_]*\)_H\?\)$/#define \1 1/p' > "$GB/config.h"
printf '#define PACKAGE "binutils"\n#define VERSION "2.40"\n#define TARGET "x86_64-pc-linux-gnu"\n#define DEFAULT_BFD_ARCH bfd_i386_arch\n' >> "$GB/config.h"
printf '#define BFD_VERSION 240000000\n#define BFD_VERSION_STRING "(GNU Binutils) 2.40"\n#define REPORT_BUGS_TO ""\n' > "$GB/bfdver.h"
sed -e 's/@wordsize@/64/' -e 's/@bfd_default_target_size@/64/' -e 's/@bfd_file_ptr@/int64_t/' \
    -e 's/@bfd_ufile_ptr@/uint64_t/' -e 's/@supports_plugins@/1/' "$BU/bfd/bfd-in2.h" > "$GB/bfd.h"
OPTS=("-I*" "-I$GB" "-I$BU/binutils" "-I$BU/bfd" "-I$BU/include" "${SYS[@]}" "${DEFS[@]}")

pass() {  # name, extra options...
    local name=$1; shift
    local ok=0 bad=0 t0 t1
    t0=$(date +%s.%N)
    for f in "$BU/binutils"/*.c; do
        local b; b=$(basename "$f" .c)
        mkdir -p "$WORK/$name/$b"
        (cd "$WORK/$name/$b" && INCLUDE= "$VEK" -P -K -N "$@" "${OPTS[@]}" "$f" > vek.out 2>&1 < /dev/null)
        if grep -q "error while preprocessing" "$WORK/$name/$b/vek.out"; then
            bad=$((bad + 1))
            echo "$b" >> "$WORK/$name.failed"
        else
            ok=$((ok + 1))
        fi
    done
    t1=$(date +%s.%N)
    echo "== $name: $ok of $((ok + bad)) files preprocess ($(echo "$t1 - $t0" | bc) s)"
}
pass gnu
pass alt -NOGNUCPP
if [ -f "$WORK/alt.failed" ]; then
    echo "-- first message of the alternative preprocessor's failures:"
    while read -r b; do
        grep -m1 "fatal error\|error:" "$WORK/alt/$b/vek.out" | sed "s|$BU/||g"
    done < "$WORK/alt.failed" | sed 's/^preprocessor: [^ ]*(\([0-9]*\)): //' | sort | uniq -c | sort -rn | head -20
fi

echo "-- token sequences of the two .II files:"
compared=0 same=0
for d in "$WORK"/alt/*/; do
    b=$(basename "$d")
    [ -f "$WORK/alt/$b/$b.II" ] && [ -f "$WORK/gnu/$b/$b.II" ] || continue
    grep -q "error while preprocessing" "$WORK/alt/$b/vek.out" "$WORK/gnu/$b/vek.out" && continue
    compared=$((compared + 1))
    r=$(/usr/bin/python3 "$TOK" "$WORK/alt/$b/$b.II" "$WORK/gnu/$b/$b.II" | sed "s|$WORK/alt/||")
    case "$r" in *": same") same=$((same + 1));; esac
    echo "$r"
    [ "$compared" -ge "$CMP" ] && break
done
echo "-- $same of $compared compared files have the same tokens"
