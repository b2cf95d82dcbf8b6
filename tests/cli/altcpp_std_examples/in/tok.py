# Compares the token sequences of two preprocessed texts: marker and directive lines and
# comments are dropped, the rest is split into identifiers, numbers, literals and punctuators.
import re, sys
TOK = re.compile(r'''
  /\*.*?\*/ | //[^\n]*
| [A-Za-z_$][A-Za-z0-9_$]*
| \.?[0-9](?:[eEpP][+-]|[A-Za-z0-9_.])*
| L?"(?:\\.|[^"\\\n])*"
| L?'(?:\\.|[^'\\\n])*'
| \.\.\.|<<=|>>=|->|\+\+|--|<<|>>|<=|>=|==|!=|&&|\|\||[*/%+\-&|^!=<>]=|\#\#
| \S''', re.X | re.S)
def tokens(path):
    text = ''.join(l for l in open(path, encoding='latin-1') if not l.lstrip().startswith('#'))
    return [t for t in TOK.findall(text) if not t.startswith(('/*', '//'))]
a, b = tokens(sys.argv[1]), tokens(sys.argv[2])
if a == b:
    print('%s: same' % sys.argv[1])
else:
    n = next((i for i, (x, y) in enumerate(zip(a, b)) if x != y), min(len(a), len(b)))
    print('%s: differ at token %d: %r / %r' % (sys.argv[1], n, a[n:n + 6], b[n:n + 6]))
