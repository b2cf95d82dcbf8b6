# Reads an SVG drawn by dot and prints each edge as "source -> target" with the node labels, and
# whether dot drew an arrowhead (a polygon in the edge's group), sorted.
import html
import re
import sys

svg = open(sys.argv[1], encoding='utf-8').read()
groups = re.findall(r'<g id="[^"]*" class="(node|edge)">(.*?)</g>', svg, re.S)
labels = {}
for kind, body in groups:
    if kind == 'node':
        title = html.unescape(re.search(r'<title>(.*?)</title>', body).group(1))
        labels[title] = html.unescape(re.search(r'<text[^>]*>(.*?)</text>', body).group(1))
lines = []
for kind, body in groups:
    if kind == 'edge':
        title = html.unescape(re.search(r'<title>(.*?)</title>', body).group(1))
        a, op, b = re.fullmatch(r'(\w+)(->|--)(\w+)', title).groups()
        head = 'arrowhead' if '<polygon' in body else 'no arrowhead'
        lines.append('  %s %s %s %s' % (labels[a], op, labels[b], head))
print('\n'.join(sorted(lines)))
