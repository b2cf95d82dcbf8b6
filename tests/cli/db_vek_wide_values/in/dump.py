# Reads the tables back with dbfread: the lengths of the cut names and the clamped counts.
import dbfread

def table(code):
    return dbfread.DBF('JOL%s.DBF' % code, char_decode_errors='strict')

for r in table('SS'):
    print('SS', len(r['NAME']), r['NAME'][:10], r['ID_D'], r['LINE'])
for r in table('SD'):
    print('SD', r['LINE'])
for r in table('SE'):
    print('SE', r['TYPE'], r['ID_D'], r['LINE'])
for r in table('SF'):
    print('SF', r['FNAME'], r['SIZE'], r['LINES'], r['LOC'])
