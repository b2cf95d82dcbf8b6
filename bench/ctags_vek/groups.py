# Holds VEK's type groups (the names that share one definition) against a model: every typedef
# line split into one typedef per declarator, and the first declaration of a name wins.
#   groups.py model FILELIST OUTDIR [c++]   writes the model's sources under OUTDIR and OUTDIR/files.lst:
#       each typedef of several declarators is written as one typedef per declarator with the
#       same base type, and a typedef name or word-only #define name declared again (in the
#       order VEK reads the files) is renamed to a name of its own, so that it changes nothing;
#       in C a further body of a tagged aggregate at file level is dropped (its head stays);
#   groups.py compare SOURCE_LST MODEL_LST SHOW   reads the hierarchies of two list files
#       (written with -a -f) and prints the names whose group differs, and the pairs of basic
#       types of SOURCE_LST that share a definition.
import os, re, sys
from collections import defaultdict

DROP = 'vek_model_drop'
AGGREGATES = {'struct', 'union', 'enum', 'class', 'interface'}
KEYWORDS = set('''auto break case char const continue default do double else enum extern float
for goto if inline int long register restrict return short signed sizeof static struct switch
typedef union unsigned void volatile while _Bool _Complex bool class interface template typename
virtual public private protected friend operator new delete namespace using this throw try catch
mutable explicit wchar_t'''.split())
# Words VEK's token stream passes over, with their group when one follows.
DROPPED = {'__attribute__', '__attribute', '__declspec', '__extension__', 'alignas', '_Alignas'}

TOKEN = re.compile(r'''
    (?P<ws>[ \t\f\v\r]+|\\\n)
  | (?P<nl>\n)
  | (?P<cmt>/\*.*?(\*/|\Z)|//[^\n]*)
  | (?P<str>[LuU8]*"(\\.|[^"\\\n])*"?|[LuU]?'(\\.|[^'\\\n])*'?)
  | (?P<id>[A-Za-z_$][A-Za-z0-9_$]*)
  | (?P<num>\.?[0-9]([0-9A-Za-z_.]|[eEpP][+-])*)
  | (?P<op>::|->|\.\.\.|[^\sA-Za-z0-9_])
''', re.S | re.X)


def tokens(text):
    """(kind, start, end, text) of every token; a directive line is one 'pp' token."""
    out = []
    pos, n, line_start = 0, len(text), True
    while pos < n:
        m = TOKEN.match(text, pos)
        if not m:
            pos += 1
            continue
        kind = m.lastgroup
        if kind == 'op' and m.group() == '#' and line_start:
            end = pos
            while True:
                nl = text.find('\n', end)
                if nl < 0:
                    end = n
                    break
                if text[nl - 1:nl] == '\\' or (text[nl - 2:nl] == '\\\r'):
                    end = nl + 1
                    continue
                # A block comment that runs on past the line end belongs to the line.
                seg = text[pos:nl]
                if seg.count('/*') > seg.count('*/'):
                    close = text.find('*/', nl)
                    end = n if close < 0 else close + 2
                    continue
                end = nl
                break
            out.append(('pp', pos, end, text[pos:end]))
            pos = end
            continue
        if kind == 'nl':
            line_start = True
        elif kind not in ('ws', 'cmt'):
            line_start = False
            out.append((kind, m.start(), m.end(), m.group()))
        pos = m.end()
    return out


def drop_attributes(toks):
    """The tokens without the words VEK passes over and their parenthesised groups."""
    out, i = [], 0
    while i < len(toks):
        if toks[i][0] == 'id' and toks[i][3] in DROPPED:
            i += 1
            if i < len(toks) and toks[i][3] == '(':
                depth = 0
                while i < len(toks):
                    depth += toks[i][3] == '('
                    depth -= toks[i][3] == ')'
                    i += 1
                    if depth == 0:
                        break
            continue
        out.append(toks[i])
        i += 1
    return out


def split_top(toks):
    """Segments of TOKS between the commas outside parentheses, brackets and braces."""
    segs, cur, depth = [], [], 0
    for t in toks:
        if t[3] in '([{':
            depth += 1
        elif t[3] in ')]}':
            depth -= 1
        if t[3] == ',' and depth == 0:
            segs.append(cur)
            cur = []
        else:
            cur.append(t)
    segs.append(cur)
    return segs


def looks_like_macro(word):
    return word.startswith('__') or (word.upper() == word and any(c.isalpha() for c in word))


def declarator_paren(seg):
    """Index of the first '(' of SEG before its dimensions, or None."""
    for i, t in enumerate(seg):
        if t[3] == '[':
            return None
        if t[3] == '(':
            return i
    return None


