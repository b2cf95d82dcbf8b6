"""Reads separator-formatted files with Python's csv module: every row must have the header's
column count. Prints one line per file."""
import csv
import sys

sep = sys.argv[1]
for name in sys.argv[2:]:
    with open(name, newline='') as f:
        rows = list(csv.reader(f, delimiter=sep, strict=True))
    width = len(rows[0])
    bad = [i for i, r in enumerate(rows) if len(r) != width]
    print('%s: %d rows of %d columns%s' % (name, len(rows), width,
                                            ', wrong rows %s' % bad if bad else ''))
    for r in rows[1:]:
        print('  ' + ' | '.join(r))
