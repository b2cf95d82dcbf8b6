# Rewrites JOLSF.DBF as databases written before held it: without the PP_LINES and PP_COND
# columns (header, field descriptors and every record).
import struct
path = 'JOLSF.DBF'
data = open(path, 'rb').read()
count, hlen, rlen = struct.unpack('<IHH', data[4:12])
fields, offset, keep = [], 1, []
for i in range((hlen - 33) // 32):
    d = data[32 + 32 * i:64 + 32 * i]
    name, width = d[:11].rstrip(b'\0'), d[16]
    if name not in (b'PP_LINES', b'PP_COND'):
        fields.append(d)
        keep.append((offset, width))
    offset += width
records = []
for n in range(count):
    r = data[hlen + rlen * n:hlen + rlen * (n + 1)]
    records.append(r[:1] + b''.join(r[o:o + w] for o, w in keep))
nlen = 1 + sum(w for _, w in keep)
header = data[:8] + struct.pack('<HH', 32 * len(fields) + 34, nlen) + data[12:32]
open(path, 'wb').write(header + b''.join(fields) + b'\r\0' + b''.join(records) + b'\n')
