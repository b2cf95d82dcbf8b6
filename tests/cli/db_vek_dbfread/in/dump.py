# Reads every table of the database with dbfread and prints its columns and chosen values.
import dbfread

SKIP = {'SS': ('STATUS',), 'SF': ('FTIME', 'LINES', 'CBYTES', 'CNT')}
for code in ('SS', 'SD', 'SE', 'SF', 'SI', 'SN'):
    table = dbfread.DBF('JOL%s.DBF' % code, char_decode_errors='strict')
    print(code, ' '.join('%s:%s%d' % (f.name, f.type, f.length) for f in table.fields))
    for rec in table:
        print(' ', ' '.join('%s=%s' % (k, v) for k, v in rec.items() if k not in SKIP.get(code, ())))