def declared_name(seg):
    """Index in SEG of the name a typedef declarator declares, or None."""
    ids = [i for i, t in enumerate(seg) if t[0] == 'id' and t[3] not in KEYWORDS]
    if not ids:
        return None
    first_paren = declarator_paren(seg)
    if first_paren is not None:
        inner = [i for i in ids if i > first_paren]
        before = [i for i in ids if i < first_paren]
        if before and before[-1] == first_paren - 1 and len([t for t in seg[:first_paren] if t[0] == 'id']) >= 2:
            # int FN(int); a macro word with its group after the name (T x_t __aligned(8)).
            if len(before) >= 2 and looks_like_macro(seg[before[-1]][3]):
                return before[-2]
            return before[-1]
        close = first_paren
        depth = 0
        for i in range(first_paren, len(seg)):
            depth += seg[i][3] == '('
            depth -= seg[i][3] == ')'
            if depth == 0:
                close = i
                break
        inner = [i for i in inner if i < close and seg[i + 1][3] in (')', '(', '[')]
        return inner[0] if inner else None          # (*FP)(int), (CDECL *f)(void)
    first_bracket = next((i for i, t in enumerate(seg) if t[3] == '['), len(seg))
    cand = [i for i in ids if i < first_bracket]
    return cand[-1] if cand else None


def base_end(seg, name_at):
    """How many tokens of SEG, the first declarator with its type, are the base type."""
    star = next((i for i, t in enumerate(seg) if t[3] in ('*', '&')), None)
    paren = declarator_paren(seg)
    ends = [i for i in (star, paren, name_at) if i is not None]
    return min(ends) if ends else None


