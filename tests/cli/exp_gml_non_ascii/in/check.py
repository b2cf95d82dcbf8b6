# Reads GML files with networkx and prints each node label and each edge (as labels), sorted;
# with --labels, prints the raw label texts in file order, decoded by networkx's own entity decoder instead
# (its reader does not take labels that span lines).
import re
import sys

import networkx as nx
from networkx.readwrite.gml import unescape

for path in sys.argv[1:]:
    if path == '--labels':
        continue
    data = open(path, 'rb').read()
    print(path, 'ascii' if data.isascii() else 'not ascii')
    if '--labels' in sys.argv:
        for label in re.findall(r'label "([^"]*)"', data.decode('ascii')):
            print(' ', unescape(label).replace('\n', ' | '))
        continue
    g = nx.read_gml(path, label='id')
    label = nx.get_node_attributes(g, 'label')
    for name in sorted(label.values()):
        print(' ', name)
    for a, b in sorted((label[a], label[b]) for a, b in g.edges()):
        print(' ', a, '->', b)
