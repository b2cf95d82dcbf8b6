#!/usr/bin/env bash
# Real-code check of anonymous members in the byte-offset program: Linux's `struct page` and
# `struct vm_area_struct` (include/linux/mm_types.h) are full of anonymous structures and unions.
# Their definitions are cut out of the header and compiled in user space beside small stand-ins
# for the kernel types they use, with every configuration word set that gives them all their
# members (vek reads both branches of an #ifdef). vek -O writes VEK_OFFS.C for the two
# structures; it is compiled and run, and every member row is compared with what offsetof and
# sizeof give for the same member. Prints the number of rows compared, the anonymous unions
# laid out, the gap rows the program printed and the time vek took.
#
# Usage: bench/offsets/linux_anonymous.sh [vek binary] [work folder]
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
VEK=$(readlink -f "${1:-$HERE/../../build/vek}")
WORK=${2:-/tmp/offsbench_linux}
CORPUS=$("$HERE/../../../shared/tools/corpus" linux 2>/dev/null || /work/shared/tools/corpus linux) || {
  echo "linux corpus not found"; exit 2; }
MM=$CORPUS/include/linux/mm_types.h
[ -f "$MM" ] || { echo "missing $MM"; exit 2; }
rm -rf "$WORK" && mkdir -p "$WORK" && cd "$WORK" || exit 1

# The line range of a definition: from its head to the first line that closes it.
range() { awk -v head="$1" -v tail="$2" 'index($0, head) == 1 { f = 1 } f { print } f && index($0, tail) == 1 { exit }' "$MM"; }

cat >mm.h <<'EOF'
#include <stddef.h>
#define CONFIG_64BIT 1
#define CONFIG_ARCH_WANT_HUGE_PMD_SHARE 1
#define ALLOC_SPLIT_PTLOCKS 1
#define CONFIG_MEMCG 1
#define WANT_PAGE_VIRTUAL 1
#define CONFIG_KMSAN 1
#define LAST_CPUPID_NOT_IN_PAGE_FLAGS 1
#define CONFIG_SWAP 1
#define CONFIG_NUMA 1
#define CONFIG_USERFAULTFD 1
#define __randomize_layout
#define _struct_page_alignment
struct list_head { struct list_head *next, *prev; };
struct rb_node { unsigned long c; struct rb_node *l, *r; };
struct rcu_head { struct rcu_head *next; void (*func)(struct rcu_head *); };
typedef struct { int counter; } atomic_t;
typedef struct { long counter; } atomic_long_t;
typedef struct { unsigned long pgprot; } pgprot_t;
typedef unsigned long pgoff_t;
typedef unsigned long long dma_addr_t;
typedef struct { int x; } spinlock_t;
typedef struct page *pgtable_t;
EOF
{
  range 'struct page {' '} _struct_page_alignment;'
  echo 'struct vm_userfaultfd_ctx {'
  echo '	struct userfaultfd_ctx *ctx;'
  echo '};'
  range 'struct vm_area_struct {' '} __randomize_layout;'
} >>mm.h
gcc -fsyntax-only -x c mm.h || { echo "the cut-out definitions do not compile"; exit 1; }

start=$(date +%s.%N)
"$VEK" -F '-Ostruct page' '-Ostruct vm_area_struct' mm.h >vek.out 2>&1 || { echo "vek failed"; cat vek.out; exit 1; }
end=$(date +%s.%N)
gcc -w -include ./mm.h -x c -o offs VEK_OFFS.C || { echo "VEK_OFFS.C does not compile"; exit 1; }
./offs >offs.out

# The same rows from offsetof and sizeof, one per member row of the program.
{
  echo '#include <stdio.h>'
  echo '#include "mm.h"'
  echo 'int main(void) {'
  grep -oE 'VAROFS_[SF]\(struct [a-z_]+,[A-Za-z_0-9]*,[A-Za-z_0-9]+' VEK_OFFS.C |
    awk -F'[(,]' '/VAROFS_S/ { printf "printf(\"%s %%lu %%lu\\n\",(unsigned long)offsetof(%s,%s),(unsigned long)sizeof(((%s*)0)->%s));\n", $4, $2, $4, $2, $4 }
                  /VAROFS_F/ { printf "printf(\"%s %%lu 0\\n\",(unsigned long)offsetof(%s,%s));\n", $4, $2, $4 }'
  echo 'return 0; }'
} >check.c
gcc -w -o check check.c && ./check >want.txt
awk '/^  [^ ]/ && !/\*\*\*\*/ && NF == 4 { print $1, $2, $4 }' offs.out >got.txt
if diff want.txt got.txt >diff.txt; then result=equal; else result="DIFFERENT (see $WORK/diff.txt)"; fi
echo "member rows compared with offsetof: $(wc -l <want.txt), $result"
echo "anonymous unions laid out: $(grep -c 'overlay_(u__);' VEK_OFFS.C)"
echo "alignment rows: $(grep -c 'alignment bytes' offs.out), padding rows: $(grep -c 'padding bytes' offs.out)"
echo "vek time: $(echo "$end - $start" | bc) s"
[ "$result" = equal ]