class Model:
    def __init__(self, cplusplus=False):
        self.cplusplus = cplusplus
        self.declared = set()
        self.macros = {}      # word-only #define name -> its words
        self.bodies = set()   # "struct tag" texts whose body was seen
        self.drops = 0

    def drop_name(self):
        self.drops += 1
        return '%s%d' % (DROP, self.drops)

    def declare(self, name, typedef=True):
        """True when NAME is declared here for the first time. A typedef of a macro's name
        declares the name the macro stands for, as after preprocessing (#define Byte z_Byte);
        a macro standing for a type text (#define u32 unsigned int) gave its name a type."""
        if typedef:
            for _ in range(200):
                value = self.macros.get(name)
                if value is None:
                    break
                if len(value) != 1 or value[0] in KEYWORDS:
                    return False
                name = value[0]
        if name in self.declared:
            return False
        self.declared.add(name)
        return True

    def first_body(self, head):
        """True when HEAD, the tokens before an aggregate's '{', names no aggregate whose body
        was seen before (an anonymous one never was)."""
        kw = max((i for i, t in enumerate(head) if t[3] in AGGREGATES), default=None)
        # In C++ one name may be defined in several scopes: every body counts there.
        if kw is None or self.cplusplus:
            return True
        tag = None
        for t in head[kw + 1:]:
            if t[3] == ':':
                break
            if t[0] == 'id':
                tag = t[3]
        if tag is None:
            return True
        key = head[kw][3] + ' ' + tag
        if key in self.bodies:
            return False
        self.bodies.add(key)
        return True

    def text_of(self, toks, src, rename):
        """The tokens' text as written, with each renamed token's text replaced."""
        parts = []
        for t in toks:
            parts.append(rename.get(t[1], t[3]))
        return ' '.join(parts)

    def rewrite(self, src):
        toks = tokens(src)
        out, last, i = [], 0, 0
        stack = []            # 'agg' or 'other' for each open brace
        stmt = []             # tokens of the statement since the last ; { } at this level
        while i < len(toks):
            t = toks[i]
            if t[0] == 'pp':
                m = re.match(r'#\s*define\s+([A-Za-z_$][\w$]*)(?=[ \t])(.*)$', t[3], re.S)
                if m and m.group(1) not in KEYWORDS:
                    value = [v for v in tokens(m.group(2)) if True]
                    if value and all(v[0] == 'id' for v in value):
                        if self.declare(m.group(1), typedef=False):
                            self.macros[m.group(1)] = [v[3] for v in value]
                        else:
                            s = t[1] + m.start(1)
                            out.append(src[last:s])
                            out.append(self.drop_name())
                            last = t[1] + m.end(1)
                i += 1
                continue
            if t[3] == 'typedef' and 'agg' not in stack:
                j = self.typedef_end(toks, i)
                if j is not None:
                    new = self.typedef(toks[i + 1:j], src)
                    if new is not None:
                        out.append(src[last:t[1]])
                        out.append(new)
                        last = toks[j][2]
                    i = j + 1
                    stmt = []
                    continue
            if t[3] == '{':
                words = {s[3] for s in stmt}
                agg = bool(words & AGGREGATES) and '(' not in words and '=' not in words
                if agg and 'agg' not in stack and not self.first_body(stmt):
                    # A body of an aggregate defined before: the first one wins.
                    j = self.close_of(toks, i)
                    if j is not None:
                        out.append(src[last:t[1]])
                        last = toks[j][2]
                        i = j + 1
                        continue
                stack.append('agg' if agg else 'other')
                stmt = []
            elif t[3] == '}':
                if stack:
                    stack.pop()
                stmt = []
            elif t[3] == ';':
                stmt = []
            else:
                stmt.append(t)
            i += 1
        out.append(src[last:])
        return ''.join(out)

    @staticmethod
    def close_of(toks, i):
        """Index of the '}' that closes the '{' at I, or None."""
        depth = 0
        for j in range(i, len(toks)):
            depth += toks[j][3] == '{'
            depth -= toks[j][3] == '}'
            if depth == 0:
                return j
        return None

    @staticmethod
    def typedef_end(toks, i):
        """Index of the ';' that ends the typedef at I, or None (a directive in between)."""
        depth = 0
        for j in range(i + 1, len(toks)):
            t = toks[j]
            if t[0] == 'pp' and depth == 0:
                return None
            if t[3] in '({[':
                depth += 1
            elif t[3] in ')}]':
                depth -= 1
                if depth < 0:
                    return None
            elif t[3] == ';' and depth == 0:
                return j
        return None

    def typedef(self, body, src):
        """The text of one typedef statement (tokens after 'typedef' up to ';'), rewritten; None
        when it is kept as written."""
        rest = drop_attributes([t for t in body if t[0] != 'pp'])
        if not rest:
            return None
        quals = 0
        while quals < len(rest) and rest[quals][3] in ('const', 'volatile'):
            quals += 1
        if quals < len(rest) and rest[quals][3] in AGGREGATES:
            return self.aggregate_typedef(body, rest, quals, src)
        segs = split_top(rest)
        names = [declared_name(s) for s in segs]
        # A type written with a number (a macro's value that no reader can take) is no typedef.
        if names[0] is None or any(t[0] == 'num' for t in segs[0][:names[0]]):
            return None
        end = base_end(segs[0], names[0])
        if not end:
            return None
        base = segs[0][:end]
        decls = [segs[0][end:]] + segs[1:]
        names = [names[0] - end] + names[1:]
        rename = {}
        for d, n in zip(decls, names):
            if n is not None and not self.declare(d[n][3]):
                rename[d[n][1]] = self.drop_name()
        if len(decls) == 1 and not rename:
            return None
        b = self.text_of(base, src, {})
        return ' '.join('typedef %s %s;' % (b, self.text_of(d, src, rename)) for d in decls)

    def aggregate_typedef(self, body, rest, quals, src):
        # The head up to its body or its first declarator.
        k = quals + 1
        head_end = None
        depth = 0
        for j in range(k, len(rest)):
            if rest[j][3] == '{':
                head_end = j
                break
        if head_end is not None:
            depth = 0
            close = None
            for j in range(head_end, len(rest)):
                depth += rest[j][3] == '{'
                depth -= rest[j][3] == '}'
                if depth == 0:
                    close = j
                    break
            if close is None:
                return None
            head = rest[:head_end]
            tagged = any(t[0] == 'id' for t in head[k:])
            decl_toks = rest[close + 1:]
            lead = src[rest[0][1]:rest[close][2]]      # the head and the body as written
            redefined = not self.first_body(head)
            if redefined:
                lead = self.text_of(head, src, {})     # the first body wins
        else:
            # typedef struct tag T, *PT: the tag is the word after the keyword.
            if k >= len(rest) or rest[k][0] != 'id':
                return None
            head = rest[:k + 1]
            tagged = True
            redefined = False
            decl_toks = rest[k + 1:]
            lead = self.text_of(head, src, {})
        segs = split_top(decl_toks)
        rename = {}
        for s in segs:
            n = declared_name(s)
            if n is not None and not self.declare(s[n][3]):
                rename[s[n][1]] = self.drop_name()
        if (len(segs) == 1 or not tagged) and not rename and not redefined:
            return None
        if not tagged:
            return 'typedef %s %s;' % (lead, ', '.join(self.text_of(s, src, rename) for s in segs))
        texts = ['typedef %s %s;' % (lead, self.text_of(segs[0], src, rename))]
        short = self.text_of(head, src, {})
        texts += ['typedef %s %s;' % (short, self.text_of(s, src, rename)) for s in segs[1:]]
        return ' '.join(texts)


