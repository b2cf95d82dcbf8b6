#!/usr/bin/env python3
"""Checks that every hotlink of an RTF file to the file table (topic ids 2000 to 2999 in these
small runs) has its topic, and prints the file topics."""
import re
import sys

text = open(sys.argv[1], encoding="latin-1").read()
topics = set(int(t) for t in re.findall(r"#\{\\footnote (\d+)\}", text))
links = [int(t) for t in re.findall(r"\{\\v (\d+)\}", text) if 2000 <= int(t) < 3000]
missing = sorted(set(t for t in links if t not in topics))
files = sorted(t for t in topics if 2000 < t < 3000)
print(f"{sys.argv[2]}: file topics {' '.join(map(str, files))}; "
      + ("every file hotlink has its topic" if not missing else "missing: " + " ".join(map(str, missing))))
