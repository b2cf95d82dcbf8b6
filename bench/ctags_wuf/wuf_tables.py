"""Reads the file function tables (-C) of a WUF.LST: for every row its name, file, line and
item number, and the aliases listed below it; and the sources and the ctags JSON tags they are
held against."""
import json
import re

_SOURCES = {}


def ctags_tags(path):
    """The tags of a ctags --output-format=json file, each a dict; other lines are passed over."""
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            try:
                j = json.loads(line)
            except ValueError:
                continue
            if j.get("_type") == "tag":
                yield j


def source_lines(path):
    """The lines of a source file (read as Latin-1, kept for the next call); [] when unreadable."""
    if path not in _SOURCES:
        try:
            with open(path, encoding="latin-1") as f:
                _SOURCES[path] = f.read().split("\n")
        except OSError:
            _SOURCES[path] = []
    return _SOURCES[path]


def read_tables(lst_path):
    """Returns (have, rows): the set of (name, file, line) of every row and alias, and
    (file, line) -> [(name, item number)]."""
    have = set()
    # (file, line) -> [(name, item number)] of every table row, and the aliases listed below a row.
    rows = {}
    box = re.compile(r"^[|\xb3]\s+(/.*?)\s+[|\xb3]$")
    item = re.compile(r"^(\d+)\s*:(.*?)\(\)(?:\)\(\))?\s\s[\(\[]")
    item_number = re.compile(r"\(\)(?:\)\(\))?\s\s(?:\((\d+)\)|\[(?:multiple|overload) definition of \((\d+)\)\])")
    alias = re.compile(r"^\s+(?:alias:)?\s+(\S.*?)(?:\(\))?$")
    cur_file = None
    last_line = None
    in_tables = False
    with open(lst_path, encoding="latin-1") as f:
        for raw in f:
            line = raw.rstrip("\n")
            if "FILE FUNCTION TABLES (option -C" in line:
                in_tables = True
                continue
            if not in_tables:
                continue
            m = box.match(line)
            if m:
                cur_file = m.group(1)
                last_line = None
                continue
            m = item.match(line)
            if m and cur_file:
                text = m.group(2)
                name = re.split(r"[ *(]", text)[-1]
                last_line = int(m.group(1))
                have.add((name, cur_file, last_line))
                n = item_number.search(line)
                last_item = int(n.group(1) or n.group(2)) if n else 0
                rows.setdefault((cur_file, last_line), []).append((name, last_item))
                continue
            if last_line is not None and cur_file and line.startswith("         "):
                m = alias.match(line)
                if m:
                    have.add((m.group(1), cur_file, last_line))
                    rows.setdefault((cur_file, last_line), []).append((m.group(1), last_item))
                    continue
            if line.startswith("["):
                last_line = None
    return have, rows