def make_model(filelist, outdir, cplusplus):
    model = Model(cplusplus)
    files = [l.rstrip('\n') for l in open(filelist) if l.strip()]
    new = []
    for f in files:
        src = open(f, 'rb').read().decode('latin-1')
        dest = os.path.join(outdir, 'src', f.lstrip('/'))
        os.makedirs(os.path.dirname(dest), exist_ok=True)
        with open(dest, 'wb') as o:
            o.write(model.rewrite(src).encode('latin-1'))
        new.append(dest)
    with open(os.path.join(outdir, 'files.lst'), 'w') as o:
        o.write(''.join(x + '\n' for x in new))
    print('model: %d files, %d declarations of a name declared before renamed' % (len(files), model.drops))


ITEM = re.compile(r'^(?!\.\.\.)(\S.*?)  \((\d+)\)')
ALIAS = re.compile(r'^(?!\.\.\.)(\S.*?)(?: <[^<>]*, \d+>)*  \.\.\.relations shown at \((\d+)\)$')


def read_list(path):
    """NAME -> item number of its definition, from the hierarchy of a list file written with -a
    -f (every type, no members): an item and the names whose relations are shown at it share
    its definition. Pseudo types and pointer texts are not listed."""
    out, section = {}, False
    for l in open(path, 'rb').read().decode('latin-1').split('\n'):
        if l.startswith('|'):
            title = l.strip('| ')
            if title:
                section = 'CALLTREE HIERARCHY' in l
            continue
        if not section:
            continue
        m = ITEM.match(l) or ALIAS.match(l)
        if m:
            out[m.group(1)] = int(m.group(2))
    return out


def groups_of(ss):
    keep = {n: d for n, d in ss.items() if ' NONAME_' not in n and DROP not in n}
    by_def = defaultdict(set)
    for n, d in keep.items():
        by_def[d].add(n)
    return {n: frozenset(by_def[d]) for n, d in keep.items()}, by_def


BASIC = 'void char short int long float double signed unsigned'.split()


def is_basic(name):
    for w in BASIC:
        at = name.find(w)
        if at >= 0 and (at == 0 or name[at - 1] == ' ') and \
                (at + len(w) == len(name) or name[at + len(w)] == ' '):
            return True
    return False


def canonical(name):
    """The C type a basic text names, with its stars and dimensions: "unsigned" is "unsigned int"."""
    words = [w for w in re.findall(r'[A-Za-z_]\w*', name) if w in BASIC]
    if 'int' in words and any(w in words for w in ('short', 'long', 'signed', 'unsigned')):
        words = [w for w in words if w != 'int']
    if 'signed' in words and 'char' not in words:
        words = [w for w in words if w != 'signed'] or ['int']
    if words == ['unsigned']:
        words = ['unsigned', 'int']
    return (tuple(sorted(words)), name.count('*'), ''.join(re.findall(r'\[[^\]]*\]', name)))


def compare(source_list, model_list, show):
    src, by_def = groups_of(read_list(source_list))
    mod, _ = groups_of(read_list(model_list))
    differ = sorted(n for n in set(src) | set(mod) if src.get(n) != mod.get(n))
    print('names whose group differs from the model: %d (of %d; only in the source run: %d, only in the model: %d)'
          % (len(differ), len(set(src) | set(mod)), len([n for n in differ if n not in mod]),
             len([n for n in differ if n not in src])))
    for n in differ[:show]:
        def g(x):
            return '-' if x is None else '{%s}' % ', '.join(sorted(x)[:6]) + (' ...' if len(x) > 6 else '')
        print('  %s: %s, model %s' % (n, g(src.get(n)), g(mod.get(n))))
    pairs = set()
    for names in by_def.values():
        basics = sorted(n for n in names if is_basic(n))
        for i, a in enumerate(basics):
            for b in basics[i + 1:]:
                if canonical(a) != canonical(b):
                    pairs.add((a, b))
    print('pairs of basic types sharing a definition: %d' % len(pairs))
    for a, b in sorted(pairs)[:show]:
        print('  %s / %s' % (a, b))


if __name__ == '__main__':
    if sys.argv[1] == 'model':
        make_model(sys.argv[2], sys.argv[3], sys.argv[4:] == ['c++'])
    else:
        compare(sys.argv[2], sys.argv[3], int(sys.argv[4]))
