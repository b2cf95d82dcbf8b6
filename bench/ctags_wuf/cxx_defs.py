#!/usr/bin/env python3
"""Holds Universal Ctags' C++ function definitions at file level against WUF's file function tables.

Usage: cxx_defs.py CTAGS.json WUF.LST MISSES FOUND (CTAGS.json from `ctags --output-format=json
--kinds-c++=fcsnu --fields=+neS`; WUF.LST written with -C). A definition stands at file level when
no class, struct, union, namespace or function body (a tag's line..end) holds its line: free
functions and member functions defined outside their class. It counts as found when a table row
of its file and line names it: WUF prints `A::g` and `A::operator ==`, ctags names `g` and
`operator ==` with the scope `A`, so the last name component is compared (cut as the tables'
reader cuts it). Prints the count; writes the misses (place, qualified name, source form) to
MISSES and the places found to FOUND.
"""
import re
import sys
from collections import defaultdict

from wuf_tables import ctags_tags, read_tables, source_lines

BODIES = ("class", "struct", "union", "namespace", "function")


def key(name):
    """The name as the tables' reader leaves it: cut at its last space, '*' or '(' (so `operator *`
    leaves nothing, as WUF's `operator *()` does), then its last name component."""
    return re.split(r"[ *(]", name)[-1].rsplit("::", 1)[-1]


def file_level(ctags_path):
    tags = list(ctags_tags(ctags_path))
    # A function's own body counts as well: ctags tags the lambdas in it as functions.
    bodies = defaultdict(list)
    for i, t in enumerate(tags):
        if t.get("kind") in BODIES and "end" in t:
            bodies[t["path"]].append((t["line"], t["end"], i))
    defs = set()
    for i, t in enumerate(tags):
        if t.get("kind") != "function" or t["name"].startswith("__anon"):
            continue  # __anon...: a lambda
        if any(a <= t["line"] <= b and j != i for a, b, j in bodies[t["path"]]):
            continue
        scope = t.get("scope")
        defs.add((t["path"], t["line"], f"{scope}::{t['name']}" if scope else t["name"]))
    return sorted(defs)


def source_form(path, line):
    """The definition's line, with the lines of its head above it (a template head, a return type)."""
    text = source_lines(path)
    if not 0 < line <= len(text):
        return ""
    first = line - 1
    while first > 0 and line - first < 5:
        above = text[first - 1].strip()
        if not above or above.endswith((";", "{", "}")) or above.startswith(("#", "//", "/*", "*")):
            break
        first -= 1
    return " ".join(t.strip() for t in text[first:line])


def main():
    ctags_path, lst_path, misses_path, found_path = sys.argv[1:5]
    defs = file_level(ctags_path)
    _, rows = read_tables(lst_path)
    at = defaultdict(set)  # (file, line) -> keys of the names of its rows
    in_file = defaultdict(set)  # file -> keys of every row name (another overload, another place)
    for (path, line), names in rows.items():
        for name, _ in names:
            at[(path, line)].add(key(name))
            in_file[path].add(key(name))
    found, elsewhere, missed = [], 0, []
    for path, line, name in defs:
        if key(name) in at[(path, line)]:
            found.append((path, line, name))
        else:
            elsewhere += key(name) in in_file[path]
            missed.append((path, line, name))
    print(f"    ctags definitions at file level: found {len(found)} of {len(defs)}"
          f" (missed {len(missed)}; {elsewhere} of them share their name with a definition"
          f" listed at another line of their file)")
    with open(misses_path, "w") as f:
        for path, line, name in missed:
            f.write(f"{path}:{line}: {name} | {source_form(path, line)}\n")
    with open(found_path, "w") as f:
        for path, line, name in found:
            f.write(f"{path}:{line}: {name}\n")


if __name__ == "__main__":
    main()
