# Reads VEK.LST, VEK's TAGS file and ctags' JSON tags of one corpus; prints the basic types that
# share their definition with another basic type or with a type that has members, the pairs of
# fixed-width and basic type names of one definition that stand for two C types ("u32/u64",
# "unsigned int/unsigned long", "size_t/int"), and the TAGS lines whose line is none of the lines
# ctags gives a type (or macro) of the same name in the same file.
import json, os, re, sys
from collections import defaultdict

lst, tags_file, tags_json, cplusplus, show = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4] == '1', int(sys.argv[5])

BASIC = 'void char short int long float double signed unsigned'.split()
if cplusplus:
    BASIC += ['bool', 'wchar_t']


def is_basic(name):
    """VEK's test: the first occurrence of a basic word starts the name or follows a blank, and
    is followed by a blank or the end."""
    for w in BASIC:
        at = name.find(w)
        if at >= 0 and (at == 0 or name[at - 1] == ' ') and \
                (at + len(w) == len(name) or name[at + len(w)] == ' '):
            return True
    return False


def canonical(name):
    """The C type a basic text names: "unsigned" is "unsigned int", "long int" is "long"."""
    words = [w for w in name.split() if w in BASIC]
    if 'int' in words and any(w in words for w in ('short', 'long', 'signed', 'unsigned')):
        words = [w for w in words if w != 'int']
    if 'signed' in words and 'char' not in words:
        words = [w for w in words if w != 'signed'] or ['int']
    if words == ['unsigned']:
        words = ['unsigned', 'int']
    return tuple(sorted(words))


# ---- definitions shared by several names: the items of the hierarchy and their aliases ----
text = open(lst, 'rb').read().decode('latin-1').split('\n')
item = re.compile(r'^(?!\.\.\.)(\S.*?)  \((\d+)\)')
alias = re.compile(r'^(?!\.\.\.)(\S.*?)(?: <[^<>]*, \d+>)*  \.\.\.relations shown at \((\d+)\)$')
groups = defaultdict(list)
has_members = set()
section, current = None, None
for l in text:
    if l.startswith('|'):
        title = l.strip('| ')
        if title:
            section = 'tree' if 'CALLTREE HIERARCHY' in l else None
        continue
    if section != 'tree':
        continue
    m = item.match(l)
    if m:
        current = int(m.group(2))
        groups[current].append(m.group(1))
        continue
    m = alias.match(l)
    if m:
        groups[int(m.group(2))].append(m.group(1))
        current = None
        continue
    if current is not None and l.startswith(' ') and '+ ' in l:
        has_members.add(current)
    elif not l.strip():
        current = None

shared = []
for n, names in groups.items():
    basics = [x for x in names if is_basic(x)]
    kinds = {canonical(x) for x in basics}
    for x in basics:
        if n in has_members or len(kinds) > 1:
            shared.append((x, n))
print('basic types sharing a definition with another type: %d in %d groups' %
      (len(shared), len({n for _, n in shared})))
for n in sorted({n for _, n in shared})[:show]:
    print('  (%d) %s%s' % (n, ' = '.join(groups[n][:8]), ' ...' if len(groups[n]) > 8 else ''))

# ---- fixed-width and basic type names made one type ----
# The C types the names may stand for (a 64-bit type is long or long long, size_t unsigned int
# or unsigned long, as the platform has it). Two names of one group whose types differ are a
# pair.
FIXED = {}
for prefix, sign in (('u', 'unsigned '), ('s', ''), ('__u', 'unsigned '), ('__s', '')):
    for bits, ctypes_ in ((8, ['char']), (16, ['short']), (32, ['int']), (64, ['long long', 'long'])):
        FIXED['%s%d' % (prefix, bits)] = {(sign or 'signed ') + c if c == 'char' else sign + c
                                          for c in ctypes_}
FIXED['size_t'] = {'unsigned int', 'unsigned long'}
WIDE = {('int',): 'int', ('long',): 'long', ('int', 'unsigned'): 'unsigned int',
        ('long', 'unsigned'): 'unsigned long'}


def ctypes(name):
    if name in FIXED:
        return FIXED[name]
    if is_basic(name) and canonical(name) in WIDE:
        return {WIDE[canonical(name)]}
    return None


pairs = []
for n, names in groups.items():
    known = [(x, ctypes(x)) for x in names if ctypes(x)]
    for i, (a, ta) in enumerate(known):
        for b, tb in known[i + 1:]:
            if not ta & tb:
                pairs.append('%s/%s (%d)' % (a, b, n))
print('fixed-width and basic type names sharing a definition: %d pairs' % len(pairs))
if pairs and show:
    print('  ' + ' | '.join(sorted(pairs)[:show]))

# ---- TAGS lines against ctags ----
# The kinds of ctags' tags that name a type (a #define name can be one).
TYPE_KINDS = {'struct', 'union', 'enum', 'class', 'typedef', 'macro'}
where = defaultdict(set)  # (name, real path) -> ctags lines
for line in open(tags_json, errors='replace'):
    try:
        t = json.loads(line)
    except ValueError:
        continue
    if t.get('_type') == 'tag' and 'line' in t and t.get('kind') in TYPE_KINDS:
        where[(t['name'], os.path.realpath(t['path']))].add(t['line'])

lines, differ, unknown, seen, twice = 0, [], 0, set(), 0
real = {}
for l in open(tags_file, errors='replace'):
    parts = l.rstrip('\n').split('\t')
    if len(parts) != 3:
        continue
    lines += 1
    tag, path, num = parts[0], parts[1], int(parts[2])
    if tuple(parts) in seen:
        twice += 1
    seen.add(tuple(parts))
    if path not in real:
        real[path] = os.path.realpath(path)
    known = where.get((tag, real[path]))
    if not known:
        unknown += 1
    elif num not in known:
        differ.append('%s %s:%d (ctags %s)' % (tag, os.path.basename(path), num,
                                               ','.join(map(str, sorted(known)[:3]))))
print('TAGS lines: %d, line differs from ctags: %d, written more than once: %d, name not in ctags there: %d' %
      (lines, len(differ), twice, unknown))
if differ and show:
    print('  ' + ' | '.join(differ[:show]))
