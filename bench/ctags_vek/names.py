# Reads VEK.LST, ctags' JSON tags and the file list of one corpus; prints the type names of the
# list file that are no type's name (see run.sh for the rules) and, when the list file has a
# class relationship list, how many classes with base classes in ctags get the same bases.
import json, re, sys
from collections import defaultdict

lst, tags_json, files_lst, show = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])

KEYWORDS = set('''auto break case char const continue default do double else enum extern float
for goto if int long register return short signed sizeof static struct switch typedef union
unsigned void volatile while class interface virtual friend inline public private protected
operator template typename bool wchar_t mutable explicit new delete this namespace using throw
try catch restrict cdecl far huge interrupt near pascal fortran export typeof'''.split())
BASIC = set('void char short int long float double signed unsigned bool wchar_t'.split())
AGGREGATE = {'struct', 'union', 'enum', 'class', 'interface'}
IDENT = re.compile(r'^[A-Za-z_$][A-Za-z0-9_$]*$')

defined = set()
define = re.compile(rb'^[ \t]*#[ \t]*define[ \t]+([A-Za-z_]\w*)', re.M)
for path in open(files_lst):
    try:
        defined.update(m.decode() for m in define.findall(open(path.strip(), 'rb').read()))
    except OSError:
        pass

def looks_like_macro(w):
    return (w in defined or w.startswith('__') or
            (re.search('[A-Z]', w) is not None and re.search('[a-z]', w) is None))

ctags_names = set()
ctags_types = set()  # (kind, name) of every named struct, union, enum, class and typedef
inherits = []  # (bare class name, set of bare base names)

def bare(name):
    out, depth = '', 0
    for c in name:
        if c == '<':
            depth += 1
        elif c == '>':
            depth -= 1
        elif depth == 0:
            out += c
    out = out.strip()
    for kw in ('class ', 'struct ', 'interface ', 'union '):
        if out.startswith(kw):
            out = out[len(kw):]
    return out.split('::')[-1].strip()

def split_top(text):
    items, cur, depth = [], '', 0
    for c in text:
        if c == '<':
            depth += 1
        elif c == '>':
            depth -= 1
        if c == ',' and depth == 0:
            items.append(cur)
            cur = ''
        else:
            cur += c
    items.append(cur)
    return [i.strip() for i in items if i.strip()]

for line in open(tags_json, errors='replace'):
    try:
        t = json.loads(line)
    except ValueError:
        continue
    if t.get('_type') != 'tag':
        continue
    ctags_names.add(t['name'])
    if t.get('kind') in ('struct', 'union', 'enum', 'class', 'typedef') and \
            not t['name'].startswith('__anon'):
        ctags_types.add((t['kind'], t['name'].split('::')[-1]))
    if t.get('kind') in ('class', 'struct') and t.get('inherits') and not t['name'].startswith('__anon'):
        inherits.append((t['name'], {bare(b) for b in split_top(t['inherits'])}))

text = open(lst, 'rb').read().decode('latin-1').split('\n')
names = set()
member_lines = set()  # (owner, member name, member type) of the data structure tree
roots = set()  # the item names of the tree, without the places that follow them
root = re.compile(r'^(?!\.\.\.)(\S.*?)  (?:\(\d+\)|\.\.\.)')
member = re.compile(r'^(?:\.\.\.)?[ |]*\+ (.*?) -+ (.*?)(?:  \(\d+\).*|  \.\.\..*)?$')
# what a member line shows after its type: the access and the place of a method's type
suffix = re.compile(r'(?:  <(?:public|private|protected)>| <[^<>]*, \d+>)+$')
section = None
owner = None
rel_blocks, block = [], []
for l in text:
    if l.startswith('|'):
        title = l.strip('| ')
        if title:
            section = ('tree' if 'CALLTREE HIERARCHY' in l else
                       'rel' if 'CLASS RELATIONSHIP LIST' in l else None)
        continue
    if l.startswith('+--'):
        continue
    if section == 'tree':
        m = root.match(l)
        if m and not l.startswith('['):
            names.add(m.group(1))
            owner = m.group(1)
            roots.add(re.sub(r'(?: <[^<>]*, \d+>)+$', '', m.group(1)))
            continue
        m = member.match(l)
        if m:
            names.add(suffix.sub('', m.group(2)))
            if l.startswith(' + '):
                member_lines.add((owner, m.group(1), suffix.sub('', m.group(2))))
    elif section == 'rel':
        if l.strip():
            block.append(l)
        elif block:
            rel_blocks.append(block)
            block = []
