#!/usr/bin/env bash
# C++ call pairs: wuf -F -C++ over gdb/*.c and gdb/*.h of the gdb tree beside g++'s call graph
# (g++ -fcallgraph-info -fno-builtin over gdb/*.c, with configure's headers stood in for by small
# shims; a file that does not compile so is left out). Prints recall and precision, the calls of
# member functions defined outside their class and the recursive calls that g++ lacks
# (gcc_pairs.py). Usage: bench/ctags_wuf/gdb_pairs.sh [wuf binary...]  (CI=folder of .ci files
# from an earlier run, to compile once for several binaries; JOBS=n parallel compiles, default 3)
set -u
here="$(cd "$(dirname "$0")" && pwd)"
corpus_tool="$here/../../../shared/tools/corpus"
[ -x "$corpus_tool" ] || corpus_tool=/work/shared/tools/corpus
G="$("$corpus_tool" gdb | tail -n 1)"
[ $# -gt 0 ] || set -- "$here/../../build/wuf"
work="$(mktemp -d /tmp/gdbpairs.XXXXXX)"
echo "work in $work"
ci="${CI:-$work/ci}"
if [ -z "${CI:-}" ]; then
    mkdir -p "$ci" "$work/shim/gdbsupport" "$work/shim/gnulib"
    printf '#define PACKAGE "gdb"\n#define HAVE_STDINT_H 1\n#define HAVE_INTTYPES_H 1\n' > "$work/shim/config.h"
    : > "$work/shim/gdbsupport/config.h"
    echo '#define _GL_ATTRIBUTE_FORMAT_PRINTF_STANDARD(a,b) __attribute__((format(printf,a,b)))' \
        > "$work/shim/gnulib/config.h"
    sed -e 's/@bfd_default_target_size@/64/; s/@bfd_file_ptr@/int64_t/; s/@bfd_ufile_ptr@/uint64_t/' \
        -e 's/@supports_plugins@/1/; s/@wordsize@/64/' "$G/bfd/bfd-in2.h" > "$work/shim/bfd.h"
    export G work ci
    find "$G/gdb" -maxdepth 1 -name '*.c' | sort |
        xargs -P "${JOBS:-3}" -I{} sh -c 'b=$(basename {} .c); cd "$ci" && g++ -x c++ -std=gnu++17 -w -O0 \
            -fno-builtin -fcallgraph-info -DHAVE_DECL_BASENAME=1 -I"$work/shim" -I"$G" -I"$G/gdb" \
            -I"$G/gdbsupport" -I"$G/include" -I"$G/bfd" -I"$G/gnulib/import" \
            -include "$G/gdbsupport/common-defs.h" -c {} -o "$b.o" 2>/dev/null; rm -f "$b.o"'
fi
echo "g++ call graphs: $(ls "$ci" | grep -c '\.ci$') files"
find "$G/gdb" -maxdepth 1 -type f \( -name '*.c' -o -name '*.h' \) | LC_ALL=C sort > "$work/files.lst"
n=0
for wuf in "$@"; do
    n=$((n + 1)); d="$work/wuf$n"; mkdir -p "$d"
    bin=$(readlink -f "$wuf")  # before the cd, so that a relative name still finds it
    (cd "$d" && "$bin" -F -C++ "@$work/files.lst" </dev/null >/dev/null 2>&1)
    echo "$wuf:"
    PAIRS_OUT="$d/pairs.txt" python3 "$here/gcc_pairs.py" "$d/WUF.LST" "$ci"/*.ci
done
