#!/usr/bin/env python3
# The members of the data structure tree of two list files (VEK.LST), as (owner, member, type):
# how many each lists, and the ones only one of them has. Usage: members_diff.py OLD NEW [N shown]
import re, sys
def pairs(path):
    out=set(); owner=None
    for line in open(path, errors='replace'):
        if re.match(r'^[A-Za-z_]', line):
            owner = re.sub(r'  \(.*|  \.\.\.relations.*', '', line.rstrip('\n'))
            if 'relations shown' in line: owner=None
            continue
        m = re.match(r'^ [+] (\S.*?) -+ (.*?)(  <(private|public|protected)>)?(  \(| <|  \.\.\.|$)', line)
        if owner and m:
            out.add((owner, m.group(1), m.group(2).strip()))
    return out
o=pairs(sys.argv[1]); n=pairs(sys.argv[2])
print("members before", len(o), "after", len(n))
gone=sorted(o-n); new=sorted(n-o)
print("gone", len(gone)); [print("  -", *g, sep=' | ') for g in gone[:int(sys.argv[3]) if len(sys.argv) > 3 else 20]]
print("new", len(new)); [print("  +", *g, sep=' | ') for g in new[:int(sys.argv[3]) if len(sys.argv) > 3 else 20]]