if block:
    rel_blocks.append(block)

def core(name):
    """The name without template arguments, dimensions and trailing '*' and '&'."""
    out, depth = '', 0
    for c in name:
        if c == '<':
            depth += 1
        elif c == '>':
            depth = max(0, depth - 1)
        elif depth == 0:
            out += c
    out = re.sub(r'\[[^\]]*\]', ' ', out)
    return re.sub(r'[*&\s]+$', '', out).strip()

def judge(name):
    if name.startswith('[') or 'possible error' in name or '[C++' in name:
        return None
    if re.search(r'__attribute|__declspec|\(\(', name):
        return 'attribute'
    c = core(name)
    if '(' in c or ')' in c:
        return 'paren'
    words = [w for w in re.split(r'[\s*&]+', c.replace(' ::', '::').replace(':: ', '::')) if w]
    for i, w in enumerate(words):
        if w == 'enum' and i + 1 < len(words) and words[i + 1] in ('class', 'struct'):
            return None  # C++11 scoped enumerations are read as the C++ of the rest
        if w in AGGREGATE:
            tail = [x for x in words[i + 1:] if x not in ('const', 'volatile')]
            if len(tail) > 1:
                return 'tag'
            return None
    for i, w in enumerate(words):
        if i > 0 and words[i - 1] in BASIC and w not in KEYWORDS and IDENT.match(w) and \
                not looks_like_macro(w):
            return 'declarator'
        if i > 0 and w not in KEYWORDS and words[i - 1] not in KEYWORDS and \
                not looks_like_macro(w) and not looks_like_macro(words[i - 1]):
            return 'declarator'
    if len(words) == 1 and IDENT.match(words[0]) and words[0] not in ctags_names and \
            words[0] not in defined:
        w = words[0]
        for i in range(2, len(w) - 1):
            p, s = w[:i], w[i:]
            if s in ctags_names and IDENT.match(p) and len(re.findall('[A-Za-z]', p)) >= 3 and \
                    looks_like_macro(p) and not looks_like_macro(s):
                return 'glued'
    return None

bad = defaultdict(list)
for n in sorted(names):
    k = judge(n)
    if k:
        bad[k].append(n)
total = sum(len(v) for v in bad.values())
print('type names in VEK.LST: %d, no type\'s name: %d' % (len(names), total))
for k in ('attribute', 'paren', 'tag', 'declarator', 'glued'):
    if bad[k]:
        print('  %-10s %4d  %s' % (k, len(bad[k]), ' | '.join(bad[k][:show])))

# Members whose name holds a macro word (beside another identifier, glued to a name ctags knows,
# or as an attribute's "__word()" standing for the name), and members whose type is a bare
# aggregate keyword (a forward declaration read as a member).
def member_macro_word(name):
    # Dimensions, template arguments and a bit field's width are no part of the name; a
    # qualified name is one identifier.
    bare_name = core(name)
    bare_name = re.sub(r'<.*$', '', bare_name)
    bare_name = re.sub(r'(?<!:):(?!:).*$', '', bare_name)
    idents = re.findall(r'[A-Za-z_$~][A-Za-z0-9_$]*(?:::[A-Za-z_$~][A-Za-z0-9_$]*)*', bare_name)
    if len(idents) > 1 and any(looks_like_macro(w) for w in idents):
        return True
    if re.search(r'(?:^|[^A-Za-z0-9_$])__\w+\(\)$', bare_name) and not re.search(r'\(\*', bare_name):
        return True
    if re.search(r'\)[A-Za-z_]\w*\(\)$', bare_name):
        return True
    for w in idents:
        if w in ctags_names or w in defined:
            continue
        for i in range(2, len(w) - 1):
            p, s = w[:i], w[i:]
            if s in ctags_names and looks_like_macro(p) and not looks_like_macro(s) and \
                    len(re.findall('[A-Za-z]', p)) >= (2 if p.startswith('__') else 3):
                return True
    return False

