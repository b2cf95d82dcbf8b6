#!/usr/bin/env bash
# Real-code check of the built-in preprocessor.
#
# For every .c file of libxcrypt's lib/ and binutils' binutils/ folder this runs
#   vek -P -I* -K <system and package include folders> <defines> file.c
# in a scratch folder, counts the files that preprocess, groups the failures by
# their first message, and compares the token sequence of the kept .II file with
# `gcc -E -P` run with the same include folders and defines (-undef -nostdinc, so
# both see only what is given here).  Tokens only: marker lines (#pragma and line
# markers) are dropped and both texts are split by one small tokenizer.
#
# Usage: bench/cpp/run.sh [vek binary] [work folder]
#   VEK defaults to build-bench/vek (built with CMAKE_BUILD_TYPE=Release).
#   The corpora come from /work/shared/tools/corpus (xcrypt, binutils).
#   CMP=N compares the first N files of each corpus that both tools preprocess (default 6).
#
# Then the README's recipe on code as it comes (zlib, bzip2, Lua 5.4, binutils/): no stand-in
# headers, INCLUDE unset so that the system's include folders are taken,
#   vek -P -TGNUC281 -D__STDC__=1 -D__x86_64__ -I* -I<the package's folders> file.c
# and for zlib and bzip2 the caller-callee pairs of `wuf -P` (same options) beside those of
# `cflow --cpp -x` (whose cross reference leaves static functions out). WUF is the wuf beside
# the vek binary. RECIPE_ONLY=1 runs only this part.
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
VEK=$(readlink -f "${1:-$HERE/../../build-bench/vek}")
WUF=$(dirname "$VEK")/wuf
WORK=${2:-/tmp/ppbench}
CMP=${CMP:-6}
CORPUS=/work/shared/tools/corpus
rm -rf "$WORK" && mkdir -p "$WORK"

SYS=(-I/usr/include -I/usr/include/x86_64-linux-gnu -I/usr/lib/gcc/x86_64-linux-gnu/12/include)
# The target macros that glibc's headers test; gcc gets -undef so that both see the same set
# (__STDC_HOSTED__, built into gcc even then, is given to vek only).
DEFS=(-D__x86_64__=1 -D__linux__=1 -D__unix__=1 -D__CHAR_BIT__=8 -D__SIZEOF_INT__=4
      -D__SIZEOF_LONG__=8 -D__SIZEOF_POINTER__=8 -D__LP64__=1 -D_LP64=1
      -D__ORDER_LITTLE_ENDIAN__=1234 -D__ORDER_BIG_ENDIAN__=4321
      -D__BYTE_ORDER__=__ORDER_LITTLE_ENDIAN__)

# Tokenizer shared by the comparison: identifiers, numbers (pp-numbers), literals, punctuators.
cat > "$WORK/tok.py" <<'PY'
import re, sys
TOK = re.compile(r'''
  [A-Za-z_$][A-Za-z0-9_$]*
| \.?[0-9](?:[eEpP][+-]|[A-Za-z0-9_.])*
| L?"(?:\\.|[^"\\\n])*"
| L?'(?:\\.|[^'\\\n])*'
| %:%:|\.\.\.|<<=|>>=|->|\+\+|--|<<|>>|<=|>=|==|!=|&&|\|\||[*/%+\-&|^!=<>]=|\#\#|<:|:>|<%|%>|%:
| \S''', re.X)
def tokens(path):
    out = []
    for line in open(path, encoding='latin-1'):
        s = line.lstrip()
        if s.startswith('#'):      # line markers and #pragma marker lines
            continue
        out.extend(TOK.findall(line))
    return out
a, b = tokens(sys.argv[1]), tokens(sys.argv[2])
if a == b:
    print("same %d" % len(a)); sys.exit(0)
n = next((i for i, (x, y) in enumerate(zip(a, b)) if x != y), min(len(a), len(b)))
print("differ at token %d of %d/%d: vek %r gcc %r" % (n, len(a), len(b),
      ' '.join(a[max(0, n - 4):n + 4]), ' '.join(b[max(0, n - 4):n + 4])))
sys.exit(1)
PY

# Preprocesses every .c file of a folder, each in its own scratch folder, and prints how many
# preprocess; for the rest, how many files each first message stops, then file by file.
preprocess_files() {  # name, source folder, vek options...
    local name=$1 src=$2; shift 2
    local out="$WORK/$name" ok=0 bad=0 t0 t1
    mkdir -p "$out"
    : > "$out/fail.txt"
    t0=$(date +%s.%N)
    for f in "$src"/*.c; do
        local b; b=$(basename "$f" .c)
        mkdir -p "$out/$b"
        (cd "$out/$b" && "$VEK" -P -K -N "$@" "$f" > vek.out 2>&1 < /dev/null)
        if grep -q "error while preprocessing" "$out/$b/vek.out"; then
            bad=$((bad + 1))
            # The first message of the preprocessor itself (the line before the summary).
            printf '%s\t%s\n' "$b" "$(grep -v 'warning\|^In file\|^  *from' "$out/$b/vek.out" | grep -m1 ':[0-9]*: ' | sed "s|$src/||")" >> "$out/fail.txt"
        else
            ok=$((ok + 1))
        fi
    done
    t1=$(date +%s.%N)
    echo "== $name: $ok of $((ok + bad)) files preprocess ($(echo "$t1 - $t0" | bc) s)"
    [ "$bad" -gt 0 ] && { echo "-- failures by first message:"; cut -f2 "$out/fail.txt" |
        sed 's/^[^:]*:[0-9]*: //' | sort | uniq -c | sort -rn; cat "$out/fail.txt"; }
    return 0
}

run_corpus() {  # name, source folder, package -I options...
    local name=$1 src=$2; shift 2
    local pkg=("$@") out="$WORK/$name" same=0 compared=0
    # An empty INCLUDE: only the folders given here, in the order gcc gets them.
    INCLUDE= preprocess_files "$name" "$src" "-I*" "${pkg[@]}" "${SYS[@]}" "${DEFS[@]}" -D__STDC_HOSTED__=1
    echo "-- token comparison with gcc -E -P:"
    for d in "$out"/*/; do
        local b; b=$(basename "$d")
        [ -f "$d/$b.II" ] || continue
        grep -q "error while preprocessing" "$d/vek.out" && continue
        gcc -E -P -undef -nostdinc -std=gnu89 "${pkg[@]}" "${SYS[@]}" "${DEFS[@]}" "$src/$b.c" \
            -o "$d/gcc.i" 2> "$d/gcc.err" || { echo "$b: gcc -E fails: $(grep -m1 error "$d/gcc.err")"; continue; }
        compared=$((compared + 1))
        if r=$(python3 "$WORK/tok.py" "$d/$b.II" "$d/gcc.i"); then same=$((same + 1)); fi
        echo "$b: $r"
        [ "$compared" -ge "$CMP" ] && break
    done
    echo "-- $same of $compared compared files have the same tokens"
}

