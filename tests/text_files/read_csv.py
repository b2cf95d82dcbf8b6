#!/usr/bin/env python3
"""Python's csv module reads the three -e files of a VEK run over real code (this project's own
sources by default) with the separator given: every row must have the header's column count,
the item rows must name files that exist, and the file rows must give each file's size on disk.

    read_csv.py --bin-dir BUILD --sources DIR [--separator C]
"""
import csv
import os
import subprocess
import sys
import tempfile


def arg(name, default=None):
    return sys.argv[sys.argv.index(name) + 1] if name in sys.argv else default


def main():
    vek = os.path.join(os.path.abspath(arg('--bin-dir')), 'vek')
    sources = os.path.abspath(arg('--sources'))
    sep = arg('--separator', ',')
    failures = []
    with tempfile.TemporaryDirectory(prefix='vwcsv-') as work:
        run = subprocess.run([vek, '-N', '-C++', '-e' + sep, '+' + sources + '/*.cpp',
                              '+' + sources + '/*.h'],
                             cwd=work, stdin=subprocess.DEVNULL, capture_output=True)
        if run.returncode != 0:
            print(run.stdout.decode('latin-1'), run.stderr.decode('latin-1'))
            return 1
        for name, columns in (('VEKITEMS.TXT', 3), ('VEKFILES.TXT', 7), ('VEKDIRS.TXT', 9)):
            with open(os.path.join(work, name), newline='', encoding='latin-1') as f:
                rows = list(csv.reader(f, delimiter=sep, strict=True))
            if len(rows) < 2:
                failures.append('%s: no data rows' % name)
                continue
            if len(rows[0]) != columns:
                failures.append('%s: header has %d columns' % (name, len(rows[0])))
            for i, row in enumerate(rows):
                if len(row) != len(rows[0]):
                    failures.append('%s row %d: %d columns: %r' % (name, i + 1, len(row), row))
            if name == 'VEKITEMS.TXT':
                failures += ['%s: no file %s' % (name, r[1]) for r in rows[1:] if not os.path.isfile(r[1])]
            if name == 'VEKFILES.TXT':
                failures += ['%s: size of %s is %s' % (name, r[0], r[2]) for r in rows[1:]
                             if os.path.isfile(r[0]) and os.path.getsize(r[0]) != int(r[2])]
            print('%s: %d rows of %d columns' % (name, len(rows), len(rows[0])))
    for f in failures[:20]:
        print(f)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
