# Reads WUF's tables back with dbfread: the cut names and the clamped lines, offsets and sizes.
import dbfread

def table(code):
    return dbfread.DBF('JOL%s.DBF' % code, char_decode_errors='strict')

entries = [r['NAME'] for r in table('FS')]
for r in table('FS'):
    print('FS', len(r['NAME']), r['NAME'][:10], r['ID_D'])
defs = {r['ID_D']: r['NAME'][:10] for r in table('FS')}
for n, r in enumerate(table('FD'), 1):
    print('FD', defs[n], r['LINE'], r['OFFSET'])
for r in table('FE'):
    print('FE', r['TYPE'], r['ID_D'], entries[r['ID_S'] - 1], r['LINE'])
for r in table('FF'):
    print('FF', r['FNAME'], r['SIZE'], r['LINES'], r['LOC'])
