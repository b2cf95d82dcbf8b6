#!/usr/bin/env python3
"""Where vim lands on the tags of a CTAGS file: for each tag, the line of its file that vim's tag
jump reaches (the first line matching the search pattern, read as vim reads tag patterns: only
^ and $ are special; or the line of a line-number tag), held against the lines at which Universal
Ctags lists that name in that file as a function or macro definition. A tag whose name ctags does
not list in that file is counted apart.

Usage: tag_landing.py TAGS CTAGS.json [misses-file [N]]
  CTAGS.json: ctags --output-format=json --fields=+n --kinds-c=fd over the same files.
  N: let vim itself jump to N of the tags (the first of each name, evenly spread) and count those
  where it lands elsewhere than the line worked out here.
"""
import os
import subprocess
import sys
import tempfile

from wuf_tables import ctags_tags

tags_path, ref_path = sys.argv[1:3]
out_path = sys.argv[3] if len(sys.argv) > 3 else None
vim_sample = int(sys.argv[4]) if len(sys.argv) > 4 else 0

ref = {}  # (path, name) -> lines
for t in ctags_tags(ref_path):
    ref.setdefault((t["path"], t["name"]), set()).add(t["line"])

texts = {}


def lines_of(path):
    if path not in texts:
        try:
            with open(path, "rb") as f:
                texts[path] = f.read().decode("latin-1").split("\n")
        except OSError:
            texts[path] = None
    return texts[path]


def pattern_parts(body):
    """The text of a search pattern, with its anchors: ^ at its start, an unescaped $ at its end."""
    start = body.startswith("^")
    if start:
        body = body[1:]
    out, i, end = [], 0, False
    while i < len(body):
        c = body[i]
        if c == "\\" and i + 1 < len(body):
            out.append(body[i + 1])
            i += 2
            continue
        if c == "$" and i == len(body) - 1:
            end = True
        else:
            out.append(c)
        i += 1
    return "".join(out), start, end


def landing(path, where):
    text = lines_of(path)
    if text is None:
        return None
    if where.isdigit():
        return int(where)
    body, start, end = pattern_parts(where[1:-1])  # within the slashes
    for number, line in enumerate(text, 1):
        if line.endswith("\r"):
            line = line[:-1]
        if start and end:
            hit = line == body
        elif start:
            hit = line.startswith(body)
        elif end:
            hit = line.endswith(body)
        else:
            hit = body in line
        if hit:
            return number
    return None


right = wrong = unknown = unread = 0
misses = []
first_of_name = {}  # name -> the line worked out for its first tag (vim jumps to the first)
with open(tags_path, encoding="latin-1") as f:
    for line in f:
        parts = line.rstrip("\n").split("\t")
        if len(parts) < 3:
            continue
        name, path, where = parts[0], parts[1], "\t".join(parts[2:])
        at = landing(path, where)
        first_of_name.setdefault(name, (path, at))
        want = ref.get((path, name))
        if at is None:
            unread += 1
            misses.append(f"{name}\t{path}\t{where}\t(no line found)")
        elif want is None:
            unknown += 1
        elif at in want:
            right += 1
        else:
            wrong += 1
            misses.append(f"{name}\t{path}:{at}\tctags {sorted(want)[:3]}")
print(f"  CTAGS tags {right + wrong + unknown + unread}: vim lands on ctags' line {right}, on another"
      f" line {wrong}, on no line {unread}; names ctags does not list there {unknown}")
if out_path:
    with open(out_path, "w") as f:
        f.write("\n".join(misses) + ("\n" if misses else ""))

if vim_sample and first_of_name:
    names = sorted(first_of_name)
    step = max(1, len(names) // vim_sample)
    picked = names[::step][:vim_sample]
    differ = 0
    with tempfile.TemporaryDirectory() as tmp:
        jump = os.path.join(tmp, "jump.txt")
        for name in picked:
            if os.path.exists(jump):
                os.remove(jump)
            subprocess.run(["vim", "-es", "-N", "-n", "-u", "NONE", "-i", "NONE", "-c",
                            "set tags=" + os.path.abspath(tags_path), "-c", "silent! tag " + name, "-c",
                            "call writefile([expand('%:p') . ':' . line('.')], '" + jump + "')", "-c", "qa!"],
                           stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            got = open(jump).read().strip() if os.path.exists(jump) else ""
            path, at = first_of_name[name]
            if got != f"{path}:{at}":
                differ += 1
    print(f"  vim itself on {len(picked)} tags: {differ} land elsewhere than worked out")
