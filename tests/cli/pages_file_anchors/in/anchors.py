#!/usr/bin/env python3
"""Checks that every link of the pages in FOLDER to a file section (PAGE#fN) has its anchor on
that page, and prints the file sections of the files page FILES."""
import glob
import os
import re
import sys

folder, files_page, label = sys.argv[1:4]
anchors = {}
for p in glob.glob(os.path.join(folder, "*.htm")):
    with open(p, encoding="latin-1") as f:
        anchors[os.path.basename(p)] = f.read()
missing = []
for page, text in sorted(anchors.items()):
    for target, anchor in re.findall(r'HREF="([^"#]*)#(f\d+)"', text):
        names = set(re.findall(r'<A NAME="([^"]+)">', anchors.get(target or page, "")))
        if anchor not in names:
            missing.append(f"{page}: {target or page}#{anchor}")
sections = re.findall(r'<A NAME="(f\d+)"></A><H3>', anchors.get(files_page, ""))
print(f"{label}: sections {' '.join(sections)}; "
      + ("every file link has its anchor" if not missing else "missing: " + ", ".join(missing)))