if [ -z "${RECIPE_ONLY:-}" ]; then
# libxcrypt: config.h and two generated headers are made by its build; stand-ins here.
XC=$($CORPUS xcrypt)
GX="$WORK/gen-xcrypt"; mkdir -p "$GX"
cat > "$GX/config.h" <<'H'
#define HAVE_SYS_CDEFS_H 1
#define HAVE_ENDIAN_H 1
#define HAVE_MEMSET_EXPLICIT 0
#define HAVE_EXPLICIT_BZERO 1
#define SIZEOF_TIME_T 8
#define INCLUDE_yescrypt 1
H
: > "$GX/crypt-symbol-vers.h"
printf '#define HASH_ALGORITHM_DEFAULT "y"\n' > "$GX/crypt-hashes.h"
sed 's/@[A-Za-z_]*@//g' "$XC/lib/crypt.h.in" > "$GX/crypt.h"
run_corpus xcrypt "$XC/lib" -DHAVE_CONFIG_H=1 "-I$GX" "-I$XC/lib"

# binutils/: config.h from its template, bfd.h from bfd-in2.h with the configure values of x86-64.
BU=$($CORPUS binutils)
GB="$WORK/gen-binutils"; mkdir -p "$GB"
grep '^#undef' "$BU/binutils/config.in" | sed -n 's/^#undef \(HAVE_\(STRING\|STDLIB\|UNISTD\|FCNTL\|SYS_STAT\|SYS_TYPES\|INTTYPES\|STDINT\|LIMITS\|LOCALE\|SYS_FILE\|SYS_PARAM\|DECL_[A-Z_]*\)_H\?\)$/#define \1 1/p' > "$GB/config.h"
printf '#define PACKAGE "binutils"\n#define VERSION "2.40"\n#define TARGET "x86_64-pc-linux-gnu"\n#define DEFAULT_BFD_ARCH bfd_i386_arch\n' >> "$GB/config.h"
printf '#define BFD_VERSION 240000000\n#define BFD_VERSION_STRING "(GNU Binutils) 2.40"\n#define REPORT_BUGS_TO ""\n' > "$GB/bfdver.h"
sed -e 's/@wordsize@/64/' -e 's/@bfd_default_target_size@/64/' -e 's/@bfd_file_ptr@/int64_t/' \
    -e 's/@bfd_ufile_ptr@/uint64_t/' -e 's/@supports_plugins@/1/' "$BU/bfd/bfd-in2.h" > "$GB/bfd.h"
run_corpus binutils "$BU/binutils" "-I$GB" "-I$BU/binutils" "-I$BU/bfd" "-I$BU/include"
fi

RECIPE=(-TGNUC281 -D__STDC__=1 -D__x86_64__ "-I*")
ZL=$($CORPUS zlib); BZ=$($CORPUS bzip2); LUA=$($CORPUS lua); BU=$($CORPUS binutils)
echo
echo "==== the recipe, INCLUDE unset, no stand-in headers"
(
    unset INCLUDE
    preprocess_files recipe-zlib "$ZL" "${RECIPE[@]}" "-I$ZL"
    preprocess_files recipe-bzip2 "$BZ" "${RECIPE[@]}" "-I$BZ"
    preprocess_files recipe-lua "$LUA/src" "${RECIPE[@]}" "-I$LUA/src"
    preprocess_files recipe-binutils "$BU/binutils" "${RECIPE[@]}" "-I$BU/bfd" "-I$BU/include" "-I$BU/binutils"
)

command -v cflow > /dev/null || apt-get install -y cflow > /dev/null
pairs_with_cflow() {  # name, source folder
    local name=$1 src=$2 d="$WORK/pairs-$1"
    mkdir -p "$d"
    (cd "$d" && unset INCLUDE && "$WUF" -F -P "${RECIPE[@]}" "-I$src" "$src"/*.c > wuf.out 2>&1 < /dev/null
     cflow --cpp -I"$src" -x "$src"/*.c > cflow.x 2> cflow.err)
    echo "== caller-callee pairs, wuf -P beside cflow --cpp -x: $name" \
        "($(grep -c 'error while preprocessing' "$d/wuf.out") files not preprocessed by wuf)"
    /usr/bin/python3 "$HERE/../wuf/pairs.py" "$d/WUF.LST" "$d/cflow.x"
}
pairs_with_cflow zlib "$ZL"
pairs_with_cflow bzip2 "$BZ"
