#!/usr/bin/env bash
# How many of the named structures and classes that Universal Ctags finds in gdb's C++ sources
# VEK lists in its data-type tree, and how many classes keep their base classes: ctags and
# `vek -F -C++ -b` over the .c and .h files at the top of gdb/, then a comparison of the names.
# Usage: bench/gdb_types/run.sh        (VEK=... names another binary; KEEP=1 keeps the outputs)
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
vek="$(readlink -f "${VEK:-$root/build/vek}")"
corpus="$root/../shared/tools/corpus"
[ -x "$corpus" ] || corpus=/work/shared/tools/corpus
[ -x "$vek" ] || { echo "binary not found: $vek (run make, or set VEK=)" >&2; exit 1; }
command -v ctags >/dev/null || { echo "universal-ctags is needed (apt-get install universal-ctags)" >&2; exit 1; }
src="$("$corpus" gdb | tail -n 1)/gdb"

work="$(mktemp -d)"
if [ -z "${KEEP:-}" ]; then trap 'rm -rf "$work"' EXIT; else echo "outputs kept in $work"; fi
find "$src" -maxdepth 1 -type f \( -name '*.c' -o -name '*.h' \) | LC_ALL=C sort > "$work/files.lst"
echo "input: $(wc -l < "$work/files.lst") files at the top of $src"

ctags --languages=C++ --langmap=C++:.c.h --kinds-C++=cs --fields=+iK --extras=-q \
      -f "$work/tags" -L "$work/files.lst"
(cd "$work" && xargs -a files.lst /usr/bin/time -f "vek: elapsed %e s, peak memory %M KiB" \
     "$vek" -F -C++ -b > vek.out 2> vek.err) || { tail -n 5 "$work/vek.err" >&2; exit 1; }
grep 'vek: elapsed' "$work/vek.err"

/usr/bin/python3 - "$work/tags" "$work/VEK.LST" "$work/files.lst" <<'PY'
import re, sys

tags, lst, files = sys.argv[1:4]
named, inherits = set(), set()
for line in open(tags, errors='replace'):
    if line.startswith('!'):
        continue
    f = line.rstrip('\n').split('\t')
    if f[0].startswith('__anon'):
        continue
    named.add(f[0])
    if any(x.startswith('inherits:') for x in f[3:]):
        inherits.add(f[0])

text = open(lst, 'rb').read().decode('latin-1').split('\n')
listed, finals, with_bases = set(), set(), set()
use = re.compile(r'(?:struct|class|union|interface) (\w+)( final)?  (?:\(\d+\)|\.\.\.relations)')
item = re.compile(r'(?:class|struct|interface) (\w+)(?: final)?  \(\d+\)$')
section, supers = None, []
for l in text:
    if l.startswith('|'):
        section = ('tree' if 'CALLTREE HIERARCHY' in l else
                   'rel' if 'CLASS RELATIONSHIP LIST' in l else
                   section if l.strip('| ') == '' else None)
        continue
    if section == 'tree':
        for m in use.finditer(l):
            (finals if m.group(2) else listed).add(m.group(1))
    elif section == 'rel':
        if not l.strip():
            supers = []
        elif l.startswith('      '):
            supers.append(l.strip())
        else:
            m = item.match(l)
            if m and supers and supers != ['<no superclass>']:
                with_bases.add(m.group(1))
            supers = []

sources = ''.join(open(p.strip(), errors='replace').read() for p in open(files))
missing = sorted(named - listed)
final = [n for n in missing if n in finals]
cast = [n for n in missing if n not in finals and re.search(r'struct %s \*\)' % n, sources)]
other = [n for n in missing if n not in finals and n not in cast]
print('named structures and classes (ctags): %d' % len(named))
print('missing from VEK.LST:                 %d' % len(missing))
print('  declared final (listed as "NAME final"):  %d' % len(final))
print('  written somewhere as "struct NAME *)":    %d' % len(cast))
print('  others:                                   %d  %s' % (len(other), ' '.join(other)))
print('classes with base classes: ctags %d, vek %d, both %d' %
      (len(inherits), len(with_bases), len(inherits & with_bases)))
PY
