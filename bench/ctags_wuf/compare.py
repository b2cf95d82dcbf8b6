#!/usr/bin/env python3
"""Compares ctags' function definitions with the definitions of WUF's file function tables.

Usage: compare.py CTAGS.json WUF.LST WUF-STDOUT [misses-file]; WUFITEMS.TXT (-e) lies beside WUF.LST.
A ctags definition (name, file, line) counts as found when WUF's tables list that name at that
file and line, as a function line, a further definition place or an alias of the function line
(the #define model lists a function under each of its names). Prints the misses, the misses in
files that ended with unbalanced braces, and the prototype warnings; and how the calltree shows
ctags' definitions (the tables' item numbers name the tree's items): shown under their name, not
shown at all, filed under another name, or only at another place.
"""
import re
import sys

from wuf_tables import ctags_tags, read_tables, source_lines

ctags_path, lst_path, out_path = sys.argv[1:4]
misses_path = sys.argv[4] if len(sys.argv) > 4 else None

tags = [(j["name"], j["path"], j["line"]) for j in ctags_tags(ctags_path)
        if j.get("kind") == "function"]

have, rows = read_tables(lst_path)

unbalanced = set()
mismatch = possible = implicit = 0
with open(out_path, encoding="latin-1") as f:
    for line in f:
        if "return type mismatch" in line:
            mismatch += 1
        if "implicit declaration of function" in line:
            implicit += 1
        if "function '<possible error?>'" in line:
            possible += 1
        if "unbalanced braces" in line:
            m = re.match(r"^(.*?)\(\d+\): ", line)
            if m:
                unbalanced.add(m.group(1))

# The #define model: a macro that names a function lists the function's definition under the
# macro, at the #define line; such a definition is no miss.
names_at_define = set()
# The kind letters of each name, from its numbered item line in the calltree.
letters = {}
item_line = re.compile(r"([A-Za-z_$][\w$:]*)\(\)(?:\)\(\))?\s+\((\d+)\)\s+<([DMPCAL]+)>")
# The name under which the calltree shows each numbered item.
shown_as = {}
with open(lst_path, encoding="latin-1") as f:
    for line in f:
        if "FILE FUNCTION TABLES (option -C" in line:
            break
        m = item_line.search(line)
        if m:
            letters.setdefault(m.group(1), m.group(3))
            shown_as.setdefault(int(m.group(2)), m.group(1))
def source_line(path, line):
    text = source_lines(path)
    return text[line - 1] if 0 < line <= len(text) else ""


for name, path, line in have:
    if re.match(r"\s*#\s*define\b", source_line(path, line)):
        names_at_define.add(name)
# A file without bodies of its own has no table: the names and places of WUFITEMS.TXT, with the
# kind letters of the calltree, tell the definitions placed at its #define lines.
items_path = lst_path.rsplit("/", 1)[0] + "/WUFITEMS.TXT" if "/" in lst_path else "WUFITEMS.TXT"
try:
    with open(items_path, encoding="latin-1") as f:
        next(f, None)
        for row in f:
            cols = row.rstrip("\n").split("\t")
            if len(cols) > 3 and cols[3].isdigit():
                if "D" in letters.get(cols[0], "") and re.match(
                        r"\s*#\s*define\b", source_line(cols[2], int(cols[3]))):
                    names_at_define.add(cols[0])
except OSError:
    pass

absent = [t for t in tags if t not in have]
missed = [t for t in absent if t[0] not in names_at_define]
in_unbalanced = [t for t in missed if t[1] in unbalanced]
# Names of function-like macros #defined in the files of the misses: ctags names a function
# after a macro invocation that makes it (NAME(x)(int a) { ... }) or that stands before it
# without a ';' (NOKPROBE_SYMBOL(f) static int g(void) { ... }).
macro_def = re.compile(r"^\s*#\s*define\s+([A-Za-z_]\w*)\(", re.M)
macros = set()
for path in {t[1] for t in missed}:
    try:
        with open(path, encoding="latin-1") as f:
            macros.update(macro_def.findall(f.read()))
    except OSError:
        pass
macro_named = [t for t in missed if t[0] in macros or source_line(t[1], t[2]).lstrip().startswith(t[0] + "(")]
# Held against the calltree: a ctags definition is shown when a table row at its place refers to
# a tree item shown under its name; it is filed under another name when the rows at its place
# refer only to items shown under other names (a body merged into another name's function); it
# is at another place when the tree shows its name as defined elsewhere only (at a #define, or
# the place of another body); else it is not shown at all.
tree_names = {shown_as[n] for rs in rows.values() for _, n in rs if n in shown_as}
shown, other_name, other_place, not_shown = [], [], [], []
for t in tags:
    name, path, line = t
    at = [n for _, n in rows.get((path, line), []) if n in shown_as]
    if any(shown_as[n] == name for n in at):
        shown.append(t)
    elif at:
        other_name.append(t)
    elif name in tree_names:
        other_place.append(t)
    else:
        not_shown.append(t)
print(f"  ctags definitions      {len(tags)}")
print(f"  in the calltree: shown {len(shown)}, not shown at all {len(not_shown)},"
      f" filed under another name {len(other_name)}, only at another place {len(other_place)}")
print(f"  missed or renamed      {len(missed)}"
      f"  (besides {len(absent) - len(missed)} listed at the #define of their name)")
print(f"    of them in files that end with unbalanced braces ({len(unbalanced)} files): "
      f"{len(in_unbalanced)}; elsewhere {len(missed) - len(in_unbalanced)}")
print(f"    of them named after a macro invocation that starts their line, or a function-like"
      f" macro of their file: {len(macro_named)}; others {len(missed) - len(macro_named)}")
print(f"  'return type mismatch' {mismatch}")
print(f"  'function '<possible error?>'' {possible}")
print(f"  'implicit declaration' {implicit}")
if misses_path:
    with open(misses_path.rsplit(".", 1)[0] + "-tree.txt", "w") as f:
        for label, group in (("not shown", not_shown), ("under another name", other_name),
                             ("at another place", other_place)):
            for name, path, line in sorted(group, key=lambda t: (t[1], t[2])):
                f.write(f"{path}:{line}: {name} ({label})\n")
    with open(misses_path, "w") as f:
        for name, path, line in sorted(missed, key=lambda t: (t[1], t[2])):
            f.write(f"{path}:{line}: {name}\n")
        for name, path, line in sorted(set(absent) - set(missed), key=lambda t: (t[1], t[2])):
            f.write(f"{path}:{line}: {name} (listed at its #define)\n")
