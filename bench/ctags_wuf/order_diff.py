#!/usr/bin/env python3
"""Holds two WUF.LST of one corpus, read in file-list order and in reversed order, against each
other: the calltree's numbered items whose place differs (a body in one order, undefined or at
another place in the other, or a name shown in one order only; a name shown at one of its own
bodies in both orders is counted apart), and the places of the file
function tables (-C) whose names differ. A difference counts as one of a #define link when one
of its names is the alias or the target of a #define of the files read (#define A B, A(x) B(x)).

Usage: order_diff.py FORWARD.LST REVERSED.LST FILES.LST [differences-file]
"""
import re
import sys

from wuf_tables import read_tables

fwd_path, rev_path, files_path = sys.argv[1:4]
out_path = sys.argv[4] if len(sys.argv) > 4 else None

item_line = re.compile(
    r"([A-Za-z_$][\w$:]*)\(\)(?:\)\(\))?\s+\((\d+)\)\s+<([DMPCAL]+)>\s+<(\?|[^<>]*, \d+)>")


def tree_places(path):
    """name -> place text of its numbered calltree item."""
    places = {}
    with open(path, encoding="latin-1") as f:
        for line in f:
            if "FUNCTION CALLTREE HIERARCHY" in line:
                continue
            if "TOTAL NUMBER OF FUNCTIONS" in line:
                break
            m = item_line.search(line)
            if m:
                places.setdefault(m.group(1), m.group(4))
    return places


def table_names(path):
    _, rows = read_tables(path)
    return {place: sorted({n for n, _ in names}) for place, names in rows.items()}


link = re.compile(r"^\s*#\s*define\s+([A-Za-z_]\w*)(?:\([^)]*\))?[ \t]+([A-Za-z_]\w*)\s*(?:\(.*\))?\s*$")
define = re.compile(r"^\s*#\s*define\s+([A-Za-z_]\w*)")
linked = set()
defines = {}  # name -> (file name, line) of each #define of it
with open(files_path) as fl:
    for src in fl:
        try:
            with open(src.strip(), encoding="latin-1") as f:
                base = src.strip().rsplit("/", 1)[-1]
                lines = f.read().split("\n")
                number = 0
                while number < len(lines):
                    start = number
                    line = lines[number]
                    number += 1
                    while line.endswith("\\") and number < len(lines):  # continued directive
                        line = line[:-1] + " " + lines[number].strip()
                        number += 1
                    number_at = start + 1
                    if "define" in line:
                        m = link.match(line)
                        if m:
                            linked.update(m.groups())
                        m = define.match(line)
                        if m:
                            defines.setdefault(m.group(1), set()).add((base, number_at))
        except OSError:
            pass

diffs = []  # (kind, text, names)
tf, tr = tree_places(fwd_path), tree_places(rev_path)
nf, nr = table_names(fwd_path), table_names(rev_path)
# Every place at which the tables of either order list a name: a name with several bodies (static
# functions of one name, main in two programs) or #defines (a macro of two files) is shown at the
# first one read, so its calltree place may follow the order; that is no difference of the model.
bodies = {}
for table in (nf, nr):
    for (path, line), names in table.items():
        for n in names:
            bodies.setdefault(n, set()).add((path.rsplit("/", 1)[-1], line))


def body_place(name, place):
    m = re.match(r"^(.*), (\d+)$", place)
    if not m:
        return False
    at = (m.group(1).rsplit("/", 1)[-1], int(m.group(2)))
    return at in bodies.get(name, ()) or at in defines.get(name, ())


several = first_seen = 0
for name in sorted(set(tf) | set(tr)):
    a, b = tf.get(name, "(not shown)"), tr.get(name, "(not shown)")
    if a == b:
        continue
    if body_place(name, a) and body_place(name, b):
        several += 1
        continue
    if name not in bodies and name not in defines and "(not shown)" not in (a, b):
        # Neither a body nor a #define of the name was read (a macro of a header outside the
        # list that a #define names as its target): it stands where it was first met.
        first_seen += 1
        continue
    diffs.append(("calltree", f"{name}: <{a}> / <{b}>", {name}))
for place in sorted(set(nf) | set(nr)):
    a, b = nf.get(place, []), nr.get(place, [])
    if a != b:
        diffs.append(("tables", f"{place[0]}:{place[1]}: {' '.join(a) or '-'} / {' '.join(b) or '-'}",
                      set(a) | set(b)))
from_define = [d for d in diffs if d[2] & linked]
print(f"  names with several bodies or #defines, shown at the first read: {several}; names of"
      f" neither, at their first occurrence: {first_seen}")
for kind in ("calltree", "tables"):
    n = sum(1 for d in diffs if d[0] == kind)
    nd = sum(1 for d in from_define if d[0] == kind)
    print(f"  order differences, {kind}: {n} (with a #define link {nd}, others {n - nd})")
if out_path:
    with open(out_path, "w") as f:
        for kind, text, names in diffs:
            f.write(f"{kind}: {text}{' (#define link)' if names & linked else ''}\n")
