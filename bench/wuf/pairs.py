#!/usr/bin/env python3
"""Compares the caller-callee pairs of WUF's list file with those of a cflow -x cross reference.
Usage: pairs.py WUF.LST cflow.x (bench/wuf/pairs.sh and bench/cpp/run.sh use it; bench/ctags_wuf
imports wuf_pairs)."""
import bisect, collections, re, sys

def wuf_pairs(path):
    # A child's connector stands to the right of its parent's: the parent is the nearest line
    # above whose connector column is smaller (a root has none).
    pairs, stack = set(), []  # stack of (connector column, name)
    row = re.compile(rb'^([ |]*)\+ (.*)$')
    # A C++ name keeps its qualifier (Dest::Add).
    name = re.compile(rb'((?:[A-Za-z_]\w*::)*~?[A-Za-z_]\w*)\(\)')
    in_tree = False
    for line in open(path, 'rb'):
        line = line.rstrip(b'\n')
        if b'FUNCTION CALLTREE HIERARCHY' in line:
            in_tree = True
            continue
        if in_tree and b'TOTAL NUMBER OF FUNCTIONS REFERENCED' in line:
            break
        if not in_tree or not line.strip(b' |') or line.startswith((b'[related', b'+---', b'|')):
            continue  # also the separator lines below a subtree
        m = row.match(line)
        if m is None:
            n = name.search(line)
            stack = [(-1, n.group(1))] if n else []
            continue
        col = len(m.group(1))
        n = name.search(m.group(2))
        while stack and stack[-1][0] >= col:
            stack.pop()
        if not n or not stack:
            continue
        pairs.add((stack[-1][1], n.group(1)))
        stack.append((col, n.group(1)))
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

if __name__ == '__main__':
    w, c = wuf_pairs(sys.argv[1]), cflow_pairs(sys.argv[2])
    print('pairs: wuf %d, cflow %d, both %d' % (len(w), len(c), len(w & c)))
    print('only wuf: %d' % len(w - c))
    print('only cflow: %d' % len(c - w))
    for label, only in (('only wuf', w - c), ('only cflow', c - w)):
        for a, b in sorted(only)[:5]:
            print('  %s e.g. %s -> %s' % (label, a.decode('latin-1'), b.decode('latin-1')))