macro_members = sorted('%s: %s -- %s' % m for m in member_lines if member_macro_word(m[1]))
keyword_members = sorted('%s: %s -- %s' % m for m in member_lines if m[2] in AGGREGATE)
print('members: %d, name holds a macro word: %d, type a bare aggregate keyword: %d' %
      (len(member_lines), len(macro_members), len(keyword_members)))
for label, v in (('macro word', macro_members), ('keyword', keyword_members)):
    if v and show:
        print('  %-10s %s' % (label, ' | '.join(v[:show])))
# Words that belong to no name or type (__extension__, attribute lists [[...]], alignas), in a
# member's name or type or in a type name; types named with a qualifier after their words
# ("struct T const", "char const": the qualifier written before them); storage words that make a
# type of their own ("mutable char", "constexpr int" as items of the tree); and anonymous
# structures or unions whose member is named by a reserved word after the body ("} __packed;").
alien = re.compile(r'__extension__|\[\[|\]\]|\balignas\b|\b_Alignas\b')
QUALIFIERS = {'const', 'volatile', 'static', 'extern', 'inline', 'virtual', 'friend', 'mutable',
              'constexpr', 'constinit', 'consteval', 'register'}
def trailing_qualifier(name):
    if '(' in name or name.startswith('['):
        return False
    words = core(name).split()
    return len(words) >= 2 and words[-1] in ('const', 'volatile') and \
        any(w not in QUALIFIERS for w in words[:-1])
alien_members = sorted('%s: %s -- %s' % m for m in member_lines if alien.search(m[1]) or alien.search(m[2]))
alien_types = sorted(n for n in names if alien.search(n))
trailing_types = sorted(n for n in names if trailing_qualifier(n))
storage_types = sorted(n for n in roots if re.match(r'(mutable|constexpr|constinit|consteval) ', n))
reserved_anon = sorted('%s: %s -- %s' % m for m in member_lines
                       if re.match(r'^__\w+$', m[1]) and re.search(r'NONAME_\d+$', m[2]))
print('members with __extension__, [[, ]] or alignas: %d, such type names: %d' %
      (len(alien_members), len(alien_types)))
print('types with a qualifier after their words: %d, storage word types: %d, '
      'anonymous members named by a reserved word: %d' %
      (len(trailing_types), len(storage_types), len(reserved_anon)))
for label, v in (('alien', alien_members + alien_types), ('qualifier', trailing_types),
                 ('storage', storage_types), ('anonymous', reserved_anon)):
    if v and show:
        print('  %-10s %s' % (label, ' | '.join(v[:show])))
# A type that ctags names counts as found when the tree has an item of that name, with its
# keyword (struct s) or without it (a typedef name, a C++ tag). The list goes beside VEK.LST, so
# that two runs can be compared.
found = sorted('%s %s' % kn for kn in ctags_types
               if kn[1] in roots or (kn[0] != 'typedef' and '%s %s' % kn in roots))
with open(lst.rsplit('/', 1)[0] + '/found.txt' if '/' in lst else 'found.txt', 'w') as f:
    f.write(''.join(n + '\n' for n in found))
print('types named by ctags: %d, found in VEK.LST: %d' % (len(ctags_types), len(found)))

if rel_blocks:
    vek_bases = defaultdict(list)
    for b in rel_blocks:
        i = next((j for j, l in enumerate(b) if not l.startswith('      ')), None)
        if i is None or '...relations shown' in b[i]:
            continue
        m = re.match(r'^(.*?)  \(\d+\)$', b[i])
        if not m:
            continue
        supers = [l.strip() for l in b[:i]]
        if supers == ['<no superclass>']:
            supers = []
        bases = {bare(re.sub(r' <[^<>]*>$', '', s)) for s in supers}
        vek_bases[bare(m.group(1))].append(bases)
    same = sum(1 for n, bs in inherits if bs in vek_bases.get(n, []))
    print('classes with base classes in ctags: %d, same bases in VEK: %d (%.1f %%)' %
          (len(inherits), same, 100.0 * same / max(1, len(inherits))))
    if show:
        diff = [n for n, bs in inherits if bs not in vek_bases.get(n, [])]
        print('  differing: %s' % ' '.join(sorted(diff)[:show]))
