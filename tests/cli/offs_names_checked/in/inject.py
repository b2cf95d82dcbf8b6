# Renames the type "union u" in the database's name table to a text that is no type name.
import sys
path, new = 'JOLSS.DBF', sys.argv[1].encode()
data = open(path, 'rb').read()
old = b'union u'.ljust(255)
assert data.count(old) == 1
open(path, 'wb').write(data.replace(old, new.ljust(255)))
