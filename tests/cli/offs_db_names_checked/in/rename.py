# Renames texts in a table of the database: each pair is the old and the new text of a column
# 255 characters wide (JOLSN.DBF holds the member names, JOLSS.DBF the type names).
import sys
path, pairs = sys.argv[1], sys.argv[2:]
data = open(path, 'rb').read()
for old, new in zip(pairs[::2], pairs[1::2]):
    old, new = old.encode().ljust(255), new.encode().ljust(255)
    assert data.count(old) == 1, old
    data = data.replace(old, new)
open(path, 'wb').write(data)
