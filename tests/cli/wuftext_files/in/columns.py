# Reads every -e file with the csv module and reports rows whose column count differs from the
# header's.
import csv, sys
for sep, names in ((',', ['WUFITEMS.TXT', 'WUFFILES.TXT', 'WUFDIRS.TXT']),
                   ('\t', ['n/WUFITEMS.TXT', 'n/WUFFILES.TXT', 'n/WUFDIRS.TXT'])):
    for name in names:
        with open(name, newline='') as f:
            rows = list(csv.reader(f, delimiter=sep))
        bad = [i for i, r in enumerate(rows) if len(r) != len(rows[0])]
        print('%s: %d columns, %d rows, %s' % (name, len(rows[0]), len(rows) - 1, 'bad rows %s' % bad if bad else 'ok'))
