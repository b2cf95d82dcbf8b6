#!/usr/bin/env python3
"""Compares the caller-callee pairs of WUF's list file with those of a cflow -x cross reference.
Usage: pairs.py WUF.LST cflow.x (bench/wuf/pairs.sh and bench/cpp/run.sh use it)."""
import bisect, collections, re, sys

def wuf_pairs(path):
    pairs, stack = set(), []
    row = re.compile(rb'^([ |]*)\+ (.*)$')
    name = re.compile(rb'([A-Za-z_]\w*)\(\)')
    in_tree = False
    for line in open(path, 'rb'):
        line = line.rstrip(b'\n')
        if b'FUNCTION CALLTREE HIERARCHY' in line:
            in_tree = True
            continue
        if not in_tree or not line or line.startswith((b'[related', b'+---', b'|')):
            continue
        m = row.match(line)
        if m is None:
            n = name.search(line)
            stack = [n.group(1)] if n else []
            continue
        level = (len(m.group(1)) - 1) // 3 + 1
        n = name.search(m.group(2))
        if not n or level > len(stack):
            continue
        del stack[level:]
        pairs.add((stack[level - 1], n.group(1)))
        stack.append(n.group(1))
    return pairs

def cflow_pairs(path):
    defs = collections.defaultdict(list)  # file -> [(line, name)]
    refs = []
    for line in open(path, 'rb'):
        parts = line.split()
        if len(parts) >= 3 and parts[1] == b'*':
            f, _, l = parts[2].rpartition(b':')
            defs[f].append((int(l), parts[0]))
        elif len(parts) >= 2:
            f, _, l = parts[1].rpartition(b':')
            if l.isdigit():
                refs.append((f, int(l), parts[0]))
    for f in defs:
        defs[f].sort()
    pairs = set()
    for f, l, callee in refs:
        d = defs.get(f)
        if not d:
            continue
        i = bisect.bisect_right(d, (l, b'\xff' * 64)) - 1
        if i >= 0:
            pairs.add((d[i][1], callee))
    return pairs

w, c = wuf_pairs(sys.argv[1]), cflow_pairs(sys.argv[2])
print('pairs: wuf %d, cflow %d, both %d' % (len(w), len(c), len(w & c)))
print('only wuf: %d' % len(w - c))
print('only cflow: %d' % len(c - w))
for label, only in (('only wuf', w - c), ('only cflow', c - w)):
    for a, b in sorted(only)[:5]:
        print('  %s e.g. %s -> %s' % (label, a.decode('latin-1'), b.decode('latin-1')))
