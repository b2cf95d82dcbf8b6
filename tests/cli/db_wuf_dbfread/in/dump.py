# Reads WUF's tables with dbfread: the columns of each, and the records with ids resolved.
import dbfread

def table(code):
    return dbfread.DBF('JOL%s.DBF' % code, char_decode_errors='strict')

for code in ('FS', 'FD', 'FE', 'FF', 'FI', 'FN'):
    t = table(code)
    count = '' if code == 'FN' else ' %d' % len(t.records)
    print(code, ' '.join('%s:%s%d' % (f.name, f.type, f.length) for f in t.fields) + count)
names = [r['NAME'] for r in table('FN')]
entries = [r['NAME'] for r in table('FS')]
for r in table('FS'):
    print('FS', r['NAME'], r['ID_D'], r['MCNT'])
for r in table('FD'):
    print('FD', repr(names[r['ID_N'] - 1]), r['LINE'], r['STATUS'], r['OVERLOAD'])
for r in table('FE'):
    print('FE', r['TYPE'], r['ID_D'], r['ID_N'], entries[r['ID_S'] - 1], r['LINE'])
for r in table('FF'):
    print('FF', r['FNAME'], r['PATH'], repr(r['DRIVE']), r['SIZE'], r['PP_LINES'], r['PP_COND'], r['FLAG'])
