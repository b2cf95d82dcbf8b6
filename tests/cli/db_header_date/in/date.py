# Checks the creation date in the header of every table against today's date (UTC, as the
# programs run): byte 1 counts the years since 1900. With "old", stores the year modulo 100
# instead, as older tables have it.
import datetime
import sys

import dbfread

today = datetime.datetime.now(datetime.timezone.utc).date()
for code in ('SS', 'SD', 'SE', 'SF', 'SI', 'SN', 'FS', 'FD', 'FE', 'FF', 'FI', 'FN'):
    name = 'JOL%s.DBF' % code
    with open(name, 'r+b') as f:
        head = bytearray(f.read(4))
        if len(sys.argv) > 1:
            f.seek(1)
            f.write(bytes([head[1] % 100]))
            continue
    stored = datetime.date(1900 + head[1], head[2], head[3])
    print(code, stored == today, dbfread.DBF(name).date == today)
