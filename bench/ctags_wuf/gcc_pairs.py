#!/usr/bin/env python3
"""Holds the caller-callee pairs of WUF's calltree against gcc's call graph.

Usage: gcc_pairs.py WUF.LST FILE.ci... (the .ci files of `gcc -fcallgraph-info -fno-builtin`).
gcc's pairs are the direct calls it compiled, one per caller and callee name. WUF's pairs are read
from its calltree (every function's callees are printed below its first appearance). Only pairs
whose two names are functions gcc knows (defined or called in the compiled files) are counted:
gcc never sees a macro, so a call that WUF records of a macro name has nothing to be held against;
gcc's calls through pointers name no function and are left out as well.
Prints recall (gcc's pairs that WUF finds) and precision (WUF's pairs that gcc confirms), and the
functions that the tree shows as recursive calls where gcc has no call of the function by itself.
C++ symbols (the .ci files of g++) are named by their demangled names without parameters, and
the pairs whose callee is a member function defined outside its class are counted apart.
With PAIRS_OUT set, the pairs of one side only and the pairs both confirm are written to that file.
"""
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "wuf"))
from pairs import wuf_pairs  # noqa: E402

node_re = re.compile(r'node: \{ title: "([^"]*)" label: "([^"\\]*)')
edge_re = re.compile(r'edge: \{ sourcename: "([^"]*)" targetname: "([^"]*)"')


def demangled(symbols):
    """The names of g++'s symbols without their parameters (Dest::Add), through c++filt."""
    symbols = sorted(symbols)
    if not symbols:
        return {}
    out = subprocess.run(["c++filt", "-p"], input="\n".join(symbols) + "\n", capture_output=True,
                         text=True, check=True).stdout.split("\n")
    return dict(zip(symbols, out))


def name_of(title, labels, cxx):
    # A static function's title is "file:name"; its label begins with the name. A C++ title is
    # the mangled symbol, whose label is the whole signature: the demangled symbol names it.
    symbol = title.rsplit(":", 1)[-1]
    if symbol in cxx:
        return cxx[symbol]
    return labels.get(title) or symbol


def gcc_pairs(paths):
    pairs, known = set(), set()
    for path in paths:
        labels, edges = {}, []
        with open(path, encoding="latin-1") as f:
            for line in f:
                m = node_re.search(line)
                if m:
                    labels[m.group(1)] = m.group(2)
                    continue
                m = edge_re.search(line)
                if m:
                    edges.append((m.group(1), m.group(2)))
        cxx = demangled({t.rsplit(":", 1)[-1] for t in labels if t.rsplit(":", 1)[-1].startswith("_Z")})
        for a, b in edges:
            a, b = name_of(a, labels, cxx), name_of(b, labels, cxx)
            if " " in b:
                continue  # "Indirect Call Placeholder": a call through a pointer names no function
            known.update((a, b))
            pairs.add((a, b))
        known.update(n for n in (name_of(t, labels, cxx) for t in labels) if " " not in n)
    return pairs, known


def main():
    lst, cis = sys.argv[1], sys.argv[2:]
    g, known = gcc_pairs(cis)
    w = {(a.decode("latin-1"), b.decode("latin-1")) for a, b in wuf_pairs(lst)}
    w = {(a, b) for a, b in w if a in known and b in known}
    both = w & g
    recall = len(both) / len(g) if g else 0.0
    precision = len(both) / len(w) if w else 0.0
    # The tree marks a call back into a function on the current path as recursive; gcc confirms
    # it when that function calls itself.
    recursive = set()
    rec_re = re.compile(r"((?:[A-Za-z_]\w*::)*[A-Za-z_]\w*)\(\)\s+\.\.\.recursive call")
    with open(lst, encoding="latin-1") as f:
        for line in f:
            m = rec_re.search(line)
            if m:
                recursive.add(m.group(1))
    selfs = sorted(n for n in recursive if (n, n) not in g)
    print(f"  call pairs: gcc {len(g)}, wuf {len(w)}, both {len(both)}:"
          f" recall {recall:.3f}, precision {precision:.3f}")
    print(f"    wuf's pairs that gcc lacks: {len(w - g)}; recursive calls gcc lacks: {len(selfs)}"
          + (f" ({', '.join(selfs[:8])}{' ...' if len(selfs) > 8 else ''})" if selfs else ""))
    # C++: the calls of the member functions that WUF lists as defined outside their class (the
    # name keeps its class, Dest::Add).
    defined_re = re.compile(r"((?:[A-Za-z_]\w*::)+~?[A-Za-z_]\w*)\(\)\s+\(\d+\) <D")
    with open(lst, encoding="latin-1") as f:
        members = {m.group(1) for line in f for m in [defined_re.search(line)] if m}
    gm = {(a, b) for a, b in g if b in members}
    if gm:
        wm = {(a, b) for a, b in w if b in members}
        print(f"    calls of member functions defined outside their class: gcc {len(gm)}, wuf {len(wm)},"
              f" both {len(wm & gm)}")
    if os.environ.get("PAIRS_OUT"):
        with open(os.environ["PAIRS_OUT"], "w") as f:
            for a, b in sorted(w - g):
                f.write(f"wuf only: {a} -> {b}\n")
            for a, b in sorted(g - w):
                f.write(f"gcc only: {a} -> {b}\n")
            for a, b in sorted(both):
                f.write(f"both: {a} -> {b}\n")


if __name__ == "__main__":
    main()
