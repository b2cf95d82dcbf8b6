# Prints the groups of names that share one definition in the database's SS table, for the
# groups that hold a name of the typedef lists, one group a line, names in byte order.
import struct
from collections import defaultdict

NAMES = {'PL', 'L', 'L2', 'PL2', 'A', 'B', 'C', 'PCSTR', 'CC', 'CA', 'FP', 'S', 'PS'}
data = open('JOLSS.DBF', 'rb').read()
count, header, reclen = struct.unpack('<IHH', data[4:12])
fields, off = [], 32
while data[off] != 0x0D:
    fields.append((data[off:off + 11].split(b'\0')[0].decode(), data[off + 16]))
    off += 32
groups = defaultdict(set)
for r in range(count):
    rec, pos, vals = data[header + r * reclen:header + (r + 1) * reclen], 1, {}
    for name, length in fields:
        vals[name] = rec[pos:pos + length].decode('latin-1').strip()
        pos += length
    groups[vals['ID_D']].add(vals['NAME'])
for g in sorted(sorted(g) for g in groups.values() if g & NAMES):
    print(' = '.join(g))
