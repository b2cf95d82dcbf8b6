#!/usr/bin/env bash
# Whether the C++ offset program compiles for real class headers: for each gdb header below,
# `vek -C++ -O+ HEADER` writes VEK_OFFS.CPP, and g++ compiles it with gdb's common definitions
# (configure's headers stood in for by two small shims) and the header, once as generated
# (`g++ -include HEADER`) and once as the README says for C++ (`-fno-access-control`). Prints
# the number of rows and of compiler errors per header and how many headers compile.
#
# Usage: bench/offsets/gdb_cpp_headers.sh [vek binary] [header relative to gdb's tree ...]
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
VEK=$(readlink -f "${1:-$HERE/../../build/vek}")
shift || true
G=$("$HERE/../../../shared/tools/corpus" gdb 2>/dev/null || /work/shared/tools/corpus gdb)
HEADERS=("$@")
[ ${#HEADERS[@]} -gt 0 ] || HEADERS=(gdb/displaced-stepping.h gdb/registry.h gdb/source-cache.h
  gdb/ui-style.h gdbsupport/default-init-alloc.h gdbsupport/observable.h gdbsupport/range-chain.h
  gdbsupport/ptid.h gdb/compile/gcc-cp-plugin.h)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$WORK/shim/gdbsupport" "$WORK/shim/gnulib"
: > "$WORK/shim/gdbsupport/config.h"
echo '#define _GL_ATTRIBUTE_FORMAT_PRINTF_STANDARD(a,b) __attribute__((format(printf,a,b)))' \
  > "$WORK/shim/gnulib/config.h"
CF=(-std=gnu++17 -w -DHAVE_DECL_BASENAME=1 -I"$WORK/shim" -I"$G" -I"$G/gdb" -I"$G/gdbsupport"
    -I"$G/include" -I"$G/gnulib/import" -include "$G/gdbsupport/common-defs.h")
plain_ok=0 access_ok=0
for h in "${HEADERS[@]}"; do
  d="$WORK/run" && rm -rf "$d" && mkdir "$d"
  (cd "$d" && "$VEK" -C++ -O+ "$G/$h" >/dev/null 2>&1)
  rows=$(grep -cE '^ +VAROFS_' "$d/VEK_OFFS.CPP")
  plain=$(cd "$d" && g++ "${CF[@]}" -include "$G/$h" -c VEK_OFFS.CPP -o /dev/null 2>&1 | grep -c 'error:')
  access=$(cd "$d" && g++ "${CF[@]}" -fno-access-control -include "$G/$h" -c VEK_OFFS.CPP -o /dev/null 2>&1 |
           grep -c 'error:')
  [ "$plain" -eq 0 ] && plain_ok=$((plain_ok + 1))
  [ "$access" -eq 0 ] && access_ok=$((access_ok + 1))
  printf '%-34s rows %3d  errors %3d  with -fno-access-control %3d\n' "$h" "$rows" "$plain" "$access"
done
echo "compile: $plain_ok of ${#HEADERS[@]} as generated, $access_ok of ${#HEADERS[@]} with -fno-access-control"
