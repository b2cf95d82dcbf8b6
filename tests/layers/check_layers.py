#!/usr/bin/env python3
"""Checks that every #include "dir/..." of src/ points down the layers:
platform <- common <- input <- report <- vek, wuf. A folder may include itself and any folder
below it; vek and wuf never include each other. Prints each offending line and exits 1."""
import pathlib
import re
import sys

BELOW = {
    "platform": set(),
    "common": {"platform"},
    "input": {"platform", "common"},
    "report": {"platform", "common", "input"},
    "vek": {"platform", "common", "input", "report"},
    "wuf": {"platform", "common", "input", "report"},
}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"/]+)/')


def main():
    src = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parents[2] / "src")
    bad = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        layer = path.relative_to(src).parts[0]
        allowed = BELOW.get(layer)
        if allowed is None:
            bad.append(f"{path}: folder {layer} has no place in the layers")
            continue
        for no, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
            m = INCLUDE.match(line)
            if m and m.group(1) != layer and m.group(1) not in allowed:
                bad.append(f"{path}:{no}: {layer} includes {m.group(1)}: {line.strip()}")
    for b in bad:
        print(b)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
